#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colours are linear RGBA in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
  }
  bool operator==(const Color&) const = default;
};

// The engine's axes: +X right, +Y up, +Z forward.
inline constexpr Vec3 kVec3Forward{0, 0, 1};
inline constexpr Vec3 kVec3Up{0, 1, 0};
inline constexpr Vec3 kVec3Right{1, 0, 0};
inline const Quat kQuatIdentity{1, 0, 0, 0};

// Rotation from Euler angles in degrees, applied about Z, then X, then Y.
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, in the order of EulerToQuat.
Vec3 QuatToEuler(const Quat& q);
// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation that looks along `forward` with `up` as the up hint.
Quat LookRotation(const Vec3& forward, const Vec3& up = kVec3Up);
// Angle between two rotations in degrees.
float QuatAngle(const Quat& a, const Quat& b);

}  // namespace engine
