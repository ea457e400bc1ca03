#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace orvane {

// Gives a canvas its ultra-wide reference resolution once, before its first frame, when the
// screen's short side over its long side is below 0.56 (read from the screen itself, whichever
// way it is held). Nothing happens on other screens, without a canvas, or while the screen size
// is unknown.
class UltraWideScreenScaler : public engine::Component {
 public:
  static constexpr float kUltraWideRatio = 0.56f;

  // Set by the scene: the canvas whose scaling it changes.
  struct SceneReferences {
    engine::Ref<engine::Canvas> _canvasScaler;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // The reference the game's canvases take on ultra-wide screens: as tall as the tallest phone
  // served (9:21), so that no such screen is narrower than 1080 UI units and the screens' side
  // columns keep their margins.
  static constexpr engine::Vec2 kGameUltraWideReferenceResolution{1080.0f, 2520.0f};

  // Setting, set by the scene.
  engine::Vec2 _ultraWideReferenceResolution{1080.0f, 2340.0f};

  void Start() override;
  // Sets the canvas's reference resolution to the ultra-wide one.
  void ScaleForUltraWideScreen();

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
