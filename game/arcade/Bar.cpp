/*
 * InitializeBar clears the destroyed mark so a reused bar can be destroyed again; DestroyBar sets
 * it before despawning, so repeated calls do nothing.
 */
#include "game/arcade/Bar.h"

#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"

namespace orvane {

void Bar::InitializeBar(const engine::Vec3& spawnScale, const engine::Color& /*backgroundColor*/) {
  GetTransform()->SetLocalScale(spawnScale);
  _isDestroyed = false;
}

void Bar::DestroyBar() {
  if (_isDestroyed) return;
  _isDestroyed = true;
  engine::ObjectPool::Current().Despawn(GetGameObject());
}

}  // namespace orvane
