#pragma once
#include "engine/core/Component.h"

namespace orvane {

// Sizes the orthographic camera on its object once, when it is created, to the screen's shape:
// orthographic size = multiplier / aspect ratio (width / height), so the view keeps its width.
// With `_scaleOnlyUltraWide` it acts only on ultra-wide screens. A perspective camera, a missing
// camera and an unknown screen size are left alone.
class OrthographicCameraScaler : public engine::Component {
 public:
  // Settings, set by the scene.
  bool _scaleOnlyUltraWide = false;
  float _orthographicCameraScaleMultiplier = 1.0f;

  void Awake() override;
};

}  // namespace orvane
