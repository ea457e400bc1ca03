#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/sprite/SpriteRenderer.h"

namespace orvane {

// What stops the course's laser beams and gun projectiles: a 2D box on the blocker layer (16) with
// a sprite of the same size. SetLaserBlockerSize gives both the size of `_laserBlockerSize`; it
// runs when the blocker is prepared.
class LaserBlockerController : public engine::Component {
 public:
  static constexpr int kLayer = 16;

  struct SceneReferences {
    engine::Ref<engine::SpriteRenderer> _laserBlockerSpriteRenderer;
    engine::Ref<engine::BoxCollider2D> _laserBlockerBoxCollider;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  engine::Vec2 _laserBlockerSize{1.0f, 1.0f};

  void Awake() override { SetLaserBlockerSize(); }
  void SetLaserBlockerSize();

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
