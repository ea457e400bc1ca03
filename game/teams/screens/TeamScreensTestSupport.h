#pragma once
// Test support for the team screens: the shipped game started against the fake backend (with the
// test-only session token), the menu opened again at the player's level, the team page reached
// through the menu's team tab, and touches and typing through the real input and event path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/InformationTextController.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/menu/MenuUI.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/GuildTestSupport.h"
#include "game/teams/chat/GuildChatPage.h"
#include "game/teams/screens/GuildCreatePage.h"
#include "game/teams/screens/GuildInfoPage.h"
#include "game/teams/screens/GuildSearchItem.h"
#include "game/teams/screens/GuildSearchPage.h"
#include "game/teams/screens/GuildSuggestionPage.h"
#include "platform/device/SimulatedInternetReachability.h"

namespace testing_support {

inline constexpr const char* kGuildPage = "MenuCanvas/SafeArea/PageStrip/GuildMenuPage";
inline constexpr const char* kGuildActive = "MenuCanvas/SafeArea/PageStrip/GuildMenuPage/ActiveState";

class TeamPageGame : public TeamGame {
 public:
  // The game at `level`, with the menu opened again so the team page arranges at that level.
  explicit TeamPageGame(int level = 8, int gold = 1000) : TeamGame(level) {
    w.user->SetGold(gold);
    ReopenMenu();
  }

  void ReopenMenu() {
    const int before = w.menuOpened;
    w.registry->SceneLoadingController->OpenScene(std::string(orvane::GameConstants::TOKEN_SCENE_NAME_MENU), false);
    EXPECT_TRUE(w.world.StepUntil([&] { return w.menuOpened > before && !w.loader->IsChangingScene(); }, 1200));
    w.world.Step(2);
    DismissPopups();
  }
  // Closes, with the back key, whatever the menu showed on its own at start (offers and the like).
  void DismissPopups() {
    for (int i = 0; i < 10 && Popups().IsPopupActive(); ++i) {
      w.world.Step(30);
      PressBack();
      WaitNoPopup();
      w.world.Step(2);
    }
  }
  void PressBack() {
    engine::Input::PressBack();
    w.world.Step();
  }

  orvane::GuildMenuPage& Page() { return *Get<orvane::GuildMenuPage>(kGuildPage); }
  orvane::MenuUI& Pager() { return *Get<orvane::MenuUI>("MenuUI"); }
  orvane::GuildSuggestionPage& Suggestions() { return *Page().GetSceneReferences().GuildSuggestionPage; }
  orvane::GuildSearchPage& Search() { return *Page().GetSceneReferences().GuildSearchPage; }
  orvane::GuildCreatePage& Create() { return *Page().GetSceneReferences().GuildCreatePage; }
  orvane::GuildInfoPage& Info() { return *Page().GetSceneReferences().GuildInfoPage; }
  orvane::PopupController& Popups() { return *w.registry->PopupController; }

  template <class T>
  static T* Get(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }
  static bool IsShown(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    return go != nullptr && go->ActiveInHierarchy();
  }
  static bool IsShown(const engine::Ref<engine::GameObject>& go) { return go && go->ActiveInHierarchy(); }

