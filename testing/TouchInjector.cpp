/*
 * Turns world positions into screen points and hands them to engine::Input as finger events. The
 * camera is looked up at each call, so a touch is aimed by the view of that moment. Nothing here
 * steps the world; the caller must do so before the game can react.
 */
#include "testing/TouchInjector.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace testing_support {

// The flag remembers that no camera was given, so a given one whose Ref later turns null leads to
// the logged error, not to a silent switch to the main camera.
TouchInjector::TouchInjector(engine::Camera* camera) : camera_(camera), useMainCamera_(camera == nullptr) {}

engine::Camera* TouchInjector::CurrentCamera() const { return useMainCamera_ ? engine::Camera::Main() : camera_.Get(); }

engine::Vec2 TouchInjector::WorldToScreen(const engine::Vec3& world) const {
  engine::Camera* camera = CurrentCamera();
  if (camera == nullptr) {
    // Callers still inject their touch, at the origin.
    engine::Debug::LogError("TouchInjector: no camera to aim through");
    return {0.0f, 0.0f};
  }
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

void TouchInjector::Press(const engine::Vec3& world, int fingerId) { PressScreen(WorldToScreen(world), fingerId); }
void TouchInjector::Move(const engine::Vec3& world, int fingerId) { MoveScreen(WorldToScreen(world), fingerId); }
void TouchInjector::Release(const engine::Vec3& world, int fingerId) {
  engine::Input::ReleaseFinger(fingerId, WorldToScreen(world));
}
void TouchInjector::Release(int fingerId) { engine::Input::ReleaseFinger(fingerId); }
void TouchInjector::Cancel(int fingerId) { engine::Input::CancelFinger(fingerId); }

void TouchInjector::Tap(const engine::Vec3& world, int fingerId) {
  // Projected once, so the finger lifts exactly where it went down.
  const engine::Vec2 point = WorldToScreen(world);
  engine::Input::PressFinger(fingerId, point);
  engine::Input::ReleaseFinger(fingerId, point);
}

void TouchInjector::PressScreen(const engine::Vec2& screenPoint, int fingerId) {
  engine::Input::PressFinger(fingerId, screenPoint);
}
void TouchInjector::MoveScreen(const engine::Vec2& screenPoint, int fingerId) {
  engine::Input::MoveFinger(fingerId, screenPoint);
}

}  // namespace testing_support
