#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The kinds of projectile a gun fires.
ORVANE_ENUM(ProjectileTypes, std::uint8_t, Laser = 1, );

}  // namespace orvane
