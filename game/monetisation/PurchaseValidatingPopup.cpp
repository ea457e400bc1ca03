/*
 * Turns the purchase controller's success and failure events, or their absence, into one request
 * for the result popup. Awake fetches the controllers, and OnEnable then subscribes and starts the
 * time-out. An event goes through OnOutcome and a short delay to HandOver, while the time-out goes
 * there directly. Two flags, one for a received outcome and one for the hand-over, keep these
 * paths from both acting.
 */
#include "game/monetisation/PurchaseValidatingPopup.h"

#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/VexoCoroutineController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/PurchaseResponsePopupArgs.h"

namespace orvane {

void PurchaseValidatingPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _popupController = registry->PopupController;
    _purchaseController = registry->PurchaseController;
  }
}

void PurchaseValidatingPopup::InitializeVariables() {
  if (engine::Text* text = _sceneReferences.ProcessingText.Get()) text->SetText("Processing");
}

void PurchaseValidatingPopup::OnEnable() {
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Subscribe(
        this, [this](ProductTypes, const std::string&, const std::string&, const std::string&, const std::string&,
                     double, float, bool) { OnOutcome(true); });
    purchases->OnPurchaseItemFailed.Subscribe(this, [this](PurchaseFailureTypes) { OnOutcome(false); });
  }
  // OnDisable does not cancel the timer, so the callback holds a Ref and checks it instead of
  // capturing a bare `this`.
  engine::Ref<PurchaseValidatingPopup> self(this);
  VexoCoroutineController::DoAfterGivenTime(kTimeoutSeconds, [self] {
    PurchaseValidatingPopup* popup = self.Get();
    // An outcome at 5.9 s hands over at 6.4 s; without the flag check the timer at 6 s would show
    // a failure for a purchase that succeeded.
    if (popup != nullptr && !popup->_isPurchaseResponseReceived) popup->HandOver(false);
  });
}

void PurchaseValidatingPopup::OnDisable() {
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.UnsubscribeAll(this);
    purchases->OnPurchaseItemFailed.UnsubscribeAll(this);
  }
}

void PurchaseValidatingPopup::OnOutcome(bool success) {
  if (_isPurchaseResponseReceived || _handedOver) return;
  _isPurchaseResponseReceived = true;
  engine::Ref<PurchaseValidatingPopup> self(this);
  VexoCoroutineController::DoAfterGivenTime(kCloseDelaySeconds, [self, success] {
    if (PurchaseValidatingPopup* popup = self.Get()) popup->HandOver(success);
  });
}

void PurchaseValidatingPopup::HandOver(bool success) {
  if (_handedOver) return;
  // Set before closing starts, so an event that arrives while the popup closes is dropped by
  // OnOutcome.
  _handedOver = true;
  // The close callback gets its own copy of the reference, so it does not need this popup to be
  // alive when it runs.
  engine::Ref<PopupController> popups = _popupController;
  ClosePopup(false, [popups, success] {
    if (PopupController* p = popups.Get()) {
      p->ShowPurchaseResponsePopup(std::make_shared<PurchaseResponsePopupArgs>(success, nullptr, nullptr));
    }
  });
}

}  // namespace orvane
