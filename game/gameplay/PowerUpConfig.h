#pragma once
#include <cstdint>
#include <string>

#include "game/profile/PowerUpTypes.h"

namespace orvane {

// The presentation and rules of one power-up: what the screens show for it, its gold price for a
// purchase of three and the level from which the player may use it.
struct PowerUpConfig {
  PowerUpTypes PowerUpType = PowerUpTypes::None;
  std::string PowerUpName;
  std::string PowerUpDescription;
  std::string PowerUpSpriteSmall;  // sprite names
  std::string PowerUpSpriteBig;
  std::int32_t PowerUpRequiredGoldAmount = 0;
  std::int32_t PowerUpRequiredLevelToOpen = 0;
};

}  // namespace orvane
