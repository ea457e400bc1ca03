#include "game/rewards/PiggyBankController.h"

#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

void PiggyBankController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

bool PiggyBankController::IsPiggyBankAvailable() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetUserLevel() > kMinimumLevelExclusive;
}

}  // namespace orvane
