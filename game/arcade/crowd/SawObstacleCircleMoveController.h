#pragma once
#include <utility>

#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/crowd/BaseCollidableController.h"

namespace orvane {

// A saw that orbits a centre (one turn in `_moveTotalTime` seconds) and spins at `_rotateSpeed`
// degrees a second; its path sprite lies behind it, at z 0.378. A turn time that is not a positive
// number is refused when it is prepared (logged): it stands still.
class SawObstacleCircleMoveController : public BaseCollidableController {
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
