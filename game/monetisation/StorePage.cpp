/*
 * Runs the store as a popup: it lays out the rows for the place it was opened from, sells
 * products, hands out free gold and gold for a video, and animates its own gold counter.
 * `ArrangePopup` has to come before `Start`, because the layout depends on the location it stores.
 * Actions go out to the controllers and come back as events: a purchase or claim turns the spinner
 * on and its answer turns it off, while gold reaches the counter only through the profile's gold
 * event. The free gold and video listeners are attached just for the time they are needed, with
 * flags that let `OnDestroy` remove what is left.
 */
#include "game/monetisation/StorePage.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/gameplay/screens/NoMovesPopupArgs.h"
#include "game/gameplay/screens/RewardedPopupProperties.h"
#include "game/menu/CollectFlyIn.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/monetisation/SubscriptionController.h"
#include "game/monetisation/SurveyController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/rewards/FreeGoldController.h"

namespace orvane {
namespace {
constexpr float kInfoTextStartY = -80.0f;
constexpr float kInfoTextRise = 30.0f;
constexpr float kCollectAmountRise = 150.0f;
// The reach to either side on each axis, so coins start in a square 100 units wide around the
// centre.
constexpr float kCoinScatter = 50.0f;
constexpr float kCoinPopScale = 0.52f;
constexpr float kCoinRestScale = 0.35f;
// Coin number i, counted from 0, appears 0.1 + 0.05 * i seconds after the gain: the first at 0.1,
// the third at 0.2.
constexpr float kCoinStartDelay = 0.1f;
constexpr float kCoinGap = 0.05f;
constexpr float kCollectTail = 1.0f;

// These helpers skip an empty reference, so a scene that lacks a row or a text still works with
// the others.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
template <class C>
void SetActiveOf(const engine::Ref<C>& component, bool active) {
  if (C* c = component.Get()) c->GetGameObject()->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

// Without a registry the references stay empty. Later methods therefore test each controller
// before use and fall back to a default.
void StorePage::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _configController = registry->ConfigController;
    _purchaseController = registry->PurchaseController;
    _subscriptionController = registry->SubscriptionController;
    _advertisementController = registry->AdvertisementController;
    _surveyController = registry->SurveyController;
    _networkController = registry->NetworkController;
    _timeController = registry->TimeController;
    _sessionDataController = registry->SessionDataController;
    _freeGoldController = registry->FreeGoldController;
    _inAppOfferController = registry->InAppOfferController;
    _informationTextController = registry->InformationTextController;
  }
}

void StorePage::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // The cast also gives null for an empty pointer, so both a missing and a foreign record end in
  // the branch below. A foreign one still passes on its close callback, so whoever opened the
  // popup hears of its closing.
  auto* args = dynamic_cast<StorePopupArgs*>(popupArgs.get());
  if (args == nullptr) {
    engine::Debug::LogError("StorePage: arranged without a store record; it opens at the main menu");
    if (popupArgs) _onClose = popupArgs->OnPopupClose;
    return;
  }
  _showStoreLocation = args->ShowStoreLocation;
  _rewardedPopup = args->RewardedPopup;
  _onClose = args->OnPopupClose;
}

