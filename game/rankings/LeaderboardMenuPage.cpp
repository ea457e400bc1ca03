/*
 * Runs a small state machine around the profile upload and feeds its result to the ranking board.
 * ShowPage starts the upload or skips it, OnSyncSuccess selects the world tab and requests the
 * boards, and the answer fills _board and remembers the player's own row for later renames.
 * _isSyncInProgress stops a second upload while one runs, and _isSyncCompleted stops later shows
 * from uploading again. The rank-up badge is separate: Start decides on it by comparing scores,
 * and ShowPage stores the score and hides it.
 */
#include "game/rankings/LeaderboardMenuPage.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/CountryFlagController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardItem.h"

namespace orvane {

namespace {
// Moves the rectangle's bottom edge to `offset` above its anchors' bottom, its top edge staying.
void SetBottomOffset(engine::RectTransform* rt, float offset) {
  // Works for any pivot. With pivot 0.5, y 0 and height delta -40 the bottom is at 20; an offset
  // of 56 gives a shift of 36, so the delta becomes -76 and y becomes 18. The bottom is then 18 +
  // 38 = 56, and the top stays at -20.
  const float bottom = rt->GetAnchoredPosition().y - rt->GetSizeDelta().y * rt->GetPivot().y;
  const float shift = offset - bottom;
  rt->SetSizeDelta({rt->GetSizeDelta().x, rt->GetSizeDelta().y - shift});
  rt->SetAnchoredPosition(
      {rt->GetAnchoredPosition().x, rt->GetAnchoredPosition().y + shift * (1.0f - rt->GetPivot().y)});
}
}  // namespace

void LeaderboardMenuPage::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _rankingController = registry->RankingController;
    _syncController = registry->SyncController;
  }
  SetFlag();
  // The remembered row belongs to the board's items destroyed next, so it is let go with them.
  // Clearing both flags makes the next show begin from the upload check.
  _userLeaderboardItem = {};
  _board.DestroyRankingItems();
  _isSyncInProgress = false;
  _isSyncCompleted = false;
  if (UserController* user = _userController.Get()) {
    user->OnNicknameChanged.Subscribe(this, &LeaderboardMenuPage::OnNicknameChanged);
    user->OnCountryCodeChanged.Subscribe(this, &LeaderboardMenuPage::OnCountryCodeChanged);
  }
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Subscribe(this, &LeaderboardMenuPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Subscribe(this, &LeaderboardMenuPage::OnScrollPageEnd);
    pager->OnScrollPageSnap.Subscribe(this, &LeaderboardMenuPage::OnScrollPageSnap);
  }
  if (engine::RectTransform* list = _sceneReferences._rankingScrollRectTransform.Get())
    SetBottomOffset(list, kRankingListBottomOffset);
  // Has to be decided before the first ShowPage, which stores the current score as the previous
  // one and so makes the two equal.
  if (IsRankUpApplicable()) ShowRankUp();
}

void LeaderboardMenuPage::OnDestroy() {
  // The bob loops without end and would go on driving the badge's rectangle after the page is
  // gone.
  _rankUpBobTween.Kill();
  _rankUpHideTween.Kill();
  if (UserController* user = _userController.Get()) {
    user->OnNicknameChanged.Unsubscribe(this, &LeaderboardMenuPage::OnNicknameChanged);
    user->OnCountryCodeChanged.Unsubscribe(this, &LeaderboardMenuPage::OnCountryCodeChanged);
  }
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Unsubscribe(this, &LeaderboardMenuPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Unsubscribe(this, &LeaderboardMenuPage::OnScrollPageEnd);
    pager->OnScrollPageSnap.Unsubscribe(this, &LeaderboardMenuPage::OnScrollPageSnap);
  }
  // The page can be destroyed while an upload is still out, before either answer has removed these
  // handlers.
  UnsubscribeSync();
  _board.DestroyRankingItems();
  _board.SetList(false);
  _board.SetPreloader(false);
  _board.SetWarning(false);
}

void LeaderboardMenuPage::SetFlag() {
  const UserController* user = _userController.Get();
  const CountryFlagController* flags = _sceneReferences._countryFlagController.Get();
  if (user != nullptr && flags != nullptr) _board.SetFlag(flags->GetCountryFlag(user->GetCountryCode()));
}

// ---- Upload and boards --------------------------------------------------------------------------

