/*
 * Keeps infinite-life minutes and gold as plain values; a default record holds zero of both, and
 * two records are equal only when both amounts match.
 */
#pragma once
#include <cstdint>

namespace orvane {

// The subscription's daily reward.
struct SubscriptionReward {
  SubscriptionReward() = default;
  SubscriptionReward(std::int32_t infiniteLifeRewardMinutes, std::int32_t goldRewardAmount)
      : InfiniteLifeRewardMinutes(infiniteLifeRewardMinutes), GoldRewardAmount(goldRewardAmount) {}

  std::int32_t InfiniteLifeRewardMinutes = 0;
  std::int32_t GoldRewardAmount = 0;

  bool operator==(const SubscriptionReward&) const = default;
};

}  // namespace orvane
