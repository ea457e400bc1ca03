#pragma once
#include "engine/core/Component.h"

namespace orvane {

// Draws the 3D objects that stand on a screen-space canvas (the pack reward's item previews): an
// orthographic camera, on the object this component is added to, that the renderer draws over
// the canvases and that sees one world unit (a canvas' world unit is a screen pixel) as one
// pixel, the objects' z towards it. Every frame, after the updates, it covers the screen as it is
// then, so a resized window keeps the previews in their slots. It sees only `cullingMask`'s
// layers.
class UiPreviewCamera : public engine::Component {
 public:
  static constexpr float kDistance = 1000.0f;

  void Awake() override;
  void LateUpdate() override;
  // Places the camera over the current screen.
  void CoverScreen();
  void SetCullingMask(unsigned mask);
};

}  // namespace orvane
