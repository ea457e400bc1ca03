#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

// The splash and loading bar of the starter scene. The bar creeps towards 99 % on a fixed
// schedule while the start-up runs; the start-up ends it with LoadingCompleted just before the
// menu opens. It also reads the purchase table when it starts, so the table is ready before any
// store screen opens.
class LoadingUI : public engine::Component {
 public:
  // Set by the scene: the loading canvas's rectangle (the screen in canvas units), the bar's fill,
  // the splash image (its size at start gives its aspect ratio) and the percentage text.
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _canvas;
    engine::Ref<engine::RectTransform> _loadingBar;
    engine::Ref<engine::RectTransform> _splashImage;
    engine::Ref<engine::Text> _loadingText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // The bar's full width in canvas units, and its height.
  static constexpr float kLoadingBarWidth = 1280.0f;
  static constexpr float kLoadingBarHeight = 76.5f;

  // Stops the schedule where it is and shows the bar full, at 100 %.
  void LoadingCompleted();
  // `fillAmount` from 0 to 1: the bar's width and the whole percentage (halves to even) with "%".
  void UpdateLoadingBar(float fillAmount);
  // Scales the splash, keeping its aspect ratio, so it covers the whole canvas.
  void ResizeSplash();

  void Start() override;

 private:
  SceneReferences _sceneReferences;
  engine::Sequence _sequence;
};

}  // namespace orvane
