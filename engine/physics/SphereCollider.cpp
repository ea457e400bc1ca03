/*
 * Sizes a Bullet sphere from the stored radius and the scale; the key and the shape share one
 * radius helper, so they cannot disagree.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

namespace {
float RadiusAt(float radius, const Vec3& scale) {
  // Radius 0.5 at scale (1, 3, 2) gives 1.5; at zero scale the floor keeps the radius positive.
  return std::max(1e-4f, radius * std::max({scale.x, scale.y, scale.z}));
}
}  // namespace

bool SphereCollider::DescribeShape(const Vec3& scale, detail::ShapeKey& key) const {
  key = {detail::ShapeKey::Kind::Sphere, RadiusAt(radius_, scale), 0, 0};
  return true;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
  return std::make_unique<btSphereShape>(RadiusAt(radius_, scale));
}

}  // namespace engine
