#pragma once
// Internal to the physics module: the ray and sphere casts behind the world's queries.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

class Collider;

namespace detail {

// A body whose box a query segment enters, and where.
struct CastCandidate {
  btScalar enter;
  const btCollisionObject* object;
};

// The first collider on the layers of `mask` that a point (radius 0) or a sphere meets moving from
// `from` to `to`. Bodies and their colliders are tested nearest box first, and the search stops as
// soon as the next box lies beyond the closest hit so far.
struct CastResult {
  Collider* collider = nullptr;
  btScalar fraction = 1;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
};

// `candidates` is scratch space, kept by the caller so that repeated casts reuse its memory.
CastResult ClosestCast(btCollisionWorld& world, const btVector3& from, const btVector3& to, btScalar radius, int mask,
                       std::vector<CastCandidate>& candidates);

}  // namespace detail
}  // namespace engine
