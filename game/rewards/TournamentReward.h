/*
 * Pairs a gold amount with one power-up as plain values; default gold is 0, and equality needs
 * both the gold and the power-up to match.
 */
#pragma once
#include <cstdint>
#include <utility>

#include "game/profile/PowerUpDTO.h"

namespace orvane {

// A solo tournament prize.
struct TournamentReward {
  TournamentReward() = default;
  TournamentReward(std::int32_t goldRewardAmount, PowerUpDTO powerUpReward)
      : GoldRewardAmount(goldRewardAmount), PowerUpReward(powerUpReward) {}

  std::int32_t GoldRewardAmount = 0;
  PowerUpDTO PowerUpReward;

  bool operator==(const TournamentReward&) const = default;
};

}  // namespace orvane
