/*
 * Runs the page from three flags: upload running, upload done and boards stale. ShowPage reads
 * them and reveals the held boards, asks for new ones or starts an upload, whose outcome comes
 * back through OnSyncSuccess or OnSyncFail. A board request ends in TakeAnswer, which copies the
 * boards into this object before a tab is given their address. ArrangeAppropriateUI runs at
 * start-up and on connectivity changes, and picks between the offline state, the page itself and
 * the badges. Handlers added in Start are taken off again in OnDestroy.
 */
#include "game/rankings/LeaderboardMenuPageAB.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardFriendPage.h"
#include "game/rankings/LeaderboardPlayerPage.h"
#include "game/rankings/LeaderboardTeamPage.h"
#include "game/rankings/ReferralController.h"
#include "game/teams/GuildController.h"

namespace orvane {

// Skips a reference whose object is null, so callers can switch a whole list of scene parts
// without testing each one.
void LeaderboardMenuPageAB::SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

// State and flags are set before ArrangeAppropriateUI because that call goes straight on to
// ShowPage when the pager already rests on this page, and ShowPage branches on them.
void LeaderboardMenuPageAB::Start() {
  // Without a registry these references are left as they are; later uses test Get() for null
  // before calling through them.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _rankingController = registry->RankingController;
    _guildController = registry->GuildController;
    _referralController = registry->ReferralController;
  }
  CurrentLeaderboardMenuState = LeaderboardMenuStates::Active;
  // Zero is none of the named tabs, so a first click on tab 1, 2 or 3 differs from the current
  // value and opens it.
  CurrentLeaderboardTab = static_cast<LeaderboardTabs>(0);
  CurrentLeaderboardPage = LeaderboardPages::LeaderboardPlayer;
  CurrentRankingTitle = RankingTitles::global;
  _shouldUpdateLeaderboards = true;
  _isSyncInProgress = false;
  _isSyncCompleted = false;
  ArrangeTitleUI();
  SetTitleTexts();
  ArrangeAppropriateUI();
  if (UserController* user = _userController.Get()) {
    user->OnCountryCodeChanged.Subscribe(this, &LeaderboardMenuPageAB::OnCountryCodeChanged);
  }
  if (NetworkController* network = _networkController.Get()) {
    network->OnNetworkConnectivityChanged.Subscribe(this, &LeaderboardMenuPageAB::OnNetworkConnectivityChanged);
  }
  if (SyncController* sync = _syncController.Get()) {
    // This handler stays for the life of the page, unlike the pair added by SubscribeSync: an
    // upload started elsewhere can bring up the gift badge too.
    sync->OnSyncSuccess.Subscribe(this, &LeaderboardMenuPageAB::ArrangeNotificationUI);
  }
  if (GuildController* guild = _guildController.Get()) {
    // Team and referral events just set the stale flag. No request goes out until ShowPage finds
    // it set, so several events in a row cost one fetch.
    guild->OnGuildJoin.Subscribe(this, &LeaderboardMenuPageAB::MarkStale);
    guild->OnGuildLeave.Subscribe(this, &LeaderboardMenuPageAB::MarkStale);
    guild->OnGuildUpdate.Subscribe(this, &LeaderboardMenuPageAB::MarkStale);
  }
  if (ReferralController* referrals = _referralController.Get()) {
    referrals->OnReferralFriendAdded.Subscribe(this, &LeaderboardMenuPageAB::MarkStale);
  }
  // The type is written with its namespace because the accessor MenuUI() hides the class name
  // inside this class.
  if (orvane::MenuUI* pager = MenuUI())
    pager->OnScrollPageSnap.Subscribe(this, &LeaderboardMenuPageAB::OnScrollPageSnap);
}

