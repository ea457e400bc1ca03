/*
 * Runs the store popup from opening to closing: it lays out the rows, takes purchase, free-gold
 * and video requests, and animates gold arriving. The click handlers hand work to controllers
 * cached in Awake, and the results come back through events subscribed in Start or when a claim
 * begins. Gold display is separate from granting: only OnGoldUpdated starts the coin animation,
 * and _goldAmount holds the figure the counter has reached so far. The preloader brackets
 * purchases and claims, blocking input until a result handler lifts it.
 */
#include "game/monetisation/StorePopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/text/NumberText.h"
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
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/monetisation/SubscriptionController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/rewards/FreeGoldController.h"

namespace orvane {
namespace {
constexpr float kInfoTextStartY = -80.0f;
constexpr float kInfoTextRise = 30.0f;
constexpr float kCollectAmountRise = 300.0f;
constexpr float kCoinScatter = 100.0f;
constexpr float kCoinPopScale = 1.5f;
constexpr float kCoinRestScale = 1.0f;
// Number of coins per gain and also the divisor for each coin's share, so it must stay above zero.
constexpr int kCoinCount = 5;
constexpr float kReadyAlpha = 1.0f;
// Roughly 0.63, which dims the button image while no video is loaded.
constexpr float kNotReadyAlpha = 160.0f / 255.0f;

// Takes a reference to a component and switches the whole object that owns it. An empty reference
// is skipped, as in the two helpers below, so a popup laid out without some element still runs.
template <class C>
void SetActiveOf(const engine::Ref<C>& object, bool active) {
  if (C* c = object.Get()) c->GetGameObject()->SetActive(active);
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
// Positive values raise the element, because the offset is added to the anchored y. Calls
// accumulate: two calls with the same step move it by two steps.
void MoveUp(const engine::Ref<engine::RectTransform>& rect, float by) {
  if (engine::RectTransform* r = rect.Get()) {
    r->SetAnchoredPosition(r->GetAnchoredPosition() + engine::Vec2(0.0f, by));
  }
}
}  // namespace

// Without a registry the references are left untouched, which is why the other methods test each
// controller before using it.
void StorePopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _configController = registry->ConfigController;
    _purchaseController = registry->PurchaseController;
    _subscriptionController = registry->SubscriptionController;
    _advertisementController = registry->AdvertisementController;
    _networkController = registry->NetworkController;
    _timeController = registry->TimeController;
    _sessionDataController = registry->SessionDataController;
    _freeGoldController = registry->FreeGoldController;
    _informationTextController = registry->InformationTextController;
  }
}

// Has to run before Start to have an effect on layout, since ArrangeSize reads _rewardedPopup to
// decide which rows stay.
void StorePopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // A null record and a record of another type both give null here, so one branch handles both.
  auto* args = dynamic_cast<StorePopupArgs*>(popupArgs.get());
  if (args == nullptr) {
    engine::Debug::LogError("StorePopup: arranged without a store record; it opens at the main menu");
    // The close callback belongs to the base record, so it is kept even when the store-specific
    // fields can't be read. Otherwise whoever opened the popup would not hear that it closed.
    if (popupArgs) _onClose = popupArgs->OnPopupClose;
    return;
  }
  _showStoreLocation = args->ShowStoreLocation;
  _rewardedPopup = args->RewardedPopup;
  _onClose = args->OnPopupClose;
}

// Requires the free-gold row as well as a user without a subscription. The subscription row is
// therefore never shown without the free-gold row, and ArrangeSize has just three layouts: all
// rows, no subscription, or neither.
bool StorePopup::IsSubscriptionItemAvailable() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetSubscriptionType() == SubscriptionTypes::None && IsFreeGoldItemAvailable();
}

