/*
 * Looks up and changes the power-up stock through PrepareEntry, which finds the profile store and
 * makes sure that the type has an entry. The operations that change the stock do so through
 * UserController and raise their event last, so a subscriber that reads the stock sees the new
 * amount. Configurations are searched in list order and need no profile store.
 */
#include "game/gameplay/PowerUpController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/UserController.h"

namespace orvane {

void PowerUpController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

void PowerUpController::SetPowerUpConfigList(std::vector<PowerUpConfig> powerUpConfigList) {
  _powerUpConfigList = std::move(powerUpConfigList);
}

// Asks the registry again when the reference is empty, so a call made before Start, or after a
// Start that found no store, can still succeed. `operation` serves only the log line.
UserController* PowerUpController::PrepareEntry(PowerUpTypes type, const char* operation) {
  if (!_userController) {
    if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
  }
  UserController* user = _userController.Get();
  if (user == nullptr) {
    engine::Debug::LogError(std::string("PowerUpController: no profile store; ") + operation + "(" + ToString(type) +
                            ") changes nothing");
    return nullptr;
  }
  const auto& stock = user->GetPowerUpList();
  const bool held = std::any_of(stock.begin(), stock.end(), [type](const PowerUpDTO& e) { return e.powerUpType == type; });
  // An increase of 0 has UserController create the entry with its starting 3 and adds nothing to
  // it. A later grant of 2 therefore leaves 5.
  if (!held) user->IncreasePowerUpAmount(type, 0);
  return user;
}

PowerUpDTO PowerUpController::GetAppropriatePowerUpDataFromType(PowerUpTypes type) {
  const UserController* user = PrepareEntry(type, "GetAppropriatePowerUpDataFromType");
  if (user != nullptr) {
    // The list is read after PrepareEntry, which may just have added the entry.
    for (const PowerUpDTO& entry : user->GetPowerUpList()) {
      if (entry.powerUpType == type) return entry;
    }
  }
  return PowerUpDTO{type, 0};
}

std::optional<PowerUpConfig> PowerUpController::GetAppropriatePowerUpConfigFromType(PowerUpTypes type) const {
  for (const PowerUpConfig& config : _powerUpConfigList) {
    if (config.PowerUpType == type) return config;
  }
  return std::nullopt;
}

std::vector<PowerUpTypes> PowerUpController::GetUnlockedPowerUpTypesList() const {
  std::vector<PowerUpTypes> unlocked;
  const UserController* user = _userController.Get();
  // Without a store the level counts as 0, which leaves only configurations that require level 0
  // or lower. This const look-up does not ask the registry again as PrepareEntry does.
  const int level = user != nullptr ? user->GetUserLevel() : 0;
  for (const PowerUpConfig& config : _powerUpConfigList) {
    if (config.PowerUpRequiredLevelToOpen <= level) unlocked.push_back(config.PowerUpType);
  }
  return unlocked;
}

void PowerUpController::PreparePowerUp(PowerUpTypes type) {
  if (PrepareEntry(type, "PreparePowerUp") == nullptr) return;
  VexoActionExtension::SafeInvoke(PowerUpPrepared, type);
}

void PowerUpController::UsePowerUp(PowerUpTypes type) {
  UserController* user = PrepareEntry(type, "UsePowerUp");
  if (user == nullptr) return;
  user->DecreasePowerUpAmount(type, 1);
  user->IncreasePowerUpUsageAmount(type, 1);
  VexoActionExtension::SafeInvoke(PowerUpUsed, type);
}

bool PowerUpController::BuyPowerUp(PowerUpTypes type) {
  // The configuration is looked up before PrepareEntry, so a refused purchase does not even create
  // the stock entry.
  const std::optional<PowerUpConfig> config = GetAppropriatePowerUpConfigFromType(type);
  if (!config) {
    engine::Debug::LogError("PowerUpController: no configuration for " + ToString(type) + "; nothing is bought");
    return false;
  }
  UserController* user = PrepareEntry(type, "BuyPowerUp");
  if (user == nullptr) return false;
  user->ConsumeGold(config->PowerUpRequiredGoldAmount);
  // A type the profile lacked ends at 6 here: 3 from PrepareEntry and 3 bought.
  user->IncreasePowerUpAmount(type, kPowerUpPurchaseAmount);
  VexoActionExtension::SafeInvoke(PowerUpBought, type);
  return true;
}

void PowerUpController::BuyPowerUpWithoutGold(PowerUpTypes type, std::int32_t amount) {
  UserController* user = PrepareEntry(type, "BuyPowerUpWithoutGold");
  if (user == nullptr) return;
  user->IncreasePowerUpAmount(type, amount);
  VexoActionExtension::SafeInvoke(PowerUpBought, type);
}

}  // namespace orvane
