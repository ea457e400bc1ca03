#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Where the power-up shop popup was opened.
ORVANE_ENUM(ShowBuyPowerUpLocations, std::uint8_t,
  MainMenu = 0,
  InGame = 1,
);

}  // namespace orvane
