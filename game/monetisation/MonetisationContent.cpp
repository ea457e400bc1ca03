#include "game/monetisation/MonetisationContent.h"

#include <string>

#include "game/core/PopupController.h"
#include "game/monetisation/PurchasePopupPrefabs.h"

namespace orvane {

void RegisterMonetisationContent(PopupController& popups) {
  PurchasePopupPrefabs::Register();
  popups._purchaseValidatingPopup = std::string(PurchasePopupPrefabs::kPurchaseValidatingPopup);
  popups._purchaseResponsePopup = std::string(PurchasePopupPrefabs::kPurchaseResponsePopup);
}

}  // namespace orvane
