#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Image;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace orvane {

// A warm-up of the starter scene: every kind of tween the game uses runs once while the loading
// screen is up, so the first real one does not pay for it.
class StarterOptimization : public engine::Component {
 public:
  // The samples, set by the scene.
  struct SceneReferences {
    engine::Ref<engine::Transform> _tweenSample1;
    engine::Ref<engine::RectTransform> _tweenSample2, _tweenSample3, _tweenSample4, _tweenSample5;
    engine::Ref<engine::Image> _tweenSample6;
    engine::Ref<engine::Image> _tweenSample7;  // the sprite sample; sprites are images here
    engine::Ref<engine::CanvasGroup> _tweenSample8;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;

 private:
  engine::Routine Optimize();

  SceneReferences _sceneReferences;
};

}  // namespace orvane
