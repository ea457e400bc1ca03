/*
 * Finds the first collider a ray or a moving sphere meets. The broadphase gathers bodies whose
 * widened boxes the segment enters, they are sorted by entry, and each of their colliders passes a
 * box test before Bullet's exact test. The best fraction so far feeds back into the later steps,
 * where it ends the walk over bodies, skips colliders and limits the exact tests.
 */
#include "engine/physics/ClosestCast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/physics/BodyLookup.h"
#include "engine/physics/PhysicsBody.h"

namespace engine::detail {

namespace {

// Where a segment from `from` along `delta` (t in [0, 1]) first enters a box; false when it misses.
bool SegmentEntry(const btVector3& from, const btVector3& delta, const btVector3& lo, const btVector3& hi,
                  btScalar& enter) {
  // Each axis narrows the stretch of the segment that lies inside the box. From x = 0 along a
  // delta of 10, a box from 4 to 6 leaves 0.4 to 0.6, and the entry is 0.4. A start inside the box
  // gives 0.
  btScalar t0 = 0;
  btScalar t1 = 1;
  for (int i = 0; i < 3; ++i) {
    // Along this axis the segment hardly moves, so dividing would blow up; it stays between the
    // two planes throughout or misses the box.
    if (std::fabs(delta[i]) < btScalar(1e-12)) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / delta[i];
    btScalar ta = (lo[i] - from[i]) * inv;
    btScalar tb = (hi[i] - from[i]) * inv;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  enter = t0;
  return true;
}

// Collects, from the broadphase, the bodies on the query's layers whose (fattened) boxes the
// segment enters.
struct CandidateGatherer : btBroadphaseRayCallback {
  CandidateGatherer(const btVector3& from, const btVector3& to, btScalar radius, int mask,
                    std::vector<CastCandidate>& out)
      : from_(from), delta_(to - from), fat_(radius, radius, radius), mask_(mask), out_(out) {
    // Bullet's tree walk reads the inverse direction, the signs and the largest distance from this
    // object, so they must be filled in before rayTest. As the direction has unit length, the dot
    // product is the segment's length.
    btVector3 dir = delta_;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    m_lambda_max = dir.dot(delta_);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsBody* body = BodyOf(object);
    // One matching collider is enough to keep a compound body here; the layers are checked again
    // for each collider before its exact test.
    if (body == nullptr || !AnyColliderInMask(*body, mask_)) return true;
    btScalar enter = 0;
    if (SegmentEntry(from_, delta_, proxy->m_aabbMin - fat_, proxy->m_aabbMax + fat_, enter)) {
      out_.push_back({enter, object});
    }
    return true;
  }
  btVector3 from_;
  btVector3 delta_;
  btVector3 fat_;
  int mask_;
  std::vector<CastCandidate>& out_;
};

// Keeps the closest hit of the narrow tests of one cast; the caller names the collider tested.
struct ClosestRay : btCollisionWorld::RayResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A hit at the same fraction does not replace the earlier one, so the order of testing decides
    // ties.
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // Bullet reports only the collision object, which may hold several colliders, so the one under
    // test is noted by the caller beforehand.
    collider = testing;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  Collider* testing = nullptr;
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = testing;
    // Despite its name, Bullet delivers this point in world space, so it needs no transform,
    // unlike the normal.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  Collider* testing = nullptr;
  Collider* collider = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
};

}  // namespace

CastResult ClosestCast(btCollisionWorld& world, const btVector3& from, const btVector3& to, btScalar radius, int mask,
                       std::vector<CastCandidate>& candidates) {
  candidates.clear();
  CandidateGatherer gatherer(from, to, radius, mask, candidates);
  const btVector3 fat(radius, radius, radius);
  world.getBroadphase()->rayTest(from, to, gatherer, -fat, fat);
  // Bodies entered at the same fraction, such as several around the start point, go by sequence,
  // so the result does not hang on the order in which the broadphase visits them.
  std::sort(candidates.begin(), candidates.end(), [](const CastCandidate& a, const CastCandidate& b) {
    return a.enter != b.enter ? a.enter < b.enter : BodyOf(a.object)->sequence < BodyOf(b.object)->sequence;
  });

  const btTransform fromT(btQuaternion::getIdentity(), from);
  const btTransform toT(btQuaternion::getIdentity(), to);
  const btVector3 delta = to - from;
  btSphereShape sphere(std::max<btScalar>(radius, kMinExtent));
  ClosestRay ray;
  ClosestSweep sweep;
  CastResult result;
  for (const CastCandidate& candidate : candidates) {
    // The list is sorted, so no later body can be nearer either: with a hit at 0.3, a box entered
    // at 0.35 ends the search.
    if (candidate.enter >= result.fraction) break;
    const PhysicsBody& body = *BodyOf(candidate.object);
    const btCollisionShape* bodyShape = candidate.object->getCollisionShape();
    const auto* compound = body.compound ? static_cast<const btCompoundShape*>(bodyShape) : nullptr;
    const btTransform& bodyT = candidate.object->getWorldTransform();
    // Child i of the compound belongs to collider i. Taking the smaller count keeps the index
    // within both lists.
    const int children =
        std::min(compound != nullptr ? compound->getNumChildShapes() : 1, static_cast<int>(body.colliders.size()));
    for (int i = 0; i < children; ++i) {
      Collider* collider = body.colliders[static_cast<std::size_t>(i)];
      if (!InMask(collider, mask)) continue;
      const btCollisionShape* shape = compound != nullptr ? compound->getChildShape(i) : bodyShape;
      const btTransform childT = compound != nullptr ? bodyT * compound->getChildTransform(i) : bodyT;
      btVector3 lo, hi;
      shape->getAabb(childT, lo, hi);
      btScalar enter = 0;
      // Colliders inside a body are not sorted, so a far one is skipped and the loop goes on. The
      // box is widened by the radius because the segment is the path of the sphere's centre.
      if (!SegmentEntry(from, delta, lo - fat, hi + fat, enter) || enter >= result.fraction) continue;
      if (radius <= 0) {
        // Starting from the best fraction makes the callback turn down anything that is not
        // nearer.
        ray.m_closestHitFraction = result.fraction;
        ray.testing = collider;
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(candidate.object), shape, childT,
                                        ray);
        if (ray.collider == collider && ray.m_closestHitFraction < result.fraction) {
          // The point is worked out from the fraction: 0.25 of the way from x = 0 to x = 10 is x =
          // 2.5.
          result = {collider, ray.m_closestHitFraction, from + delta * ray.m_closestHitFraction, ray.normal};
        }
      } else if (shape->isConvex() || shape->isConcave() || shape->isCompound()) {
        sweep.m_closestHitFraction = result.fraction;
        sweep.testing = collider;
        btCollisionWorld::objectQuerySingle(&sphere, fromT, toT, const_cast<btCollisionObject*>(candidate.object),
                                            shape, childT, sweep, 0);
        if (sweep.collider == collider && sweep.m_closestHitFraction < result.fraction) {
          result = {collider, sweep.m_closestHitFraction, sweep.point, sweep.normal};
        }
      }
      // Cleared after each test, so a collider found in the callback can only come from the
      // current one.
      ray.collider = nullptr;
      sweep.collider = nullptr;
    }
  }
  // After a miss the collider is null and the fraction still 1.
  return result;
}

}  // namespace engine::detail
