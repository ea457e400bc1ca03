#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The thematic categories that levels draw their item kinds from. In level data `Random` stands
// for the item kinds of the player's packs rather than one category. The values are fixed.
// clang-format off
ORVANE_ENUM(PairMatchCategories, std::int32_t,
  Random = 0,
  Animals = 1,
  School = 2,
  Home = 3,
  Food = 4,
  Toys = 5,
  Music = 6,
  Letters = 7,
  RPG = 8,
  Nature = 9,
  Hat = 10,
  Car = 11,
  Uncategorized = 250,
);
// clang-format on

}  // namespace orvane
