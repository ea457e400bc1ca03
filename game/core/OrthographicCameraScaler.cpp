/*
 * Applies the multiplier to the screen's aspect ratio in Awake, after the checks that leave the
 * camera untouched.
 */
#include "game/core/OrthographicCameraScaler.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "game/core/CommonUtil.h"

namespace orvane {

void OrthographicCameraScaler::Awake() {
  if (_scaleOnlyUltraWide && !CommonUtil::IsUltraWide()) return;
  auto* camera = GetComponent<engine::Camera>();
  const float aspectRatio = CommonUtil::AspectRatio();
  if (camera == nullptr || !camera->orthographic || !(aspectRatio > 0.0f)) return;
  // With a multiplier of 3, an aspect of 0.5 gives size 6 and 0.75 gives 4.
  camera->orthographicSize = _orthographicCameraScaleMultiplier / aspectRatio;
}

}  // namespace orvane
