/*
 * Converts between world, viewport and screen positions using a view matrix from the transform and
 * a projection from the camera's fields and the screen size. Going out, a point passes through
 * both matrices; coming back, their combined inverse turns a pixel into a ray, which is then
 * followed to the wanted depth. Nothing is cached, so a moved camera or resized screen counts from
 * the next call.
 */
#include "engine/core/Camera.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace engine {

Camera* Camera::Main() {
  Engine* e = Engine::Current();
  if (e == nullptr) return nullptr;
  for (Camera* c : e->FindObjectsOfType<Camera>()) {
    if (c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

float Camera::Aspect() const {
  int h = PixelHeight();
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::WorldToCameraMatrix() const {
  // Camera space looks down -Z (the usual projection convention): flip the forward axis.
  // The camera's scale plays no part.
  Mat4 pose = glm::translate(Mat4(1.0f), GetTransform()->GetPosition()) * glm::mat4_cast(GetTransform()->GetRotation());
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
  float aspect = Aspect();
  // Near is at least 0.0001 and far at least 0.001 beyond it, so the depth range is never empty: 0
  // and 0 become 0.0001 and 0.0011.
  float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
  float f = farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
  if (orthographic) {
    float h = orthographicSize;
    float w = h * aspect;
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, n, f);
}

Ray Camera::ScreenPointToRay(const Vec2& p) const {
  Mat4 inv = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
  float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
  // Pixels map to -1..1: on a 1080-wide screen, 540 gives 0 and 1080 gives 1. A screen without
  // size uses the centre.
  float x = w > 0 ? 2.0f * p.x / w - 1.0f : 0.0f;
  float y = h > 0 ? 2.0f * p.y / h - 1.0f : 0.0f;
  Vec4 a = inv * Vec4(x, y, -1, 1);
  Vec4 b = inv * Vec4(x, y, 1, 1);
  Vec3 nearPoint = Vec3(a) / a.w;
  Vec3 farPoint = Vec3(b) / b.w;
  Vec3 dir = farPoint - nearPoint;
  float len = glm::length(dir);
  return Ray{nearPoint, len > 0 ? dir / len : GetTransform()->Forward()};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 clip = ProjectionMatrix() * WorldToCameraMatrix() * Vec4(world, 1.0f);
  // In perspective, w nears 0 for points level with the camera; the replacement avoids dividing by
  // zero.
  float wdiv = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  Vec3 ndc = Vec3(clip) / wdiv;
  // Measured along forward, so it is in world units, negative behind the camera, and fits
  // ScreenToWorldPoint as its z.
  float depthAlong = glm::dot(world - GetTransform()->GetPosition(), GetTransform()->Forward());
  return Vec3((ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, depthAlong);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  return Vec3(v.x * PixelWidth(), v.y * PixelHeight(), v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  Vec2 screen(v.x * PixelWidth(), v.y * PixelHeight());
  return ScreenToWorldPoint(Vec3(screen, v.z));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  Ray r = ScreenPointToRay(Vec2(s.x, s.y));
  // Walk along the ray until the point lies s.z in front of the camera.
  Vec3 fwd = GetTransform()->Forward();
  Vec3 camPos = GetTransform()->GetPosition();
  float along = glm::dot(r.direction, fwd);
  float startDepth = glm::dot(r.origin - camPos, fwd);
  if (std::fabs(along) < 1e-8f) return r.origin;
  // The ray starts on the near plane, so that depth is subtracted first. For s.z 10, start depth
  // 0.3 and along 0.8, the distance is 9.7 / 0.8 = 12.125.
  return r.GetPoint((s.z - startDepth) / along);
}

}  // namespace engine
