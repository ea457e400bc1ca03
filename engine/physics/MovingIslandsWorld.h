#pragma once
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

namespace engine::detail {

// A Bullet world whose islands hold only what moves. Bullet joins every touching body into one
// island and keeps the whole island awake while one of its bodies moves, so one item shifting
// keeps a resting pile of hundreds simulated. Here a pair joins an island only when one of its
// bodies moves (awake and faster than a crawl, or woken this step). A sleeping body that only
// touches awake bodies at rest stays asleep and holds still for them this step, as if fixed; it
// wakes when something moving reaches it, when a moving kinematic body meets it, or when an awake
// body presses into it deeper than resting contact gets (it is being pushed).
//
// The engine's world and the benchmark's plain-Bullet world both step this way, so the two
// simulate the same pile.
class MovingIslandsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void calculateSimulationIslands() override;
  void internalSingleStepSimulation(btScalar timeStep) override;

 private:
  struct Held {
    btRigidBody* body;
    btScalar mass;
    btVector3 inertia;
  };
  static bool Moves(const btCollisionObject* o);
  void WakePushedSleepers();
  void Unite(btCollisionObject* a, btCollisionObject* b);
  void HoldIfAsleep(btCollisionObject* sleeper, const btCollisionObject* other);

  // Sleeping bodies given no mass for the current step, given theirs back after it.
  std::vector<Held> held_;
};

}  // namespace engine::detail
