#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Skins of the arcade prototypes; a new profile owns and equips Skin1.
// clang-format off
ORVANE_ENUM(SkinTypes, std::uint8_t,
  None = 0,
  Skin1 = 1, Skin2 = 2, Skin3 = 3, Skin4 = 4, Skin5 = 5,
  Skin6 = 6, Skin7 = 7, Skin8 = 8, Skin9 = 9, Skin10 = 10,
  Skin11 = 11, Skin12 = 12, Skin13 = 13, Skin14 = 14, Skin15 = 15,
  Skin16 = 16, Skin17 = 17, Skin18 = 18, Skin19 = 19, Skin20 = 20,
);
// clang-format on

}  // namespace orvane