void LeaderboardMenuPageAB::OnDestroy() {
  // Stops the bob and the shrink, so neither goes on moving the badge after the page is gone.
  _rankUpBobTween.Kill();
  _rankUpHideTween.Kill();
  if (UserController* user = _userController.Get()) {
    user->OnCountryCodeChanged.Unsubscribe(this, &LeaderboardMenuPageAB::OnCountryCodeChanged);
  }
  if (NetworkController* network = _networkController.Get()) {
    network->OnNetworkConnectivityChanged.Unsubscribe(this, &LeaderboardMenuPageAB::OnNetworkConnectivityChanged);
  }
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &LeaderboardMenuPageAB::ArrangeNotificationUI);
  }
  // An upload may still be running. Its two handlers were added by ShowPage, not by Start, so they
  // need their own removal here.
  UnsubscribeSync();
  if (GuildController* guild = _guildController.Get()) {
    guild->OnGuildJoin.Unsubscribe(this, &LeaderboardMenuPageAB::MarkStale);
    guild->OnGuildLeave.Unsubscribe(this, &LeaderboardMenuPageAB::MarkStale);
    guild->OnGuildUpdate.Unsubscribe(this, &LeaderboardMenuPageAB::MarkStale);
  }
  if (ReferralController* referrals = _referralController.Get()) {
    referrals->OnReferralFriendAdded.Unsubscribe(this, &LeaderboardMenuPageAB::MarkStale);
  }
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageSnap.Unsubscribe(this, &LeaderboardMenuPageAB::OnScrollPageSnap);
  }
}

void LeaderboardMenuPageAB::SetTitleTexts() {
  if (engine::Text* world = _sceneReferences._worldTitleText.Get()) world->SetText("World");
  const UserController* user = _userController.Get();
  if (engine::Text* country = _sceneReferences._countryTitleText.Get()) {
    // Each word gets a capital, so "united kingdom" reads "United Kingdom". Without a user
    // controller the title is set to an empty string.
    country->SetText(CommonUtil::UppercaseEveryFirst(user != nullptr ? user->GetCountry() : std::string()));
  }
}

void LeaderboardMenuPageAB::ArrangeTitleUI() {
  // Both backgrounds take their colour from this one test, so they cannot be lit together; a title
  // other than global lights the country side.
  const bool world = CurrentRankingTitle == RankingTitles::global;
  if (engine::Image* image = _sceneReferences._worldTitleBackground.Get()) {
    image->SetColor(world ? _selectedColor : _unselectedColor);
  }
  if (engine::Image* image = _sceneReferences._countryTitleBackground.Get()) {
    image->SetColor(world ? _unselectedColor : _selectedColor);
  }
}

// Switches the parts off first and then turns on what fits, so nothing of the previous state
// lingers. Being offline comes first, then the open page, and badges are considered when the
// player is on another page.
void LeaderboardMenuPageAB::ArrangeAppropriateUI() {
  const SceneReferences& r = _sceneReferences;
  SetActive(r._preloader, false);
  SetActive(r._warningPanel, false);
  ShowGiftBadge(false);
  HideRankUpBadge();
  SetActive(r._activeStateParent, false);
  SetActive(r._noConnectionState, false);
  SetActive(r._tabsParent, false);
  SetActive(r._titlesParent, false);
  const NetworkController* network = _networkController.Get();
  // A missing network controller counts as offline. The stored NoInternet state makes ShowPage
  // return at once until this method runs again with a connection.
  if (network == nullptr || !network->IsNetworkConnected()) {
    CurrentLeaderboardMenuState = LeaderboardMenuStates::NoInternet;
    SetActive(r._noConnectionState, true);
    HideRankUpBadge();
    return;
  }
  CurrentLeaderboardMenuState = LeaderboardMenuStates::Active;
  SetActive(r._activeStateParent, true);
  const orvane::MenuUI* pager = MenuUI();
  // When the connection returns while the player is on this page, this leads back into ShowPage,
  // which starts a new upload if the earlier one failed.
  if (pager != nullptr && pager->CurrentMenuPage() == MenuPages::LeaderboardMenu) {
    ShowPage();
    return;
  }
  if (IsGiftBadgeApplicable()) {
    HideRankUpBadge();
    ShowGiftBadge(true);
  } else if (IsRankUpBadgeApplicable()) {
    ShowGiftBadge(false);
    ShowRankUpBadge();
  }
}

