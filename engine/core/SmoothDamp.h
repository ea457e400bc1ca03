#pragma once

namespace engine {

// One step of critically damped smoothing from `current` towards `target` with no speed limit;
// `velocity` carries over between steps. A smooth time of 0 (or less) arrives at once, and the step
// never overshoots the target.
float SmoothDampStep(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine
