/*
 * Puts power-up rules in front of the player's profile, which holds the gold and the stock; the
 * controller itself keeps only the price and level list. Preparing, using, buying, granting and
 * looking up a stock entry all pass through one gate that checks the type and the profile. Changes
 * are written to the profile first, then logged, and the event comes last, so listeners run after
 * the writes. The price list has to be set before purchases or unlock queries can find anything.
 */
#include "game/gameplay/powerups/PowerUpController.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
bool IsPowerUp(PowerUpTypes type) { return type != PowerUpTypes::None && IsDefined(type); }

// The pointer leads into the given list, so it holds only as long as that list is not changed.
const PowerUpDTO* FindEntry(const std::vector<PowerUpDTO>& stock, PowerUpTypes type) {
  const auto it =
      std::find_if(stock.begin(), stock.end(), [type](const PowerUpDTO& e) { return e.powerUpType == type; });
  return it == stock.end() ? nullptr : &*it;
}
}  // namespace

// Without a registry the reference stays empty, and later operations are turned down with an error
// in the log.
void PowerUpController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

void PowerUpController::SetPowerUpConfigList(std::vector<PowerUpConfig> powerUpConfigList) {
  _powerUpConfigList = std::move(powerUpConfigList);
}

// The operation's name is used only in the log messages. A null result means the caller must stop
// without changing anything.
UserController* PowerUpController::PrepareEntry(PowerUpTypes type, const char* operation) {
  if (!IsPowerUp(type)) {
    engine::Debug::LogWarning(std::string("PowerUpController: ") + operation + " of " + ToString(type) +
                              " is refused; it is not a power-up");
    return nullptr;
  }
  UserController* user = _userController.Get();
  if (user == nullptr) {
    engine::Debug::LogError(std::string("PowerUpController: no profile store; ") + operation + " of " + ToString(type) +
                            " changes nothing");
    return nullptr;
  }
  // An increase of zero touches the entry without adding stock.
  if (FindEntry(user->GetPowerUpList(), type) == nullptr) user->IncreasePowerUpAmount(type, 0);
  return user;
}

// Not const, because the gate may write to the profile. The result is a copy, and a refused type
// comes back with amount 0.
PowerUpDTO PowerUpController::GetAppropriatePowerUpDataFromType(PowerUpTypes type) {
  const UserController* user = PrepareEntry(type, "the lookup");
  if (user == nullptr) return PowerUpDTO{type, 0};
  // Looked up afresh, since the gate may just have changed the list.
  const PowerUpDTO* entry = FindEntry(user->GetPowerUpList(), type);
  return entry != nullptr ? *entry : PowerUpDTO{type, 0};
}

// If a type is listed twice, the first entry wins.
std::optional<PowerUpConfig> PowerUpController::GetAppropriatePowerUpConfigFromType(PowerUpTypes type) const {
  const auto it = std::find_if(_powerUpConfigList.begin(), _powerUpConfigList.end(),
                               [type](const PowerUpConfig& c) { return c.PowerUpType == type; });
  if (it == _powerUpConfigList.end()) return std::nullopt;
  return *it;
}

std::vector<PowerUpTypes> PowerUpController::GetUnlockedPowerUpTypesList() const {
  std::vector<PowerUpTypes> unlocked;
  const UserController* user = _userController.Get();
  if (user == nullptr) return unlocked;
  const std::int32_t level = user->GetUserLevel();
  for (const PowerUpConfig& config : _powerUpConfigList) {
    // Reaching the level exactly is enough: with required levels 5, 7, 9 and 12, a level 7 player
    // gets the first two, in list order.
    if (config.PowerUpRequiredLevelToOpen <= level) unlocked.push_back(config.PowerUpType);
  }
  return unlocked;
}

// Takes nothing from the stock; that happens in UsePowerUp.
void PowerUpController::PreparePowerUp(PowerUpTypes type) {
  if (PrepareEntry(type, "preparing") == nullptr) return;
  _logController.Log("Power up prepared: " + ToString(type));
  VexoActionExtension::SafeInvoke(PowerUpPrepared, type);
}

void PowerUpController::UsePowerUp(PowerUpTypes type) {
  UserController* user = PrepareEntry(type, "a use");
  if (user == nullptr) return;
  user->DecreasePowerUpAmount(type, 1);
  user->IncreasePowerUpUsageAmount(type, 1);
  _logController.Log("Power up used: " + ToString(type));
  VexoActionExtension::SafeInvoke(PowerUpUsed, type);
}

bool PowerUpController::BuyPowerUp(PowerUpTypes type) {
  UserController* user = PrepareEntry(type, "a purchase");
  if (user == nullptr) return false;
  const std::optional<PowerUpConfig> config = GetAppropriatePowerUpConfigFromType(type);
  if (!config) {
    engine::Debug::LogWarning("PowerUpController: " + ToString(type) + " has no price; the purchase is refused");
    return false;
  }
  const std::int32_t price = config->PowerUpRequiredGoldAmount;
  // Having exactly the price is enough: 300 gold buys at 300, while 299 is refused. Both refusals
  // come before any gold is taken.
  if (user->GetGold() < price) {
    engine::Debug::LogWarning("PowerUpController: " + std::to_string(user->GetGold()) + " gold is less than the " +
                              std::to_string(price) + " of " + ToString(type) + "; the purchase is refused");
    return false;
  }
  user->ConsumeGold(price);
  user->IncreasePowerUpAmount(type, kPowerUpPurchaseAmount);
  _logController.Log("Power up bought: " + ToString(type) + " for " + std::to_string(price) + " gold");
  VexoActionExtension::SafeInvoke(PowerUpBought, type);
  return true;
}

// Needs no configured price, and raises the same event as a purchase, so listeners to
// PowerUpBought hear of grants too.
void PowerUpController::BuyPowerUpWithoutGold(PowerUpTypes type, std::int32_t amount) {
  UserController* user = PrepareEntry(type, "a grant");
  if (user == nullptr) return;
  user->IncreasePowerUpAmount(type, amount);
  _logController.Log("Power up granted: " + ToString(type) + " x" + std::to_string(amount));
  VexoActionExtension::SafeInvoke(PowerUpBought, type);
}

}  // namespace orvane
