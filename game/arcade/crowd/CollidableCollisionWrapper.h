#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics2d/CollisionListener2D.h"
#include "game/arcade/crowd/BaseCollidableController.h"

namespace orvane {

// Sits on a collider of a hazard that is not on the hazard's own object: hands every contact its
// collider reports (2D and 3D collision enter, trigger enter and trigger exit) to the nearest
// BaseCollidableController among its parents, found when it starts. Without one they are dropped.
class CollidableCollisionWrapper : public engine::Component,
                                   public engine::CollisionListener,
                                   public engine::CollisionListener2D {
 public:
  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  BaseCollidableController* Collidable() const { return _collidableController.Get(); }

 private:
  engine::Ref<BaseCollidableController> _collidableController;
};

}  // namespace orvane
