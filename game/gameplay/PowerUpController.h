#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/gameplay/PowerUpConfig.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

class UserController;

// The one place where the player's power-up stock is looked up, used, bought and granted, and
// where each power-up's configuration (scene data, one entry per type) is held. The stock lives in
// the profile and changes only through UserController. A type the player has never held is created
// holding 3 the first time anything touches it, a look-up included.
//
// Events, raised with the type after the profile changed: PowerUpPrepared when a button asks for a
// power-up (the level course applies Hint and Shuffle and calls UsePowerUp only if the effect took
// place), PowerUpUsed after a use, PowerUpBought after a purchase or a grant.
//
// Failure behaviour: without a profile store nothing changes, a look-up reads {type, 0} and no
// event is raised. A purchase whose type has no configuration is refused.
//
// Life cycle: a long-lived controller of the registry; it takes UserController when it starts.
class PowerUpController : public engine::Component {
 public:
  static constexpr std::int32_t kPowerUpPurchaseAmount = 3;

  engine::Event<PowerUpTypes> PowerUpPrepared;
  engine::Event<PowerUpTypes> PowerUpUsed;
  engine::Event<PowerUpTypes> PowerUpBought;

  void Start() override;

  // The configuration, set by the registry's builder as scene data.
  void SetPowerUpConfigList(std::vector<PowerUpConfig> powerUpConfigList);
  const std::vector<PowerUpConfig>& GetPowerUpConfigList() const { return _powerUpConfigList; }

  // The stock entry of the type, created holding 3 when the profile has none. A copy: read it
  // again after PowerUpUsed or PowerUpBought.
  PowerUpDTO GetAppropriatePowerUpDataFromType(PowerUpTypes type);
  // The first configuration entry of the type, or none.
  std::optional<PowerUpConfig> GetAppropriatePowerUpConfigFromType(PowerUpTypes type) const;
  // The types whose unlock level is at most the player's level, in configuration order.
  std::vector<PowerUpTypes> GetUnlockedPowerUpTypesList() const;

  // Makes sure the entry exists, then raises PowerUpPrepared; the amount is the caller's to check.
  void PreparePowerUp(PowerUpTypes type);
  // Stock −1 (never below 0), usage +1, then PowerUpUsed.
  void UsePowerUp(PowerUpTypes type);
  // Takes the configured price from the gold and adds 3, then raises PowerUpBought; the buy popup
  // checks the gold first. False, changing nothing, without a configuration for the type.
  bool BuyPowerUp(PowerUpTypes type);
  // Adds `amount` to the stock of `type` without gold and raises PowerUpBought. Purchases, the
  // flying chest and the continue offer grant so.
  void BuyPowerUpWithoutGold(PowerUpTypes type, std::int32_t amount);

 private:
  // The profile store with the type's entry made sure of; null (after a log line) without one.
  UserController* PrepareEntry(PowerUpTypes type, const char* operation);

  std::vector<PowerUpConfig> _powerUpConfigList;
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
