/*
 * Spins the token about y, a quarter turn per second, until Collect destroys it; the flag makes a
 * repeated Collect do nothing.
 */
#include "game/arcade/crowd/Bonus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace orvane {

void Bonus::Update() { GetTransform()->Rotate({0, 90.0f * engine::Time::DeltaTime(), 0}); }

void Bonus::Collect() {
  if (_isCollected) return;
  _isCollected = true;
  Destroy();
}

void Bonus::Destroy() { engine::Destroy(GetGameObject()); }

}  // namespace orvane
