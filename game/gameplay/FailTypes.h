#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Why a level was lost (or left).
ORVANE_ENUM(FailTypes, std::uint8_t,
  TimeOver = 1,
  MaxTile = 2,
  Restart = 3,
);

}  // namespace orvane