void StorePage::Start() {
  const UserController* user = _userController.Get();
  _currentInAppOfferType = user != nullptr ? user->GetCurrentInAppOfferType() : InAppOfferTypes::None;
  const StoreRows& rows = _sceneReferences._rows;
  // Rows are closed, and reordered if the configuration asks for it, before the layout is applied,
  // so that the layout starts from a known state.
  StoreRowRules::CloseAllBundlesParent(rows, user != nullptr && user->GetEnergyABStatus() == 1);
  // Our template shows the subscription row exactly where the subscription may be offered.
  SetActive(rows._subscriptionParent, IsSubscriptionItemAvailable());
  const ConfigController* config = _configController.Get();
  if (config != nullptr && config->DescendingBundlePriceABStatus == 1) {
    StoreRowRules::ListBundleParentsInDescendingOrder(rows);
  }
  // The popup opens in the short layout; the more-offers button switches it to `Advanced` later.
  ArrangeItemsAsStoreType(StoreTypes::Basic);

  _rewardedWatched = false;
  _isSurveyClicked = false;
  _isSurveyResponseCheckInProgress = false;
  // The counter keeps its own amount, which from here on grows coin by coin and so lags behind the
  // profile while coins are in the air.
  _goldAmount = user != nullptr ? user->GetGold() : 0;
  SetText(_sceneReferences._currentGoldText, std::to_string(_goldAmount));
  SetText(rows._freeGoldAdAmountText, std::to_string(kFreeGoldAdAmount));
  SetActive(rows._freeGoldAdRewardedVideoLimitUI, true);
  // If the shop was ready before the popup opened, its initialisation event has already passed, so
  // prices are filled in now. Otherwise `OnPurchaseInitialized` fills them.
  if (_purchaseController && _purchaseController->IsInitialized()) UpdatePriceTexts();
  InitializeFreeGoldUI();
  InitializeFreeGoldAdUI();

  // Subscribed after the counter took its starting amount, so a gain reported later is added to it
  // exactly once.
  if (UserController* u = _userController.Get()) u->OnGoldUpdated.Subscribe(this, &StorePage::OnGoldUpdated);
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Subscribe(this, &StorePage::OnPurchaseInitialized);
    purchases->OnPurchaseItemSucceed.Subscribe(this, &StorePage::OnPurchaseItemSucceed);
    purchases->OnPurchaseItemFailed.Subscribe(this, &StorePage::OnPurchaseItemFailed);
  }
  if (SurveyController* survey = _surveyController.Get()) {
    survey->OnSurveyAssessmentResponseReceived.Subscribe(this, &StorePage::OnSurveyAssessmentResponseReceived);
  }
  if (AdvertisementController* ads = _advertisementController.Get()) ads->HideBanner();
}

// Takes back what `Start` subscribed, then whatever a claim or a video still has attached. A
// handler left behind would let a controller call into a destroyed page.
void StorePage::OnDestroy() {
  if (UserController* u = _userController.Get()) u->OnGoldUpdated.Unsubscribe(this, &StorePage::OnGoldUpdated);
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Unsubscribe(this, &StorePage::OnPurchaseInitialized);
    purchases->OnPurchaseItemSucceed.Unsubscribe(this, &StorePage::OnPurchaseItemSucceed);
    purchases->OnPurchaseItemFailed.Unsubscribe(this, &StorePage::OnPurchaseItemFailed);
  }
  if (SurveyController* survey = _surveyController.Get()) {
    survey->OnSurveyAssessmentResponseReceived.Unsubscribe(this, &StorePage::OnSurveyAssessmentResponseReceived);
  }
  // Set only while a claim is waiting for its answer, which is the case when the popup closes in
  // the middle of one.
  if (_claimSubscribed) {
    if (FreeGoldController* freeGold = _freeGoldController.Get()) {
      freeGold->OnFreeGoldClaimed.Unsubscribe(this, &StorePage::OnFreeGoldClaimComplete);
    }
    _claimSubscribed = false;
  }
  UnsubscribeRewardedVideoEvents();
  // `Start` hides the banner wherever the store opens, but it comes back only when the player
  // returns to a level.
  if (_showStoreLocation == ShowStoreLocations::LifeInGame || _showStoreLocation == ShowStoreLocations::PowerUpInGame) {
    if (AdvertisementController* ads = _advertisementController.Get()) ads->ShowBanner();
  }
}

bool StorePage::IsFreeGoldItemAvailable() const { return StoreRowRules::IsFreeGoldLocation(_showStoreLocation); }

// Three conditions must hold: a profile is present, it has no subscription yet, and the store was
// opened at a place that also offers free gold.
bool StorePage::IsSubscriptionItemAvailable() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetSubscriptionType() == SubscriptionTypes::None && IsFreeGoldItemAvailable();
}

