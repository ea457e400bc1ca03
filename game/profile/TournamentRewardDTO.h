#pragma once
#include <cstdint>

#include "engine/core/Json.h"
#include "game/profile/PowerUpDTO.h"

namespace orvane {

// The prize of one solo tournament rank: the element at list position i belongs to rank i + 1.
struct TournamentRewardDTO {
  std::int32_t goldRewardAmount = 0;
  PowerUpDTO powerUpReward;

  bool operator==(const TournamentRewardDTO&) const = default;
};
ORVANE_JSON(TournamentRewardDTO, goldRewardAmount, powerUpReward)

}  // namespace orvane
