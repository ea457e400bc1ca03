#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The five pages of the menu pager; the value is the page's place relative to the main page, and
// value + 2 its index in the pager's page and tab lists.
// clang-format off
ORVANE_ENUM(MenuPages, std::int32_t,
  StoreMenu = -2,
  LifeMenu = -1,
  MainMenu = 0,
  GuildMenu = 1,
  LeaderboardMenu = 2,
);
// clang-format on

}  // namespace orvane