void StorePage::ArrangeItemsAsStoreType(StoreTypes storeType) {
  // A repeated request ends here, so tapping more offers twice does not rearrange the rows again.
  if (storeType == _currentStoreType) return;
  _currentStoreType = storeType;
  StoreLayoutInputs inputs;
  inputs.location = _showStoreLocation;
  const ConfigController* config = _configController.Get();
  // Where a controller is missing the flag is false: order not descending, offers not finished,
  // ads not removed.
  inputs.descending = config != nullptr && config->DescendingBundlePriceABStatus == 1;
  inputs.currentInAppOffer = _currentInAppOfferType;
  const InAppOfferController* offers = _inAppOfferController.Get();
  inputs.starterOfferFinished = offers != nullptr && offers->IsInAppOfferFinished(InAppOfferTypes::StarterOffer);
  inputs.removeAdsOfferFinished = offers != nullptr && offers->IsInAppOfferFinished(InAppOfferTypes::RemoveAdsOffer);
  const UserController* user = _userController.Get();
  inputs.adsRemoved = user != nullptr && user->IsAdsRemoved();
  StoreRowRules::ArrangeRows(_sceneReferences._rows, storeType, inputs);
  // `InitializeFreeGoldUI` does nothing while its row is hidden, so the call in `Start` may have
  // had no effect. It is repeated here, after `ArrangeRows` has had the chance to show the row.
  if (storeType == StoreTypes::Advanced && IsFreeGoldItemAvailable()) InitializeFreeGoldUI();
}

// Without a purchase controller the labels keep the text they have.
void StorePage::UpdatePriceTexts() {
  if (const PurchaseController* purchases = _purchaseController.Get()) {
    StoreRowRules::UpdatePriceTexts(_sceneReferences._rows._goldPriceTextList, StoreRows::kPriceProductIds.data(),
                                    StoreRows::kPriceProductIds.size(), *purchases);
  }
}

void StorePage::OnPurchaseInitialized() { UpdatePriceTexts(); }

// ---- Buying -----------------------------------------------------------------------------------

void StorePage::SetPreloader(bool on) {
  // The overlay shows that something is running and the canvas group blocks the buttons beneath.
  // Both change together, so a path that turns the spinner on relies on a later call with false to
  // make the page usable again.
  SetActive(_sceneReferences._preloader, on);
  if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetInteractable(!on);
}

// The spinner goes on before the purchase starts. If the controller answered within the call,
// turning it on afterwards would undo the release and leave the page locked.
void StorePage::Buy(ProductTypes productType) {
  PlayClickButtonAudio();
  SetPreloader(true);
  if (PurchaseController* purchases = _purchaseController.Get()) purchases->BuyProduct(productType);
}

// Sells the same product as the beginner bundle row, which is why a success hides both rows.
void StorePage::OnBuyStarterOfferClicked() { Buy(ProductTypes::BeginnerBundle); }
// A product of its own, unlike the starter offer, though buying it or `RemoveAds` takes both ad
// rows away.
void StorePage::OnBuyRemoveAdsOfferClicked() { Buy(ProductTypes::RemoveAdsOffer); }
void StorePage::OnBuyBeginnerBundleClicked() { Buy(ProductTypes::BeginnerBundle); }
void StorePage::OnBuyMasterBundleClicked() { Buy(ProductTypes::MasterBundle); }
void StorePage::OnBuySuperBundleClicked() { Buy(ProductTypes::SuperBundle); }
void StorePage::OnBuyMegaBundleClicked() { Buy(ProductTypes::MegaBundle); }
void StorePage::OnBuyGiantBundleClicked() { Buy(ProductTypes::GiantBundle); }
void StorePage::OnBuyLegendaryBundleClicked() { Buy(ProductTypes::LegendaryBundle); }
void StorePage::OnBuyRemoveAdsClicked() { Buy(ProductTypes::RemoveAds); }
void StorePage::OnBuyGold150Clicked() { Buy(ProductTypes::Gold150); }
void StorePage::OnBuyGold500Clicked() { Buy(ProductTypes::Gold500); }
void StorePage::OnBuyGold1000Clicked() { Buy(ProductTypes::Gold1000); }
void StorePage::OnBuyGold2000Clicked() { Buy(ProductTypes::Gold2000); }
void StorePage::OnBuyGold4000Clicked() { Buy(ProductTypes::Gold4000); }
void StorePage::OnBuyGold8000Clicked() { Buy(ProductTypes::Gold8000); }

