#pragma once
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch: the point in world space, the normal pointing towards the
// collider that receives the report, and the separation (negative while they overlap).
struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};
  float separation = 0.0f;
};

// What a collision report tells the receiver about the other side.
struct Collision {
  Ref<Collider> collider;              // the other collider
  Ref<Rigidbody> rigidbody;            // the body the other collider moves with; null for a static one
  Ref<GameObject> gameObject;          // the other collider's object
  Vec3 relativeVelocity{0};            // the other side's velocity minus the receiver's, as the step began
  std::vector<ContactPoint> contacts;  // empty in exit reports
};

}  // namespace engine
