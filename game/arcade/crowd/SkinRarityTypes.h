#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// How rare a skin is: the group a random unlock of the skin shop draws from.
ORVANE_ENUM(SkinRarityTypes, std::uint8_t, Common = 1, Rare = 2, Legendary = 3, );

}  // namespace orvane
