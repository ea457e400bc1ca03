/*
 * Connects the menu's offer button to the offer controller: Start picks the look and visibility
 * and subscribes to the purchase events, which then drive the bars, and OnDestroy undoes the
 * subscriptions.
 */
#include "game/monetisation/HolidayOfferBarUI.h"

#include "game/core/ControllerManager.h"
#include "game/monetisation/HolidayOfferController.h"
#include "game/profile/UserController.h"

namespace orvane {

void SpecialOfferBarUI::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry != nullptr) _specialOfferController = registry->SpecialOfferController;
  const UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  // Read once and kept, so the popup opened by a tap is for the same holiday the button is dressed
  // for. Without a user it is None.
  _currentSpecialOfferType = user != nullptr ? user->GetCurrentSpecialOfferType() : SpecialOfferTypes::None;
  _sceneReferences.Show(_currentSpecialOfferType);
  SpecialOfferController* holiday = _specialOfferController.Get();
  // Runs before the null return below, so that a missing controller still hides the button.
  SetOfferBarStatus(holiday != nullptr && holiday->IsSpecialOfferAvailable());
  if (holiday == nullptr) return;
  holiday->OnSpecialOfferPurchaseStart.Subscribe(this, &SpecialOfferBarUI::OnSpecialOfferPurchaseStart);
  holiday->OnSpecialOfferPurchased.Subscribe(this, &SpecialOfferBarUI::OnSpecialOfferPurchased);
}

void SpecialOfferBarUI::OnDestroy() {
  // The handlers are removed before the base class cleans up, so no purchase event reaches a
  // half-destroyed button.
  if (SpecialOfferController* holiday = _specialOfferController.Get()) {
    holiday->OnSpecialOfferPurchaseStart.Unsubscribe(this, &SpecialOfferBarUI::OnSpecialOfferPurchaseStart);
    holiday->OnSpecialOfferPurchased.Unsubscribe(this, &SpecialOfferBarUI::OnSpecialOfferPurchased);
  }
  OfferBarUI::OnDestroy();
}

void SpecialOfferBarUI::ShowOfferPopup() {
  if (SpecialOfferController* holiday = _specialOfferController.Get()) {
    holiday->ShowSpecialOfferPopup(_currentSpecialOfferType);
  }
}

}  // namespace orvane
