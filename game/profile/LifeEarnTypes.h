#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Where a gift of lives came from.
// clang-format off
ORVANE_ENUM(LifeEarnTypes, std::int32_t,
  LevelChest = 10,
  StarChest = 20,
  GuildHelpRequest = 30,
);
// clang-format on

}  // namespace orvane
