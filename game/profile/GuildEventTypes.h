#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The team event that runs for the player's team; the backend names at most one at a time.
// clang-format off
ORVANE_ENUM(GuildEventTypes, std::uint8_t,
  None = 0,
  GuildStarChest = 1,
  GuildTournament = 2,
);
// clang-format on

}  // namespace orvane
