#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/gameplay/powerups/PowerUpConfig.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

class UserController;

// The one place where the player's power-up stock is looked up, used, bought and granted, and
// where each power-up's configuration (scene data, one entry per type) is held. The stock lives in
// the profile and changes only through UserController, which saves it at once and records the
// change for the upload. A type the player has never held is created holding 3 the first time
// anything touches it (a lookup included), so every power-up a player first meets starts at 3.
//
// Events, raised with the type after the profile has changed: PowerUpPrepared when a button asks
// for a power-up (the level course applies Hint and Shuffle and then calls UsePowerUp only if the
// effect took place), PowerUpUsed after a use, PowerUpBought after a purchase or a grant.
//
// Failure behaviour: a type other than the four power-ups is refused with a log line and never
// enters the profile; without a profile store nothing changes and no event is raised. A purchase
// without a configuration for its type, or with less gold than the price, is refused.
//
// Life cycle: a long-lived controller of the registry; it takes UserController from the registry
// when it starts and keeps no state besides the configuration and the event subscriptions.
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
  // again after PowerUpUsed or PowerUpBought. A refused type reads as {type, 0}.
  PowerUpDTO GetAppropriatePowerUpDataFromType(PowerUpTypes type);
  // The first configuration entry of the type, or none.
  std::optional<PowerUpConfig> GetAppropriatePowerUpConfigFromType(PowerUpTypes type) const;
  // The types whose unlock level is at most the player's level, in configuration order; a type
  // without a configuration entry is never unlocked.
  std::vector<PowerUpTypes> GetUnlockedPowerUpTypesList() const;

  // Makes sure the entry exists, then raises PowerUpPrepared. It does not look at the amount:
  // the buttons check the stock first (a rewarded free use prepares with an empty stock).
  void PreparePowerUp(PowerUpTypes type);
  // Stock -1 (never below 0), usage +1, then PowerUpUsed.
  void UsePowerUp(PowerUpTypes type);
  // Takes the configured price from the player's gold and adds 3, then raises PowerUpBought.
  // Returns false, changing nothing, when the type has no configuration or the gold is short.
  bool BuyPowerUp(PowerUpTypes type);
  // Adds `amount` to the stock without gold, then raises PowerUpBought. Purchases, the flying
  // chest and the continue offer grant power-ups so.
  void BuyPowerUpWithoutGold(PowerUpTypes type, std::int32_t amount);

 private:
  // The profile store when the type is one of the four power-ups and the store is there, with its
  // entry of the type created holding 3 when missing; otherwise null, after a log line.
  UserController* PrepareEntry(PowerUpTypes type, const char* operation);

  std::vector<PowerUpConfig> _powerUpConfigList;
  engine::Ref<UserController> _userController;
  VexoLogController _logController{VexoLogLevels::Log, "PowerUpController"};
};

}  // namespace orvane
