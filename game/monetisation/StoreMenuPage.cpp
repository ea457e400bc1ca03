/*
 * Runs the menu's store page: purchases, the free gold claim, gold for a rewarded video and the
 * survey, with the row rules left to StoreRowRules. Awake takes controllers from the registry,
 * Start lays out the rows and subscribes, and ShowPage and HidePage bracket the time in which gold
 * updates are followed. A flow begins in a click handler, which hands over to a controller, and
 * ends in that controller's event. Flags set at the click tell the page's own purchase or survey
 * from one begun elsewhere, and the gold bar stays frozen until the gold flies in or the flow ends
 * without any.
 */
#include "game/monetisation/StoreMenuPage.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuUI.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/SurveyController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/rewards/FreeGoldController.h"

namespace orvane {
namespace {
constexpr float kInfoTextStartY = -80.0f;
constexpr float kInfoTextRise = 30.0f;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

// Moves the rectangle's bottom edge to `bottom` above its lower anchor, its top edge kept.
void SetBottomOffset(engine::RectTransform& rect, float bottom) {
  const engine::Vec2 size = rect.GetSizeDelta();
  const engine::Vec2 pivot = rect.GetPivot();
  const engine::Vec2 position = rect.GetAnchoredPosition();
  // The anchored position is that of the pivot, so the top lies (1 - pivot.y) of the height above
  // it. With height 1000, pivot 0.5 and position 0 the top is 500; a bottom of 100 gives height
  // 400 and position 100 + 200 = 300, and the top is still 300 + 200 = 500.
  const float top = position.y + size.y * (1.0f - pivot.y);
  const float height = top - bottom;
  // Size and position have to change together: a new size alone would grow or shrink the rectangle
  // around its pivot and move the top edge.
  rect.SetSizeDelta({size.x, height});
  rect.SetAnchoredPosition({position.x, bottom + height * pivot.y});
}
}  // namespace

void StoreMenuPage::Awake() {
  BaseMenuPage::Awake();
  // Without a registry these references stay empty, which is why later code tests them before use.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _configController = registry->ConfigController;
    _purchaseController = registry->PurchaseController;
    _subscriptionController = registry->SubscriptionController;
    _advertisementController = registry->AdvertisementController;
    _surveyController = registry->SurveyController;
    _freeGoldController = registry->FreeGoldController;
    _inAppOfferController = registry->InAppOfferController;
  }
}

