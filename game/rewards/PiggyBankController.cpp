#include "game/rewards/PiggyBankController.h"

#include "engine/core/Log.h"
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

bool PiggyBankController::ShouldShowPiggyBankPopupAutomatic() const {
  engine::Debug::Log("PiggyBankController: the piggy bank popup is not in this build; its automatic popup is not due");
  return false;
}

void PiggyBankController::ShowPiggyBankPopupAutomatic() {
  engine::Debug::Log("PiggyBankController: the piggy bank popup is not in this build; nothing is shown");
}

}  // namespace orvane
