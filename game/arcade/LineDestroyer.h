#pragma once
#include <utility>

#include "engine/core/Transform.h"
#include "game/arcade/BrickEffect.h"

namespace orvane {

// The line destroyer brick's beam: on its clip event, once, every brick on its line is destroyed,
// locked ones too. Lives 0.2 s.
class LineDestroyer : public BrickEffect {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> RaycastStartPos;
    engine::Ref<engine::Transform> RaycastEndPos;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  LineDestroyer() : BrickEffect("LaserAnimation", 0.2f) {}
  void OnEnable() override;
  void CollideWithAppropriateBricks() override;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
