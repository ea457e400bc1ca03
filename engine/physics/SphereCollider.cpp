#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
  const float factor = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(1e-4f, radius_ * factor));
}

}  // namespace engine
