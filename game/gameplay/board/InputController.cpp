/*
 * Reads the first touch once a frame and turns its phase into events, with _isTouchDown as the
 * gate: Update raises a drag or an up only after it has accepted a down. The down branch sets the
 * starting position and zeroes the total, and the drag branch adds to both. SimulateTouchUp closes
 * the gesture from outside through the same fields. RestartLevel stands apart from touches and
 * works on the controllers that Awake looks up.
 */
#include "game/gameplay/board/InputController.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/SaveProgressController.h"
#include "game/profile/UserController.h"

namespace orvane {

void InputController::Awake() {
  if (ControllerManager* cm = ControllerManager::Instance()) {
    _userController = cm->UserController;
    _saveProgressController = cm->SaveProgressController;
    _sceneLoadingController = cm->SceneLoadingController;
  }
}

// Both axes are divided by the width: on a 1000 × 2000 screen the pixel (500, 1500) becomes (0.5,
// 1.5), so y can pass 1. A screen without width gives the origin instead of a division by zero.
engine::Vec3 InputController::ToScreenWidths(const engine::Vec2& screenPosition) {
  const int width = engine::Screen::Width();
  if (width <= 0) return engine::Vec3(0);
  const float w = static_cast<float>(width);
  return {screenPosition.x / w, screenPosition.y / w, 0.0f};
}

// Needs a live input camera; Update checks for one just before calling.
bool InputController::StartsOnUserInterface(const engine::Vec2& screenPosition) const {
  const engine::Ray ray = _sceneReferences._inputCamera->ScreenPointToRay(screenPosition);
  return engine::Physics::Raycast(ray.origin, ray.direction, _uiRaycastDistance, _uiLayerMask);
}

void InputController::Update() {
  if (!_isInputDetectionActive || engine::Input::TouchCount() <= 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  // A Began that arrives while a touch is still followed matches no branch and raises nothing; the
  // next move is then measured from the old position.
  if (touch.phase == engine::TouchPhase::Began && !_isTouchDown) {
    engine::Camera* camera = _sceneReferences._inputCamera.Get();
    if (camera == nullptr || !camera->IsActiveAndEnabled()) return;
    // Leaving before _isTouchDown is set drops the whole gesture: its later moves and its lift are
    // ignored too, even if the finger slides off the interface.
    if (StartsOnUserInterface(touch.position)) return;
    _isTouchDown = true;
    _touchTotalDragDelta = engine::Vec3(0);
    _touchScreenPosition = touch.position;
    _touchPreviousPos = ToScreenWidths(touch.position);
    VexoActionExtension::SafeInvoke(OnTouchDown);
  } else if ((touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary) &&
             _isTouchDown) {
    _touchScreenPosition = touch.position;
    _touchCurrentPos = ToScreenWidths(touch.position);
    // With a width of 1000, moving from x 200 to 250 and back to 240 gives deltas of 0.05 and
    // -0.01 and a total of 0.04.
    const engine::Vec3 delta = _touchCurrentPos - _touchPreviousPos;
    _touchTotalDragDelta += delta;
    _touchPreviousPos = _touchCurrentPos;
    VexoActionExtension::SafeInvoke(OnTouchDrag, delta, _touchTotalDragDelta);
  } else if (touch.phase == engine::TouchPhase::Ended && _isTouchDown) {
    _isTouchDown = false;
    _touchTotalDragDelta = engine::Vec3(0);
    // Raised before the position is cleared, so listeners can still read where the finger was
    // lifted.
    VexoActionExtension::SafeInvoke(OnTouchUp);
    _touchScreenPosition = engine::Vec2(0);
  }
}

void InputController::OnApplicationPause(bool paused) {
  if (paused) SimulateTouchUp();
}

void InputController::SimulateTouchUp() {
  _isTouchDown = false;
  _touchTotalDragDelta = engine::Vec3(0);
  VexoActionExtension::SafeInvoke(OnTouchUp);
  _touchScreenPosition = engine::Vec2(0);
}

void InputController::RestartLevel(int delta) {
  if (SaveProgressController* save = _saveProgressController.Get()) save->DeleteProgressDataFromLocal();
  UserController* user = _userController.Get();
  if (user == nullptr) {
    engine::Debug::LogWarning("InputController: no profile to change the level of");
  } else {
    // Summed in 64 bits so that a large delta cannot overflow before the clamp: level 3 with delta
    // -5 gives -2, which becomes 1.
    const long long level = static_cast<long long>(user->GetUserLevel()) + delta;
    user->SetUserLevel(static_cast<std::int32_t>(std::clamp<long long>(level, 1, INT32_MAX)));
  }
  if (SceneLoadingController* loader = _sceneLoadingController.Get()) {
    loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), false);
  } else {
    engine::Debug::LogWarning("InputController: no scene loader to reopen the level with");
  }
}

void InputController::SimulateTouchDownForTheFirstTime() {
  engine::GameObject* self = GetGameObject();
  engine::PointerEventData eventData;
  engine::EventSystem::Execute<engine::IPointerDownHandler>(
      self, [&eventData](engine::IPointerDownHandler* handler) { handler->OnPointerDown(eventData); });
}

}  // namespace orvane
