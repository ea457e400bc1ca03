#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/CollisionListener2D.h"

namespace orvane {

class BrickController;

// Sits on a collider of a brick that is not on the brick's own object: hands every collision
// contact, trigger entry and trigger exit to the brick found among its parents when it starts.
class BrickCollisionWrapper : public engine::Component, public engine::CollisionListener2D {
 public:
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  BrickController* Brick() const { return _brickController.Get(); }

 private:
  engine::Ref<BrickController> _brickController;
};

}  // namespace orvane
