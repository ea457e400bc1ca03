/*
 * Turns elapsed time into points on straight and circular paths, and lays the sprites that show
 * those paths. Time goes through PingPong to a fraction and through Straight to a point; a
 * sprite's direction goes through ZAngle and ZRotation. No state is kept between calls.
 */
#include "game/arcade/crowd/CollidablePath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace orvane::CollidablePath {

float PingPong(double t) {
  if (!std::isfinite(t)) return 0.0f;
  // fmod keeps the sign of t, so a negative remainder is moved up one period: t = -0.5 becomes 1.5
  // and folds to 0.5.
  double x = std::fmod(t, 2.0);
  if (x < 0.0) x += 2.0;
  return static_cast<float>(x <= 1.0 ? x : 2.0 - x);
}

engine::Vec3 Straight(const engine::Vec3& start, const engine::Vec3& end, float t) {
  const float c = std::clamp(t, 0.0f, 1.0f);
  // The end is returned as given, since start + (end - start) can miss it by a rounding error.
  if (c >= 1.0f) return {end.x, end.y, 0.0f};
  return {start.x + (end.x - start.x) * c, start.y + (end.y - start.y) * c, 0.0f};
}

engine::Vec3 StraightAt(const engine::Vec3& start, const engine::Vec3& end, double seconds, float totalTime) {
  // A zero totalTime makes the quotient infinite or NaN, which PingPong turns into 0, so the mover
  // stays at start.
  return Straight(start, end, PingPong(seconds / totalTime));
}

engine::Vec3 Circle(const engine::Vec3& centre, float radius, float angle) {
  return {centre.x + std::sin(angle) * radius, centre.y + std::cos(angle) * radius, 0.0f};
}

float ZAngle(const engine::Vec3& direction) { return glm::degrees(std::atan2(direction.y, direction.x)); }

engine::Quat ZRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1)); }

void LayStraightSprite(engine::Transform* sprite, const engine::Vec3& start, const engine::Vec3& end, float height,
                       float z) {
  if (sprite == nullptr) return;
  const engine::Vec3 d = end - start;
  const engine::Vec3 mid = (start + end) * 0.5f;
  sprite->SetPosition({mid.x, mid.y, z});
  sprite->SetLocalScale({std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), height, 1.0f});
  sprite->SetRotation(ZRotation(ZAngle(d)));
}

void LayCircleSprite(engine::Transform* sprite, const engine::Vec3& centre, float scale, float z) {
  if (sprite == nullptr) return;
  sprite->SetPosition({centre.x, centre.y, z});
  sprite->SetLocalScale(engine::Vec3(scale));
}

// The finite test matters for infinity, which would pass the comparison alone.
bool IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

bool RequirePositive(const char* hazard, const char* field, float value) {
  if (IsPositive(value)) return true;
  engine::Debug::LogError(std::string(hazard) + ": " + field + " must be a positive number (got " +
                          std::to_string(value) + "); it stands still");
  return false;
}

}  // namespace orvane::CollidablePath
