#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The UFO Rush tier a player carries into the next level.
// clang-format off
ORVANE_ENUM(CrownRushTiers, std::int32_t,
  None = 0,
  Tier1 = 1,
  Tier2 = 2,
  Tier3 = 3,
);
// clang-format on

}  // namespace orvane
