#pragma once
#include "engine/physics2d/Physics2DTypes.h"

namespace engine {

class Collider2D;

// Implemented by components that want 2D contact reports. After each 2D step the world calls the
// active and enabled listeners on the collider's object and, when it is another object, on the
// object of the collider's Rigidbody2D: first the collisions that began and ended, then the
// triggers, each list in the order the world found them. A pair that ends because a collider was
// disabled or destroyed sends no exit. An exception escaping a handler is logged.
class CollisionListener2D {
 public:
  virtual ~CollisionListener2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

}  // namespace engine
