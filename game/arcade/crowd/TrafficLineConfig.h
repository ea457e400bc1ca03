#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orvane {

// One traffic lane across the course: the side a car starts from and the side it drives to (the
// sign of each end's x picks the side, its y and z are the lane's height and depth), the bounds of
// a car's speed and of the wait before the lane's next car.
struct TrafficLineConfig {
  engine::Ref<engine::Transform> LineFrom;
  engine::Ref<engine::Transform> LineTo;
  float LineMinSpeed = 8.0f;
  float LineMaxSpeed = 12.0f;
  float LineMinSpawnOffset = 2.0f;
  float LineMaxSpawnOffset = 4.0f;
};

}  // namespace orvane
