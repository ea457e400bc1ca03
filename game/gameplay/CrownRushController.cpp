#include "game/gameplay/CrownRushController.h"

#include "engine/core/Log.h"

namespace orvane {

void CrownRushController::ResetLaserRushTier() {
  engine::Debug::Log("CrownRushController: ResetLaserRushTier is not available");
}

void CrownRushController::RaiseCrownRushTierFromSessionData() {
  engine::Debug::Log("CrownRushController: RaiseCrownRushTierFromSessionData is not available");
}

}  // namespace orvane