void LeaderboardMenuPageAB::ShowPage() {
  if (CurrentLeaderboardMenuState == LeaderboardMenuStates::NoInternet) return;
  // Storing the total marks the score as seen, so the rank-up condition is false until the total
  // changes again. It comes after the offline test: a show without a connection does not count as
  // having looked.
  if (UserController* user = _userController.Get()) user->SetLeaderboardPreviousTotalScore(TotalScore());
  HideRankUpBadge();
  ShowGiftBadge(false);
  const SceneReferences& r = _sceneReferences;
  // Once an upload has succeeded, later shows skip the upload steps below. Fresh boards are simply
  // revealed; stale ones are requested again behind the preloader.
  if (_isSyncCompleted) {
    if (!_shouldUpdateLeaderboards) {
      SetActive(r._tabsParent, true);
      return;
    }
    SetActive(r._preloader, true);
    UpdateAllUserAndTeamLeaderboards();
    return;
  }
  const SyncController* sync = _syncController.Get();
  // With nothing left to upload the success step is entered directly, since no event would come to
  // trigger it.
  if (sync != nullptr && sync->IsUserFullySynced()) {
    OnSyncSuccess();
    return;
  }
  // A second show during a running upload must not subscribe the handlers again or start another
  // upload.
  if (_isSyncInProgress) return;
  _isSyncInProgress = true;
  SetActive(r._preloader, true);
  SetWarningStatus(false);
  // Subscribing comes before SyncNow so that an outcome raised inside that call is still heard.
  SubscribeSync();
  if (SyncController* s = _syncController.Get()) {
    s->SyncNow();
  } else {
    // No controller means no event will come. Failing here clears _isSyncInProgress; left set, it
    // would make later shows return at the guard above.
    OnSyncFail();
  }
}

void LeaderboardMenuPageAB::SubscribeSync() {
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Subscribe(this, &LeaderboardMenuPageAB::OnSyncSuccess);
    sync->OnSyncFail.Subscribe(this, &LeaderboardMenuPageAB::OnSyncFail);
  }
}

void LeaderboardMenuPageAB::UnsubscribeSync() {
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &LeaderboardMenuPageAB::OnSyncSuccess);
    sync->OnSyncFail.Unsubscribe(this, &LeaderboardMenuPageAB::OnSyncFail);
  }
}

void LeaderboardMenuPageAB::OnSyncSuccess() {
  // The handlers serve one upload. Left in place, they would make each later upload from elsewhere
  // fetch the boards again.
  UnsubscribeSync();
  _isSyncInProgress = false;
  _isSyncCompleted = true;
  SetWarningStatus(false);
  SetActive(_sceneReferences._preloader, true);
  GetAllLeaderboards();
}

void LeaderboardMenuPageAB::OnSyncFail() {
  UnsubscribeSync();
  _isSyncInProgress = false;
  // Keeping this false sends the next show back through the upload path instead of on to the
  // boards.
  _isSyncCompleted = false;
  SetActive(_sceneReferences._preloader, false);
  SetWarningStatus(true);
  SetActive(_sceneReferences._tabsParent, false);
}

void LeaderboardMenuPageAB::SetWarningStatus(bool status) {
  SetActive(_sceneReferences._warningPanel, status);
  if (!status) return;
  const NetworkController* network = _networkController.Get();
  if (engine::Text* text = _sceneReferences._warningText.Get()) {
    // The text is chosen when the warning is shown, from the connection at that moment. A missing
    // network controller reads as no connection.
    text->SetText(network != nullptr && network->IsNetworkConnected() ? kServerErrorText : kNoConnectionText);
  }
}

// Returns true when the boards were accepted and the caller may draw them. A closed page is tested
// first, so a late answer leaves the panels, the flags and the held boards as they were.
bool LeaderboardMenuPageAB::TakeAnswer(ReturnCodes code, const RankingController::PlayerBoards* players,
                                       const RankingController::TeamBoards* teams,
                                       const RankingController::FriendBoard* friends) {
  if (IsPageClosed()) return false;
  SetActive(_sceneReferences._preloader, false);
  if (code != ReturnCodes::OK) {
    SetWarningStatus(true);
    return false;
  }
  SetWarningStatus(false);
  // Cleared on an accepted answer alone. After a failed or late answer the flag keeps its value,
  // so boards that were stale are asked for again.
  _shouldUpdateLeaderboards = false;
  // The boards are copied, because the tabs are handed the addresses of these members. A null
  // pointer becomes an empty board, so rows from an earlier answer do not survive under a new one.
  _playerLeaderboardDict = players != nullptr ? *players : RankingController::PlayerBoards{};
  _teamLeaderboardDict = teams != nullptr ? *teams : RankingController::TeamBoards{};
  _friendLeaderboardList = friends != nullptr ? *friends : RankingController::FriendBoard{};
  SetActive(_sceneReferences._tabsParent, true);
  return true;
}

