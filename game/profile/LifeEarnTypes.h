#pragma once
#include <cstdint>

namespace orvane {

// Where a gift of lives came from.
enum class LifeEarnTypes : std::int32_t {
  LevelChest = 10,
  StarChest = 20,
  GuildHelpRequest = 30,
};

}  // namespace orvane
