#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The four power-ups; 0 is no power-up.
// clang-format off
ORVANE_ENUM(PowerUpTypes, std::uint8_t,
  None = 0,
  Hint = 1,
  Shuffle = 2,
  Magnet = 3,
  ExtraTime = 4,
);
// clang-format on

}  // namespace orvane
