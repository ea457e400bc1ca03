/*
 * Counts a brick's health down hit by hit, mirrors each change in the text when one is set, and
 * despawns the object once; InitializeBrick has to run before a pooled brick is used again, since
 * nothing else clears the destroyed mark.
 */
#include "game/arcade/Brick.h"

#include <string>

#include "engine/pool/ObjectPool.h"

namespace orvane {

void Brick::InitializeBrick(std::int32_t brickHealth, bool isStarBrick, const engine::Color& backgroundColor) {
  _isDestroyed = false;
  if (_sceneReferences.HealthText) _sceneReferences.HealthText->SetColor(backgroundColor);
  SetCurrentBrickHealth(brickHealth);
  IsStarBrick = isStarBrick;
}

void Brick::SetCurrentBrickHealth(std::int32_t health) {
  _currentBrickHealth = health;
  if (_sceneReferences.HealthText) _sceneReferences.HealthText->SetText(std::to_string(health));
}

void Brick::HitBrick(bool destroyImmediate) {
  SetCurrentBrickHealth(_currentBrickHealth - (destroyImmediate ? _currentBrickHealth : 1));
  if (_currentBrickHealth <= 0) DestroyBrick();
}

void Brick::DestroyBrick() {
  // Further hits on a spent brick must not hand the same object to the pool twice.
  if (_isDestroyed) return;
  _isDestroyed = true;
  SetCurrentBrickHealth(0);
  engine::ObjectPool::Current().Despawn(GetGameObject());
}

}  // namespace orvane
