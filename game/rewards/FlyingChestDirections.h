#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The edge of the gameplay canvas the flying chest heads for.
// clang-format off
ORVANE_ENUM(FlyingChestDirections, std::uint8_t,
  None = 0,
  Top = 1,
  Bottom = 2,
  Right = 3,
  Left = 4,
);
// clang-format on

}  // namespace orvane
