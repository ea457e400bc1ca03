#pragma once

namespace engine {

// The surface of a collider. Where two bodies touch, their frictions and their bouncinesses are
// multiplied; rolling friction resists rolling (round bodies otherwise roll on for a long time and
// keep a pile awake). A body made of several colliders uses the material of its first collider.
struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
  float rollingFriction = 0.0f;
};

}  // namespace engine
