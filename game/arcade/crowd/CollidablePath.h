#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

namespace orvane {

// The path rules the course's moving hazards share: every point they hand their bodies lies in the
// x/y plane (z = 0); straight paths run back and forth, circles start above their centre and turn
// clockwise. Pure functions, so the tables of the hazards' tests pin them.
namespace CollidablePath {

// 0 → 1 → 0 with a period of 2 (negative values run the same way backwards).
float PingPong(double t);
// lerp(start, end, t) with t clamped to [0, 1], at z = 0; t = 1 gives the end exactly.
engine::Vec3 Straight(const engine::Vec3& start, const engine::Vec3& end, float t);
// centre + (sin angle, cos angle) × radius, at z = 0 (angle in radians).
engine::Vec3 Circle(const engine::Vec3& centre, float radius, float angle);
// The angle of a direction of the x/y plane about z, in degrees (atan2).
float ZAngle(const engine::Vec3& direction);
// Where a straight mover stands `seconds` into its cycle: lerp(start, end, pingpong(seconds /
// totalTime)), each leg taking totalTime (which must be positive).
engine::Vec3 StraightAt(const engine::Vec3& start, const engine::Vec3& end, double seconds, float totalTime);
// A rotation of `degrees` about z.
engine::Quat ZRotation(float degrees);
// Lays a path sprite between two points: at their midpoint (at `z`), scaled (distance, height),
// turned by atan2(dy, dx).
void LayStraightSprite(engine::Transform* sprite, const engine::Vec3& start, const engine::Vec3& end, float height,
                       float z = 0.0f);
// Lays a circle's path sprite: at the centre (at `z`) with a uniform scale.
void LayCircleSprite(engine::Transform* sprite, const engine::Vec3& centre, float scale, float z = 0.0f);
// True for a finite number above zero (the times a path divides by).
bool IsPositive(float value);
// IsPositive, with an error naming the hazard and the field when it is not (the hazard then stands
// still).
bool RequirePositive(const char* hazard, const char* field, float value);
// The distance within which a jaw counts as having reached its end point.
inline constexpr float kReachedDistance = 1e-5f;

}  // namespace CollidablePath

}  // namespace orvane
