/*
 * Logs each operation in place of doing its work. StartUsePreLevelPowerUps still invokes its
 * callback, synchronously, because a caller that continues from there would otherwise wait
 * forever.
 */
#include "game/gameplay/PreLevelPowerUpController.h"

#include "engine/core/Log.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {

void PreLevelPowerUpController::PreparePreLevelPowerUps() {
  engine::Debug::Log("PreLevelPowerUpController: PreparePreLevelPowerUps is not available");
}

void PreLevelPowerUpController::StartUsePreLevelPowerUps(Action onUsePreLevelPowerUps) {
  engine::Debug::Log("PreLevelPowerUpController: StartUsePreLevelPowerUps is not available; no boost acts");
  VexoActionExtension::SafeInvoke(onUsePreLevelPowerUps);
}

void PreLevelPowerUpController::DestroyPreLevelPowerUps() {
  engine::Debug::Log("PreLevelPowerUpController: DestroyPreLevelPowerUps is not available");
}

}  // namespace orvane
