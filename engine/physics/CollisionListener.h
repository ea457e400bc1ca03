#pragma once
#include "engine/physics/Collision.h"

namespace engine {

class Collider;

// Implemented by components that want contact reports. The physics world calls them after the step
// in which two colliders start or stop touching (or, for triggers, overlapping; both within the
// contact distance of about 2 cm), on the active and
// enabled components of the collider's object and, when it is another object, of the object of the
// Rigidbody the collider moves with. Reports are sent in a fixed order; an exception escaping a
// handler is logged. Pairs that end because a collider was disabled or destroyed send no exit. A
// listener hears of the contacts that start once it is there: one added while two colliders
// already touch hears neither the start nor the end of that contact.
class CollisionListener {
 public:
  virtual ~CollisionListener() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
};

}  // namespace engine