void LeaderboardMenuPage::ShowPage() {
  // From here on the badge's comparison finds no difference until the total score changes again.
  if (UserController* user = _userController.Get())
    user->SetLeaderboardPreviousTotalScore(LeaderboardTotalScore(*user));
  HideRankUp();
  if (_isSyncCompleted) return;
  const SyncController* sync = _syncController.Get();
  // Checked before the in-progress flag. If the profile became synced while an upload was pending,
  // OnSyncSuccess runs now and removes the handlers, so the event does not run it a second time.
  if (sync != nullptr && sync->IsUserFullySynced()) {
    OnSyncSuccess();
    return;
  }
  if (_isSyncInProgress) return;
  _isSyncInProgress = true;
  _board.SetPreloader(true);
  _board.SetWarning(false);
  // Subscribed before SyncNow, so an answer raised within that call is heard. The flag set above
  // keeps a repeated show from subscribing twice.
  SubscribeSync();
  if (SyncController* s = _syncController.Get()) {
    s->SyncNow();
  } else {
    OnSyncFail();
  }
}

void LeaderboardMenuPage::SubscribeSync() {
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Subscribe(this, &LeaderboardMenuPage::OnSyncSuccess);
    sync->OnSyncFail.Subscribe(this, &LeaderboardMenuPage::OnSyncFail);
  }
}

void LeaderboardMenuPage::UnsubscribeSync() {
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &LeaderboardMenuPage::OnSyncSuccess);
    sync->OnSyncFail.Unsubscribe(this, &LeaderboardMenuPage::OnSyncFail);
  }
}

void LeaderboardMenuPage::OnSyncSuccess() {
  UnsubscribeSync();
  _isSyncInProgress = false;
  _isSyncCompleted = true;
  _board.SetWarning(false);
  _board.SetPreloader(true);
  // Selects the world tab ahead of the request; the rows come with the answer, through
  // FillCurrentBoard. The preloader stays on until then.
  OnRankingTabButtonClicked(RankingTitles::global);
  GetAllLeaderboards();
}

void LeaderboardMenuPage::OnSyncFail() {
  UnsubscribeSync();
  _isSyncInProgress = false;
  // Leaves the page as if no upload had been tried, so the next show starts one.
  _isSyncCompleted = false;
  ShowFailure();
}

// Shared by a failed upload and a failed board request. The answer in GetAllLeaderboards sets the
// same three parts the other way round.
void LeaderboardMenuPage::ShowFailure() {
  _board.SetList(false);
  _board.SetPreloader(false);
  _board.SetWarning(true);
}

void LeaderboardMenuPage::GetAllLeaderboards() {
  RankingController* rankings = _rankingController.Get();
  if (rankings == nullptr) {
    ShowFailure();
    return;
  }
  engine::Ref<LeaderboardMenuPage> self(this);
  rankings->GetAllLeaderboards([self](ReturnCodes code, const RankingController::PlayerBoards* players,
                                      const RankingController::TeamBoards*, const RankingController::FriendBoard*) {
    // The page is tested first, since nothing else may be touched once it is gone or closed. Only
    // the player boards are used; the team and friend boards of the same answer are ignored.
    LeaderboardMenuPage* page = self.Get();
    if (page == nullptr || page->IsPageClosed()) return;
    if (code != ReturnCodes::OK || players == nullptr) {
      page->ShowFailure();
      return;
    }
    // The boards must be taken before FillCurrentBoard draws from them. It also returns the own
    // row, which replaces the remembered one.
    page->_board.TakeBoards(*players);
    page->_board.SetPreloader(false);
    page->_board.SetWarning(false);
    page->_board.SetList(true);
    page->TakeOwnRow(page->_board.FillCurrentBoard());
  });
}

void LeaderboardMenuPage::TakeOwnRow(LeaderboardItem* own) { _userLeaderboardItem = own; }

void LeaderboardMenuPage::OnRankingTabButtonClicked(RankingTitles rankingType) {
  if (rankingType == _board.CurrentRankingTitle()) return;
  // Read before the switch. A tab change made before any boards came leaves the remembered row
  // alone, and the later answer supplies it.
  const bool withBoards = _board.HasBoards();
  LeaderboardItem* own = _board.OnRankingTabButtonClicked(rankingType);
  if (withBoards) TakeOwnRow(own);
}

// ---- Rank-up badge ------------------------------------------------------------------------------

