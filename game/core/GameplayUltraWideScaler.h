#pragma once
#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orvane {

// Fits the gameplay screen to an ultra-wide (tall, narrow) phone once, before its first frame: a
// wider vertical view for the gameplay camera, the top panel moved down and the bottom panel up.
// On other screens, and for references that are absent, it does nothing.
class GameplayUltraWideScaler : public engine::Component {
 public:
  static constexpr float kUltraWideFieldOfView = 70.5f;  // degrees, vertical
  static constexpr float kTopPanelOffsetY = -36.0f;      // UI units
  static constexpr float kBottomPanelOffsetY = 25.0f;

  // Set by the scene.
  struct SceneReferences {
    engine::Ref<engine::Camera> _gameplayCamera;
    engine::Ref<engine::RectTransform> _topPanel;
    engine::Ref<engine::RectTransform> _bottomPanel;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