// Only rows that can no longer be bought are handled here. A gold pack such as `Gold1000` just
// releases the spinner, and its coins come through `OnGoldUpdated`.
void StorePage::OnPurchaseItemSucceed(ProductTypes productType, const std::string&, const std::string&,
                                      const std::string&, const std::string&, double, float, bool) {
  SetPreloader(false);
  const StoreRows& rows = _sceneReferences._rows;
  bool changed = false;
  if (productType == ProductTypes::BeginnerBundle) {
    SetActive(rows._beginnerBundleParent, false);
    SetActive(rows._starterOfferParent, false);
    changed = true;
  } else if (productType == ProductTypes::RemoveAds || productType == ProductTypes::RemoveAdsOffer) {
    SetActive(rows._removeAdsOfferParent, false);
    SetActive(rows._removeAdsParent, false);
    changed = true;
  }
  // In the descending order a row that disappears is made up for by showing the super bundle.
  // `changed` keeps gold packs and other bundles from triggering this.
  const ConfigController* config = _configController.Get();
  if (changed && config != nullptr && config->DescendingBundlePriceABStatus == 1) {
    SetActive(rows._superBundleParent, true);
  }
}

void StorePage::OnPurchaseItemFailed(PurchaseFailureTypes reason) {
  // Released before the checks below, so the page is usable again even when there is no message to
  // show.
  SetPreloader(false);
  const PurchaseController* purchases = _purchaseController.Get();
  // The conversion is to an unsigned type, so a negative reason would turn into a huge index and
  // be refused by the same bound as one past the end.
  const auto index = static_cast<std::size_t>(reason);
  if (purchases == nullptr || index >= purchases->PurchaseFailureMessages.size()) return;
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(purchases->PurchaseFailureMessages[index], kInfoTextStartY, kInfoTextRise, true);
  }
}

void StorePage::OnMoreOfferButtonClicked() {
  PlayClickButtonAudio();
  ArrangeItemsAsStoreType(StoreTypes::Advanced);
}

// ---- Free gold --------------------------------------------------------------------------------

void StorePage::InitializeFreeGoldUI() {
  const StoreRows& rows = _sceneReferences._rows;
  const engine::GameObject* row = rows._freeGoldParent.Get();
  // A hidden row gets no setup and so no countdown; `ArrangeItemsAsStoreType` calls again when the
  // wider layout may have revealed it.
  if (row == nullptr || !row->ActiveInHierarchy()) return;
  // Setup and later updates share one countdown handle, so they deal with the same running timer.
  // The callback is what each tick of it runs.
  StoreRowRules::InitializeFreeGold(rows, _freeGoldController.Get(), _userController.Get(),
                                    _sessionDataController.Get(), *this, _freeGoldCountdown,
                                    [this] { UpdateFreeGoldUI(); });
}

void StorePage::UpdateFreeGoldUI() {
  StoreRowRules::UpdateFreeGold(_sceneReferences._rows, _freeGoldController.Get(), *this, _freeGoldCountdown);
}

// Binds one of the page's own methods as the tick. The routine keeps a bare `this`, so it has to
// be started on this page and must not outlive it.
engine::Routine StorePage::CountdownRoutine(void (StorePage::*tick)()) {
  return StoreRowRules::CountdownRoutine([this, tick] { (this->*tick)(); });
}