void StoreMenuPage::Start() {
  const UserController* user = _userController.Get();
  // Read once and kept, so the row layout works with the offer that was current when the page
  // started.
  _currentInAppOfferType = user != nullptr ? user->GetCurrentInAppOfferType() : InAppOfferTypes::None;
  _showStoreLocation = ShowStoreLocations::MainMenu;
  _rewardedWatched = false;
  _isPurchaseItemClicked = false;
  _isSurveyClicked = false;
  _isSurveyResponseCheckInProgress = false;
  _isScrollRestricted = false;
  _goldAmount = user != nullptr ? user->GetGold() : 0;
  const StoreRows& rows = _sceneReferences._rows;
  if (engine::Text* amount = rows._freeGoldAdAmountText.Get()) amount->SetText(std::to_string(kFreeGoldAdAmount));
  SetActive(rows._freeGoldAdRewardedVideoLimitUI, true);
  // If the purchase service was ready before this page subscribed, OnPurchaseInitialized may not
  // come again, so the prices are filled in here. Otherwise that event fills them later.
  if (_purchaseController && _purchaseController->IsInitialized()) UpdatePriceTexts();

  // The type needs its namespace because inside this class the plain name MenuUI finds the member
  // function.
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Subscribe(this, &StoreMenuPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Subscribe(this, &StoreMenuPage::OnScrollPageEnd);
  }
  if (FreeGoldController* freeGold = _freeGoldController.Get()) {
    // Subscribed for the whole life of the page, so a claim made elsewhere also shrinks the shop
    // badge. OnFreeGoldClaimComplete, in contrast, is subscribed just for a claim this page
    // starts.
    freeGold->OnFreeGoldClaimed.Subscribe(this, &StoreMenuPage::HideShopWarning);
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Subscribe(this, &StoreMenuPage::OnPurchaseInitialized);
    purchases->OnPurchaseItemStarted.Subscribe(this, &StoreMenuPage::OnPurchaseItemStarted);
    purchases->OnPurchaseItemSucceed.Subscribe(this, &StoreMenuPage::OnPurchaseItemSucceed);
    purchases->OnPurchaseItemFailed.Subscribe(this, &StoreMenuPage::OnPurchaseItemFailed);
  }
  if (SurveyController* survey = _surveyController.Get()) {
    survey->OnSurveyAssessmentResponseReceived.Subscribe(this, &StoreMenuPage::OnSurveyAssessmentResponseReceived);
  }

  StoreRowRules::CloseAllBundlesParent(rows, user != nullptr && user->GetEnergyABStatus() == 1);
  // Our template shows the subscription row exactly where the subscription may be offered; this
  // page has no handler for it, so the row stays hidden here.
  SetActive(rows._subscriptionParent, false);
  // The rows are put in descending order before ArrangeItemsAsStoreType runs, which reads the same
  // setting and passes it on as inputs.descending.
  const ConfigController* config = _configController.Get();
  if (config != nullptr && config->DescendingBundlePriceABStatus == 1) {
    StoreRowRules::ListBundleParentsInDescendingOrder(rows);
  }
  ArrangeItemsAsStoreType(StoreTypes::Advanced);

  if (engine::RectTransform* list = rows._storeScrollRectTransform.Get()) SetBottomOffset(*list, kListBottomOffset);
  const SessionDataController* session = _sessionDataController.Get();
  const TimeController* time = _timeController.Get();
  // Keeps the badge away from a newcomer's first look at the menu: in session 1 with
  // MainMenuShowAmount 0 it stays hidden, while a later showing in that session or any later
  // session may have it.
  const bool returning =
      (user != nullptr && user->GetSessionCount() > 1) || (session != nullptr && session->MainMenuShowAmount > 0);
  // The claim time itself already counts as due. Without a user or a clock nothing is due.
  const bool due =
      user != nullptr && time != nullptr && time->GetClientUTCTimestamp() >= user->GetFreeGoldNextClaimTimestamp();
  if (engine::RectTransform* warning = _sceneReferences._shopWarning.Get()) {
    warning->GetGameObject()->SetActive(returning && due);
  }
}

void StoreMenuPage::OnDestroy() {
  if (orvane::MenuUI* pager = MenuUI()) {
    pager->OnScrollPageStart.Unsubscribe(this, &StoreMenuPage::OnScrollPageStart);
    pager->OnScrollPageEnd.Unsubscribe(this, &StoreMenuPage::OnScrollPageEnd);
  }
  if (FreeGoldController* freeGold = _freeGoldController.Get()) {
    freeGold->OnFreeGoldClaimed.Unsubscribe(this, &StoreMenuPage::HideShopWarning);
    // A claim may still be waiting for its answer when the page goes, and its handler would then
    // be left pointing at a destroyed page.
    if (_claimSubscribed) freeGold->OnFreeGoldClaimed.Unsubscribe(this, &StoreMenuPage::OnFreeGoldClaimComplete);
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Unsubscribe(this, &StoreMenuPage::OnPurchaseInitialized);
    purchases->OnPurchaseItemStarted.Unsubscribe(this, &StoreMenuPage::OnPurchaseItemStarted);
    purchases->OnPurchaseItemSucceed.Unsubscribe(this, &StoreMenuPage::OnPurchaseItemSucceed);
    purchases->OnPurchaseItemFailed.Unsubscribe(this, &StoreMenuPage::OnPurchaseItemFailed);
  }
  if (SurveyController* survey = _surveyController.Get()) {
    survey->OnSurveyAssessmentResponseReceived.Unsubscribe(this, &StoreMenuPage::OnSurveyAssessmentResponseReceived);
  }
  // Still needed when the page is destroyed while shown, without a HidePage before it.
  if (_goldSubscribed) {
    if (UserController* u = _userController.Get()) u->OnGoldUpdated.Unsubscribe(this, &StoreMenuPage::OnGoldUpdated);
    _goldSubscribed = false;
  }
  UnsubscribeRewardedVideoEvents();
}

// ---- Pager ------------------------------------------------------------------------------------

