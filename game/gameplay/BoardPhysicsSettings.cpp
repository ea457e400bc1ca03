/*
 * Pushes the board's physics constants into the engine's fixed time step and into whichever
 * physics world is current at the call, so a later world needs another call.
 */
#include "game/gameplay/BoardPhysicsSettings.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace orvane {

void BoardPhysicsSettings::Apply() {
  engine::Time::SetFixedDeltaTime(kFixedDeltaTime);
  engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
  world.SetGravity(kGravity);
  world.SetSolverIterations(kSolverIterations);
  world.IgnoreLayerCollision(kTouchBlockerLayer, kItemLayer);
  world.IgnoreLayerCollision(kTouchBlockerLayer, kActiveItemLayer);
}

}  // namespace orvane