void LeaderboardMenuPageAB::GetAllLeaderboards() {
  RankingController* rankings = _rankingController.Get();
  if (rankings == nullptr) return;
  // The callback holds a reference instead of a bare this and tests it on arrival, because the
  // page may be destroyed while the request is under way.
  engine::Ref<LeaderboardMenuPageAB> self(this);
  rankings->GetAllLeaderboards([self](ReturnCodes code, const RankingController::PlayerBoards* players,
                                      const RankingController::TeamBoards* teams,
                                      const RankingController::FriendBoard* friends) {
    LeaderboardMenuPageAB* page = self.Get();
    if (page == nullptr || !page->TakeAnswer(code, players, teams, friends)) return;
    const UserController* user = page->_userController.Get();
    // Gifts are looked up when the answer arrives, not when the request is sent, so one that comes
    // in between still selects the friends tab.
    const bool giftsWaiting = user != nullptr && !user->GetReferralGifts().empty();
    page->OpenLeaderboardTab(giftsWaiting ? LeaderboardTabs::Tab3 : LeaderboardTabs::Tab1);
  });
}

// Sends the same request as GetAllLeaderboards but redraws in place with UpdatePage, so the
// player's selected tab is kept.
void LeaderboardMenuPageAB::UpdateAllUserAndTeamLeaderboards() {
  RankingController* rankings = _rankingController.Get();
  if (rankings == nullptr) return;
  engine::Ref<LeaderboardMenuPageAB> self(this);
  rankings->GetAllLeaderboards([self](ReturnCodes code, const RankingController::PlayerBoards* players,
                                      const RankingController::TeamBoards* teams,
                                      const RankingController::FriendBoard* friends) {
    LeaderboardMenuPageAB* page = self.Get();
    if (page == nullptr || !page->TakeAnswer(code, players, teams, friends)) return;
    const SceneReferences& r = page->_sceneReferences;
    if (page->CurrentLeaderboardPage == LeaderboardPages::LeaderboardPlayer) {
      if (LeaderboardPlayerPage* tab = r._leaderboardPlayerPage.Get()) tab->UpdatePage(&page->_playerLeaderboardDict);
    } else if (page->CurrentLeaderboardPage == LeaderboardPages::LeaderboardTeam) {
      if (LeaderboardTeamPage* tab = r._leaderboardTeamPage.Get()) tab->UpdatePage(&page->_teamLeaderboardDict);
    }
  });
}

// Can be called for the tab already open: its page is hidden and shown again with the current
// boards. GetAllLeaderboards relies on this after a country change; clicks on the open tab are
// filtered out by the caller.
void LeaderboardMenuPageAB::OpenLeaderboardTab(LeaderboardTabs tab) {
  CurrentLeaderboardTab = tab;
  const SceneReferences& r = _sceneReferences;
  SetWarningStatus(false);
  SetActive(r._preloader, false);
  for (const auto& button : r._selectButtons) SetActive(button, false);
  for (const auto& button : r._unselectButtons) SetActive(button, true);
  // Tab values start at 1 and the button arrays at 0, so Tab3 uses index 2. The value 0 gives -1,
  // fails the range test and leaves all three buttons unselected.
  const int index = static_cast<int>(tab) - 1;
  if (index >= 0 && index < 3) {
    SetActive(r._unselectButtons[static_cast<std::size_t>(index)], false);
    SetActive(r._selectButtons[static_cast<std::size_t>(index)], true);
  }
  // Must run before CurrentLeaderboardPage is overwritten below, since that field is the record of
  // which page is on screen.
  HideLeaderboardPage(CurrentLeaderboardPage);
  LeaderboardPages page;
  bool withTitles = true;
  switch (tab) {
    case LeaderboardTabs::Tab1: page = LeaderboardPages::LeaderboardPlayer; break;
    case LeaderboardTabs::Tab2: page = LeaderboardPages::LeaderboardTeam; break;
    case LeaderboardTabs::Tab3:
      page = LeaderboardPages::LeaderboardFriend;
      withTitles = false;
      break;
    // An unnamed tab value brings back the page just hidden and returns, so page is never read
    // without having been set.
    default: ShowLeaderboardPage(CurrentLeaderboardPage); return;
  }
  SetActive(r._titlesParent, withTitles);
  CurrentLeaderboardPage = page;
  ShowLeaderboardPage(page);
}