void StoreMenuPage::ShowPage() {
  // The flag keeps a repeated ShowPage from subscribing twice, which would fly in each gain twice.
  if (!_goldSubscribed) {
    if (UserController* u = _userController.Get()) u->OnGoldUpdated.Subscribe(this, &StoreMenuPage::OnGoldUpdated);
    _goldSubscribed = true;
  }
  _rewardedClicked = false;
  InitializeFreeGoldUI();
  StoreRowRules::SetVideoButtonEnabled(_sceneReferences._rows, true);
  InitializeFreeGoldAdUI();
}

void StoreMenuPage::HidePage() {
  if (_goldSubscribed) {
    if (UserController* u = _userController.Get()) u->OnGoldUpdated.Unsubscribe(this, &StoreMenuPage::OnGoldUpdated);
    _goldSubscribed = false;
  }
  // A hidden page needs no ticking texts. ShowPage starts the video limit countdown again through
  // InitializeFreeGoldAdUI if the limit is still used up.
  if (_freeGoldCountdown.IsRunning()) StopCoroutine(_freeGoldCountdown);
  if (_limitCountdown.IsRunning()) StopCoroutine(_limitCountdown);
}

bool StoreMenuPage::IsScrollRestricted() { return !IsCanvasGroupInteractable() || _isScrollRestricted; }

void StoreMenuPage::OnScrollPageStart() {
  // Vertical scrolling is locked while the pager moves, and the remaining glide is stopped, since
  // the lock is there to keep the list still. OnScrollPageEnd has to follow, or the list stays
  // locked.
  if (engine::ScrollRect* scroll = _sceneReferences._rows._storeScrollRect.Get()) {
    scroll->SetVertical(false);
    scroll->StopMovement();
  }
}

void StoreMenuPage::OnScrollPageEnd() {
  if (engine::ScrollRect* scroll = _sceneReferences._rows._storeScrollRect.Get()) scroll->SetVertical(true);
}

bool StoreMenuPage::IsSubscriptionItemAvailable() const {
  // A missing user counts as not available, not as a user without a subscription.
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetSubscriptionType() == SubscriptionTypes::None;
}

void StoreMenuPage::ArrangeItemsAsStoreType(StoreTypes storeType) {
  // A call with the type already laid out does nothing, so it does not pick up inputs that have
  // changed since, such as removed ads. OnPurchaseItemSucceed therefore hides the bought rows
  // directly.
  if (storeType == _currentStoreType) return;
  _currentStoreType = storeType;
  StoreLayoutInputs inputs;
  inputs.location = _showStoreLocation;
  // No descending variant of the short list here.
  const ConfigController* config = _configController.Get();
  inputs.descending =
      storeType == StoreTypes::Advanced && config != nullptr && config->DescendingBundlePriceABStatus == 1;
  inputs.currentInAppOffer = _currentInAppOfferType;
  const InAppOfferController* offers = _inAppOfferController.Get();
  // Without the offer controller neither offer counts as finished, and without a user the ads
  // count as not removed.
  inputs.starterOfferFinished = offers != nullptr && offers->IsInAppOfferFinished(InAppOfferTypes::StarterOffer);
  inputs.removeAdsOfferFinished = offers != nullptr && offers->IsInAppOfferFinished(InAppOfferTypes::RemoveAdsOffer);
  const UserController* user = _userController.Get();
  inputs.adsRemoved = user != nullptr && user->IsAdsRemoved();
  StoreRowRules::ArrangeRows(_sceneReferences._rows, storeType, inputs);
  // Must come after ArrangeRows: InitializeFreeGoldUI returns early while its row is inactive, and
  // the arrangement is what settles which rows are shown.
  if (storeType == StoreTypes::Advanced) InitializeFreeGoldUI();
}

void StoreMenuPage::UpdatePriceTexts() {
  if (const PurchaseController* purchases = _purchaseController.Get()) {
    StoreRowRules::UpdatePriceTexts(_sceneReferences._rows._goldPriceTextList, StoreRows::kPriceProductIds.data(),
                                    StoreRows::kPriceProductIds.size(), *purchases);
  }
}

void StoreMenuPage::OnPurchaseInitialized() { UpdatePriceTexts(); }

// ---- Spinner and gold bar ---------------------------------------------------------------------

void StoreMenuPage::SetPreloader(bool on) {
  // Spinner, page input and pager dragging switch together. A path that turns the spinner on has
  // to reach SetPreloader(false) in the end, or the page and the pager stay locked.
  SetActive(_sceneReferences._preloader, on);
  if (engine::CanvasGroup* group = _page._canvasGroup.Get()) group->SetInteractable(!on);
  if (orvane::MenuUI* pager = MenuUI()) pager->IsDragActive = !on;
}

