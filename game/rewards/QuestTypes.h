#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The two quests whose chests give rewards.
// clang-format off
ORVANE_ENUM(QuestTypes, std::uint8_t,
  ReachLevel = 1,
  CollectStar = 2,
);
// clang-format on

}  // namespace orvane
