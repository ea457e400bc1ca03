#pragma once

namespace engine {

// The shape of a tween's progress over its duration. Every ease maps 0 to 0 and 1 to 1; Back and
// Elastic overshoot in between. Tweens use OutQuad unless told otherwise, sequences Linear.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased progress for the linear progress `t` (0 to 1; values outside are clamped).
float EvaluateEase(Ease ease, float t);

}  // namespace engine
