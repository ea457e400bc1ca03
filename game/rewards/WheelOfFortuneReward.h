#pragma once
#include <cstdint>
#include <utility>

#include "game/profile/PowerUpDTO.h"

namespace orvane {

// A lucky-wheel slice; an empty power-up entry (amount 0) grants no power-up.
struct WheelOfFortuneReward {
  WheelOfFortuneReward() = default;
  WheelOfFortuneReward(std::int32_t goldRewardAmount, std::int32_t infiniteLifeRewardMinutes, PowerUpDTO powerUpReward)
      : GoldRewardAmount(goldRewardAmount),
        InfiniteLifeRewardMinutes(infiniteLifeRewardMinutes),
        PowerUpReward(powerUpReward) {}

  std::int32_t GoldRewardAmount = 0;
  std::int32_t InfiniteLifeRewardMinutes = 0;
  PowerUpDTO PowerUpReward;

  bool operator==(const WheelOfFortuneReward&) const = default;
};

}  // namespace orvane
