/*
 * Ties the menu's holiday button to the SpecialOfferController: Start reads the profile's holiday,
 * shows its look and subscribes to the purchase events, a click opens the popup for that holiday,
 * and OnDestroy removes the subscriptions.
 */
#include "game/monetisation/SpecialOfferBarUI.h"

#include "game/core/ControllerManager.h"
#include "game/monetisation/SpecialOfferController.h"
#include "game/profile/UserController.h"

namespace orvane {

void SpecialOfferBarUI::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry != nullptr) _specialOfferController = registry->SpecialOfferController;
  const UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  _currentSpecialOfferType = user != nullptr ? user->GetCurrentSpecialOfferType() : SpecialOfferTypes::None;
  _sceneReferences.Show(_currentSpecialOfferType);
  SpecialOfferController* special = _specialOfferController.Get();
  // A missing controller counts as an offer that is not available, so the status is set before the
  // early return below.
  SetOfferBarStatus(special != nullptr && special->IsSpecialOfferAvailable());
  if (special == nullptr) return;
  special->OnSpecialOfferPurchaseStart.Subscribe(this, &SpecialOfferBarUI::OnSpecialOfferPurchaseStart);
  special->OnSpecialOfferPurchased.Subscribe(this, &SpecialOfferBarUI::OnSpecialOfferPurchased);
}

void SpecialOfferBarUI::OnDestroy() {
  if (SpecialOfferController* special = _specialOfferController.Get()) {
    special->OnSpecialOfferPurchaseStart.Unsubscribe(this, &SpecialOfferBarUI::OnSpecialOfferPurchaseStart);
    special->OnSpecialOfferPurchased.Unsubscribe(this, &SpecialOfferBarUI::OnSpecialOfferPurchased);
  }
  OfferBarUI::OnDestroy();
}

void SpecialOfferBarUI::ShowOfferPopup() {
  // Uses the holiday kept since Start, so the popup matches the look of the button even if the
  // profile has changed since.
  if (SpecialOfferController* special = _specialOfferController.Get()) {
    special->ShowSpecialOfferPopup(_currentSpecialOfferType);
  }
}

}  // namespace orvane