void StorePopup::Start() {
  // Comes before InitializeFreeGoldUI, which checks whether the free-gold row is still active and
  // does nothing once this has hidden it.
  ArrangeSize();
  const UserController* user = _userController.Get();
  _goldAmount = user != nullptr ? user->GetGold() : 0;
  if (engine::Text* text = _sceneReferences._currentGoldText.Get()) text->SetText(std::to_string(_goldAmount));
  // Covers a store that was ready before the popup opened; if it becomes ready later, the
  // subscription below fills in the prices through the same method.
  if (_purchaseController && _purchaseController->IsInitialized()) OnPurchaseInitialized();
  StartCoroutine(ReadinessWatchRoutine());
  InitializeFreeGoldUI();
  if (UserController* u = _userController.Get()) u->OnGoldUpdated.Subscribe(this, &StorePopup::OnGoldUpdated);
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Subscribe(this, &StorePopup::OnPurchaseInitialized);
    purchases->OnPurchaseItemSucceed.Subscribe(this, &StorePopup::OnPurchaseItemSucceed);
    purchases->OnPurchaseItemFailed.Subscribe(this, &StorePopup::OnPurchaseItemFailed);
  }
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->OnRewardedAdRewarded.Subscribe(this, &StorePopup::OnRewaredRewarded);
    ads->OnRewardedAdClosed.Subscribe(this, &StorePopup::OnRewaredClosed);
  }
}

// Mirrors the subscriptions made in Start, so no controller keeps calling a destroyed popup. Any
// handler added there needs its counterpart here.
void StorePopup::OnDestroy() {
  if (UserController* u = _userController.Get()) u->OnGoldUpdated.Unsubscribe(this, &StorePopup::OnGoldUpdated);
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Unsubscribe(this, &StorePopup::OnPurchaseInitialized);
    purchases->OnPurchaseItemSucceed.Unsubscribe(this, &StorePopup::OnPurchaseItemSucceed);
    purchases->OnPurchaseItemFailed.Unsubscribe(this, &StorePopup::OnPurchaseItemFailed);
  }
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->OnRewardedAdRewarded.Unsubscribe(this, &StorePopup::OnRewaredRewarded);
    ads->OnRewardedAdClosed.Unsubscribe(this, &StorePopup::OnRewaredClosed);
  }
  // The claim event is attached only while a claim is pending, so it is detached here only if the
  // popup goes away before the answer arrives.
  if (_claimSubscribed) {
    if (FreeGoldController* freeGold = _freeGoldController.Get()) {
      freeGold->OnFreeGoldClaimed.Unsubscribe(this, &StorePopup::OnFreeGoldClaimComplete);
    }
  }
}

// Closes the gaps left by hidden rows and shrinks the background and shadow to match. With only
// the subscription hidden, the lower rows rise one kRowStep and the height is kFullHeight -
// kRowStep. With both hidden, the video row rises two steps and the height is kFullHeight - 2 *
// kRowStep. The moves are relative to the current position, so a second call would shift the rows
// again.
void StorePopup::ArrangeSize() {
  float a = 0.0f;
  // A popup opened with a rewarded record offers neither subscription nor free gold, whatever the
  // user's state.
  const bool fromContinue = _rewardedPopup != nullptr;
  if (fromContinue || !IsSubscriptionItemAvailable()) {
    SetActiveOf(_sceneReferences._subscriptionParent, false);
    MoveUp(_sceneReferences._freeGoldParent, kRowStep);
    MoveUp(_sceneReferences._videoGoldParent, kRowStep);
    a = -kRowStep;
  }
  if (fromContinue || !IsFreeGoldItemAvailable()) {
    SetActiveOf(_sceneReferences._freeGoldParent, false);
    MoveUp(_sceneReferences._videoGoldParent, kRowStep);
    a -= kRowStep;
  }
  for (const auto* rect : {&_sceneReferences._popupBackgroundTransform, &_sceneReferences._shodowTransform}) {
    if (engine::RectTransform* r = rect->Get()) r->SetSizeDelta({kWidth, kFullHeight + a});
  }
}

void StorePopup::OnPurchaseInitialized() {
  if (const PurchaseController* purchases = _purchaseController.Get()) {
    StoreRowRules::UpdatePriceTexts(_sceneReferences._rows._goldPriceTextList, kPriceProductIds.data(),
                                    kPriceProductIds.size(), *purchases);
  }
}

