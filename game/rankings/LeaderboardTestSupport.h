#pragma once
// Test support for the leaderboards: the shipped start-up against the fake backend on loopback
// (with the test-only session token), run up to the menu, with the leaderboard page and its tabs
// at hand and touches through the real input path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectLayout.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuSceneController.h"
#include "game/menu/MenuUI.h"
#include "game/rankings/LeaderboardFriendPage.h"
#include "game/rankings/LeaderboardMenuPageAB.h"
#include "game/rankings/LeaderboardPlayerPage.h"
#include "game/rankings/LeaderboardTeamPage.h"
#include "game/rankings/ReferralController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildMenuPage.h"
#include "testing/BackendTestSupport.h"

namespace testing_support {

using namespace orvane;

inline constexpr const char* kLeaderboardPagePath = "MenuCanvas/SafeArea/PageStrip/LeaderboardMenuPage";
inline constexpr const char* kLeaderboardTabPath = "MenuCanvas/SafeArea/BottomBar/LeaderboardTab";
inline constexpr const char* kMainTabPath = "MenuCanvas/SafeArea/BottomBar/MainTab";
inline constexpr const char* kLeaderboardsPath = "/app/getAllUserAndTeamAndFriendLeaderboards";
inline constexpr const char* kUploadPath = "/app/updateUserData";

// A player row as the backend sends it.
inline engine::Json PlayerRow(const std::string& userId, int rank, int level, const std::string& teamId = "",
                              const std::string& teamName = "", const std::string& country = "fr") {
  return engine::Json{{"userId", userId},       {"nickname", "Nick " + userId},
                      {"countryCode", country}, {"teamId", teamId},
                      {"teamName", teamName},   {"rank", rank},
                      {"currentLevel", level},  {"highScore", 100}};
}
inline engine::Json TeamRow(const std::string& teamId, int rank, int score, int badgeId = 3) {
  return engine::Json{
      {"teamId", teamId}, {"teamName", "Team " + teamId}, {"teamDescription", ""},  {"countryCode", "fr"},
      {"teamRank", rank}, {"badgeId", badgeId},           {"totalTeamScore", score}};
}
inline engine::Json FriendRow(const std::string& userId, int level) {
  return engine::Json{{"userId", userId}, {"nickname", "Friend " + userId}, {"countryCode", "de"}, {"teamId", ""},
                      {"teamName", ""},   {"currentLevel", level},          {"highScore", 0}};
}
inline engine::Json Rows(int count, const std::function<engine::Json(int)>& row) {
  engine::Json rows = engine::Json::array();
  for (int i = 0; i < count; ++i) rows.push_back(row(i));
  return rows;
}

class LeaderboardGame : public ShippedGameWorld {
 public:
  // A player who chose a nickname, so the page's nickname prompt stays away unless a test asks
  // (`chosenNickname` false keeps the default name).
  explicit LeaderboardGame(bool withToken = true, bool chosenNickname = true) : ShippedGameWorld(withToken) {
    if (chosenNickname) user->SetNickname("Tester");
  }

  LeaderboardMenuPageAB& Page() {
    return *engine::GameObject::Find(kLeaderboardPagePath)->GetComponent<LeaderboardMenuPageAB>();
  }
  const LeaderboardMenuPageAB::SceneReferences& Parts() { return Page().GetSceneReferences(); }
  LeaderboardPlayerPage& Players() { return *Parts()._leaderboardPlayerPage; }
  LeaderboardTeamPage& Teams() { return *Parts()._leaderboardTeamPage; }
  LeaderboardFriendPage& Friends() { return *Parts()._leaderboardFriendPage; }
  MenuUI& Pager() { return *engine::GameObject::Find("MenuUI")->GetComponent<MenuUI>(); }
  MenuSceneController& Menu() {
    return *engine::GameObject::Find("MenuSceneController")->GetComponent<MenuSceneController>();
  }
  GoldBarUI& GoldBar() { return *Menu().GetSceneReferences()._goldBarUI; }
  PopupController& Popups() { return *registry->PopupController; }

  static bool Active(const engine::Ref<engine::GameObject>& go) {
    return go.Get() != nullptr && go->ActiveInHierarchy();
  }
  static bool Active(const engine::Component* c) { return c != nullptr && c->GetGameObject()->ActiveInHierarchy(); }

  void TapScreen(engine::Vec2 point) {
    engine::Input::PressFinger(0, point);
    world.Step();
    engine::Input::ReleaseFinger(0, point);
    world.Step();
  }
  void Tap(engine::RectTransform* rect) {
    ASSERT_NE(rect, nullptr);
    TapScreen(engine::RectLayout::GetScreenCenter(rect));
  }
  void Tap(const engine::Component* component) {
    ASSERT_NE(component, nullptr);
    Tap(component->GetGameObject()->GetRectTransform());
  }
  void TapPath(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    Tap(go->GetRectTransform());
  }
  // Lets the pager's snap finish.
  void SettlePager() { world.StepSeconds(1.0); }

  // Taps the menu's leaderboard tab and steps until the page has settled: its preloader gone,
  // no upload of its own under way and the pager's snap over.
  bool OpenLeaderboard() {
    TapPath(kLeaderboardTabPath);
    const bool settled = WaitForPage();
    SettlePager();
    return settled;
  }
  bool WaitForPage() {
    return StepUntil([this] { return !Active(Parts()._preloader) && !Page().IsSyncInProgress(); });
  }
  void LeaveLeaderboard() {
    TapPath(kMainTabPath);
    SettlePager();
  }
  std::size_t Requests() const { return backend.RequestCount(kLeaderboardsPath); }
  int SupportLinesContaining(const std::string& part) const {
    return static_cast<int>(std::count_if(supportLines.begin(), supportLines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
};

}  // namespace testing_support
