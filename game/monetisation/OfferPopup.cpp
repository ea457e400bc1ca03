/*
 * Runs an offer popup's exchange with PurchaseController. Awake fetches the controllers that the
 * later methods use, Start subscribes to the purchase events and OnDestroy takes the subscriptions
 * back. A click on the buy button hands the product to BuyProduct, and the outcome comes back
 * through those events, not as a return value. The actions stored by SetOfferActions are run by
 * the handlers, so they have to be set before an order is placed.
 */
#include "game/monetisation/OfferPopup.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/NetworkController.h"

namespace orvane {

void OfferPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _popupController = registry->PopupController;
    _purchaseController = registry->PurchaseController;
    _networkController = registry->NetworkController;
    _informationTextController = registry->InformationTextController;
  }
}

void OfferPopup::SetOfferActions(Action onPurchaseOfferStart, Action onPurchaseOfferSuccess, Action onClose) {
  _onPurchaseOfferStart = std::move(onPurchaseOfferStart);
  _onPurchaseOfferSuccess = std::move(onPurchaseOfferSuccess);
  _onClose = std::move(onClose);
}

PurchaseController* OfferPopup::Purchases() const { return _purchaseController.Get(); }

void OfferPopup::Start() {
  ArrangeOfferLooks();
  if (const PurchaseController* purchases = Purchases(); purchases != nullptr && purchases->IsInitialized()) {
    UpdatePriceText();
  }
  SubscribePurchaseEvents();
}

void OfferPopup::OnDestroy() { UnsubscribePurchaseEvents(); }

void OfferPopup::SubscribePurchaseEvents() {
  PurchaseController* purchases = Purchases();
  // The flag keeps a second call from adding the handlers twice. With no purchase controller it
  // stays false, so the later unsubscribe does nothing.
  if (purchases == nullptr || _subscribed) return;
  _subscribed = true;
  purchases->OnPurchaseInitialized.Subscribe(this, &OfferPopup::OnPurchaseInitialized);
  purchases->OnPurchaseItemStarted.Subscribe(this, &OfferPopup::OnPurchaseItemStarted);
  // The event carries eight values and the popup needs just the product type, so a lambda drops
  // the rest. It is registered under `this`, the key that UnsubscribeAll is given later.
  purchases->OnPurchaseItemSucceed.Subscribe(
      this, [this](ProductTypes type, const std::string&, const std::string&, const std::string&, const std::string&,
                   double, float, bool) { OnPurchaseItemSucceed(type); });
  purchases->OnPurchaseItemFailed.Subscribe(this, &OfferPopup::OnPurchaseItemFailed);
}

void OfferPopup::UnsubscribePurchaseEvents() {
  PurchaseController* purchases = Purchases();
  if (purchases == nullptr || !_subscribed) return;
  _subscribed = false;
  purchases->OnPurchaseInitialized.UnsubscribeAll(this);
  purchases->OnPurchaseItemStarted.UnsubscribeAll(this);
  purchases->OnPurchaseItemSucceed.UnsubscribeAll(this);
  purchases->OnPurchaseItemFailed.UnsubscribeAll(this);
}

void OfferPopup::UpdatePriceText() {
  if (engine::Text* price = _offerViews._offerPriceTextList.Get()) price->SetText(OfferPriceText());
}

void OfferPopup::SetPreloaderVisible(bool visible) {
  if (engine::GameObject* preloader = _offerViews._preloader.Get()) preloader->SetActive(visible);
  // Disabling the button while the indicator shows keeps a second tap from placing another order.
  if (engine::Button* buy = _offerViews._purchaseButton.Get()) buy->SetInteractable(!visible);
}

void OfferPopup::OnPurchaseInitialized() { UpdatePriceText(); }

void OfferPopup::OnPurchaseItemStarted(ProductTypes) { VexoActionExtension::SafeInvoke(_onPurchaseOfferStart); }

void OfferPopup::OnPurchaseItemSucceed(ProductTypes) {
  SetPreloaderVisible(false);
  VexoActionExtension::SafeInvoke(_onPurchaseOfferSuccess);
  ClosePopup(true, _onClose);
}

void OfferPopup::OnPurchaseItemFailed(PurchaseFailureTypes) {
  SetPreloaderVisible(false);
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(kPurchaseFailedText, kInfoTextStartY, kInfoTextRise, false);
  }
}

void OfferPopup::OnPurchaseOfferButtonClicked() {
  PlayClickButtonAudio();
  const NetworkController* network = _networkController.Get();
  if (network != nullptr && network->IsNetworkConnected()) {
    // The indicator goes up before the order because BuyProduct can raise a failure before it
    // returns; in the reverse order the failure handler would hide it first and the popup would
    // then stay locked.
    SetPreloaderVisible(true);
    if (PurchaseController* purchases = Purchases()) purchases->BuyProduct(OfferProductType());
    return;
  }
  // A second look right after the first tells a network that just came back from none at all.
  const std::string message =
      network != nullptr && network->IsNetworkConnected() ? kServerUnreachableText : kNoNetworkText;
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The callback may run after this popup is gone, so it holds a reference to the popup controller
  // and its own copy of the message, and nothing of `this`.
  engine::Ref<PopupController> popupsRef(popups);
  popups->CloseActivePopup(false, [popupsRef, message] {
    if (PopupController* p = popupsRef.Get())
      p->ShowMessagePopup(std::make_shared<MessagePopupArgs>(message, nullptr, nullptr));
  });
}

void OfferPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

// An object that is itself active but has an inactive parent counts as closed too.
bool OfferPopup::IsPopupClosed() const {
  const engine::GameObject* go = GetGameObject();
  return go == nullptr || !go->ActiveInHierarchy();
}

}  // namespace orvane
