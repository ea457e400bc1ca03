#pragma once

#include "engine/core/Component.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

// One in-level power-up button of the HUD. Only the show-off pulse the level course starts and
// stops is here; until the buttons are built the pulse is a logged mark without animation.
class PowerUpItemUI : public engine::Component {
 public:
  explicit PowerUpItemUI(PowerUpTypes powerUpType = PowerUpTypes::Hint) : _powerUpType(powerUpType) {}

  void SetPowerUpType(PowerUpTypes powerUpType) { _powerUpType = powerUpType; }
  PowerUpTypes GetPowerUpType() const { return _powerUpType; }

  // Starts the pulse unless it runs; stops it, completed.
  void StartShowOffSequence();
  void StopShowOffSequence();
  bool IsShowOffRunning() const { return _isShowOffRunning; }

 private:
  PowerUpTypes _powerUpType;
  bool _isShowOffRunning = false;
};

}  // namespace orvane
