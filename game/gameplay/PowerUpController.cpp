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

namespace orvane {

PowerUpDTO PowerUpController::GetAppropriatePowerUpDataFromType(PowerUpTypes type) {
  UserController* user = _userController.Get();
  if (user == nullptr) {
    engine::Debug::LogError("PowerUpController: no profile store; no stock of " + ToString(type));
    return {};
  }
  auto find = [&]() -> const PowerUpDTO* {
    for (const PowerUpDTO& entry : user->GetPowerUpList()) {
      if (entry.powerUpType == type) return &entry;
    }
    return nullptr;
  };
  if (find() == nullptr) user->IncreasePowerUpAmount(type, 0);
  const PowerUpDTO* entry = find();
  return entry != nullptr ? *entry : PowerUpDTO{type, 0};
}

const PowerUpConfig* PowerUpController::GetAppropriatePowerUpConfigFromType(PowerUpTypes type) const {
  for (const PowerUpConfig& config : _powerUpConfigList) {
    if (config.PowerUpType == type) return &config;
  }
  return nullptr;
}

std::vector<PowerUpTypes> PowerUpController::GetUnlockedPowerUpTypesList() const {
  std::vector<PowerUpTypes> unlocked;
  const UserController* user = _userController.Get();
  if (user == nullptr) return unlocked;
  for (const PowerUpConfig& config : _powerUpConfigList) {
    if (config.PowerUpRequiredLevelToOpen <= user->GetUserLevel()) unlocked.push_back(config.PowerUpType);
  }
  return unlocked;
}

}  // namespace orvane
