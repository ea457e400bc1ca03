#include "game/gameplay/CrownRushController.h"

#include "engine/core/Log.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

void CrownRushController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _configController = registry->ConfigController;
  }
}

bool CrownRushController::IsCrownRushAvailable() const {
  const UserController* user = _userController.Get();
  const ConfigController* config = _configController.Get();
  if (user == nullptr || config == nullptr) return false;
  return config->UfoRushABStatus == 1 && user->GetUserLevel() >= config->UfoRushMinLevel;
}

void CrownRushController::ResetLaserRushTier() {
  engine::Debug::Log("CrownRushController: ResetLaserRushTier is not available");
}

void CrownRushController::RaiseCrownRushTierFromSessionData() {
  engine::Debug::Log("CrownRushController: RaiseCrownRushTierFromSessionData is not available");
}

}  // namespace orvane
