#pragma once
#include <utility>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/menu/BaseMenuPage.h"
#include "game/rankings/RankingBoard.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace orvane {

class RankingController;
class CountryFlagController;
class LeaderboardItem;

// The older leaderboard page of the menu pager: one board at a time, the world or the country
// board, with a rank-up badge. The shipped menu's pager holds the tabbed page instead; this one is
// built by its own builder for a scene that wants it.
//
// Each show stores the total score as the previous total and hides the badge. The first show
// (or the first after a failure) uploads the profile, at once when it is fully synced; after the
// upload one board request brings both boards and the world board is drawn. A failed upload or
// request hides the list and the preloader and shows the warning, and the next show tries again.
// A country change after an upload refreshes the flag and fetches the boards again. The first
// time in a run the pager lands on the leaderboard page, a player with a default nickname is asked
// for one, and the own row takes the name when that popup closes. The list stops scrolling while
// the pager drags. Answers that come after the page closed change nothing.
class LeaderboardMenuPage : public BaseMenuPage {
 public:
  struct SceneReferences {
    BaseMenuPage::SceneReferences _page;
    RankingBoard::SceneReferences _board;
    engine::Ref<engine::ScrollRect> _rankingScrollRect;
    engine::Ref<engine::RectTransform> _rankingScrollRectTransform;
    engine::Ref<engine::RectTransform> _leaderboardRankUp;
    engine::Ref<orvane::CountryFlagController> _countryFlagController;
  };
  void SetSceneReferences(SceneReferences references) {
    SetPageReferences(references._page);
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  // The list's distance from the page's bottom edge.
  static constexpr float kRankingListBottomOffset = 56.0f;
  static constexpr float kRankUpBobDistance = 5.0f;
  static constexpr float kRankUpBobSeconds = 0.6f;
  static constexpr float kRankUpHideSeconds = 0.25f;

  void ShowPage() override;
  void HidePage() override {}
  bool IsScrollRestricted() override { return false; }
  // Asks for nothing: the boards come with the upload's board request.
  void GetAllRanking() {}

  void OnRankingTabButtonClicked(RankingTitles rankingType);
  // Whether the rank-up badge's condition holds now.
  bool IsRankUpApplicable() const;

  const RankingBoard& Board() const { return _board; }
  LeaderboardItem* UserLeaderboardItem() const { return _userLeaderboardItem.Get(); }
  bool IsSyncInProgress() const { return _isSyncInProgress; }
  bool IsSyncCompleted() const { return _isSyncCompleted; }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnSyncSuccess();
  void OnSyncFail();
  void SubscribeSync();
  void UnsubscribeSync();
  void GetAllLeaderboards();
  void ShowFailure();
  void TakeOwnRow(LeaderboardItem* own);
  void SetFlag();
  void ShowRankUp();
  void HideRankUp();
  void OnNicknameChanged(const std::string& nickname);
  void OnCountryCodeChanged(const std::string& countryCode);
  void OnScrollPageStart();
  void OnScrollPageEnd();
  void OnScrollPageSnap(MenuPages page);
  void RenameOwnRow();

  SceneReferences _sceneReferences;
  RankingBoard _board{_sceneReferences._board};
  engine::Ref<RankingController> _rankingController;
  engine::Ref<LeaderboardItem> _userLeaderboardItem;
  bool _isSyncInProgress = false;
  bool _isSyncCompleted = false;
  engine::Tween _rankUpBobTween;
  engine::Tween _rankUpHideTween;
};

}  // namespace orvane
