/*
 * Carries one drawn chest as a plain value from the draw through the popup to the claim, so the
 * contents listed are the contents granted.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "game/profile/PowerUpDTO.h"
#include "game/rewards/QuestTypes.h"

namespace orvane {

// A quest chest's content.
struct QuestReward {
  QuestReward() = default;
  QuestReward(QuestTypes questType, std::int32_t lifeRewardAmount, std::int32_t infiniteLifeRewardMinutes,
              std::int32_t goldRewardAmount, std::vector<PowerUpDTO> powerUpRewardList)
      : QuestType(questType),
        LifeRewardAmount(lifeRewardAmount),
        InfiniteLifeRewardMinutes(infiniteLifeRewardMinutes),
        GoldRewardAmount(goldRewardAmount),
        PowerUpRewardList(std::move(powerUpRewardList)) {}

  QuestTypes QuestType{};
  std::int32_t LifeRewardAmount = 0;
  std::int32_t InfiniteLifeRewardMinutes = 0;
  std::int32_t GoldRewardAmount = 0;
  std::vector<PowerUpDTO> PowerUpRewardList;

  // The quest type counts as well, so equal contents for different quests are unequal. Power-up
  // lists must also match in order.
  bool operator==(const QuestReward&) const = default;
};

}  // namespace orvane
