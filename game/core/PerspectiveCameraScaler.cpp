/*
 * Converts a fixed horizontal field of view into the vertical one a camera takes, once in Awake,
 * so a later change of the screen's shape is not followed.
 */
#include "game/core/PerspectiveCameraScaler.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "game/core/CommonUtil.h"

namespace orvane {
namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
}  // namespace

float PerspectiveCameraScaler::CalculateVerticalPerspectiveCameraFOV(float horizontalFOV, float aspectRatio) {
  const float halfHorizontal = horizontalFOV * kDegreesToRadians * 0.5f;
  // At 60 degrees and aspect 2, tan 30 = 0.577 becomes 0.289, whose arctangent is 16.1 degrees, so
  // the result is about 32.2.
  return 2.0f * std::atan(std::tan(halfHorizontal) / aspectRatio) * kRadiansToDegrees;
}

void PerspectiveCameraScaler::Awake() {
  if (_scaleOnlyUltraWide && !CommonUtil::IsUltraWide()) return;
  auto* camera = GetComponent<engine::Camera>();
  const float aspectRatio = CommonUtil::AspectRatio();
  // The negated comparison also turns away a NaN ratio.
  if (camera == nullptr || camera->orthographic || !(aspectRatio > 0.0f)) return;
  camera->fieldOfView = CalculateVerticalPerspectiveCameraFOV(_perspectiveCameraHorizontalFOV, aspectRatio);
}

}  // namespace orvane