  void TapScreen(engine::Vec2 point) {
    engine::Input::PressFinger(0, point);
    w.world.Step();
    engine::Input::ReleaseFinger(0, point);
    w.world.Step();
  }
  void Tap(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->ActiveInHierarchy()) << go->GetName();
    TapScreen(engine::RectLayout::GetScreenCenter(go->GetRectTransform()));
  }
  void Tap(const engine::Component* component) {
    ASSERT_NE(component, nullptr);
    Tap(component->GetGameObject());
  }
  void TapPath(const std::string& path) { Tap(engine::GameObject::Find(path)); }
  // The first object named `name` under `root` (depth first), or null.
  static engine::GameObject* FindChild(engine::GameObject* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    engine::Transform* t = root->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) {
      engine::GameObject* child = t->GetChild(i)->GetGameObject();
      if (child->GetName() == name) return child;
      if (engine::GameObject* found = FindChild(child, name)) return found;
    }
    return nullptr;
  }
  void TapChild(const engine::Component* root, const std::string& name) {
    ASSERT_NE(root, nullptr);
    Tap(FindChild(root->GetGameObject(), name));
  }
  // Focuses the field with a tap and types `text` one character a frame.
  void Type(engine::InputField* field, const std::string& text) {
    Tap(field);
    for (std::size_t i = 0; i < text.size();) {
      std::size_t next = i + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      engine::Input::TypeText(text.substr(i, next - i));
      w.world.Step();
      i = next;
    }
  }

  // Presses the menu's team tab (its button's handler: the tabs rest on each other, so a tap at
  // the tab's centre can land on the main tab's raised look) and waits until the page settles.
  void OpenTeamPage() {
    Pager().OnGuildMenuPageButtonClicked();
    Settle();
  }
  // Steps until the page's preloader is down and the backend has nothing left to answer.
  bool Settle() {
    const bool done = w.StepUntil([&] { return !IsShown(Page().GetSceneReferences()._preloader); }, 3000);
    TeamGame::Settle();
    return done;
  }
  void TapTab(int tab) {
    const auto& r = Page().GetSceneReferences();
    const auto index = static_cast<std::size_t>(tab - 1);
    Tap(IsShown(r._tabSelectButtons[index]) ? r._tabSelectButtons[index].Get() : r._tabUnselectButtons[index].Get());
    Settle();
  }
  std::string TabText(int tab) {
    return Page().GetSceneReferences()._tabSelectTexts[static_cast<std::size_t>(tab - 1)]->GetText();
  }

  std::string InfoText() {
    engine::Text* text = w.registry->InformationTextController->GetSceneReferences()._informationText.Get();
    return text != nullptr && text->GetGameObject()->ActiveInHierarchy() ? text->GetText() : std::string();
  }
  void ClearInfoText() { w.registry->InformationTextController->HideInfoText(); }

  template <class T>
  T* ActivePopup() {
    return dynamic_cast<T*>(Popups().GetCurrentActivePopup());
  }
  // Steps until a popup of kind T is on screen and its show has begun.
  template <class T>
  T* WaitForPopup() {
    w.StepUntil([&] { return ActivePopup<T>() != nullptr; }, 600);
    w.world.Step(20);
    TeamGame::Settle();
    return ActivePopup<T>();
  }
  bool WaitNoPopup() {
    return w.StepUntil([&] { return !Popups().IsPopupActive(); }, 600);
  }

  // A team of the player's country (the backend suggests only those).
  void SeedLocal(const std::string& id, engine::Json body) {
    body["countryCode"] = w.user->GetCountryCode();
    Seed(id, std::move(body));
  }

  // The player leads (or is in) team `id`, as the backend and the profile both know.
  void PutPlayerIn(const std::string& id) {
    w.backend.Teams([&](FakeTeamWorld& t) { t.PutPlayerInTeam(kToken, id); });
    w.user->SetGuildData(orvane::GuildDataDTO{id});
  }

  static void SetOnline(bool online) {
    auto* reach = platform::SimulatedInternetReachability::Current();
    reach->SetInternetReachability(online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                          : platform::NetworkReachability::NotReachable);
    reach->Report(online ? platform::ReachabilityStatus::NetVerified : platform::ReachabilityStatus::Offline);
  }

  // The team ids of the rows of a list page, in order.
  template <class P>
  static std::vector<std::string> RowIds(const P& page) {
    std::vector<std::string> ids;
    for (const auto& row : page.Rows()) {
      if (row) ids.push_back(row->template GetComponent<orvane::GuildSearchItem>()->GuildId);
    }
    return ids;
  }
};

}  // namespace testing_support
