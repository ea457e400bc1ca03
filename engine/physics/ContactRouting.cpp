/*
 * Passes Bullet's contact start and end notices to the sink of the manifold's first body. The
 * second body is not consulted, and a notice is dropped when the first has no sink.
 */
#include "engine/physics/ContactRouting.h"

#include "engine/physics/BodyLookup.h"
#include "engine/physics/PhysicsBody.h"

namespace engine::detail {

void RouteContactStarted(btPersistentManifold* const& manifold) {
  const btCollisionObject* o = manifold->getBody0();
  // The tag is checked before BodyOf is used on the object.
  if (o == nullptr || o->getUserIndex() != kBodyTag) return;
  if (ContactSink* sink = BodyOf(o)->sink) sink->ContactStarted(manifold);
}

void RouteContactEnded(btPersistentManifold* const& manifold) {
  const btCollisionObject* o = manifold->getBody0();
  if (o == nullptr || o->getUserIndex() != kBodyTag) return;
  if (ContactSink* sink = BodyOf(o)->sink) sink->ContactEnded(manifold);
}

}  // namespace engine::detail
