/*
 * Reports the event as unavailable and reduces both tier operations to a log line. No state is
 * read or written here, so the order of the calls does not matter.
 */
#include "game/gameplay/CrownRushController.h"

#include "engine/core/Log.h"

namespace orvane {

bool CrownRushController::IsCrownRushAvailable() const {
  engine::Debug::Log("CrownRushController: UFO Rush is not in this build; it is not available");
  return false;
}

void CrownRushController::ResetLaserRushTier() {
  engine::Debug::Log("CrownRushController: ResetLaserRushTier is not available");
}

void CrownRushController::RaiseCrownRushTierFromSessionData() {
  engine::Debug::Log("CrownRushController: RaiseCrownRushTierFromSessionData is not available");
}

}  // namespace orvane
