#pragma once
#include <utility>

#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/crowd/GunObstacleController.h"

namespace orvane {

// A gun that orbits a centre (one turn in `_moveTotalTime` seconds, starting `_moveStartTime`
// into it), turning at -360 / `_moveTotalTime` degrees a second so it keeps facing the same way
// relative to the centre, and fires. A turn time or fire interval that is not a positive number is
// refused when it is prepared (logged): the gun stands still and never fires.
class GunObstacleCircleMoveController : public GunObstacleController {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> _moveCenterTransform;
    engine::Ref<engine::SpriteRenderer> _movePathSpriteRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  float _moveRadius = 1.0f;
  float _moveTotalTime = 4.0f;  // seconds for one turn
  float _moveStartTime = 0.0f;
  float _rotateSpeed = 0.0f;  // degrees a second about z
  double _moveStartTimeOffset = 0.0;
  float _moveAngle = 0.0f;  // radians, 0 above the centre, growing clockwise
  float _moveSpeed = 0.0f;  // radians a second

  void Awake() override { InitializeVariables(); }
  void Update() override;
  void InitializeVariables();

  bool IsMoving() const { return _isMoving; }

 private:
  SceneReferences _sceneReferences;
  bool _isMoving = false;
};

}  // namespace orvane