// ---- Buying -----------------------------------------------------------------------------------

void StorePopup::SetPreloader(bool on) {
  SetActive(_sceneReferences._preloader, on);
  if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetInteractable(!on);
}

void StorePopup::Buy(ProductTypes productType) {
  PlayClickButtonAudio();
  SetPreloader(true);
  if (PurchaseController* purchases = _purchaseController.Get()) purchases->BuyProduct(productType);
}

void StorePopup::OnBuyGold150Clicked() { Buy(ProductTypes::Gold150); }
void StorePopup::OnBuyGold500Clicked() { Buy(ProductTypes::Gold500); }
void StorePopup::OnBuyGold1000Clicked() { Buy(ProductTypes::Gold1000); }
void StorePopup::OnBuyGold2000Clicked() { Buy(ProductTypes::Gold2000); }
void StorePopup::OnBuyGold4000Clicked() { Buy(ProductTypes::Gold4000); }
void StorePopup::OnBuyGold8000Clicked() { Buy(ProductTypes::Gold8000); }

// Adds no gold to the counter; that happens only when the user controller reports a gain.
void StorePopup::OnPurchaseItemSucceed(ProductTypes, const std::string&, const std::string&, const std::string&,
                                       const std::string&, double, float, bool) {
  SetPreloader(false);
}

void StorePopup::OnPurchaseItemFailed(PurchaseFailureTypes reason) {
  SetPreloader(false);
  const PurchaseController* purchases = _purchaseController.Get();
  // The failure reason doubles as an index into the message list, so the order of the enum and the
  // list must agree. The bounds check below drops a reason with no message, and a negative value
  // would become a huge index and be dropped too.
  const auto index = static_cast<std::size_t>(reason);
  if (purchases == nullptr || index >= purchases->PurchaseFailureMessages.size()) return;
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(purchases->PurchaseFailureMessages[index], kInfoTextStartY, kInfoTextRise, false);
  }
}

// ---- Free gold --------------------------------------------------------------------------------

void StorePopup::InitializeFreeGoldUI() {
  const engine::RectTransform* row = _sceneReferences._freeGoldParent.Get();
  if (row == nullptr || !row->GetGameObject()->ActiveInHierarchy()) return;
  StoreRowRules::InitializeFreeGold(_sceneReferences._rows, _freeGoldController.Get(), _userController.Get(),
                                    _sessionDataController.Get(), *this, _freeGoldCountdown,
                                    [this] { UpdateFreeGoldUI(); });
}

void StorePopup::UpdateFreeGoldUI() {
  StoreRowRules::UpdateFreeGold(_sceneReferences._rows, _freeGoldController.Get(), *this, _freeGoldCountdown);
}

void StorePopup::OnFreeGoldButtonClicked() {
  PlayClickButtonAudio();
  SetPreloader(true);
  const NetworkController* network = _networkController.Get();
  if (network != nullptr && network->IsNetworkConnected()) {
    StartFreeGold();
    return;
  }
  // The callback holds a handle to the popup controller instead of this, because it belongs to the
  // closing of this popup and must not depend on its members.
  engine::Ref<PopupController> popups = _popupController;
  ClosePopup(false, [popups] {
    if (PopupController* p = popups.Get()) {
      p->ShowMessagePopup(std::make_shared<MessagePopupArgs>("无网络!", nullptr, nullptr));
    }
  });
}

void StorePopup::StartFreeGold() {
  FreeGoldController* freeGold = _freeGoldController.Get();
  if (freeGold == nullptr) {
    SetPreloader(false);
    return;
  }
  // The flag keeps a repeated claim from attaching the handler twice. Subscribing precedes
  // ClaimFreeGold so that an answer raised during that call is also received.
  if (!_claimSubscribed) freeGold->OnFreeGoldClaimed.Subscribe(this, &StorePopup::OnFreeGoldClaimComplete);
  _claimSubscribed = true;
  freeGold->ClaimFreeGold();
}

