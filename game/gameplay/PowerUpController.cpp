#include "game/gameplay/PowerUpController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/UserController.h"

namespace orvane {

void PowerUpController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

void PowerUpController::BuyPowerUpWithoutGold(PowerUpTypes type, std::int32_t amount) {
  UserController* user = _userController.Get();
  if (user == nullptr) {
    engine::Debug::LogError("PowerUpController: no profile store; " + ToString(type) + " is not granted");
    return;
  }
  const auto& stock = user->GetPowerUpList();
  const bool held = std::any_of(stock.begin(), stock.end(), [type](const PowerUpDTO& e) { return e.powerUpType == type; });
  if (!held) user->IncreasePowerUpAmount(type, 0);
  user->IncreasePowerUpAmount(type, amount);
  VexoActionExtension::SafeInvoke(PowerUpBought, type);
}

void PowerUpController::PreparePowerUp(PowerUpTypes type) { VexoActionExtension::SafeInvoke(PowerUpPrepared, type); }

void PowerUpController::UsePowerUp(PowerUpTypes type) {
  engine::Debug::Log("PowerUpController: UsePowerUp(" + ToString(type) + ") is not available");
}

}  // namespace orvane
