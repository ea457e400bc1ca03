#include "game/gameplay/CrownRushController.h"

#include "engine/core/Log.h"

namespace orvane {

bool CrownRushController::IsCrownRushAvailable() const {
  engine::Debug::Log("CrownRushController: UFO Rush is not in this build; it is not available");
  return false;
}

}  // namespace orvane
