#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/CollisionListener2D.h"

namespace orvane {

class SideScrollerLevelController;

// The side of a crate: tells the level controller when the player enters it.
class CrateSide : public engine::Component, public engine::CollisionListener2D {
 public:
  engine::Ref<SideScrollerLevelController> Level;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace orvane
