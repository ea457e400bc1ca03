#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The timed in-app offers.
// clang-format off
ORVANE_ENUM(InAppOfferTypes, std::int32_t,
  None = 0,
  StarterOffer = 1,
  RemoveAdsOffer = 2,
);
// clang-format on

}  // namespace orvane
