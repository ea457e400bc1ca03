#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Why a level was lost: the countdown ran out, or the row of match tiles filled up. Restart is
// never set.
ORVANE_ENUM(FailTypes, std::uint8_t, TimeOver = 1, MaxTile = 2, Restart = 3);

}  // namespace orvane