void StorePage::OnFreeGoldButtonClicked() {
  PlayClickButtonAudio();
  SetPreloader(true);
  // The connection is checked before a claim is made; a missing network controller counts as
  // offline.
  const NetworkController* network = _networkController.Get();
  if (network != nullptr && network->IsNetworkConnected()) {
    StartFreeGold();
    return;
  }
  // Offline: the page closes keeping the overlay (its caller's close callback does not run), then
  // the message follows.
  engine::Ref<PopupController> popups = _popupController;
  // The callback holds the popup controller rather than the page, since it runs as part of the
  // closing and must not depend on the page still being there.
  ClosePopup(false, [popups] {
    if (PopupController* p = popups.Get()) {
      p->ShowMessagePopup(std::make_shared<MessagePopupArgs>(kNoNetworkMessage, nullptr, nullptr));
    }
  });
}

void StorePage::StartFreeGold() {
  // With nobody to answer the claim, the spinner is released here instead of in
  // `OnFreeGoldClaimComplete`.
  FreeGoldController* freeGold = _freeGoldController.Get();
  if (freeGold == nullptr) {
    SetPreloader(false);
    return;
  }
  // The listener is attached before the claim so that an answer given within the call is heard.
  // The flag prevents a second subscription if a sync and the button both get here before the
  // first answer, which would otherwise run the handler twice.
  if (!_claimSubscribed) freeGold->OnFreeGoldClaimed.Subscribe(this, &StorePage::OnFreeGoldClaimComplete);
  _claimSubscribed = true;
  freeGold->ClaimFreeGold();
}

// Serves one claim and then detaches itself; the next claim subscribes anew.
void StorePage::OnFreeGoldClaimComplete(bool success) {
  if (FreeGoldController* freeGold = _freeGoldController.Get()) {
    freeGold->OnFreeGoldClaimed.Unsubscribe(this, &StorePage::OnFreeGoldClaimComplete);
  }
  _claimSubscribed = false;
  // The badge shrinks only when gold was really granted. The spinner and the row are refreshed in
  // both cases, so a failed claim leaves the row in its current state and not stuck behind the
  // overlay.
  if (success) {
    StoreRowRules::ShrinkBadge(_sceneReferences._rows._freeGoldWarning.Get());
  }
  SetPreloader(false);
  InitializeFreeGoldUI();
}

// Joins the button's path after its network check, without the click sound or the spinner.
void StorePage::OnSyncComplete() {
  const NetworkController* network = _networkController.Get();
  if (network != nullptr && network->IsNetworkConnected()) StartFreeGold();
}

void StorePage::OnSyncFail() { SetPreloader(false); }

// ---- Gold for a video -------------------------------------------------------------------------

void StorePage::SetFreeGoldAdButtonEnabled(bool enabled) {
  StoreRowRules::SetVideoButtonEnabled(_sceneReferences._rows, enabled);
}

// Puts the row in one of two states: views left, with the button offered, or none left, with the
// time until more arrive. A missing profile counts as none left. It runs at the start and again
// after each closed video, which may have used up the last view.
void StorePage::InitializeFreeGoldAdUI() {
  const StoreRows& rows = _sceneReferences._rows;
  const UserController* user = _userController.Get();
  if (user != nullptr && user->GetRewardedVideoRemainingLimit() > 0) {
    StoreRowRules::SetVideoLimitAvailable(rows, true);
    return;
  }
  StoreRowRules::SetVideoLimitAvailable(rows, false);
  // Writes the remaining time at once, so the row does not show old text while it waits for a
  // tick.
  UpdateFreeGoldAdUI();
  // This method can run again while the countdown is going; without the test a second one would
  // tick beside it.
  if (!_limitCountdown.IsRunning()) _limitCountdown = StartCoroutine(CountdownRoutine(&StorePage::UpdateFreeGoldAdUI));
}

