/*
 * Runs the shared life of a membership offer: it fills the texts, listens to the purchase
 * controller, locks the controls while a purchase is pending and closes with the caller's
 * callbacks. Awake looks up the controllers, then fills the texts, then registers for events. A
 * subscribe click sets _subscribeButtonClicked and locks the popup, and the purchase events or a
 * close release both. Derived popups supply the price texts and may add controls to the lock.
 */
#include "game/monetisation/SubscriptionBaseOfferPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/SubscriptionOfferPopupArgs.h"
#include "platform/device/SystemActions.h"

namespace orvane {
namespace {
constexpr float kInfoTextStartY = -80.0f;
constexpr float kInfoTextRise = 30.0f;
// The daily reward the offers promise.
constexpr int kDailyInfiniteLifeMinutes = 60;
constexpr int kDailyGold = 200;

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
  if (engine::Text* t = ref.Get()) t->SetText(text);
}
}  // namespace

void SubscriptionBaseOfferPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _purchaseController = registry->PurchaseController;
    _informationTextController = registry->InformationTextController;
  }
  // Needs the purchase controller found above, or the first price texts would all be fallbacks.
  InitializeVariables();
  RegisterEvents();
}

void SubscriptionBaseOfferPopup::OnDestroy() { UnregisterEvents(); }

void SubscriptionBaseOfferPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // The cast gives null both for a missing record and for one of another type. Either way the
  // stored callbacks are left as they were.
  auto* args = dynamic_cast<SubscriptionOfferPopupArgs*>(popupArgs.get());
  if (args == nullptr) {
    engine::Debug::LogError("SubscriptionOfferPopup: arranged without its own record; it closes without callbacks");
    return;
  }
  _onSubscribe = args->OnSubscribe;
  _onClose = args->OnPopupClose;
}

void SubscriptionBaseOfferPopup::InitializeVariables() {
  _subscribeButtonClicked = false;
  UpdateRewardTexts();
  UpdatePriceTexts();
}

void SubscriptionBaseOfferPopup::UpdateRewardTexts() {
  SetText(_base._noAdsRewardDescText, "Remove ADS");
  // The formatter is given seconds: 60 minutes * 60 = 3600.
  SetText(_base._infiniteLifeRewardDescText,
          TimeController::GetPrettyTimeText(kDailyInfiniteLifeMinutes * 60, false) + " Infinite Life Everyday");
  SetText(_base._goldRewardDescText, std::to_string(kDailyGold) + " Gold Everyday");
}

void SubscriptionBaseOfferPopup::RegisterEvents() {
  PurchaseController* purchases = _purchaseController.Get();
  // The flag makes a second call harmless, which matters because each Subscribe below would
  // otherwise add another handler. Without a purchase controller it stays false, so
  // UnregisterEvents has nothing to undo.
  if (purchases == nullptr || _registered) return;
  _registered = true;
  // Prices may be unavailable when the popup wakes; this replaces the fallbacks once purchasing is
  // initialized.
  purchases->OnPurchaseInitialized.Subscribe(this, [this] { UpdatePriceTexts(); });
  purchases->OnPurchaseItemSucceed.Subscribe(
      this, [this](ProductTypes type, const std::string&, const std::string&, const std::string&, const std::string&,
                   double, float, bool) { OnPurchaseItemSucceed(type); });
  purchases->OnPurchaseItemFailed.Subscribe(this, &SubscriptionBaseOfferPopup::OnPurchaseItemFailed);
}

void SubscriptionBaseOfferPopup::UnregisterEvents() {
  PurchaseController* purchases = _purchaseController.Get();
  if (purchases == nullptr || !_registered) return;
  _registered = false;
  // Removal goes by owner, because the lambdas registered above cannot be named again to remove
  // them one by one.
  purchases->OnPurchaseInitialized.UnsubscribeAll(this);
  purchases->OnPurchaseItemSucceed.UnsubscribeAll(this);
  purchases->OnPurchaseItemFailed.UnsubscribeAll(this);
}

// An absent controller and an empty price string both lead to the fallback, so the labels do not
// depend on purchasing being ready.
std::string SubscriptionBaseOfferPopup::PriceOr(const char* productId, const char* fallback) const {
  const PurchaseController* purchases = _purchaseController.Get();
  std::string price = purchases != nullptr ? purchases->GetProductPriceString(productId) : std::string();
  return price.empty() ? std::string(fallback) : price;
}

