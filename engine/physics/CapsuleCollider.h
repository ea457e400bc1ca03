#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule collider along one local axis; `height` is the total length including both caps (a
// height below the diameter makes a sphere).
class CapsuleCollider : public Collider {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };

  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  float GetHeight() const { return height_; }
  void SetHeight(float height);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  bool DescribeShape(const Vec3& scale, detail::ShapeKey& key) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Direction direction_ = Direction::Y;
};

}  // namespace engine
