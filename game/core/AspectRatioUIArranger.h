#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace orvane {

// Moves a user-interface element once, when it is created, on screens narrower than a threshold:
// when the screen's aspect ratio (width / height, CommonUtil::AspectRatio) is below
// MinAspectRatio, Offset is added to the element's anchored position. Later changes of the screen
// are not followed. Nothing happens while the screen size is unknown.
class AspectRatioUIArranger : public engine::Component {
 public:
  // Settings, set by the scene.
  float MinAspectRatio = 0.5f;
  engine::Vec2 Offset{0.0f, 0.0f};  // UI units

  void Awake() override;
};

}  // namespace orvane