void SubscriptionBaseOfferPopup::SetControlsInteractable(bool interactable) {
  for (const auto* button : {&_base._subscribeWeeklyButton, &_base._closeButton}) {
    if (engine::Button* b = button->Get()) b->SetInteractable(interactable);
  }
}

void SubscriptionBaseOfferPopup::ShowPreLoader() {
  // This flag marks a purchase as started from this popup; OnPurchaseItemSucceed ignores successes
  // without it.
  _subscribeButtonClicked = true;
  if (engine::GameObject* preloader = _base._preloader.Get()) preloader->SetActive(true);
  // Virtual call, so a derived popup's extra plan buttons are locked together with the weekly and
  // close buttons.
  SetControlsInteractable(false);
}

void SubscriptionBaseOfferPopup::HidePreLoader() {
  _subscribeButtonClicked = false;
  if (engine::GameObject* preloader = _base._preloader.Get()) preloader->SetActive(false);
  SetControlsInteractable(true);
}

void SubscriptionBaseOfferPopup::Subscribe(ProductTypes pack) {
  PlayClickButtonAudio();
  // Comes before BuyProduct so that an outcome reported during that call already finds the flag
  // set. In the reverse order such a success would be ignored and the popup would stay locked.
  ShowPreLoader();
  if (PurchaseController* purchases = _purchaseController.Get()) purchases->BuyProduct(pack);
}

void SubscriptionBaseOfferPopup::OnSubscribeWeeklyButtonClicked() { Subscribe(ProductTypes::SubscriptionPackWeekly1); }

void SubscriptionBaseOfferPopup::OnPurchaseItemSucceed(ProductTypes) {
  // The purchase event covers other products and other places of purchase too, so it counts only
  // while this popup is waiting for its own.
  if (!_subscribeButtonClicked) return;
  // The subscribe callback runs before the popup is unlocked and closed, so the caller hears of
  // the purchase before the close callback is handed on.
  VexoActionExtension::SafeInvoke(_onSubscribe);
  HidePreLoader();
  ClosePopup(true, _onClose);
}

void SubscriptionBaseOfferPopup::OnPurchaseItemFailed(PurchaseFailureTypes reason) {
  // Unlocks first, so the player can try again or close even when no message can be shown.
  HidePreLoader();
  const PurchaseController* purchases = _purchaseController.Get();
  const auto index = static_cast<std::size_t>(reason);
  // The failure reason is used as an index into the message list. A reason past the end, or a
  // negative one turned into a huge unsigned value, shows no message.
  if (purchases == nullptr || index >= purchases->PurchaseFailureMessages.size()) return;
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(purchases->PurchaseFailureMessages[index], kInfoTextStartY, kInfoTextRise, false);
  }
}

void SubscriptionBaseOfferPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  Close();
}

void SubscriptionBaseOfferPopup::Close() {
  // Clears the waiting flag too, so a purchase success that arrives after closing is not handled
  // here a second time.
  HidePreLoader();
  ClosePopup(true, _onClose);
}

void SubscriptionBaseOfferPopup::OpenUrlSetting(const char* key) {
  const std::string url = engine::Settings::GetString(key);
  // With no address configured the link does nothing but log the setting's key, which tells the
  // maintainer which one to fill.
  if (url.empty()) {
    engine::Debug::LogWarning(std::string("SubscriptionOfferPopup: no address in the setting ") + key);
    return;
  }
  platform::SystemActions::Current().OpenUrl(url);
}

void SubscriptionBaseOfferPopup::OnSubscriptionTermsButtonClicked() {
  PlayClickButtonAudio();
  OpenUrlSetting(kTermsUrlSetting);
}
void SubscriptionBaseOfferPopup::OnTermsOfServiceButtonClicked() {
  PlayClickButtonAudio();
  OpenUrlSetting(kTermsOfServiceUrlSetting);
}
void SubscriptionBaseOfferPopup::OnPrivacyPolicyButtonClicked() {
  PlayClickButtonAudio();
  OpenUrlSetting(kPrivacyPolicyUrlSetting);
}

}  // namespace orvane
