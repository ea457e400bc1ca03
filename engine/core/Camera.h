#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

// A half-line in world space.
struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A camera: looks along its transform's forward (+Z) with its up (+Y). Screen points are pixels
// with the origin at the bottom-left of the screen (Screen::Width/Height).
class Camera : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // drawing order: higher draws later
  // Drawn after the canvases instead of before them, keeping their picture (it clears depth
  // only): for 3D objects placed on a screen-space canvas, whose world units are screen pixels.
  // Such a camera fades what it draws with the canvas groups above each object, and casts no
  // shadows.
  bool drawOverUi = false;
  unsigned cullingMask = 0xffffffffu;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  // The camera tagged "MainCamera" (active and enabled), else null.
  static Camera* Main();

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  Mat4 WorldToCameraMatrix() const;
  Mat4 ProjectionMatrix() const;

  // The ray from the near plane through a screen point (pixels).
  Ray ScreenPointToRay(const Vec2& screenPoint) const;
  // Pixels (x, y) and, as z, the distance in front of the camera along its forward.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The world point at screen (x, y) and z units in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
};

}  // namespace engine
