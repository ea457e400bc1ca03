#pragma once
#include <utility>

#include "engine/core/Transform.h"
#include "game/arcade/BrickEffect.h"

namespace orvane {

// The laser block's beam: on its clip event, once, every brick on the line from RaycastStartPos to
// RaycastEndPos takes one damage (none when locked). Lives 0.2 s; its return lowers
// GameplayPoolController::ActiveLaserCount.
class Laser : public BrickEffect {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> RaycastStartPos;
    engine::Ref<engine::Transform> RaycastEndPos;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  Laser() : BrickEffect("LaserAnimation", 0.2f) {}
  void OnEnable() override { _shouldRaycast = true; }
  void CollideWithAppropriateBricks() override;

 protected:
  void OnReturned() override;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
