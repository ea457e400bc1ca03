#pragma once
#include <utility>

#include "game/arcade/crowd/BaseCollidableController.h"

namespace orvane {

// A spike that revolves about a centre at `_revolveSpeed` degrees a second, starting turned by
// `_revolveStartAngle` degrees from where it was built, and turning with its revolution. Each
// frame's turn is taken from the pose it was last sent to, so a frame without a physics step loses
// none of it.
class SpikeObstacleRevolveController : public BaseCollidableController {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> _revolveCenterTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  float _revolveSpeed = 90.0f;
  float _revolveStartAngle = 0.0f;

  void Awake() override;
  void Update() override;
  // Puts the body back at local position zero with no local rotation.
  void RotateSpikeToDefaultAngle();

 private:
  SceneReferences _sceneReferences;
  engine::Vec3 _revolvePosition{0};
  engine::Quat _revolveRotation{1, 0, 0, 0};
};

}  // namespace orvane