void StoreMenuPage::SetGoldBarFrozen(bool frozen) {
  if (GoldBarUI* bar = _sceneReferences._goldBarUI.Get()) bar->SetGoldBarFreezeStatus(frozen);
}

void StoreMenuPage::OnGoldUpdated(std::int32_t gain) {
  GoldBarUI* bar = _sceneReferences._goldBarUI.Get();
  if (bar == nullptr) return;
  // Spending or an unchanged balance has nothing to fly in, so the bar is thawed at once. A
  // positive gain is left to CollectCoin.
  if (gain <= 0) {
    bar->SetGoldBarFreezeStatus(false);
    return;
  }
  bar->CollectCoin(gain, true, {0.0f, 0.0f}, nullptr);
}

// ---- Buying -----------------------------------------------------------------------------------

void StoreMenuPage::Buy(ProductTypes productType) {
  PlayClickButtonAudio();
  SetPreloader(true);
  // Set before BuyProduct, because OnPurchaseItemStarted may be raised inside that call and
  // ignores purchases whose flag is not set. The spinner stays until the succeeded or failed
  // event.
  _isPurchaseItemClicked = true;
  if (PurchaseController* purchases = _purchaseController.Get()) purchases->BuyProduct(productType);
}

// The starter offer and the beginner bundle are two rows for one product, so a success hides both.
// The two remove-ads rows sell different products, yet either one makes the other pointless.
void StoreMenuPage::OnBuyStarterOfferClicked() { Buy(ProductTypes::BeginnerBundle); }
void StoreMenuPage::OnBuyRemoveAdsOfferClicked() { Buy(ProductTypes::RemoveAdsOffer); }
void StoreMenuPage::OnBuyBeginnerBundleClicked() { Buy(ProductTypes::BeginnerBundle); }
void StoreMenuPage::OnBuyMasterBundleClicked() { Buy(ProductTypes::MasterBundle); }
void StoreMenuPage::OnBuySuperBundleClicked() { Buy(ProductTypes::SuperBundle); }
void StoreMenuPage::OnBuyMegaBundleClicked() { Buy(ProductTypes::MegaBundle); }
void StoreMenuPage::OnBuyGiantBundleClicked() { Buy(ProductTypes::GiantBundle); }
void StoreMenuPage::OnBuyLegendaryBundleClicked() { Buy(ProductTypes::LegendaryBundle); }
void StoreMenuPage::OnBuyRemoveAdsClicked() { Buy(ProductTypes::RemoveAds); }
void StoreMenuPage::OnBuyGold150Clicked() { Buy(ProductTypes::Gold150); }
void StoreMenuPage::OnBuyGold500Clicked() { Buy(ProductTypes::Gold500); }
void StoreMenuPage::OnBuyGold1000Clicked() { Buy(ProductTypes::Gold1000); }
void StoreMenuPage::OnBuyGold2000Clicked() { Buy(ProductTypes::Gold2000); }
void StoreMenuPage::OnBuyGold4000Clicked() { Buy(ProductTypes::Gold4000); }
void StoreMenuPage::OnBuyGold8000Clicked() { Buy(ProductTypes::Gold8000); }

void StoreMenuPage::OnMoreOfferButtonClicked() {
  PlayClickButtonAudio();
  ArrangeItemsAsStoreType(StoreTypes::Advanced);
}

void StoreMenuPage::OnPurchaseItemStarted(ProductTypes) {
  // A purchase begun on another screen raises this event too and must not freeze this page's bar.
  // The flag is used up here, so one click covers one start.
  if (!_isPurchaseItemClicked) return;
  _isPurchaseItemClicked = false;
  SetGoldBarFrozen(true);
  const UserController* user = _userController.Get();
  // Taken before delivery; OnPurchaseItemSucceed compares it with the balance afterwards to see
  // whether the purchase brought gold.
  _goldAtPurchaseFreeze = user != nullptr ? user->GetGold() : 0;
}

