/*
 * Turns the friend board handed to ShowPage into a column of rows and carries the two taps of the
 * tab, collect and invite, to their controllers and back. ShowPage copies the board and BuildRows
 * makes one row per entry, giving each a callback that leads to OnCollectButtonClicked. A collect
 * freezes the gold bar and waits on ClaimReferralGifts, whose answer ends in OnClaimAnswered while
 * the page is open. Callbacks hold Refs and test them, because page, row and bar can be gone when
 * an answer comes. Start and OnDestroy pair the event subscriptions.
 */
#include "game/rankings/LeaderboardFriendPage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuUI.h"
#include "game/monetisation/AppsFlyerController.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardFriendItem.h"
#include "game/rankings/ReferralController.h"
#include "platform/device/ShareExtension.h"

namespace orvane {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

void LeaderboardFriendPage::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _referralController = registry->ReferralController;
  if (engine::Text* gold = _sceneReferences._inviteGoldCountText.Get()) {
    // The same constant is the amount flown into the bar in OnClaimAnswered, so the advertised and
    // the shown gift change together.
    gold->SetText(std::to_string(ReferralController::kReferralGiftGold));
  }
  if (UserController* user = _userController.Get()) {
    user->OnNicknameChanged.Subscribe(this, &LeaderboardFriendPage::OnNicknameChanged);
  }
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Subscribe(this, &LeaderboardFriendPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Subscribe(this, &LeaderboardFriendPage::OnScrollPageEnd);
  }
}

// Mirrors Start pair by pair. A subscription added there needs its counterpart here, or the event
// would keep a handler bound to a destroyed page.
void LeaderboardFriendPage::OnDestroy() {
  if (UserController* user = _userController.Get()) {
    user->OnNicknameChanged.Unsubscribe(this, &LeaderboardFriendPage::OnNicknameChanged);
  }
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Unsubscribe(this, &LeaderboardFriendPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Unsubscribe(this, &LeaderboardFriendPage::OnScrollPageEnd);
  }
}

// Switches the parts off first and brings back what this board needs; the scroll view stays off
// until BuildRows turns it on. A null board counts as an empty one.
void LeaderboardFriendPage::ShowPage(const RankingController::FriendBoard* friendLeaderboard) {
  const SceneReferences& r = _sceneReferences;
  SetContentActive(false);
  if (engine::ScrollRect* view = r._scrollView.Get()) view->GetGameObject()->SetActive(false);
  if (engine::Button* invite = r._inviteButton.Get()) invite->GetGameObject()->SetActive(false);
  SetActive(r._hiddenParent, false);
  SetActive(r._leaderboardParent, false);
  SetActive(r._leaderboardParent, true);
  SetContentActive(true);
  const std::size_t count = friendLeaderboard != nullptr ? friendLeaderboard->size() : 0;
  // Judged anew on each show, even when the rows are kept: 999 friends still show the button, 1000
  // hide it.
  if (engine::Button* invite = r._inviteButton.Get()) invite->GetGameObject()->SetActive(count < kMaxInvitableFriends);
  // A copy, so the page does not depend on the caller's board after this call.
  _friendLeaderboardList = friendLeaderboard != nullptr ? *friendLeaderboard : RankingController::FriendBoard{};
  BuildRows();
}

