#pragma once
#include <utility>

#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/crowd/BaseCollidableController.h"

namespace orvane {

// A diamond support that runs back and forth between two points (each leg in `_moveTotalTime`
// seconds); a member touching it takes it (its object is deactivated). A total time that is not a
// positive number is refused when it is prepared (logged): it stands still.
class DiamondSupportStraightMoveController : public BaseCollidableController {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> _moveStartTransform;
    engine::Ref<engine::Transform> _moveEndTransform;
    engine::Ref<engine::SpriteRenderer> _movePathSpriteRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  float _moveTotalTime = 2.0f;
  float _moveStartTime = 0.0f;

  float _movePathSpriteHeight = 0.03f;
  double _moveStartTimeOffset = 0.0;

  void Awake() override { InitializeVariables(); }
  void Update() override;
  void InitializeVariables();
  void OnHitPlayerWithTriggerEnter(engine::Collider* other) override;

 private:
  SceneReferences _sceneReferences;
  bool _isMoving = false;
};

}  // namespace orvane
