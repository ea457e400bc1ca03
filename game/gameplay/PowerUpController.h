#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/gameplay/PowerUpConfig.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

class UserController;

// The one place where the player's power-up stock is granted, bought and used; the stock lives in
// the profile and changes only through UserController. A type the player has never held counts
// as holding 3: it is created with 3 before anything is added. A long-lived controller of the
// registry; only the grant without gold is here.
class PowerUpController : public engine::Component {
 public:
  // Raised with the type after a power-up was bought or granted.
  engine::Event<PowerUpTypes> PowerUpBought;

  void Start() override;

  // Adds `amount` to the stock of `type` (creating the entry with 3 first) and raises
  // PowerUpBought; costs no gold. Purchases, the flying chest and the continue offer grant so.
  void BuyPowerUpWithoutGold(PowerUpTypes type, std::int32_t amount);

  // The stock entry of `type`; a type the player has never held is created with 3 first, so the
  // answer is always an entry (type None only without a profile store).
  PowerUpDTO GetAppropriatePowerUpDataFromType(PowerUpTypes type);
  // The first configuration of `type`, or null when there is none (such a type is never unlocked).
  const PowerUpConfig* GetAppropriatePowerUpConfigFromType(PowerUpTypes type) const;
  // The types whose unlock level the player has reached, in configuration order.
  std::vector<PowerUpTypes> GetUnlockedPowerUpTypesList() const;

  // Set by the scene that builds the registry, before the controller starts.
  void SetPowerUpConfigList(std::vector<PowerUpConfig> configs) { _powerUpConfigList = std::move(configs); }
  const std::vector<PowerUpConfig>& GetPowerUpConfigList() const { return _powerUpConfigList; }

  // Raised with the type when the player pressed a power-up button; the level course applies it.
  engine::Event<PowerUpTypes> PowerUpPrepared;
  // A power-up button was pressed: raises PowerUpPrepared.
  void PreparePowerUp(PowerUpTypes type);
  // The level course applied the power-up: one is taken from the stock. Not built yet: it logs
  // and the stock stays as it is.
  void UsePowerUp(PowerUpTypes type);

 private:
  engine::Ref<UserController> _userController;
  std::vector<PowerUpConfig> _powerUpConfigList;
};

}  // namespace orvane
