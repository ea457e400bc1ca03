/*
 * Keeps Bullet's list of moving bodies indexed for quick removal, and moves the bodies at the end
 * of a step. Adding a body records its place in the list, and removal relies on that place and
 * repairs the one it disturbs. integrateTransforms predicts each active body's pose, cuts the
 * motion short where a sphere sweep finds an obstacle, and notes the moved bodies in `woken`.
 */
#include "engine/physics/DynamicsWorld.h"

#include "engine/physics/BodyFields.h"

namespace engine::detail {

namespace {

// The sweep of a fast body's inner sphere along its motion: the first body it would hit that
// could push it back (not itself, not a trigger, not one it is filtered from, not one it moves away
// from).
struct MotionSweep : btCollisionWorld::ClosestConvexResultCallback {
  MotionSweep(btCollisionObject* self, const btVector3& from, const btVector3& to, btOverlappingPairCache* pairs)
      : ClosestConvexResultCallback(from, to), me(self), pairCache(pairs) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == me) return false;
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!other->hasContactResponse()) return false;
    // Applies the same group and mask filtering that decides the body's ordinary pairs.
    return pairCache->needsBroadphaseCollision(proxy, me->getBroadphaseHandle());
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Returning without calling the base leaves the closest hit as it was, so a skipped body
    // cannot hide one behind it.
    if (r.m_hitCollisionObject == me || !r.m_hitCollisionObject->hasContactResponse()) return 1;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A hit counts only against the motion: moving (0, -3, 0) onto a normal of (0, 1, 0) gives -3
    // and counts, while sliding along that face gives 0 and does not.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, true);
  }
  btCollisionObject* me;
  btOverlappingPairCache* pairCache;
};

}  // namespace

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  MovingIslandsWorld::addRigidBody(body);
  // Must follow the base call, which decides whether the body joins the list.
  NoteIndex(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  MovingIslandsWorld::addRigidBody(body, group, mask);
  NoteIndex(body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  const int i = body->getUserIndex2();
  // The recorded place is used only if this body really is there; otherwise the list is searched.
  if (i >= 0 && i < m_nonStaticRigidBodies.size() && m_nonStaticRigidBodies[i] == body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    m_nonStaticRigidBodies.swap(i, last);
    m_nonStaticRigidBodies.pop_back();
    // The body moved into the gap needs its new place: removing place 1 of 5 brings the body from
    // place 4 to 1.
    if (i < last) m_nonStaticRigidBodies[i]->setUserIndex2(i);
  } else {
    m_nonStaticRigidBodies.remove(body);
  }
  body->setUserIndex2(-1);
  ReleasePredictiveContactsOf(body);
  // The base collision world is called directly, as the list of moving bodies is already dealt
  // with.
  btCollisionWorld::removeCollisionObject(body);
}

void DynamicsWorld::ReleasePredictiveContactsOf(const btCollisionObject* body) {
  // Runs backwards, so the entry swapped into a gap is one already looked at.
  for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
    btPersistentManifold* manifold = m_predictiveManifolds[i];
    if (manifold->getBody0() != body && manifold->getBody1() != body) continue;
    m_dispatcher1->releaseManifold(manifold);
    m_predictiveManifolds.swap(i, m_predictiveManifolds.size() - 1);
    m_predictiveManifolds.pop_back();
  }
}

void DynamicsWorld::NoteIndex(btRigidBody* body) {
  const int last = m_nonStaticRigidBodies.size() - 1;
  // A body that was not listed, such as a static one, gets -1, which sends its removal to the
  // search.
  body->setUserIndex2(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  constexpr int kAhead = 4;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (i + kAhead < m_nonStaticRigidBodies.size()) {
      PrefetchActivation(*m_nonStaticRigidBodies[i + kAhead]);
      PrefetchHitFraction(*m_nonStaticRigidBodies[i + kAhead]);
    }
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    btTransform predicted;
    body->predictIntegratedTransform(timeStep, predicted);
    const btScalar motion = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
    const btScalar threshold = body->getCcdSquareMotionThreshold();
    // Both sides are squared distances, and a threshold of 0 turns the sweep off for the body.
    if (getDispatchInfo().m_useContinuous && threshold > 0 && threshold < motion) {
      btSphereShape sphere(body->getCcdSweptSphereRadius());
      const btTransform from(btQuaternion::getIdentity(), body->getWorldTransform().getOrigin());
      const btTransform to(btQuaternion::getIdentity(), predicted.getOrigin());
      MotionSweep sweep(body, from.getOrigin(), to.getOrigin(), getPairCache());
      convexSweepTest(&sphere, from, to, sweep, getDispatchInfo().m_allowedCcdPenetration);
      if (sweep.hasHit() && sweep.m_closestHitFraction < 1) {
        body->setHitFraction(sweep.m_closestHitFraction);
        // Predicts again over the shortened time, so the body stops at the hit: a step of 0.02
        // with a fraction of 0.25 moves it for 0.005. Its velocity stays as it was.
        body->predictIntegratedTransform(timeStep * sweep.m_closestHitFraction, predicted);
        body->setHitFraction(0);
      }
    }
    body->proceedToTransform(predicted);
    if (body->getUserIndex3() != listedMark) woken.push_back(body);
  }
}

}  // namespace engine::detail
