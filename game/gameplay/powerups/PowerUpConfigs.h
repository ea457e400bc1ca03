#pragma once
#include <vector>

#include "game/gameplay/powerups/PowerUpConfig.h"

namespace orvane {

// The four power-ups as the buy popup and the power-up buttons show them: gold price of three,
// and the player level from which each is unlocked.
std::vector<PowerUpConfig> PowerUpConfigs();

}  // namespace orvane
