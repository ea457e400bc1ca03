#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/EnumTable.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/menu/BaseMenuPage.h"
#include "game/rankings/RankingController.h"
#include "game/rankings/RankingRecords.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class GuildController;
class ReferralController;
class LeaderboardPlayerPage;
class LeaderboardTeamPage;
class LeaderboardFriendPage;

ORVANE_ENUM(LeaderboardTabs, std::uint8_t, Tab1 = 1, Tab2 = 2, Tab3 = 3);
ORVANE_ENUM(LeaderboardPages, std::uint8_t, LeaderboardPlayer = 0, LeaderboardTeam = 1, LeaderboardFriend = 2);
ORVANE_ENUM(LeaderboardMenuStates, std::uint8_t, Active = 0, NoInternet = 1);

// The leaderboard page of the menu pager, with three tabs: players and teams (each the world or
// the country board, by the title switch) and friends (the players this player referred).
//
// Before its first request it makes sure the profile is uploaded (so the player's own row on the
// server is current); after that one request brings every board. An upload or a request that
// fails shows the warning ("Server Error!\nTry Again Later", or "No Connection" while offline)
// and the next show tries again. Boards are fetched again only when the page is shown while stale
// (a team joined, left or updated, a referral friend added: a silent refresh behind the
// preloader), when the country changes, or after an upload has just succeeded; every full answer
// opens the friends tab when gifts wait, else the players tab. Each request's answer is handled
// by the step of its own call. Answers that come after the page closed change nothing.
//
// While the player is elsewhere, the menu's tab for this page carries a badge: the gift badge
// while referral gifts wait, else the rank-up badge when the total score changed since the player
// last looked; both only after the first run of the game or once the menu was shown. The first
// time in a run the pager lands here, a player with a default nickname is asked for one.
//
// Lives with the menu scene.
class LeaderboardMenuPageAB : public BaseMenuPage {
 public:
  struct SceneReferences {
    BaseMenuPage::SceneReferences _page;
    engine::Ref<engine::GameObject> _preloader;
    engine::Ref<engine::GameObject> _warningPanel;
    engine::Ref<engine::Text> _warningText;
    engine::Ref<engine::GameObject> _activeStateParent;
    engine::Ref<engine::GameObject> _noConnectionState;
    engine::Ref<engine::GameObject> _tabsParent;
    // Index = tab value - 1.
    std::array<engine::Ref<engine::GameObject>, 3> _selectButtons;
    std::array<engine::Ref<engine::GameObject>, 3> _unselectButtons;
    std::array<engine::Ref<engine::Animator>, 3> _tabAnimators;
    engine::Ref<engine::GameObject> _titlesParent;
    engine::Ref<engine::Image> _worldTitleBackground;
    engine::Ref<engine::Text> _worldTitleText;
    engine::Ref<engine::Image> _countryTitleBackground;
    engine::Ref<engine::Text> _countryTitleText;
    // The badges on the menu's tab item of this page.
    engine::Ref<engine::RectTransform> _leaderboardRankUp;
    engine::Ref<engine::GameObject> _unselectLeaderboardWarningParent;
    engine::Ref<orvane::LeaderboardPlayerPage> _leaderboardPlayerPage;
    engine::Ref<orvane::LeaderboardTeamPage> _leaderboardTeamPage;
    engine::Ref<orvane::LeaderboardFriendPage> _leaderboardFriendPage;
  };
  void SetSceneReferences(SceneReferences references) {
    SetPageReferences(references._page);
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr const char* kServerErrorText = "Server Error!\nTry Again Later";
  static constexpr const char* kNoConnectionText = "No Connection";
  static constexpr const char* kPressedState = "Pressed";
  static constexpr float kRankUpBobDistance = 5.0f;
  static constexpr float kRankUpBobSeconds = 0.6f;
  static constexpr float kRankUpHideSeconds = 0.25f;

  LeaderboardMenuStates CurrentLeaderboardMenuState = LeaderboardMenuStates::Active;
  LeaderboardTabs CurrentLeaderboardTab = static_cast<LeaderboardTabs>(0);
  LeaderboardPages CurrentLeaderboardPage = LeaderboardPages::LeaderboardPlayer;
  RankingTitles CurrentRankingTitle = RankingTitles::global;
  const engine::Color _selectedColor = engine::Color::FromBytes(78, 168, 168, 255);
  const engine::Color _unselectedColor = engine::Color::FromBytes(81, 81, 81, 255);

  void ShowPage() override;
  void HidePage() override {}
  bool IsScrollRestricted() override { return false; }

  void OnLeaderboardTabButtonClicked(int tab);
  void OnRankingTitleButtonClicked(int title);
  void ShowLeaderboardFriendsTab() { OpenLeaderboardTab(LeaderboardTabs::Tab3); }
  void OpenLeaderboardTab(LeaderboardTabs tab);
  void ShowLeaderboardPage(LeaderboardPages page);
  void HideLeaderboardPage(LeaderboardPages page);
  void ArrangeAppropriateUI();
  void ArrangeNotificationUI();
  void ArrangeTitleUI();
  void SetWarningStatus(bool status);

  // The held boards and flags, for the tabs and for tests.
  bool ShouldUpdateLeaderboards() const { return _shouldUpdateLeaderboards; }
  bool IsSyncInProgress() const { return _isSyncInProgress; }
  bool IsSyncCompleted() const { return _isSyncCompleted; }
  const RankingController::PlayerBoards& PlayerBoards() const { return _playerLeaderboardDict; }
  const RankingController::TeamBoards& TeamBoards() const { return _teamLeaderboardDict; }
  const RankingController::FriendBoard& FriendBoard() const { return _friendLeaderboardList; }
  // Whether each badge's condition holds now.
  bool IsGiftBadgeApplicable() const;
  bool IsRankUpBadgeApplicable() const;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnSyncSuccess();
  void OnSyncFail();
  void GetAllLeaderboards();
  void UpdateAllUserAndTeamLeaderboards();
  // The answer steps both requests share (1 to 3); false when the answer stops there.
  bool TakeAnswer(ReturnCodes code, const RankingController::PlayerBoards* players,
                  const RankingController::TeamBoards* teams, const RankingController::FriendBoard* friends);
  void OnCountryCodeChanged(const std::string& countryCode);
  void OnNetworkConnectivityChanged(bool isConnected);
  void MarkStale();
  void OnScrollPageSnap(MenuPages page);
  void SetTitleTexts();
  void SubscribeSync();
  void UnsubscribeSync();
  void ShowGiftBadge(bool show);
  void ShowRankUpBadge();
  void HideRankUpBadge();
  bool BadgeSessionCondition() const;
  std::int32_t TotalScore() const;
  static void SetActive(const engine::Ref<engine::GameObject>& go, bool active);

  SceneReferences _sceneReferences;
  engine::Ref<RankingController> _rankingController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<ReferralController> _referralController;
  bool _shouldUpdateLeaderboards = true;
  bool _isSyncInProgress = false;
  bool _isSyncCompleted = false;
  RankingController::PlayerBoards _playerLeaderboardDict;
  RankingController::TeamBoards _teamLeaderboardDict;
  RankingController::FriendBoard _friendLeaderboardList;
  engine::Tween _rankUpBobTween;
  engine::Tween _rankUpHideTween;
};

}  // namespace orvane
