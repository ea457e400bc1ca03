/*
 * Moves a value towards its target like a critically damped spring, updating the caller's velocity
 * for the next step.
 */
#include "engine/core/SmoothDamp.h"

#include <algorithm>

namespace engine {

float SmoothDampStep(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  constexpr float kMinimumSmoothTime = 0.0001f;
  // The floor keeps omega finite when the smooth time is 0 or negative.
  smoothTime = std::max(kMinimumSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // No overshoot past the target.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
  }
  return output;
}

}  // namespace engine
