/*
 * Keeps one orthographic camera fitted to the screen in pixel units. Awake takes the object's
 * camera or adds one, sets its fixed properties and fits it, then LateUpdate fits it again through
 * the same CoverScreen.
 */
#include "game/gameplay/screens/UiPreviewCamera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"

namespace orvane {

void UiPreviewCamera::Awake() {
  auto* camera = GetGameObject()->GetComponent<engine::Camera>();
  if (camera == nullptr) camera = GetGameObject()->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->drawOverUi = true;
  camera->nearClipPlane = 1.0f;
  // With the camera at z = -kDistance, a far plane of 2000 leaves the canvas plane z = 0 midway in
  // its range.
  camera->farClipPlane = 2.0f * kDistance;
  camera->depth = 10.0f;
  CoverScreen();
}

void UiPreviewCamera::LateUpdate() { CoverScreen(); }

void UiPreviewCamera::CoverScreen() {
  auto* camera = GetGameObject()->GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  const float width = static_cast<float>(std::max(engine::Screen::Width(), 1));
  const float height = static_cast<float>(std::max(engine::Screen::Height(), 1));
  // The size is half the visible height: 1920 pixels give 960.
  camera->orthographicSize = height * 0.5f;
  GetTransform()->SetPositionAndRotation({width * 0.5f, height * 0.5f, -kDistance}, engine::kQuatIdentity);
}

void UiPreviewCamera::SetCullingMask(unsigned mask) {
  if (auto* camera = GetGameObject()->GetComponent<engine::Camera>()) camera->cullingMask = mask;
}

}  // namespace orvane
