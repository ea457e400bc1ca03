/*
 * Registers the templates of the purchase and store popups and writes their names into the popup
 * controller's fields, so a renamed template needs no change here as long as its constant is kept.
 */
#include "game/monetisation/MonetisationContent.h"

#include <string>

#include "game/core/PopupController.h"
#include "game/monetisation/PurchasePopupPrefabs.h"
#include "game/monetisation/StorePopupTemplates.h"

namespace orvane {

void RegisterMonetisationContent(PopupController& popups) {
  PurchasePopupPrefabs::Register();
  popups._purchaseValidatingPopup = std::string(PurchasePopupPrefabs::kPurchaseValidatingPopup);
  popups._purchaseResponsePopup = std::string(PurchasePopupPrefabs::kPurchaseResponsePopup);
  StorePopupTemplates::Register();
  popups._storePage = std::string(StorePopupTemplates::kStorePage);
  popups._storePopup = std::string(StorePopupTemplates::kStorePopup);
}

}  // namespace orvane
