#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Spray colours of the arcade prototypes.
// clang-format off
ORVANE_ENUM(SprayPaletteColors, std::uint8_t,
  None = 0,
  Orange = 1,
  Yellow = 2,
  Green = 3,
  Grey = 4,
  Pink = 5,
  Red = 6,
  Blue = 7,
  Black = 8,
);
// clang-format on

}  // namespace orvane
