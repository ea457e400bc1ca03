#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Where the lives popup was opened.
// clang-format off
ORVANE_ENUM(ShowLifePopupLocations, std::uint8_t,
  MainMenu = 0,
  StartGame = 1,
  InGame = 2,
  EndGame = 3,
  EndPage = 4,
);
// clang-format on

}  // namespace orvane