// Each tab receives a pointer to a member of this object, not a copy, so the boards remain owned
// here.
void LeaderboardMenuPageAB::ShowLeaderboardPage(LeaderboardPages page) {
  const SceneReferences& r = _sceneReferences;
  switch (page) {
    case LeaderboardPages::LeaderboardPlayer:
      if (LeaderboardPlayerPage* tab = r._leaderboardPlayerPage.Get()) tab->ShowPage(&_playerLeaderboardDict);
      break;
    case LeaderboardPages::LeaderboardTeam:
      if (LeaderboardTeamPage* tab = r._leaderboardTeamPage.Get()) tab->ShowPage(&_teamLeaderboardDict);
      break;
    case LeaderboardPages::LeaderboardFriend:
      if (LeaderboardFriendPage* tab = r._leaderboardFriendPage.Get()) tab->ShowPage(&_friendLeaderboardList);
      break;
  }
}

void LeaderboardMenuPageAB::HideLeaderboardPage(LeaderboardPages page) {
  const SceneReferences& r = _sceneReferences;
  switch (page) {
    case LeaderboardPages::LeaderboardPlayer:
      if (LeaderboardPlayerPage* tab = r._leaderboardPlayerPage.Get()) tab->HidePage();
      break;
    case LeaderboardPages::LeaderboardTeam:
      if (LeaderboardTeamPage* tab = r._leaderboardTeamPage.Get()) tab->HidePage();
      break;
    case LeaderboardPages::LeaderboardFriend:
      if (LeaderboardFriendPage* tab = r._leaderboardFriendPage.Get()) tab->HidePage();
      break;
  }
}

void LeaderboardMenuPageAB::OnLeaderboardTabButtonClicked(int tab) {
  // Reopening the current tab would rebuild its rows for nothing. The press animation below plays
  // in either case.
  if (tab != static_cast<int>(CurrentLeaderboardTab)) OpenLeaderboardTab(static_cast<LeaderboardTabs>(tab));
  if (tab >= 1 && tab <= 3) {
    if (engine::Animator* animator = _sceneReferences._tabAnimators[static_cast<std::size_t>(tab - 1)].Get()) {
      animator->Play(kPressedState);
    }
  }
}

void LeaderboardMenuPageAB::OnRankingTitleButtonClicked(int title) {
  if (title == static_cast<int>(CurrentRankingTitle)) return;
  // The argument is a plain int, so values that are neither title are refused before the cast.
  if (title != static_cast<int>(RankingTitles::global) && title != static_cast<int>(RankingTitles::local)) return;
  // Stored before the redraw, because UpdatePage is given both the world and the country boards
  // without being told which to draw. The boards are already held, so switching sends no request.
  CurrentRankingTitle = static_cast<RankingTitles>(title);
  ArrangeTitleUI();
  const SceneReferences& r = _sceneReferences;
  if (CurrentLeaderboardPage == LeaderboardPages::LeaderboardPlayer) {
    if (LeaderboardPlayerPage* tab = r._leaderboardPlayerPage.Get()) tab->UpdatePage(&_playerLeaderboardDict);
  } else if (CurrentLeaderboardPage == LeaderboardPages::LeaderboardTeam) {
    if (LeaderboardTeamPage* tab = r._leaderboardTeamPage.Get()) tab->UpdatePage(&_teamLeaderboardDict);
  }
}

// ---- Badges -------------------------------------------------------------------------------------

std::int32_t LeaderboardMenuPageAB::TotalScore() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return 0;
  // The stored previous total is 32-bit; a larger total is held at the bound on both sides.
  const std::int64_t total = user->GetUserTotalScore();
  // A total of 3,000,000,000 becomes 2,147,483,647. ShowPage stores this value and
  // IsRankUpBadgeApplicable compares with it, so both sides are cut alike and an oversized total
  // does not look changed forever.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

bool LeaderboardMenuPageAB::BadgeSessionCondition() const {
  const UserController* user = _userController.Get();
  const SessionDataController* session = _sessionDataController.Get();
  // Either half is enough. In a first run with a session count of 1 and no menu shown yet, both
  // fail and no badge appears; a missing controller makes its half false.
  return (user != nullptr && user->GetSessionCount() > 1) || (session != nullptr && session->MainMenuShowAmount > 0);
}

bool LeaderboardMenuPageAB::IsGiftBadgeApplicable() const {
  const UserController* user = _userController.Get();
  return BadgeSessionCondition() && user != nullptr && !user->GetReferralGifts().empty();
}

