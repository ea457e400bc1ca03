#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Which kind of ad a promotion video stands in for.
// clang-format off
ORVANE_ENUM(CrossPromotionTypes, std::int32_t,
  Interstitial = 0,
  Rewarded = 1,
);
// clang-format on

}  // namespace orvane
