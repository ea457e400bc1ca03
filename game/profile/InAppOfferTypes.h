#pragma once
#include <cstdint>

namespace orvane {

// The timed in-app offers.
enum class InAppOfferTypes : std::int32_t {
  None = 0,
  StarterOffer = 1,
  RemoveAdsOffer = 2,
};

}  // namespace orvane
