#pragma once
#include <cstdint>

namespace orvane {

// The holiday offers.
enum class SpecialOfferTypes : std::int32_t {
  None = 0,
  Christmas = 1,
  ValentinesDay = 2,
  Halloween = 3,
  Easter = 4,
};

}  // namespace orvane
