#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Where the power-up shop popup was opened.
// clang-format off
ORVANE_ENUM(ShowBuyPowerUpLocations, std::uint8_t,
  MainMenu = 0,
  InGame = 1,
);
// clang-format on

}  // namespace orvane
