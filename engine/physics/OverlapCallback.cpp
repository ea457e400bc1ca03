/*
 * Gathers the colliders in a layer mask that touch a query object. Bullet asks needsCollision
 * first, which passes only bodies with some collider in the mask; addSingleResult then finds the
 * touched collider by its index and appends it to found.
 */
#include "engine/physics/OverlapCallback.h"

#include "engine/physics/BodyLookup.h"
#include "engine/physics/PhysicsBody.h"

namespace engine::detail {

bool OverlapCallback::needsCollision(btBroadphaseProxy* proxy) const {
  const PhysicsBody* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return body != nullptr && AnyColliderInMask(*body, layerMask);
}

btScalar OverlapCallback::addSingleResult(btManifoldPoint& /*cp*/, const btCollisionObjectWrapper* w0, int /*part0*/,
                                          int index0, const btCollisionObjectWrapper* w1, int /*part1*/, int index1) {
  // The query can be either object of the pair, so the other's body and index are picked to match.
  const bool queryIsFirst = w0->getCollisionObject() == query;
  const PhysicsBody* body = BodyOf(queryIsFirst ? w1->getCollisionObject() : w0->getCollisionObject());
  if (body == nullptr) return 0;
  Collider* c = ColliderAt(*body, queryIsFirst ? index1 : index0);
  if (c != nullptr && InMask(c, layerMask)) found.push_back(c);
  return 0;
}

}  // namespace engine::detail
