/*
 * Keeps the pulse as a flag: a repeated start does nothing and logs nothing until a stop clears
 * it.
 */
#include "game/gameplay/PowerUpItemUI.h"

#include "engine/core/Log.h"

namespace orvane {

void PowerUpItemUI::StartShowOffSequence() {
  if (_isShowOffRunning) return;
  _isShowOffRunning = true;
  engine::Debug::Log("PowerUpItemUI: StartShowOffSequence(" + ToString(_powerUpType) + ") has no animation yet");
}

void PowerUpItemUI::StopShowOffSequence() { _isShowOffRunning = false; }

}  // namespace orvane
