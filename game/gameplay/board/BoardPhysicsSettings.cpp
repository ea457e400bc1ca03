/*
 * Writes the board's constants into the running engine: the step length goes to the engine's time,
 * the rest to the current physics world.
 */
#include "game/gameplay/board/BoardPhysicsSettings.h"

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/board/GameplayBoardLayout.h"

namespace orvane {

void BoardPhysicsSettings::Apply() {
  engine::Time::SetFixedDeltaTime(kFixedDeltaTime);
  engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
  world.SetGravity(kGravity);
  world.SetSolverIterations(kSolverIterations);
  world.SetSweepsFastDiscreteBodies(kSweepFastItems);
  using L = GameplayBoardLayout;
  // Both item layers need a rule, because an item changes layer when it is taken into the row.
  world.IgnoreLayerCollision(L::kTouchBlockerLayer, L::kItemLayer);
  world.IgnoreLayerCollision(L::kTouchBlockerLayer, L::kActiveItemLayer);
}

}  // namespace orvane
