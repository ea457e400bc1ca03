#pragma once
// Internal to the physics module: the targets of Bullet's contact hooks.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// Bullet's contact hooks are process-wide; they pass each notice to the world that owns the body.
void RouteContactStarted(btPersistentManifold* const& manifold);
void RouteContactEnded(btPersistentManifold* const& manifold);

}  // namespace engine::detail