// Each claim gets one answer: the handler detaches itself and clears the flag so the next claim
// can subscribe afresh. The badge shrinks only on success, while the preloader is lifted and the
// row rebuilt either way.
void StorePopup::OnFreeGoldClaimComplete(bool success) {
  if (FreeGoldController* freeGold = _freeGoldController.Get()) {
    freeGold->OnFreeGoldClaimed.Unsubscribe(this, &StorePopup::OnFreeGoldClaimComplete);
  }
  _claimSubscribed = false;
  if (success) StoreRowRules::ShrinkBadge(_sceneReferences._rows._freeGoldWarning.Get());
  SetPreloader(false);
  InitializeFreeGoldUI();
}

void StorePopup::OnSyncComplete() {
  const NetworkController* network = _networkController.Get();
  if (network != nullptr && network->IsNetworkConnected()) StartFreeGold();
}

void StorePopup::OnSyncFail() { SetPreloader(false); }

// ---- Gold for a video -------------------------------------------------------------------------

void StorePopup::SetRewardedButtonReady(bool ready) {
  if (engine::Button* button = _sceneReferences._rewardedButton.Get()) button->SetInteractable(ready);
  if (engine::Image* image = _sceneReferences._rewardedImage.Get()) {
    image->SetColor(engine::Color(1, 1, 1, ready ? kReadyAlpha : kNotReadyAlpha));
  }
  SetActive(_sceneReferences._rewardedIcon, ready);
  SetActive(_sceneReferences._rewardedPreloader, !ready);
}

// Polls once a second for as long as the coroutine lives, so the button follows the advertisement
// controller without needing a load event. A missing controller counts as not ready.
engine::Routine StorePopup::ReadinessWatchRoutine() {
  while (true) {
    const AdvertisementController* ads = _advertisementController.Get();
    SetRewardedButtonReady(ads != nullptr && ads->IsRewardedVideoLoaded());
    co_await engine::WaitForSeconds{1.0f};
  }
}

void StorePopup::OnWatchRewardedClicked() {
  PlayClickButtonAudio();
  // Disables the button at once instead of waiting for the next poll; the watch routine enables it
  // again when it finds a video loaded.
  SetRewardedButtonReady(false);
  // Cleared before showing, so a reward from an earlier video can't count for this one.
  _rewardedWatched = false;
  AdvertisementController* ads = _advertisementController.Get();
  if (ads != nullptr && ads->IsRewardedVideoLoaded()) ads->ShowRewardedVideo(ToString(_showStoreLocation));
}

void StorePopup::OnRewaredRewarded() { _rewardedWatched = true; }

// Pays out on close, not on the reward event, which merely sets the flag. Either that flag or a
// long enough viewing time is sufficient, and both together still grant kVideoGold once.
void StorePopup::OnRewaredClosed() {
  const AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time = _timeController.Get();
  const bool watchedLongEnough =
      ads != nullptr && time != nullptr && ads->WasRewardedOpenLongEnough(time->GetClientUTCTimestamp());
  if (_rewardedWatched || watchedLongEnough) {
    if (UserController* user = _userController.Get()) user->AddGold(kVideoGold);
  }
}

// ---- Gold counter -----------------------------------------------------------------------------

void StorePopup::OnGoldUpdated(std::int32_t gain) {
  // Only gains are animated; zero or negative changes leave the counter as it is.
  if (gain <= 0) return;
  StartCoroutine(CollectCoinsRoutine(gain / kCoinCount, gain));
  CollectFlyIn::PlayAmountText(_sceneReferences._collectAmountText.Get(), "+" + std::to_string(gain),
                               _collectAmountFade, kCollectAmountRise);
}

