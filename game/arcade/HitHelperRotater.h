#pragma once
#include "engine/core/Component.h"

namespace orvane {

// The aiming aid: tilts about x by -15 degrees per unit of the aimed height, which it follows
// smoothly (each frame a linear step of frame time × 0.5 towards it); the height is held to [-2, 2].
class HitHelperRotater : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  void SetTargetRotateY(float targetYPos);
  // Sets the shown height to 1 and tilts at once.
  void RotateImmediate();
  void RotateForHelp();

  float TargetYPos() const { return _targetYPos; }
  float LerpHitYPos() const { return _lerpHitYPos; }

 private:
  float _targetYPos = 2.0f;
  float _lerpHitYPos = 0.0f;
};

}  // namespace orvane