// Reads the limit anew on each tick, so the row returns to its button as soon as views are
// granted, and the countdown stops itself.
void StorePage::UpdateFreeGoldAdUI() {
  const StoreRows& rows = _sceneReferences._rows;
  const UserController* user = _userController.Get();
  if (user != nullptr && user->GetRewardedVideoRemainingLimit() > 0) {
    if (_limitCountdown.IsRunning()) StopCoroutine(_limitCountdown);
    StoreRowRules::SetVideoLimitAvailable(rows, true);
    return;
  }
  AdvertisementController* ads = _advertisementController.Get();
  // A moment already past is shown as zero: -3 seconds becomes 0. The same 0 stands in when there
  // is no ad controller.
  const int remaining = ads != nullptr ? std::max(0, ads->GetRewardedVideoLimitRemainingTime()) : 0;
  SetText(rows._freeGoldAdTimeText, TimeController::GetPrettyTimeTextAlternate(remaining, true));
}

void StorePage::OnFreeGoldAdButtonClicked() {
  // One request at a time. The flag falls when the video closes or fails, or when the readiness
  // poll ends, so a quick second tap opens nothing.
  if (_rewardedClicked) return;
  _rewardedClicked = true;
  PlayClickButtonAudio();
  AdvertisementController* ads = _advertisementController.Get();
  if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
    // Listening starts before the video is shown, so an event raised during the call is not lost.
    SubscribeRewardedVideoEvents();
    ads->ShowRewardedVideo(kRewardedVideoPlacement);
    return;
  }
  // No video is ready: the button is disabled and the poll decides when it can be tapped again.
  // `_rewardedClicked` stays set until then.
  SetFreeGoldAdButtonEnabled(false);
  if (!_readinessPoll.IsRunning()) _readinessPoll = StartCoroutine(ReadinessPollRoutine());
}

// Looks at once and then after every second of real time, up to a fixed number of waits. If the
// video is there at the third look, two seconds have passed. The button returns even when none was
// found, so the player can try again; the poll itself never opens a video.
engine::Routine StorePage::ReadinessPollRoutine() {
  for (int waits = 0; waits < kReadinessPollWaits; ++waits) {
    const AdvertisementController* ads = _advertisementController.Get();
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) break;
    co_await engine::WaitForSecondsRealtime{1.0};
  }
  SetFreeGoldAdButtonEnabled(true);
  _rewardedClicked = false;
}

// The flag makes repeated calls harmless, so the three handlers are attached at most once.
void StorePage::SubscribeRewardedVideoEvents() {
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr || _videoSubscribed) return;
  ads->ListenToRewardedVideo(this, &StorePage::OnRewardedRewarded, &StorePage::OnRewardedClosed,
                             &StorePage::OnRewardedFailed);
  _videoSubscribed = true;
}

void StorePage::UnsubscribeRewardedVideoEvents() {
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr || !_videoSubscribed) return;
  // The same three handlers as in the subscription have to be named here, or one would stay
  // attached.
  ads->StopListeningToRewardedVideo(this, &StorePage::OnRewardedRewarded, &StorePage::OnRewardedClosed,
                                    &StorePage::OnRewardedFailed);
  _videoSubscribed = false;
}

// Only notes the reward. The gold is granted when the video closes, so it is added once, with the
// store back in view.
void StorePage::OnRewardedRewarded() { _rewardedWatched = true; }

// Gold is granted if the reward event came or if the video was open long enough by the client's
// clock, so a missing event alone does not cost the player the reward. Both conditions together
// still give a single `AddGold`.
void StorePage::OnRewardedClosed() {
  UnsubscribeRewardedVideoEvents();
  const AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time = _timeController.Get();
  const bool watchedLongEnough =
      ads != nullptr && time != nullptr && ads->WasRewardedOpenLongEnough(time->GetClientUTCTimestamp());
  if (_rewardedWatched || watchedLongEnough) {
    if (UserController* user = _userController.Get()) user->AddGold(kFreeGoldAdAmount);
  }
  // Cleared for the next video; a reward flag left standing would pay out for one that was closed
  // early.
  _rewardedClicked = false;
  _rewardedWatched = false;
  InitializeFreeGoldAdUI();
}

