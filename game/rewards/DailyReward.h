#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "game/profile/PowerUpDTO.h"

namespace orvane {

// The daily chest's content; GoldRewardAmount is -1 when the chest holds a power-up.
struct DailyReward {
  DailyReward() = default;
  DailyReward(std::int32_t goldRewardAmount, std::vector<PowerUpDTO> powerUpRewardList)
      : GoldRewardAmount(goldRewardAmount), PowerUpRewardList(std::move(powerUpRewardList)) {}

  std::int32_t GoldRewardAmount = 0;
  std::vector<PowerUpDTO> PowerUpRewardList;

  bool operator==(const DailyReward&) const = default;
};

}  // namespace orvane