void StoreMenuPage::OnPurchaseItemSucceed(ProductTypes productType, const std::string&, const std::string&,
                                          const std::string&, const std::string&, double, float, bool) {
  // Runs for purchases from other screens as well: the rows must follow them, while the thaw below
  // depends on a freeze made by this page.
  SetPreloader(false);
  _isPurchaseItemClicked = false;
  const StoreRows& rows = _sceneReferences._rows;
  if (productType == ProductTypes::BeginnerBundle) {
    SetActive(rows._beginnerBundleParent, false);
    SetActive(rows._starterOfferParent, false);
  } else if (productType == ProductTypes::RemoveAds || productType == ProductTypes::RemoveAdsOffer) {
    SetActive(rows._removeAdsOfferParent, false);
    SetActive(rows._removeAdsParent, false);
  }
  // The gold of the purchase (delivered before this event) lets the fly-in thaw the bar; a
  // purchase without gold would leave it frozen, so it is thawed here.
  if (_goldAtPurchaseFreeze >= 0) {
    const UserController* user = _userController.Get();
    // Frozen at 200 gold, Gold150 leaves 350, which is more than 200, so the fly-in does the
    // thawing. RemoveAds leaves 200, nothing flies in, and the bar is thawed here.
    if (user == nullptr || user->GetGold() <= _goldAtPurchaseFreeze) SetGoldBarFrozen(false);
    // The value -1 means that no freeze is pending, so a later success from another screen leaves
    // the bar alone.
    _goldAtPurchaseFreeze = -1;
  }
}

void StoreMenuPage::OnPurchaseItemFailed(PurchaseFailureTypes reason) {
  // Spinner, flags and bar are released first, because the check below may return early and the
  // page must be usable even when no message can be shown.
  SetPreloader(false);
  _isPurchaseItemClicked = false;
  _goldAtPurchaseFreeze = -1;
  SetGoldBarFrozen(false);
  const PurchaseController* purchases = _purchaseController.Get();
  const auto index = static_cast<std::size_t>(reason);
  // The reason is used as an index into the messages. A value beyond the table, or a negative one
  // that the cast turns into a huge number, shows no text.
  if (purchases == nullptr || index >= purchases->PurchaseFailureMessages.size()) return;
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(purchases->PurchaseFailureMessages[index], kInfoTextStartY, kInfoTextRise, false);
  }
}

// ---- Free gold --------------------------------------------------------------------------------

void StoreMenuPage::InitializeFreeGoldUI() {
  const StoreRows& rows = _sceneReferences._rows;
  const engine::GameObject* row = rows._freeGoldParent.Get();
  // A row that is not on screen gets no texts and no countdown; ArrangeItemsAsStoreType and
  // ShowPage call this again when that may have changed.
  if (row == nullptr || !row->ActiveInHierarchy()) return;
  // The page's own countdown handle is passed along, so that HidePage can stop what is started
  // there.
  StoreRowRules::InitializeFreeGold(rows, _freeGoldController.Get(), _userController.Get(),
                                    _sessionDataController.Get(), *this, _freeGoldCountdown,
                                    [this] { UpdateFreeGoldUI(); });
}

void StoreMenuPage::UpdateFreeGoldUI() {
  StoreRowRules::UpdateFreeGold(_sceneReferences._rows, _freeGoldController.Get(), *this, _freeGoldCountdown);
}

void StoreMenuPage::OnFreeGoldButtonClicked() {
  PlayClickButtonAudio();
  SetPreloader(true);
  const NetworkController* network = _networkController.Get();
  if (network != nullptr && network->IsNetworkConnected()) {
    // Frozen before the claim, so the balance does not jump ahead of the coins. OnGoldUpdated
    // flies in the gain, and a failed claim thaws the bar in OnFreeGoldClaimComplete.
    SetGoldBarFrozen(true);
    StartFreeGold();
    return;
  }
  SetPreloader(false);
  if (PopupController* popups = _popupController.Get()) {
    popups->ShowMessagePopup(std::make_shared<MessagePopupArgs>(kNoNetworkMessage, nullptr, nullptr));
  }
}

void StoreMenuPage::StartFreeGold() {
  FreeGoldController* freeGold = _freeGoldController.Get();
  // With no controller no claim event will follow, so the spinner and the freeze are undone here.
  if (freeGold == nullptr) {
    SetPreloader(false);
    SetGoldBarFrozen(false);
    return;
  }
  // Subscribed before ClaimFreeGold, so an answer given inside that call is not missed. The flag
  // prevents a second subscription while a claim is still waiting.
  if (!_claimSubscribed) freeGold->OnFreeGoldClaimed.Subscribe(this, &StoreMenuPage::OnFreeGoldClaimComplete);
  _claimSubscribed = true;
  freeGold->ClaimFreeGold();
}

