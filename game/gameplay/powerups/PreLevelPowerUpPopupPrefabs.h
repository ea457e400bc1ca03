#pragma once
#include <string_view>

namespace orvane {

// The two templates of the pre-level popup: the plain one and the UFO Rush one with the event's
// tier panel. Registered once with the game's content.
struct PreLevelPowerUpPopupPrefabs {
  static constexpr std::string_view kPlain = "Popups/PreLevelPowerUpPopup";
  static constexpr std::string_view kCrownRush = "Popups/PreLevelPowerUpPopupAB";

  static void Register();
};

}  // namespace orvane
