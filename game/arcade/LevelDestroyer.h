#pragma once
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/BrickEffect.h"

namespace orvane {

// The ultimate bomb's blast: from its clip event until it returns (0.6 s), every frame, every brick
// overlapping a box around it as large as its animated sprite's scale × 1.6 is destroyed.
class LevelDestroyer : public BrickEffect {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> _raycastStartPos;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  float _raycastSizeMultiplier = 1.6f;

  LevelDestroyer() : BrickEffect("UltimateBombAnimation", 0.6f) {}
  void OnEnable() override { PlayLaserAnimation(); }
  void Update() override;
  void OnAnimationVisualAppear() override { _shouldRaycast = true; }
  void CollideWithAppropriateBricks() override;

 private:
  SceneReferences _sceneReferences;
  std::vector<engine::Collider2D*> _overlaps;
};

}  // namespace orvane
