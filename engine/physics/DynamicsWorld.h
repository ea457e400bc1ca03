#pragma once
// Internal to the physics module: the Bullet world the engine's physics world steps.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/MovingIslandsWorld.h"

namespace engine::detail {

// Bullet's own continuous detection skips bodies that are not a single convex shape, and a body
// of several colliders is a compound; this world sweeps every fast body with continuous detection
// on instead.
//
// Bullet also finds a body in its list of moving bodies by a linear search on removal; this world
// keeps each body's place there (in its second user index), so removal takes the same place out
// in the same way (the last one moves into it) without the search.
class DynamicsWorld : public MovingIslandsWorld {
 public:
  using MovingIslandsWorld::MovingIslandsWorld;

  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 protected:
  // Bullet keeps the predictive contacts of a step until the next step starts, also those of a
  // body removed in between, and releases them then, after the body is gone. A removed body's
  // predictive contacts are released with it, so none outlives it.
  void ReleasePredictiveContactsOf(const btCollisionObject* body);

  void NoteIndex(btRigidBody* body);

  void integrateTransforms(btScalar timeStep) override;

 public:
  // Bodies whose third user index holds listedMark are listed already by whoever set it; any other
  // body a step moves joins `woken`, which the steps fill until it is cleared.
  int listedMark = 0;
  std::vector<btRigidBody*> woken;
};

}  // namespace engine::detail
