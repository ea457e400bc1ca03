#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

// A box of `size` (before the object's scale), centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  const Vec2& GetSize() const { return size_; }
  // Sizes below a thousandth of a unit are raised to it.
  void SetSize(const Vec2& size);

 protected:
  void CreateFixtures(b2Body& body, const b2Transform& local, const Vec2& scale, b2FixtureDef& def) override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
