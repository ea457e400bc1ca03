#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>

#include "game/core/GameConstants.h"

namespace orvane {

// One step of a team's minimum level (the creation page and the settings popup): a step of 50 up
// for a change value of 0 or more, else down, never below 0. The step is allowed when the player's
// level reaches the new value; otherwise the refused value is returned for the message.
struct GuildLevelStep {
  std::int32_t value = 0;
  bool allowed = true;

  static GuildLevelStep Next(std::int32_t current, int changeValue, std::int32_t playerLevel) {
    const std::int32_t step = changeValue >= 0 ? 1 : -1;
    const std::int32_t candidate = std::max(0, current + step * GameConstants::TOKEN_GUILD_LEVEL_FREQUENCY);
    return {candidate, playerLevel >= candidate};
  }
};

}  // namespace orvane