bool LeaderboardMenuPage::IsRankUpApplicable() const {
  const UserController* user = _userController.Get();
  const SessionDataController* session = _sessionDataController.Get();
  if (user == nullptr) return false;
  // Keeps the badge away from a newcomer: session count 1 with a menu show amount of 0 fails,
  // while count 2, or count 1 with amount 1, passes.
  const bool sessionCondition = user->GetSessionCount() > 1 || (session != nullptr && session->MainMenuShowAmount >= 1);
  // Any difference counts, a lower score as well as a higher one.
  return sessionCondition && LeaderboardTotalScore(*user) != user->GetLeaderboardPreviousTotalScore();
}

void LeaderboardMenuPage::ShowRankUp() {
  engine::RectTransform* badge = _sceneReferences._leaderboardRankUp.Get();
  if (badge == nullptr) return;
  // A hide still running would shrink the badge again and switch it off on completion. The scale
  // is put back to 1 because a finished hide leaves it at 0.
  _rankUpHideTween.Kill();
  badge->SetLocalScale(engine::Vec3(1.0f));
  badge->GetGameObject()->SetActive(true);
  // Moves between the current y and 5 above it, 0.6 seconds each way, until killed. From y 20 it
  // swings between 20 and 25.
  _rankUpBobTween =
      engine::Tween::AnchorPosY(badge, badge->GetAnchoredPosition().y + kRankUpBobDistance, kRankUpBobSeconds)
          .SetEase(engine::Ease::Linear)
          .SetLoops(-1, engine::LoopType::Yoyo);
}

void LeaderboardMenuPage::HideRankUp() {
  engine::RectTransform* badge = _sceneReferences._leaderboardRankUp.Get();
  // ShowPage calls this on every show, so an inactive badge must end it here.
  if (badge == nullptr || !badge->GetGameObject()->ActiveSelf()) return;
  engine::Tween::KillTweensOf(badge);
  _rankUpBobTween.Kill();
  // The completion needs only the badge, so it holds a Ref to that and not to the page. Switching
  // off waits for the shrink to finish, and unscaled time lets it finish even when game time is
  // stopped.
  engine::Ref<engine::RectTransform> target(badge);
  _rankUpHideTween = engine::Tween::Scale(badge, 0.0f, kRankUpHideSeconds)
                         .SetEase(engine::Ease::OutQuad)
                         .SetUpdate(engine::UpdateType::Unscaled)
                         .OnComplete([target] {
                           if (engine::RectTransform* t = target.Get()) t->GetGameObject()->SetActive(false);
                         });
}

// ---- Events -------------------------------------------------------------------------------------

void LeaderboardMenuPage::RenameOwnRow() {
  // Serves both the nickname event and the popup's callback. It reads the profile, so a popup
  // closed without a change just writes the same name again.
  LeaderboardItem* own = _userLeaderboardItem.Get();
  const UserController* user = _userController.Get();
  if (own != nullptr && user != nullptr) own->SetNickname(user->GetNickname());
}

void LeaderboardMenuPage::OnNicknameChanged(const std::string&) { RenameOwnRow(); }

void LeaderboardMenuPage::OnCountryCodeChanged(const std::string&) {
  // Before an upload has completed there are no fetched boards to replace.
  if (!_isSyncCompleted) return;
  SetFlag();
  _board.SetPreloader(true);
  // The country board is another board now: fetch the set again rather than leave the preloader up.
  GetAllLeaderboards();
}

void LeaderboardMenuPage::OnScrollPageStart() {
  // Keeps a swipe between pages from scrolling the list too; OnScrollPageEnd gives scrolling back.
  if (engine::ScrollRect* list = _sceneReferences._rankingScrollRect.Get()) list->SetVertical(false);
}

void LeaderboardMenuPage::OnScrollPageEnd() {
  if (engine::ScrollRect* list = _sceneReferences._rankingScrollRect.Get()) list->SetVertical(true);
}

void LeaderboardMenuPage::OnScrollPageSnap(MenuPages page) {
  if (page != MenuPages::LeaderboardMenu) return;
  SessionDataController* session = _sessionDataController.Get();
  const UserController* user = _userController.Get();
  // Asks only if the session flag is still up and the nickname was never changed.
  if (session == nullptr || user == nullptr || !session->ShouldLeaderboardNicknamePopupShow ||
      user->IsNicknameChanged()) {
    return;
  }
  // Dropped before the popup opens, so landing on this page again does not ask twice.
  session->ShouldLeaderboardNicknamePopupShow = false;
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<LeaderboardMenuPage> self(this);
  popups->ShowNicknamePopup(std::make_shared<PopupArgs>(nullptr, [self] {
    if (LeaderboardMenuPage* p = self.Get()) p->RenameOwnRow();
  }));
}

}  // namespace orvane
