/*
 * Plain value that carries the lives, gold and power-ups of one chest to the popup that lists
 * them; a default-built one holds zeros and an empty list.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "game/profile/PowerUpDTO.h"

namespace orvane {

// The flying chest's content.
struct FlyingChestReward {
  FlyingChestReward() = default;
  FlyingChestReward(std::int32_t lifeRewardAmount, std::int32_t goldRewardAmount,
                    std::vector<PowerUpDTO> powerUpRewardList)
      : LifeRewardAmount(lifeRewardAmount),
        GoldRewardAmount(goldRewardAmount),
        PowerUpRewardList(std::move(powerUpRewardList)) {}

  std::int32_t LifeRewardAmount = 0;
  std::int32_t GoldRewardAmount = 0;
  std::vector<PowerUpDTO> PowerUpRewardList;

  bool operator==(const FlyingChestReward&) const = default;
};

}  // namespace orvane