void StoreMenuPage::OnFreeGoldClaimComplete(bool success) {
  if (FreeGoldController* freeGold = _freeGoldController.Get()) {
    // The handler serves a single claim. If it stayed subscribed, it would also react to claims
    // made on other screens.
    freeGold->OnFreeGoldClaimed.Unsubscribe(this, &StoreMenuPage::OnFreeGoldClaimComplete);
  }
  _claimSubscribed = false;
  // On success the bar is left frozen, as the fly-in of the claimed gold is what thaws it; a
  // failed claim brings no gold and has to thaw it here.
  if (success) {
    StoreRowRules::ShrinkBadge(_sceneReferences._rows._freeGoldWarning.Get());
  } else {
    SetGoldBarFrozen(false);
  }
  SetPreloader(false);
  InitializeFreeGoldUI();
}

void StoreMenuPage::HideShopWarning(bool success) {
  if (success) StoreRowRules::ShrinkBadge(_sceneReferences._shopWarning.Get());
}

void StoreMenuPage::OnSyncComplete() {
  const NetworkController* network = _networkController.Get();
  if (network != nullptr && network->IsNetworkConnected()) {
    SetGoldBarFrozen(true);
    StartFreeGold();
  }
}

void StoreMenuPage::OnSyncFail() { SetPreloader(false); }

// ---- Gold for a video -------------------------------------------------------------------------

void StoreMenuPage::InitializeFreeGoldAdUI() {
  const StoreRows& rows = _sceneReferences._rows;
  const UserController* user = _userController.Get();
  // No user counts as a limit used up, so the row shows the waiting time and not the video button.
  if (user != nullptr && user->GetRewardedVideoRemainingLimit() > 0) {
    StoreRowRules::SetVideoLimitAvailable(rows, true);
    return;
  }
  StoreRowRules::SetVideoLimitAvailable(rows, false);
  // Fills in the time at once, so the text does not have to wait for the countdown's first tick.
  UpdateFreeGoldAdUI();
  // ShowPage and OnRewardedClosed both come through here; the check keeps a single countdown
  // running.
  if (!_limitCountdown.IsRunning()) {
    _limitCountdown = StartCoroutine(StoreRowRules::CountdownRoutine([this] { UpdateFreeGoldAdUI(); }));
  }
}

void StoreMenuPage::UpdateFreeGoldAdUI() {
  const StoreRows& rows = _sceneReferences._rows;
  const UserController* user = _userController.Get();
  if (user != nullptr && user->GetRewardedVideoRemainingLimit() > 0) {
    // The tick itself notices that videos are available again, ends its own countdown and brings
    // the button back.
    if (_limitCountdown.IsRunning()) StopCoroutine(_limitCountdown);
    StoreRowRules::SetVideoLimitAvailable(rows, true);
    return;
  }
  AdvertisementController* ads = _advertisementController.Get();
  // A renewal time already passed is shown as zero: -3 becomes 0. Without the controller the text
  // shows zero as well.
  const int remaining = ads != nullptr ? std::max(0, ads->GetRewardedVideoLimitRemainingTime()) : 0;
  if (engine::Text* text = rows._freeGoldAdTimeText.Get()) {
    text->SetText(TimeController::GetPrettyTimeTextAlternate(remaining, true));
  }
}

void StoreMenuPage::OnFreeGoldAdButtonClicked() {
  // Ignores further taps until the video has closed or failed, so one video cannot be requested
  // twice.
  if (_rewardedClicked) return;
  _rewardedClicked = true;
  PlayClickButtonAudio();
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr || !ads->IsRewardedVideoLoaded()) {
    // The guard stays set: the button answers again once the page is shown anew.
    if (InformationTextController* info = _informationTextController.Get()) {
      info->ShowInfoText(kNoVideoMessage, kInfoTextStartY, kInfoTextRise, false);
    }
    return;
  }
  // Listening starts before the video is requested, so an immediate failure still reaches
  // OnRewardedFailed and frees the button.
  SubscribeRewardedVideoEvents();
  ads->ShowRewardedVideo(kRewardedVideoPlacement);
}

