#pragma once
#include <utility>

#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/crowd/BaseCollidableController.h"

namespace orvane {

// A saw that runs back and forth between two points (each leg in `_moveTotalTime` seconds) and
// spins at `_rotateSpeed` degrees a second; its path sprite lies behind it, at z 0.378. A total
// time that is not a positive number is refused when it is prepared (logged): it stands still.
class SawObstacleStraightMoveController : public BaseCollidableController {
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
  float _rotateSpeed = 0.0f;
  float _movePathSpriteHeight = 0.02f;
  double _moveStartTimeOffset = 0.0;

  void Awake() override { InitializeVariables(); }
  void Update() override;
  void InitializeVariables();

 private:
  SceneReferences _sceneReferences;
  bool _isMoving = false;
};

}  // namespace orvane
