#pragma once
#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsMaterial.h"

namespace orvane {

// The physics of a level's board in one place: the world's step, gravity and solver, how the
// item layers (GameplayBoardLayout) meet the touch blockers, and the material and motion settings
// every item template gets. The scene that builds the board calls Apply() once; the item templates read the rest.
struct BoardPhysicsSettings {
  // One physics step per frame at the game's 60 frames per second.
  static constexpr float kFixedDeltaTime = 1.0f / 60.0f;
  static constexpr engine::Vec3 kGravity{0.0f, -9.81f, 0.0f};
  // Contact solver passes per step (a pile after a tap comes to rest a little later than with ten).
  static constexpr int kSolverIterations = 6;

  // Items. A catalogue entry without a usable mass gets kDefaultItemMass. An item collides as one
  // box, or as a ball when it is round (see PairMatchItemCollider). Balls get rolling friction so
  // they come to rest; boxes need none. The angular drag calms tumbling, so a pile falls asleep.
  static constexpr float kDefaultItemMass = 1.0f;
  static constexpr engine::PhysicsMaterial kItemMaterial{0.6f, 0.0f, 0.0f};
  static constexpr engine::PhysicsMaterial kRoundItemMaterial{0.6f, 0.0f, 0.05f};
  static constexpr float kItemDrag = 0.0f;
  static constexpr float kItemAngularDrag = 0.5f;
  // Parts shorter than this share of the item's longest part are drawn but left out of its
  // collider: stems, leaves and trims would only make its box bigger, while long thin parts
  // (handles, legs) stay in so they never poke through a wall.
  static constexpr float kItemColliderMinLengthShare = 0.5f;
  // A round item is a ball when its box's longest side is at most this many times its shortest.
  static constexpr float kRoundItemMaxAspect = 1.35f;
  // No side of an item's box is thinner than this (flat parts still rest on their face).
  static constexpr float kItemColliderMinExtent = 0.02f;

  // The ground, the ceiling and the walls around the pile. Thick enough that an item thrown at
  // 16 units a second sinks into them by less than half their thickness in one step.
  static constexpr engine::PhysicsMaterial kBoardMaterial{0.6f, 0.0f, 0.0f};
  static constexpr float kBoardWallThickness = 2.0f;
  // Items on the pile and thrown back keep the discrete detection their states ask for, and the
  // world sweeps every fast one all the same: the shuffle's jump and the throw-back (up to 16
  // units a second, a quarter of a unit a step) never carry an item's centre through the ceiling
  // or a wall, however thin the item. A resting pile is not swept.
  static constexpr bool kSweepFastItems = true;

  // Sets the fixed step, gravity, solver iterations, the sweep of fast items and the layer rules
  // of the running engine.
  static void Apply();
};

}  // namespace orvane