// No gold is given and both flags fall, so the button accepts another tap straight away. The row
// keeps its state, as this path does not read the limit again.
void StorePage::OnRewardedFailed() {
  UnsubscribeRewardedVideoEvents();
  _rewardedClicked = false;
  _rewardedWatched = false;
}

// ---- Gold counter -----------------------------------------------------------------------------

void StorePage::OnGoldUpdated(std::int32_t gain) { CollectCoin(gain); }

// Starts the two halves of the animation: coins that carry shares of the gain to the counter, and
// a text that names the whole gain.
void StorePage::CollectCoin(std::int32_t gain) {
  // A spend (gain 0) leaves the counter as it is.
  if (gain <= 0) return;
  // A fly-in still under way goes on: each carries its own gain to the counter.
  _collectCoins = StartCoroutine(CollectCoinsRoutine(gain / kCoinCount, gain));
  // Shows the full amount at once, for example +150, while the counter is still climbing towards
  // it.
  CollectFlyIn::PlayAmountText(_sceneReferences._collectAmountText.Get(), "+" + std::to_string(gain),
                               _collectAmountFade, kCollectAmountRise);
}

// Splits the gain by integer division and sends the parts one after another. If there were ten
// coins, a gain of 105 would give nine coins of 10 and a last one of 105 - 90 = 15; a gain of 7
// would give nine of 0 and a last one of 7.
engine::Routine StorePage::CollectCoinsRoutine(std::int32_t perCoin, std::int32_t gain) {
  co_await engine::WaitForSecondsRealtime{kCoinStartDelay};
  const ConfigController* config = _configController.Get();
  // With this setting the coins all start from the centre instead of scattered places.
  const bool centred = config != nullptr && config->CollectPowerUpABStatus == 1;
  for (int i = 0; i < kCoinCount; ++i) {
    // The last coin also carries what the division left, so the counter ends on the whole gain.
    const std::int32_t amount = i == kCoinCount - 1 ? gain - perCoin * (kCoinCount - 1) : perCoin;
    engine::RectTransform* parent = _sceneReferences._collectGoldParent.Get();
    engine::GameObject* coin = engine::ObjectPool::Current().Spawn(_sceneReferences._collectGoldItemPrefab,
                                                                   engine::Vec3(0.0f), engine::kQuatIdentity, parent);
    if (coin != nullptr) {
      const engine::Vec2 local = centred ? engine::Vec2(0.0f, 0.0f)
                                         : engine::Vec2(engine::Random::Range(-kCoinScatter, kCoinScatter),
                                                        engine::Random::Range(-kCoinScatter, kCoinScatter));
      // Set as a local position, so the scatter is measured from the collecting parent wherever
      // that lies on screen.
      coin->GetTransform()->SetLocalPosition(engine::Vec3(local, 0.0f));
      engine::Ref<engine::GameObject> coinRef(coin);
      // The flight may end after the popup has closed. The callback therefore looks the page up
      // through a reference and does nothing if it is gone.
      engine::Ref<StorePage> self(this);
      CollectFlyIn::Fly(coin->GetTransform(), _sceneReferences._currentGoldImage.Get(), kCoinPopScale, kCoinRestScale,
                        [self, coinRef, amount] {
                          if (StorePage* page = self.Get()) page->LandCoin(coinRef, amount);
                        });
    } else {
      // With no coin to carry it, the share is added directly, so the total stays right; the next
      // coin to land brings the text up to date.
      _goldAmount += amount;
    }
    // No gap follows the last coin, as there is none left to space out.
    if (i < kCoinCount - 1) co_await engine::WaitForSecondsRealtime{kCoinGap};
  }
  co_await engine::WaitForSecondsRealtime{kCollectTail};
}

