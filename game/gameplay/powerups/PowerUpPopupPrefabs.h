#pragma once
#include <string_view>

namespace orvane {

// The templates of the buy power-up popup and the UFO Rush info popup, by prefab name.
struct PowerUpPopupPrefabs {
  static constexpr std::string_view kBuyPowerUpPopup = "Popups/BuyPowerUpPopup";
  static constexpr std::string_view kCrownRushInfoPopup = "Popups/CrownRushInfoPopup";
  // Check marks in the info popup's template, one per tier.
  static constexpr int kCrownRushCheckImageCount = 3;

  // Registers both templates; calling it again registers them anew.
  static void Register();
};

}  // namespace orvane
