#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// How a 2D body moves: by the simulation (gravity, forces, contacts) or only by game code.
enum class RigidbodyType2D { Dynamic, Kinematic };

// Axes a 2D body may not move along or turn about; the values are the engine's flags (5 freezes
// the x position and the rotation).
enum class RigidbodyConstraints2D : std::uint32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = 3,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

// The surface of a 2D collider: friction (mixed as the square root of the product) and bounciness
// (the larger of the two wins).
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
};

// One point where two 2D colliders touch; the normal points towards the receiver of the report.
struct ContactPoint2D {
  Vec2 point{0};
  Vec2 normal{0};
};

// What a 2D collision report tells the receiver about the other side.
struct Collision2D {
  Ref<Collider2D> collider;              // the other collider
  Ref<Rigidbody2D> rigidbody;            // the other collider's body; null for a static collider
  Ref<GameObject> gameObject;            // the other collider's object
  Vec2 relativeVelocity{0};              // the other side's velocity minus the receiver's, as the step began
  std::vector<ContactPoint2D> contacts;  // empty in exit reports
};

// One hit of a 2D cast: the collider, the point and surface normal, the distance from the start
// and the fraction of the cast's length. A cast that starts inside a collider hits it at distance 0
// with the normal against the cast.
struct RaycastHit2D {
  Ref<Collider2D> collider;
  Vec2 point{0};
  Vec2 normal{0};
  float distance = 0.0f;
  float fraction = 0.0f;
};

}  // namespace engine
