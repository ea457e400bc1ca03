#pragma once
#include <utility>

#include "engine/physics2d/CollisionListener2D.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/BlockController.h"

namespace orvane {

// The randomizer block (its trigger, tagged "RandomBooster", turns the ball): in the "FailArea" it
// switches its collider off, fades its sprite out over 0.3 s and marks itself destroyed.
class RandomBlockController : public BlockController, public engine::CollisionListener2D {
 public:
  struct SceneReferences {
    engine::Ref<engine::SpriteRenderer> SpriteRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
