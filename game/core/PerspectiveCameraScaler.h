#pragma once
#include "engine/core/Component.h"

namespace orvane {

// Keeps the horizontal view of the perspective camera on its object the same on every screen
// shape: once, when it is created, its vertical field of view is computed from
// `_perspectiveCameraHorizontalFOV` and the screen's aspect ratio. With `_scaleOnlyUltraWide` it
// acts only on ultra-wide screens. An orthographic camera, a missing camera and an unknown screen
// size are left alone.
class PerspectiveCameraScaler : public engine::Component {
 public:
  // Settings, set by the scene.
  bool _scaleOnlyUltraWide = false;
  float _perspectiveCameraHorizontalFOV = 60.0f;  // degrees

  void Awake() override;

  // The vertical field of view (degrees) that shows `horizontalFOV` degrees across a screen of
  // `aspectRatio` (width / height): 2 atan(tan(h / 2) / aspect). `aspectRatio` must be above 0.
  static float CalculateVerticalPerspectiveCameraFOV(float horizontalFOV, float aspectRatio);
};

}  // namespace orvane
