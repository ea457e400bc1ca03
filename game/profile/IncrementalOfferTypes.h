#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The steps of the incremental-offer ladder; 5, 6 and 7 are not steps.
// clang-format off
ORVANE_ENUM(IncrementalOfferTypes, std::int32_t,
  None = 0,
  IncrementalOffer1 = 1,
  IncrementalOffer2 = 2,
  IncrementalOffer3 = 3,
  IncrementalOffer4 = 4,
  IncrementalOffer8 = 8,
  IncrementalOffer9 = 9,
  IncrementalOffer10 = 10,
  IncrementalOffer11 = 11,
  IncrementalOffer12 = 12,
  IncrementalOffer13 = 13,
  IncrementalOffer14 = 14,
  IncrementalOffer15 = 15,
  IncrementalOffer16 = 16,
  IncrementalOffer17 = 17,
  IncrementalOffer18 = 18,
);
// clang-format on

}  // namespace orvane
