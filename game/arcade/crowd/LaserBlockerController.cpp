/*
 * Gives the blocker's sprite and its 2D box the same configured size, skipping whichever of them
 * is not assigned.
 */
#include "game/arcade/crowd/LaserBlockerController.h"

namespace orvane {

void LaserBlockerController::SetLaserBlockerSize() {
  if (engine::SpriteRenderer* sprite = _sceneReferences._laserBlockerSpriteRenderer.Get())
    sprite->SetSize(_laserBlockerSize);
  if (engine::BoxCollider2D* box = _sceneReferences._laserBlockerBoxCollider.Get()) box->SetSize(_laserBlockerSize);
}

}  // namespace orvane
