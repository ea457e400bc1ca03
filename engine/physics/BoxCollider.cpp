/*
 * Turns a box's size and world scale into a Bullet box and into the key under which bodies share
 * shapes. Both go through the same half extents, so equal keys mean equal boxes.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/physics/PhysicsBody.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

namespace {
// Size 2 at scale 0.5 gives 0.5; a flat side of 0 becomes 1e-4, so the box keeps some thickness.
Vec3 HalfExtents(const Vec3& size, const Vec3& scale) { return glm::max(size * scale * 0.5f, Vec3(1e-4f)); }
}  // namespace

bool BoxCollider::DescribeShape(const Vec3& scale, detail::ShapeKey& key) const {
  const Vec3 half = HalfExtents(size_, scale);
  key = {detail::ShapeKey::Kind::Box, half.x, half.y, half.z};
  return true;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
  const Vec3 half = HalfExtents(size_, scale);
  auto shape = std::make_unique<btBoxShape>(detail::ToBt(half));
  // Bullet keeps the margin inside a box; small boxes get a smaller one.
  shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return shape;
}

}  // namespace engine
