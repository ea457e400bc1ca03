#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "game/profile/PowerUpDTO.h"

namespace orvane {

// What an incremental offer shows it holds (the bought product is granted as a PurchaseReward).
struct IncrementalOfferReward {
  IncrementalOfferReward() = default;
  IncrementalOfferReward(std::int32_t goldRewardAmount, std::int32_t infiniteLifeRewardMinutes,
                         std::vector<PowerUpDTO> powerUpRewardList)
      : GoldRewardAmount(goldRewardAmount),
        InfiniteLifeRewardMinutes(infiniteLifeRewardMinutes),
        PowerUpRewardList(std::move(powerUpRewardList)) {}

  std::int32_t GoldRewardAmount = 0;
  std::int32_t InfiniteLifeRewardMinutes = 0;
  std::vector<PowerUpDTO> PowerUpRewardList;

  bool operator==(const IncrementalOfferReward&) const = default;
};

}  // namespace orvane
