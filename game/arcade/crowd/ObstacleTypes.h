#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The kinds of the crowd course's obstacles.
ORVANE_ENUM(ObstacleTypes, std::uint8_t, Saw = 1, Spike = 2, Laser = 3, Shredder = 4, Projectile = 5, );

}  // namespace orvane
