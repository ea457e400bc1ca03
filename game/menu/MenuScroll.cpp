/*
 * Reads the first touch each frame, converts it to screen widths and passes it on as events while
 * the switch and the camera allow it. The Began phase stores the start position and time from
 * which later offsets and the duration are measured, so moves and ends count only after it.
 * Lifting, cancelling and pausing all finish in EndScroll.
 */
#include "game/menu/MenuScroll.h"

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace orvane {

engine::Vec3 MenuScroll::ToScreenWidths(engine::Vec2 position) const {
  // A width of 0 counts as 1, so the division stays defined. On a 1000 by 2000 screen the point
  // (500, 1000) becomes (0.5, 1).
  const float width = static_cast<float>(engine::Screen::Width() > 0 ? engine::Screen::Width() : 1);
  return {position.x / width, position.y / width, 0.0f};
}

void MenuScroll::Update() {
  if (!IsScrollActive) return;
  const engine::Camera* camera = _sceneReferences._scrollCamera.Get();
  if (camera == nullptr || !camera->IsActiveAndEnabled() || engine::Input::TouchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  // Kept for OnApplicationPause, which gets no touch position of its own.
  _lastRawPosition = touch.position;
  const engine::Vec3 position = ToScreenWidths(touch.position);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      if (_isTouchDown) break;
      _isTouchDown = true;
      _scrollPageStartTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
      _touchTotalDragDelta = engine::Vec3(0.0f);
      // Previous starts equal to start, so the first drag step is measured from the press and not
      // from an older touch.
      _touchStartPos = _touchPreviousPos = position;
      OnScrollStart(touch.position, _touchStartPos, _scrollPageStartTime);
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary: {
      if (!_isTouchDown) break;
      _touchCurrentPos = position;
      const engine::Vec3 step = _touchCurrentPos - _touchPreviousPos;
      _touchTotalDragDelta += step;
      _touchPreviousPos = _touchCurrentPos;
      OnScrollDrag(touch.position, _touchCurrentPos, step, _touchCurrentPos - _touchStartPos);
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // A cancelled touch ends the tracking as a lifted one does; otherwise the press would stay
      // held until some later touch ended.
      if (_isTouchDown) EndScroll(touch.position);
      break;
  }
}

void MenuScroll::EndScroll(engine::Vec2 rawPosition) {
  _isTouchDown = false;
  _scrollPageTotalTime = static_cast<float>(engine::Time::RealtimeSinceStartup()) - _scrollPageStartTime;
  _touchTotalDragDelta = engine::Vec3(0.0f);
  _touchCurrentPos = ToScreenWidths(rawPosition);
  OnScrollEnd(rawPosition, _touchCurrentPos, _touchCurrentPos - _touchStartPos, _scrollPageTotalTime);
}

void MenuScroll::OnApplicationPause(bool paused) {
  if (paused) EndScroll(_lastRawPosition);
}

}  // namespace orvane
