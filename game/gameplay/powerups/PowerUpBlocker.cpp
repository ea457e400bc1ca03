/*
 * Keeps a HUD button and a box collider matched by a cheap check in front of a costly fit. Each
 * late frame first compares change counts and the screen size with the last look, then the
 * button's measured rectangle with the one last fitted, and only then fits again. The fit measures
 * the button, moves it, measures it again and places the plate from the second measurement. Both
 * records are therefore taken after the fit's own writes, or those would look like fresh changes.
 */
#include "game/gameplay/powerups/PowerUpBlocker.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectLayout.h"
#include "game/gameplay/board/GameplayBoardLayout.h"

namespace orvane {

using L = GameplayBoardLayout;

void PowerUpBlocker::Start() { FitToPowerUpButton(); }

void PowerUpBlocker::LateUpdate() {
  engine::RectTransform* button = _sceneReferences._powerUpButtonRectTransform.Get();
  if (button == nullptr) {
    // Runs once when the button goes away; the cleared flag makes later frames return straight
    // away.
    if (_isFitted) SwitchOff();
    return;
  }
  if (_isFitted && _lookedAt && *_lookedAt == CurrentInputs(button)) return;
  // While nothing is fitted the fit is tried again every frame, so a camera or button that turns
  // up later is picked up.
  if (!_isFitted || !(Current(engine::RectLayout::GetWorldRect(button)) == _fittedFor)) FitToPowerUpButton();
  if (_isFitted) _lookedAt = CurrentInputs(button);
}

PowerUpBlocker::Inputs PowerUpBlocker::CurrentInputs(const engine::RectTransform* button) {
  // The engine's UI lives as long as the engine, and so longer than this component.
  if (_ui == nullptr) _ui = &engine::UiSystem::Current();
  return {_ui->ChangeCountOf(button), GetTransform()->ChangeCount(), engine::Screen::Width(), engine::Screen::Height()};
}

PowerUpBlocker::FittedFor PowerUpBlocker::Current(const engine::Rect& buttonOnScreen) const {
  return {GetTransform()->GetPosition().x,
          engine::Screen::Width(),
          engine::Screen::Height(),
          buttonOnScreen.x,
          buttonOnScreen.y,
          buttonOnScreen.width,
          buttonOnScreen.height};
}

void PowerUpBlocker::SwitchOff() {
  _isFitted = false;
  _lookedAt.reset();
  if (auto* box = GetGameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void PowerUpBlocker::FitToPowerUpButton() {
  engine::Camera* camera = _sceneReferences._gameCamera.Get();
  engine::RectTransform* button = _sceneReferences._powerUpButtonRectTransform.Get();
  auto* box = GetGameObject()->GetComponent<engine::BoxCollider>();
  if (camera == nullptr || button == nullptr || box == nullptr) {
    SwitchOff();
    return;
  }
  engine::Rect onScreen = engine::RectLayout::GetWorldRect(button);
  _isFitted = true;
  _fittedFor = Current(onScreen);
  // An empty rectangle still counts as fitted, so it is not tried again until something changes.
  // Past this point the width is above zero, which the division below needs.
  if (!(onScreen.width > 0.0f && onScreen.height > 0.0f)) {
    box->SetEnabled(false);
    return;
  }
  engine::Transform* blocker = GetTransform();
  const float blockerX = blocker->GetPosition().x;

  // The button sideways, until its centre shows at the blocker's X (canvas units per pixel from
  // the button's own size, so the canvas's scale and any scale above the button are taken in).
  const float dx = camera->WorldToScreenPoint(blocker->GetPosition()).x - onScreen.Center().x;
  if (std::fabs(dx) > 0.01f) {
    // For example, a button 150 units wide that shows 300 pixels wide gives 0.5 units per pixel,
    // so a dx of 40 pixels moves it 20 units.
    const float unitsPerPixel = engine::RectLayout::GetSize(button).x / onScreen.width;
    button->SetAnchoredPosition(button->GetAnchoredPosition() + engine::Vec2(dx * unitsPerPixel, 0.0f));
    engine::RectLayout::ForceUpdate(button);
    onScreen = engine::RectLayout::GetWorldRect(button);
    if (SetBoxColliderSizeToRectSize* area = _sceneReferences._powerUpButtonTouchArea.Get()) area->SetBoxColliderSize();
  }

  // The plate, on the ray through the button's centre at the row's height, over the button.
  const engine::Transform* view = camera->GetTransform();
  const engine::Vec3 forward = view->Forward();
  const engine::Ray ray = camera->ScreenPointToRay(onScreen.Center());
  // Solves origin.y + along * direction.y = kRowY: from height 10 to a row at 1 with direction.y
  // -0.9, along is 10. A ray that is level or rises would never get down to the row, so a fixed
  // distance stands in.
  const float along = ray.direction.y < -1e-3f ? (L::kRowY - ray.origin.y) / ray.direction.y : L::kCanvasPlaneDistance;
  engine::Vec3 centre = ray.GetPoint(along);
  centre.x = blockerX;
  const float depth = glm::dot(centre - view->GetPosition(), forward);
  const engine::Vec3 lo = camera->ScreenToWorldPoint({onScreen.x, onScreen.y, depth});
  const engine::Vec3 hi =
      camera->ScreenToWorldPoint({onScreen.x + onScreen.width, onScreen.y + onScreen.height, depth});
  blocker->SetPositionAndRotation(centre, view->GetRotation());
  box->SetCenter(engine::Vec3(0.0f));
  // The corners differ along the camera's axes, not the world's, and the plate has the camera's
  // rotation, so the projections on right and up are its width and height.
  box->SetSize({std::fabs(glm::dot(hi - lo, view->Right())), std::fabs(glm::dot(hi - lo, view->Up())),
                L::kPowerUpBlockerThickness});
  box->SetEnabled(true);
  _fittedFor = Current(onScreen);
}

}  // namespace orvane
