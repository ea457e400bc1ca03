#pragma once
#include <string_view>

namespace orvane {

// The templates of what flies over a level before it starts: the three UFOs of UFO Rush (one per
// tier, each with a UfoItem), the magnet (with a MagnetItem) and the extra-time token (a picture
// on the HUD's canvas).
struct GameplayBoostPrefabs {
  static constexpr std::string_view kUfo1Prefab = "CrownRush/Ufo1";
  static constexpr std::string_view kUfo2Prefab = "CrownRush/Ufo2";
  static constexpr std::string_view kUfo3Prefab = "CrownRush/Ufo3";
  static constexpr std::string_view kMagnetPrefab = "PowerUps/Magnet";
  static constexpr std::string_view kExtraTimePrefab = "PowerUps/ExtraTime";

  // Registers every template; calling it again registers them anew.
  static void Register();
};

}  // namespace orvane