// The amount is added on landing and not on launch, which makes the number climb in step with the
// coins. The coin goes back to the pool for the next gain.
void StorePage::LandCoin(const engine::Ref<engine::GameObject>& coin, std::int32_t amount) {
  if (engine::GameObject* go = coin.Get()) engine::ObjectPool::Current().Despawn(go);
  CollectFlyIn::ShakeIcon(_sceneReferences._currentGoldImage.Get(), engine::Vec3(1.0f));
  _goldAmount += amount;
  SetText(_sceneReferences._currentGoldText, engine::FormatInteger(_goldAmount, "N0"));
}

// ---- Survey -----------------------------------------------------------------------------------

void StorePage::OnSurveyButtonClicked() {
  // While an earlier answer is awaited, a new survey is not opened.
  if (_isSurveyResponseCheckInProgress) return;
  PlayClickButtonAudio();
  _isSurveyClicked = true;
  if (SurveyController* survey = _surveyController.Get()) survey->OpenSurvey();
}

// Coming back to the game after opening the survey is the sign to ask whether it was completed.
// Pauses for other reasons pass by, because the flag is set only by the survey button.
void StorePage::OnApplicationPause(bool paused) {
  if (paused || !_isSurveyClicked) return;
  SetPreloader(false);
  // Cleared before asking, so a further resume does not ask a second time; the in-progress flag
  // blocks the button until the response arrives.
  _isSurveyClicked = false;
  _isSurveyResponseCheckInProgress = true;
  if (SurveyController* survey = _surveyController.Get()) survey->CheckSurveyRewards();
}

// Any response frees the button again, but only a completed survey removes the row, so an
// unfinished one can be reopened.
void StorePage::OnSurveyAssessmentResponseReceived(bool isCompleted, std::int32_t) {
  _isSurveyResponseCheckInProgress = false;
  engine::Debug::LogWarning(std::string("Survey Response Received -> ") + (isCompleted ? "True" : "False"));
  if (isCompleted) SetActive(_sceneReferences._rows._surveyParent, false);
}

// ---- Closing ----------------------------------------------------------------------------------

void StorePage::OnSubscriptionButtonClicked() {
  PlayClickButtonAudio();
  engine::Ref<SubscriptionController> subscriptions = _subscriptionController;
  // Closes with the overlay kept, since another popup follows, and holds only the controller
  // because the page is on its way out.
  ClosePopup(false, [subscriptions] {
    if (SubscriptionController* s = subscriptions.Get()) s->ShowSubscriptionAdvancedOfferPopup();
  });
}

// There are two ways out. Normally the popup closes and the opener's callback runs. If the store
// was opened from the rewarded popup, the no-moves popup is shown again instead, and that callback
// is not used.
void StorePage::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  if (!_rewardedPopup) {
    ClosePopup(true, _onClose);
    return;
  }
  engine::Ref<PopupController> popups = _popupController;
  // This copy keeps the saved level state alive until the callback has rebuilt the popup from it,
  // even if the page has been destroyed by then.
  std::shared_ptr<RewardedPopupProperties> returnTo = _rewardedPopup;
  ClosePopup(false, [popups, returnTo] {
    PopupController* p = popups.Get();
    if (p == nullptr) return;
    p->ShowNoMovesPopup(std::make_shared<NoMovesPopupArgs>(
        returnTo->OnGetMoreMoves, returnTo->OnNotGetMoreMoves, returnTo->CollectedStarCount,
        returnTo->ConsecutiveFailAmountInLevel, returnTo->ProgressiveLostCountInLevel, returnTo->FailType, nullptr,
        nullptr));
  });
}

// Uses the same countdown loop as the video limit, with the offer bar's update as its tick.
engine::Routine StorePage::InAppOfferTickRoutine() {
  return StoreRowRules::CountdownRoutine([this] { UpdateInAppOfferBarUI(); });
}

}  // namespace orvane
