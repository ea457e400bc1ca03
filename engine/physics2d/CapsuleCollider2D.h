#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

// A capsule filling `size`: for a vertical one, a box of the width between two circles of half the
// width at its ends (a size whose length is below its width is a circle).
class CapsuleCollider2D : public Collider2D {
 public:
  const Vec2& GetSize() const { return size_; }
  void SetSize(const Vec2& size);
  CapsuleDirection2D GetDirection() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void CreateFixtures(b2Body& body, const b2Transform& local, const Vec2& scale, b2FixtureDef& def) override;

 private:
  Vec2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