void LeaderboardFriendPage::BuildRows() {
  engine::ScrollRect* view = _sceneReferences._scrollView.Get();
  // Tests the rows, not the list. If an earlier show made no row, for instance because the board
  // was empty, the next show builds again.
  if (!_instantiatedFriendLeaderboardItems.empty()) {
    // The rows stay as first built for the menu scene's life.
    if (view != nullptr) {
      view->GetGameObject()->SetActive(true);
      ResetScrollRect(view);
    }
    return;
  }
  const UserController* user = _userController.Get();
  const std::vector<ReferralGiftDTO> noGifts;
  const std::vector<ReferralGiftDTO>& gifts = user != nullptr ? user->GetReferralGifts() : noGifts;
  const std::string playerId = user != nullptr ? user->GetUserId() : std::string();
  engine::Ref<LeaderboardFriendPage> self(this);
  _instantiatedFriendLeaderboardItems.reserve(_friendLeaderboardList.size());
  for (std::size_t i = 0; i < _friendLeaderboardList.size(); ++i) {
    const FriendLeaderboardDTO& entry = _friendLeaderboardList[i];
    engine::GameObject* go =
        engine::Resources::Instantiate(_sceneReferences._itemTemplate, _sceneReferences._container.Get());
    LeaderboardFriendItem* row = go != nullptr ? go->GetComponent<LeaderboardFriendItem>() : nullptr;
    if (row == nullptr) {
      engine::Debug::LogError("LeaderboardFriendPage: the row template \"" + _sceneReferences._itemTemplate +
                              "\" cannot be made");
      // A clone without the row component would stay in the container as a stray child, so it is
      // destroyed before the entry is skipped. Ranks come from the list position, so a skipped
      // entry leaves a gap in them and shifts the later indexes of RowAt.
      if (go != nullptr) engine::Destroy(go);
      continue;
    }
    const bool isMe = entry.userId == playerId;
    // A gift listed under this friend's id means it still waits. Init takes the opposite sense, so
    // a friend without a listed gift is passed as collected and shows the level. The own row takes
    // its nickname from the profile instead of the board's entry.
    const bool waiting = std::any_of(gifts.begin(), gifts.end(),
                                     [&](const ReferralGiftDTO& gift) { return gift.userId == entry.userId; });
    row->Init(static_cast<std::int32_t>(i + 1), entry.userId,
              isMe && user != nullptr ? user->GetNickname() : entry.nickname, entry.countryCode, entry.teamId,
              entry.teamName, entry.currentLevel, isMe, !waiting, [self](LeaderboardFriendItem* item) {
                if (LeaderboardFriendPage* page = self.Get()) page->OnCollectButtonClicked(item);
              });
    if (isMe) _selfLeaderboardFriendItem = row;
    // Only the first waiting row is kept, which is the highest-placed one because the loop runs in
    // rank order.
    if (waiting && !_snapLeaderboardFriendItem) _snapLeaderboardFriendItem = row;
    go->SetActive(true);
    _instantiatedFriendLeaderboardItems.emplace_back(row);
  }
  // The view must be active and reset before SnapTo, which measures it and then moves it from
  // there. With no waiting row SnapTo gets null and the reset position stands.
  if (view != nullptr) {
    view->GetGameObject()->SetActive(true);
    ResetScrollRect(view);
  }
  SnapTo(_snapLeaderboardFriendItem.Get());
}

// Scrolls so that the row sits in the middle of the view, held at the list's ends. With a viewport
// y of 0, a view 800 high and content 2000 high, a row at y -1000 gives a target of 600. A row at
// -300 gives -100, so the list goes to its top; one at -1900 gives 1500, past the limit of 1200,
// so it goes to its bottom.
void LeaderboardFriendPage::SnapTo(LeaderboardFriendItem* item) {
  engine::ScrollRect* view = _sceneReferences._scrollView.Get();
  engine::RectTransform* content = _sceneReferences._container.Get();
  if (item == nullptr || view == nullptr || content == nullptr) return;
  // Rows made in this same call have not been laid out yet; without this the positions and sizes
  // read below would be stale.
  engine::Canvas::ForceUpdateCanvases();
  const engine::RectTransform* viewport = view->GetViewport();
  const float viewportY = viewport != nullptr ? viewport->GetLocalPosition().y : 0.0f;
  const float viewHeight = engine::RectLayout::GetSize(view->GetGameObject()->GetRectTransform()).y;
  const float target = -(viewportY + item->Rect()->GetLocalPosition().y + viewHeight * 0.5f);
  if (target <= 0.0f) {
    // The normalized position runs from 1 at the top to 0 at the bottom.
    view->SetVerticalNormalizedPosition(1.0f);
  } else if (target >= content->GetSizeDelta().y - viewHeight) {
    view->SetVerticalNormalizedPosition(0.0f);
  } else {
    content->SetAnchoredPosition({content->GetAnchoredPosition().x, target});
  }
}

// Ends the invite wait here because both link answers return early on a closed page and would
// leave the preloader on and the button locked.
void LeaderboardFriendPage::HidePage() {
  SetContentActive(false);
  SetInviteWaiting(false);
}

LeaderboardFriendItem* LeaderboardFriendPage::RowAt(std::size_t index) const {
  return index < _instantiatedFriendLeaderboardItems.size() ? _instantiatedFriendLeaderboardItems[index].Get()
                                                            : nullptr;
}

