#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Where the pre-level popup was opened.
// clang-format off
ORVANE_ENUM(ShowPreLevelPowerUpLocations, std::uint8_t,
  MainMenu = 0,
  InGame = 1,
);
// clang-format on

}  // namespace orvane
