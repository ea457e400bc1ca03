#pragma once
#include <cstdint>

#include "engine/core/Json.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

// How often one power-up was used (in a change list: the uses not yet uploaded).
struct PowerUpUsageDTO {
  PowerUpTypes powerUpType = PowerUpTypes::None;
  std::int32_t powerUpUsageAmount = 0;

  bool operator==(const PowerUpUsageDTO&) const = default;
};
ORVANE_JSON(PowerUpUsageDTO, powerUpType, powerUpUsageAmount)

}  // namespace orvane
