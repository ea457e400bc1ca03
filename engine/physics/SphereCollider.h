#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere collider. Under a non-uniform scale the sphere takes the largest scale factor.
class SphereCollider : public Collider {
 public:
  float GetRadius() const { return radius_; }
  // A negative radius counts as its magnitude.
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  bool DescribeShape(const Vec3& scale, detail::ShapeKey& key) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
