#pragma once
#include <cstdint>

#include "engine/core/Json.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

// One power-up stock entry, a grant, or (in a change list) the change of one type's stock.
struct PowerUpDTO {
  PowerUpTypes powerUpType = PowerUpTypes::None;
  std::int32_t powerUpAmount = 0;

  bool operator==(const PowerUpDTO&) const = default;
};
ORVANE_JSON(PowerUpDTO, powerUpType, powerUpAmount)

}  // namespace orvane
