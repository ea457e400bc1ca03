/*
 * Only logs that the preparation is not available.
 */
#include "game/gameplay/PowerUpUI.h"

#include "engine/core/Log.h"

namespace orvane {

void PowerUpUI::PreparePowerUpUI() { engine::Debug::Log("PowerUpUI: PreparePowerUpUI is not available"); }

}  // namespace orvane
