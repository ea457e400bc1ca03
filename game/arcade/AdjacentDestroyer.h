#pragma once
#include <utility>

#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "game/arcade/BrickEffect.h"

namespace orvane {

// The bomb's blast: on its clip event, once, every brick overlapping a 1.6 × 1.6 box around it is
// destroyed. Lives 0.2 s.
class AdjacentDestroyer : public BrickEffect {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> _raycastStartPos;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  engine::Vec2 _raycastSize{1.6f, 1.6f};

  AdjacentDestroyer() : BrickEffect("BombAnimation", 0.2f) {}
  void OnEnable() override;
  void CollideWithAppropriateBricks() override;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
