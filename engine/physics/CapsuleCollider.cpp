/*
 * Turns a capsule's radius, total height and axis into a Bullet capsule and its sharing key. Both
 * take their numbers from one helper, so the key and the shape cannot disagree about the size.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::fabs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
  direction_ = direction;
  ShapeChanged();
}

namespace {
// The radius and the straight part between the caps (Bullet's height) at a world scale.
struct CapsuleSize {
  float radius;
  float straight;
};
// The axis number indexes the scale, and the wider of the other two axes scales the radius, since
// a capsule stays round. Radius 0.5 and height 2 along Y at scale (1, 2, 1) give radius 0.5 and
// straight part 4 - 1 = 3. At height 0.6 and scale 1 the straight part would be -0.4, so it
// becomes 0.
CapsuleSize SizeAt(float radius, float height, int axis, const Vec3& scale) {
  const float along = scale[axis];
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = std::max(1e-4f, radius * across);
  return {r, std::max(0.0f, height * along - 2.0f * r)};
}
}  // namespace

bool CapsuleCollider::DescribeShape(const Vec3& scale, detail::ShapeKey& key) const {
  const CapsuleSize size = SizeAt(radius_, height_, static_cast<int>(direction_), scale);
  const auto kind = direction_ == Direction::X   ? detail::ShapeKey::Kind::CapsuleX
                    : direction_ == Direction::Z ? detail::ShapeKey::Kind::CapsuleZ
                                                 : detail::ShapeKey::Kind::CapsuleY;
  key = {kind, size.radius, size.straight, 0};
  return true;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
  const auto [radius, straight] = SizeAt(radius_, height_, static_cast<int>(direction_), scale);
  switch (direction_) {
    case Direction::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case Direction::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
    // Bullet's plain capsule already lies along Y, so this case leaves the switch for the last
    // return.
    case Direction::Y: break;
  }
  return std::make_unique<btCapsuleShape>(radius, straight);
}

}  // namespace engine
