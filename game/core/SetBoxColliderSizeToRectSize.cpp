/*
 * Fits a box collider to the screen area of a UI rect, as seen by the camera that the collider
 * hangs under. Start puts the first fit off until after a fixed update; from then on Update refits
 * whenever the screen size differs from that of the last fit.
 */
#include "game/core/SetBoxColliderSizeToRectSize.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectLayout.h"
#include "game/core/VexoCoroutineController.h"

namespace orvane {

void SetBoxColliderSizeToRectSize::Start() {
  // The host of delayed actions outlives this component: the action checks that it still exists.
  const engine::Ref<SetBoxColliderSizeToRectSize> self(this);
  VexoCoroutineController::DoAfterFixedUpdate([self] {
    if (SetBoxColliderSizeToRectSize* area = self.Get()) area->SetBoxColliderSize();
  });
}

void SetBoxColliderSizeToRectSize::Update() {
  // Keeps Update from running a fit of its own before the deferred one has happened.
  if (!_isFitted) return;
  if (engine::Screen::Width() != _fittedScreenWidth || engine::Screen::Height() != _fittedScreenHeight) {
    SetBoxColliderSize();
  }
}

void SetBoxColliderSizeToRectSize::SetBoxColliderSize() {
  // Recorded before the early returns, so a fit that finds no camera is tried again at the next
  // change of screen size, not every frame.
  _isFitted = true;
  _fittedScreenWidth = engine::Screen::Width();
  _fittedScreenHeight = engine::Screen::Height();
  engine::RectTransform* rect = _sceneReferences._rectTransform.Get();
  engine::BoxCollider* box = _sceneReferences._boxCollider2D.Get();
  if (rect == nullptr || box == nullptr) return;
  engine::Camera* camera = box->GetGameObject()->GetComponentInParent<engine::Camera>();
  if (camera == nullptr) {
    if (!_missingCameraReported) {
      _missingCameraReported = true;
      engine::Debug::LogWarning(GetGameObject()->GetName() +
                                ": the touch area hangs under no camera; it is not fitted");
    }
    return;
  }
  const engine::Rect screen = engine::RectLayout::GetWorldRect(rect);
  // Written as a negation so that a NaN size also ends here. The box stays disabled until a later
  // fit finds a real area.
  if (!(screen.width > 0.0f && screen.height > 0.0f)) {
    box->SetEnabled(false);
    return;
  }
  engine::Transform* view = camera->GetTransform();
  engine::Transform* area = box->GetTransform();
  // Distance along the camera's forward axis; reusing it below moves the box only across the view,
  // not nearer or farther.
  const float depth = glm::dot(area->GetPosition() - view->GetPosition(), view->Forward());
  const engine::Vec3 lo = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  const engine::Vec3 hi = camera->ScreenToWorldPoint({screen.x + screen.width, screen.y + screen.height, depth});
  const engine::Vec2 centre = screen.Center();
  area->SetPositionAndRotation(camera->ScreenToWorldPoint({centre.x, centre.y, depth}), view->GetRotation());
  // Measuring the diagonal along the camera's own axes gives width and height however the camera
  // is turned: unrotated, a diagonal of (3, 4, 0) gives 3 by 4.
  box->SetSize({std::fabs(glm::dot(hi - lo, view->Right())), std::fabs(glm::dot(hi - lo, view->Up())), _boxThickness});
  box->SetEnabled(true);
}

}  // namespace orvane
