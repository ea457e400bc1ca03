#pragma once
#include <cstdint>
#include <string>

#include "game/profile/PowerUpTypes.h"

namespace orvane {

// The presentation and rules of one power-up: what the buy popup and the power-up buttons show,
// the gold price of one purchase of three, and the player level from which it is unlocked.
struct PowerUpConfig {
  PowerUpTypes PowerUpType = PowerUpTypes::None;
  std::string PowerUpName;
  std::string PowerUpDescription;
  std::string PowerUpSpriteSmall;  // sprite names
  std::string PowerUpSpriteBig;
  std::int32_t PowerUpRequiredGoldAmount = 0;
  std::int32_t PowerUpRequiredLevelToOpen = 0;

  bool operator==(const PowerUpConfig&) const = default;
};

}  // namespace orvane