void StoreMenuPage::SubscribeRewardedVideoEvents() {
  AdvertisementController* ads = _advertisementController.Get();
  // The flag allows one set of listeners at a time. With two, OnRewardedClosed could run twice for
  // one video and add the gold twice.
  if (ads == nullptr || _videoSubscribed) return;
  ads->ListenToRewardedVideo(this, &StoreMenuPage::OnRewardedRewarded, &StoreMenuPage::OnRewardedClosed,
                             &StoreMenuPage::OnRewardedFailed);
  _videoSubscribed = true;
}

void StoreMenuPage::UnsubscribeRewardedVideoEvents() {
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr || !_videoSubscribed) return;
  ads->StopListeningToRewardedVideo(this, &StoreMenuPage::OnRewardedRewarded, &StoreMenuPage::OnRewardedClosed,
                                    &StoreMenuPage::OnRewardedFailed);
  _videoSubscribed = false;
}

// Just notes the reward; the gold is added in OnRewardedClosed, once the video is gone.
void StoreMenuPage::OnRewardedRewarded() { _rewardedWatched = true; }

void StoreMenuPage::OnRewardedClosed() {
  UnsubscribeRewardedVideoEvents();
  const AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time = _timeController.Get();
  // A second proof of watching: a video that closes without a reward event still pays if it was
  // open long enough. Without a clock or the controller, the reward event alone counts.
  const bool watchedLongEnough =
      ads != nullptr && time != nullptr && ads->WasRewardedOpenLongEnough(time->GetClientUTCTimestamp());
  if (_rewardedWatched || watchedLongEnough) {
    // The bar is frozen before the gold is added, so the new balance appears with the fly-in and
    // not ahead of it.
    SetGoldBarFrozen(true);
    if (UserController* user = _userController.Get()) user->AddGold(kFreeGoldAdAmount);
  }
  // Both flags are reset: the first lets the button answer again, the second keeps this reward
  // from paying for the next video as well.
  _rewardedClicked = false;
  _rewardedWatched = false;
  StoreRowRules::SetVideoButtonEnabled(_sceneReferences._rows, true);
  InitializeFreeGoldAdUI();
}

void StoreMenuPage::OnRewardedFailed() {
  UnsubscribeRewardedVideoEvents();
  // A failed video pays nothing, but the guard must be released, or the button would stay dead
  // until the next ShowPage.
  _rewardedClicked = false;
  _rewardedWatched = false;
}

// ---- Survey -----------------------------------------------------------------------------------

void StoreMenuPage::OnSurveyButtonClicked() {
  // While the answer to the last survey is being checked, another tap opens nothing.
  if (_isSurveyResponseCheckInProgress) return;
  PlayClickButtonAudio();
  _isSurveyClicked = true;
  if (SurveyController* survey = _surveyController.Get()) survey->OpenSurvey();
}

void StoreMenuPage::OnApplicationPause(bool paused) {
  // Coming back to the application after a survey click is taken as the return from the survey.
  // Other returns are ignored, and clearing the click flag keeps a second return from starting a
  // second check.
  if (paused || !_isSurveyClicked) return;
  SetPreloader(false);
  _isSurveyClicked = false;
  // Set before CheckSurveyRewards, so an answer given inside that call is recognised as belonging
  // to this check.
  _isSurveyResponseCheckInProgress = true;
  SetGoldBarFrozen(true);
  if (SurveyController* survey = _surveyController.Get()) survey->CheckSurveyRewards();
}

void StoreMenuPage::OnSurveyAssessmentResponseReceived(bool isCompleted, std::int32_t) {
  // Copied before the flag is cleared, because the last step still has to know whether this page
  // was waiting. An unasked answer without completion leaves a bar frozen for a purchase as it is.
  const bool checking = _isSurveyResponseCheckInProgress;
  _isSurveyResponseCheckInProgress = false;
  engine::Debug::LogWarning(std::string("Survey Response Received -> ") + (isCompleted ? "True" : "False"));
  if (isCompleted) SetActive(_sceneReferences._rows._surveyParent, false);
  // A completion thaws the bar as it pays; a check without completion brings no gold and thaws it
  // too.
  if (checking || isCompleted) SetGoldBarFrozen(false);
}

engine::Routine StoreMenuPage::InAppOfferTickRoutine() {
  // The lambda holds a plain pointer to the page, so the routine must not outlive it.
  return StoreRowRules::CountdownRoutine([this] { UpdateInAppOfferBarUI(); });
}

}  // namespace orvane
