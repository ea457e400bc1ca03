#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The holiday offers.
// clang-format off
ORVANE_ENUM(SpecialOfferTypes, std::int32_t,
  None = 0,
  Christmas = 1,
  ValentinesDay = 2,
  Halloween = 3,
  Easter = 4,
);
// clang-format on

}  // namespace orvane
