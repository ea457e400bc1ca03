#pragma once
// Internal to the physics module: the contact test behind OverlapSphere.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

class Collider;

namespace detail {

// Collects the colliders on the layers of `layerMask` that touch the query object, once for every
// contact Bullet reports, so a collider may be found more than once.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* q, int mask) : query(q), layerMask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1) override;
  const btCollisionObject* query;
  int layerMask;
  std::vector<Collider*> found;
};

}  // namespace detail
}  // namespace engine
