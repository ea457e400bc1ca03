#pragma once
#include <utility>

#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/crowd/GunObstacleController.h"

namespace orvane {

// A gun that runs back and forth between two points (each leg in `_moveTotalTime` seconds; none
// when it is not above zero, and then its path sprite is hidden), turns at `_rotateSpeed` degrees a
// second when that is not 0, and fires.
class GunObstacleStraightMoveController : public GunObstacleController {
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
  float _movePathSpriteHeight = 0.03f;
  double _moveStartTimeOffset = 0.0;

  void Awake() override { InitializeVariables(); }
  void Update() override;
  void InitializeVariables();

 private:
  SceneReferences _sceneReferences;
  bool _isMoving = false;
};

}  // namespace orvane