void LeaderboardFriendPage::OnCollectButtonClicked(LeaderboardFriendItem* item) {
  if (item == nullptr || IsPagerDragging()) return;
  ReferralController* referrals = _referralController.Get();
  if (referrals == nullptr) return;
  PlayClickButtonAudio();
  // Preloader and freeze come before the request, so the bar holds the old balance from the start
  // and an answer arriving within the call finds both in place to undo.
  item->ShowPreLoader();
  if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->SetGoldBarFreezeStatus(true);
  engine::Ref<LeaderboardFriendPage> self(this);
  engine::Ref<LeaderboardFriendItem> row(item);
  // Held apart from the page because the bar must be released even when the page is gone and its
  // references can't be reached.
  engine::Ref<GoldBarUI> goldBar = _sceneReferences._goldBarUI;
  referrals->ClaimReferralGifts(item->UserId,
                                [self, row, goldBar](ReturnCodes code, const std::vector<ReferralGiftDTO>*) {
                                  LeaderboardFriendPage* page = self.Get();
                                  if (page == nullptr || page->IsPageClosed()) {
                                    // The gold is in the profile already (on OK); the bar must not keep the old
                                    // balance.
                                    if (GoldBarUI* gold = goldBar.Get()) gold->CollectCoin(0, false, {0, 0}, nullptr);
                                    if (GoldBarUI* gold = goldBar.Get()) gold->UpdateGoldText();
                                    return;
                                  }
                                  page->OnClaimAnswered(row, code);
                                });
}

// Ends one collect on an open page. Bar and row are checked separately, so a lost row does not
// keep the bar frozen. On failure the row is not rearranged, which leaves its collect button for
// another try.
void LeaderboardFriendPage::OnClaimAnswered(const engine::Ref<LeaderboardFriendItem>& row, ReturnCodes code) {
  GoldBarUI* gold = _sceneReferences._goldBarUI.Get();
  LeaderboardFriendItem* item = row.Get();
  if (code != ReturnCodes::OK) {
    if (gold != nullptr) gold->SetGoldBarFreezeStatus(false);
    if (item != nullptr) item->HidePreLoader();
    return;
  }
  if (item != nullptr) item->HidePreLoader();
  if (gold != nullptr) gold->CollectCoin(ReferralController::kReferralGiftGold, true, {0, 0}, nullptr);
  if (item != nullptr) item->ArrangeAppropriateButton(true);
}

// Keeps preloader and button in opposite states, so no second link can be asked for from the
// button while one is pending.
void LeaderboardFriendPage::SetInviteWaiting(bool waiting) {
  SetActive(_sceneReferences._invitePreloader, waiting);
  if (engine::Button* invite = _sceneReferences._inviteButton.Get()) invite->SetInteractable(!waiting);
}

void LeaderboardFriendPage::OnInviteButtonClicked() {
  if (IsPagerDragging()) return;
  PlayClickButtonAudio();
  // Set before the request, so that an answer given within the call is not overwritten by a late
  // wait. Each way out must clear it again, the missing controller included.
  SetInviteWaiting(true);
  AppsFlyerController* attribution = _appsFlyerController.Get();
  if (attribution == nullptr) {
    SetInviteWaiting(false);
    return;
  }
  engine::Ref<LeaderboardFriendPage> self(this);
  attribution->GenerateUserInviteLink(
      [self](const std::string& link) {
        if (LeaderboardFriendPage* page = self.Get()) page->OnGenerateInviteLinkSuccess(link);
      },
      [self](const std::string& error) {
        if (LeaderboardFriendPage* page = self.Get()) page->OnGenerateInviteLinkFail(error);
      });
}

void LeaderboardFriendPage::OnGenerateInviteLinkSuccess(const std::string& link) {
  // A link that arrives after closing is dropped, so the share sheet does not open over another
  // page.
  if (IsPageClosed()) return;
  SetInviteWaiting(false);
  platform::ShareExtension::Current().ShareText(platform::ShareExtension::ApplicationContext(), "Orvane",
                                                std::string(kInviteText) + link, "Invite Friend");
}

void LeaderboardFriendPage::OnGenerateInviteLinkFail(const std::string&) {
  if (IsPageClosed()) return;
  SetInviteWaiting(false);
}

// Reads the name from the profile and ignores the argument. Without an own row nothing happens;
// rows built later take the current nickname in BuildRows.
void LeaderboardFriendPage::OnNicknameChanged(const std::string&) {
  LeaderboardFriendItem* own = _selfLeaderboardFriendItem.Get();
  const UserController* user = _userController.Get();
  if (own != nullptr && user != nullptr) own->SetNickname(user->GetNickname());
}

// Locks vertical scrolling while the pager moves, so one swipe does not drive both;
// OnScrollPageEnd releases it.
void LeaderboardFriendPage::OnScrollPageStart() {
  if (engine::ScrollRect* view = _sceneReferences._scrollView.Get()) view->SetVertical(false);
}

void LeaderboardFriendPage::OnScrollPageEnd() {
  if (engine::ScrollRect* view = _sceneReferences._scrollView.Get()) view->SetVertical(true);
}

}  // namespace orvane
