#pragma once
// Internal to the physics module: prefetches of the fields of a Bullet body that the loops over
// every body touch.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Prefetch.h"

namespace engine::detail {

// Asks the memory system for the line of a Bullet body that holds its activation state and its
// flags, which the loops over every body read, and for the one with its hit fraction, which the
// integration sets on every body. Bullet keeps the fields to itself; a class derived from the
// collision object may name them.
struct BodyFields : btCollisionObject {
  static constexpr int btCollisionObject::*kActivation = &BodyFields::m_activationState1;
  static constexpr btScalar btCollisionObject::*kHitFraction = &BodyFields::m_hitFraction;
};
inline void PrefetchActivation(const btCollisionObject& object) { Prefetch(&(object.*BodyFields::kActivation)); }
inline void PrefetchHitFraction(const btCollisionObject& object) { Prefetch(&(object.*BodyFields::kHitFraction)); }

}  // namespace engine::detail
