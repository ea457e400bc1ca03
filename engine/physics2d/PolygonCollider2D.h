#pragma once
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A convex polygon of 3 to 8 points in the object's local space (plus the offset). Points that do
// not make such a polygon are refused with a log line and the old points stay.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& GetPoints() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void CreateFixtures(b2Body& body, const b2Transform& local, const Vec2& scale, b2FixtureDef& def) override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