// Splits a gain over kCoinCount coins launched 0.05 apart. The counter rises as each coin lands,
// not when it is launched.
engine::Routine StorePopup::CollectCoinsRoutine(std::int32_t perCoin, std::int32_t gain) {
  co_await engine::WaitForSecondsRealtime{0.1};
  const ConfigController* config = _configController.Get();
  const bool centred = config != nullptr && config->CollectPowerUpABStatus == 1;
  for (int i = 0; i < kCoinCount; ++i) {
    // Integer division loses the remainder, so the last coin carries it. A gain of 52 gives
    // perCoin 10, four coins of 10 and a last one of 12; a gain of 3 gives four coins of 0 and a
    // last one of 3.
    const std::int32_t amount = i == kCoinCount - 1 ? gain - perCoin * (kCoinCount - 1) : perCoin;
    engine::GameObject* coin =
        engine::ObjectPool::Current().Spawn(_sceneReferences._collectGoldItemPrefab, engine::Vec3(0.0f),
                                            engine::kQuatIdentity, _sceneReferences._collectGoldParent.Get());
    if (coin != nullptr) {
      // Coins start at the parent's centre when the config asks for it, otherwise up to
      // kCoinScatter away on each axis. A missing config means scattering.
      const engine::Vec2 local = centred ? engine::Vec2(0.0f, 0.0f)
                                         : engine::Vec2(engine::Random::Range(-kCoinScatter, kCoinScatter),
                                                        engine::Random::Range(-kCoinScatter, kCoinScatter));
      coin->GetTransform()->SetLocalPosition(engine::Vec3(local, 0.0f));
      engine::Ref<engine::GameObject> coinRef(coin);
      // The flight may end after the popup is gone, so the landing callback looks the popup up
      // again instead of using a raw this.
      engine::Ref<StorePopup> self(this);
      CollectFlyIn::Fly(coin->GetTransform(), _sceneReferences._currentGoldImage.Get(), kCoinPopScale, kCoinRestScale,
                        [self, coinRef, amount] {
                          if (StorePopup* popup = self.Get()) popup->LandCoin(coinRef, amount);
                        });
    } else {
      // With no coin to land, its share is added directly so that the total still matches the
      // gain; the text catches up at the next landing.
      _goldAmount += amount;
    }
    if (i < kCoinCount - 1) co_await engine::WaitForSecondsRealtime{0.05};
  }
  co_await engine::WaitForSecondsRealtime{1.0};
}

// Adds to the running total instead of setting a final figure, so coins from overlapping gains can
// land in any order and still sum correctly.
void StorePopup::LandCoin(const engine::Ref<engine::GameObject>& coin, std::int32_t amount) {
  if (engine::GameObject* go = coin.Get()) engine::ObjectPool::Current().Despawn(go);
  CollectFlyIn::ShakeIcon(_sceneReferences._currentGoldImage.Get(), engine::Vec3(1.0f));
  _goldAmount += amount;
  if (engine::Text* text = _sceneReferences._currentGoldText.Get()) {
    text->SetText(engine::FormatInteger(_goldAmount, "N0"));
  }
}

// ---- Closing ----------------------------------------------------------------------------------

void StorePopup::OnSubscriptionButtonClicked() {
  PlayClickButtonAudio();
  engine::Ref<SubscriptionController> subscriptions = _subscriptionController;
  ClosePopup(false, [subscriptions] {
    if (SubscriptionController* s = subscriptions.Get()) s->ShowSubscriptionAdvancedOfferPopup();
  });
}

// Without a rewarded record the opener's close callback runs. With one, the player goes back to
// the no-moves popup, rebuilt from the values saved in that record, and _onClose is not passed on.
void StorePopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  if (!_rewardedPopup) {
    ClosePopup(true, _onClose);
    return;
  }
  engine::Ref<PopupController> popups = _popupController;
  // This shared copy keeps the record alive for the callback even after the popup has released its
  // own.
  std::shared_ptr<RewardedPopupProperties> returnTo = _rewardedPopup;
  ClosePopup(false, [popups, returnTo] {
    if (PopupController* p = popups.Get()) {
      p->ShowNoMovesPopup(std::make_shared<NoMovesPopupArgs>(
          returnTo->OnGetMoreMoves, returnTo->OnNotGetMoreMoves, returnTo->CollectedStarCount,
          returnTo->ConsecutiveFailAmountInLevel, returnTo->ProgressiveLostCountInLevel, returnTo->FailType, nullptr,
          nullptr));
    }
  });
}

}  // namespace orvane
