#pragma once
#include <string_view>

namespace orvane {

// The templates of the purchase waiting and result popups.
struct PurchasePopupPrefabs {
  static constexpr std::string_view kPurchaseValidatingPopup = "Popups/PurchaseValidatingPopup";
  static constexpr std::string_view kPurchaseResponsePopup = "Popups/PurchaseResponsePopup";

  static void Register();
};

}  // namespace orvane
