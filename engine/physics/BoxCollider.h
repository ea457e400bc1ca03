#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box collider; `size` holds the full extents along the object's local axes.
class BoxCollider : public Collider {
 public:
  const Vec3& GetSize() const { return size_; }
  // Negative extents count as their magnitude.
  void SetSize(const Vec3& size);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  bool DescribeShape(const Vec3& scale, detail::ShapeKey& key) const override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
