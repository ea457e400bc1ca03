#pragma once
// Internal to the physics module: from Bullet's collision objects back to our bodies and colliders.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"

namespace engine::detail {

inline PhysicsBody* BodyOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

// The collider of a compound child; the first one when Bullet gives no usable index.
inline Collider* ColliderAt(const PhysicsBody& body, int index) {
  if (body.colliders.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(body.colliders.size())) return body.colliders.front();
  return body.colliders[static_cast<std::size_t>(index)];
}

inline bool InMask(const Collider* c, int layerMask) {
  return (static_cast<std::uint32_t>(layerMask) &
          static_cast<std::uint32_t>(LayerBit(c->GetGameObject()->GetLayer()))) != 0;
}

inline bool AnyColliderInMask(const PhysicsBody& body, int layerMask) {
  return std::any_of(body.colliders.begin(), body.colliders.end(),
                     [layerMask](const Collider* c) { return InMask(c, layerMask); });
}

}  // namespace engine::detail
