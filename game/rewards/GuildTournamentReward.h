/*
 * Holds a gold amount, zero by default, compared by value; the explicit constructor stops plain
 * integers converting silently.
 */
#pragma once
#include <cstdint>

namespace orvane {

// A team tournament prize.
struct GuildTournamentReward {
  GuildTournamentReward() = default;
  explicit GuildTournamentReward(std::int32_t goldRewardAmount) : GoldRewardAmount(goldRewardAmount) {}

  std::int32_t GoldRewardAmount = 0;

  bool operator==(const GuildTournamentReward&) const = default;
};

}  // namespace orvane
