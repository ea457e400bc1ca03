#include "game/rewards/PiggyBankController.h"

#include "engine/core/Log.h"

namespace orvane {

bool PiggyBankController::IsPiggyBankAvailable() const {
  engine::Debug::Log("PiggyBankController: the piggy bank is not in this build; it is not available");
  return false;
}

bool PiggyBankController::ShouldShowPiggyBankPopupAutomatic() const {
  engine::Debug::Log("PiggyBankController: the piggy bank is not in this build; its automatic popup is not due");
  return false;
}

void PiggyBankController::ShowPiggyBankPopupAutomatic() {
  engine::Debug::Log("PiggyBankController: the piggy bank is not in this build; nothing is shown");
}

}  // namespace orvane