bool LeaderboardMenuPageAB::IsRankUpBadgeApplicable() const {
  const UserController* user = _userController.Get();
  // Tests for a difference, not a rise, so a total that went down meets the condition as well.
  return BadgeSessionCondition() && user != nullptr && TotalScore() != user->GetLeaderboardPreviousTotalScore();
}

void LeaderboardMenuPageAB::ArrangeNotificationUI() {
  // Adds the gift badge but never removes it; taking it away is left to ShowPage and
  // ArrangeAppropriateUI.
  if (!IsGiftBadgeApplicable()) return;
  HideRankUpBadge();
  ShowGiftBadge(true);
}

void LeaderboardMenuPageAB::ShowGiftBadge(bool show) {
  SetActive(_sceneReferences._unselectLeaderboardWarningParent, show);
}

void LeaderboardMenuPageAB::ShowRankUpBadge() {
  engine::RectTransform* badge = _sceneReferences._leaderboardRankUp.Get();
  // A badge that is already active keeps its running bob; a second one would start from a height
  // in mid-movement.
  if (badge == nullptr || badge->GetGameObject()->ActiveSelf()) return;
  _rankUpHideTween.Kill();
  // HideRankUpBadge shrinks the badge to zero, so without this reset it would be active yet
  // invisible.
  badge->SetLocalScale(engine::Vec3(1.0f));
  badge->GetGameObject()->SetActive(true);
  // Moves 5 units up in 0.6 seconds at even speed and then back, so a full round takes 1.2 seconds
  // and the badge is 2.5 units up after 0.3. It repeats until the tween is killed.
  _rankUpBobTween =
      engine::Tween::AnchorPosY(badge, badge->GetAnchoredPosition().y + kRankUpBobDistance, kRankUpBobSeconds)
          .SetEase(engine::Ease::Linear)
          .SetLoops(-1, engine::LoopType::Yoyo);
}

void LeaderboardMenuPageAB::HideRankUpBadge() {
  engine::RectTransform* badge = _sceneReferences._leaderboardRankUp.Get();
  if (badge == nullptr || !badge->GetGameObject()->ActiveSelf()) return;
  // Clears the tweens running on the badge before the shrink starts. A repeated call during the
  // shrink therefore starts it over from the current scale instead of running two at once.
  engine::Tween::KillTweensOf(badge);
  _rankUpBobTween.Kill();
  engine::Ref<engine::RectTransform> target(badge);
  // The object stays active for the 0.25 seconds of the shrink and is switched off at its end.
  // Unscaled time lets this finish even when game time is slowed or stopped.
  _rankUpHideTween = engine::Tween::Scale(badge, 0.0f, kRankUpHideSeconds)
                         .SetEase(engine::Ease::OutQuad)
                         .SetUpdate(engine::UpdateType::Unscaled)
                         .OnComplete([target] {
                           // The badge may be destroyed before the shrink ends, so the callback
                           // goes through a reference and tests it.
                           if (engine::RectTransform* t = target.Get()) t->GetGameObject()->SetActive(false);
                         });
}

// ---- Events -------------------------------------------------------------------------------------

void LeaderboardMenuPageAB::MarkStale() { _shouldUpdateLeaderboards = true; }

// The argument is ignored: ArrangeAppropriateUI asks the network controller itself, so its other
// callers get the same decision.
void LeaderboardMenuPageAB::OnNetworkConnectivityChanged(bool) { ArrangeAppropriateUI(); }

void LeaderboardMenuPageAB::OnCountryCodeChanged(const std::string&) {
  // Until an upload has succeeded no boards have been requested, so there is nothing to replace;
  // the first request follows from OnSyncSuccess.
  if (!_isSyncCompleted) return;
  SetTitleTexts();
  GetAllLeaderboards();
}

void LeaderboardMenuPageAB::OnScrollPageSnap(MenuPages page) {
  if (page != MenuPages::LeaderboardMenu) return;
  SessionDataController* session = _sessionDataController.Get();
  const UserController* user = _userController.Get();
  if (session == nullptr || user == nullptr || !session->ShouldLeaderboardNicknamePopupShow ||
      user->IsNicknameChanged()) {
    return;
  }
  // Cleared before the popup is asked for, so later snaps in this run do not prompt again. A
  // player whose nickname is already changed returns above and leaves the flag set.
  session->ShouldLeaderboardNicknamePopupShow = false;
  if (PopupController* popups = _popupController.Get()) popups->ShowNicknamePopup(std::make_shared<PopupArgs>());
}

}  // namespace orvane
