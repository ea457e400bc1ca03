#pragma once
#include "engine/core/Camera.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace testing_support {

// Touches for tests, aimed at world positions: a position is projected through a camera to its
// screen point and the touch is injected through engine::Input, so the game meets it in the next
// frame's input poll and finds its target through the real ray and sphere casts. Input shows one
// state change per finger per frame, so a press and a release injected together arrive in two
// consecutive frames.
class TouchInjector {
 public:
  // Aims through `camera`; without one, through the camera tagged "MainCamera" at each call.
  explicit TouchInjector(engine::Camera* camera = nullptr);

  // The screen point (pixels, origin bottom-left) that shows `world`; the origin when there is no
  // camera.
  engine::Vec2 WorldToScreen(const engine::Vec3& world) const;

  void Press(const engine::Vec3& world, int fingerId = 0);
  void Move(const engine::Vec3& world, int fingerId = 0);
  void Release(const engine::Vec3& world, int fingerId = 0);
  // Lifts the finger where it last was.
  void Release(int fingerId = 0);
  void Cancel(int fingerId = 0);
  // Press and release at `world`.
  void Tap(const engine::Vec3& world, int fingerId = 0);

  // The same in screen pixels.
  void PressScreen(const engine::Vec2& screenPoint, int fingerId = 0);
  void MoveScreen(const engine::Vec2& screenPoint, int fingerId = 0);

 private:
  engine::Camera* CurrentCamera() const;

  engine::Ref<engine::Camera> camera_;
  bool useMainCamera_;
};

}  // namespace testing_support
