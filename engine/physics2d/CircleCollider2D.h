#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

// A circle of `radius` (times the larger of the object's x and y scale), centred on the offset.
class CircleCollider2D : public Collider2D {
 public:
  float GetRadius() const { return radius_; }
  // Radii below a thousandth of a unit are raised to it.
  void SetRadius(float radius);

 protected:
  void CreateFixtures(b2Body& body, const b2Transform& local, const Vec2& scale, b2FixtureDef& def) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
