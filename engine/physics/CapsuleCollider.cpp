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

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
  const int axis = static_cast<int>(direction_);
  const float along = scale[axis];
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float radius = std::max(1e-4f, radius_ * across);
  // Bullet's height is the straight part between the caps.
  const float straight = std::max(0.0f, height_ * along - 2.0f * radius);
  switch (direction_) {
    case Direction::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case Direction::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
    case Direction::Y: break;
  }
  return std::make_unique<btCapsuleShape>(radius, straight);
}

}  // namespace engine
