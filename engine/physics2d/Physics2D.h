/*
 * Forwards static calls to the world that PhysicsWorld2D::Current() returns at that moment, so
 * nothing is stored here and a later call can reach another world. Ranges, finite values and the
 * sync of moved objects are dealt with in PhysicsWorld2D, whose queries rebuild waiting shapes
 * before they look.
 */
#pragma once
#include <vector>

#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

// The 2D queries and settings of the current engine's world (PhysicsWorld2D::Current()).
class Physics2D {
 public:
  // As -1 has all 32 bits set, the test `mask & (1 << layer)` passes for layers 0 to 31.
  static constexpr int kAllLayers = -1;

  static std::vector<RaycastHit2D> LinecastAll(const Vec2& start, const Vec2& end, int layerMask = kAllLayers) {
    return PhysicsWorld2D::Current().LinecastAll(start, end, layerMask);
  }
  static std::vector<RaycastHit2D> RaycastAll(const Vec2& origin, const Vec2& direction, float distance,
                                              int layerMask = kAllLayers) {
    return PhysicsWorld2D::Current().RaycastAll(origin, direction, distance, layerMask);
  }
  static Collider2D* OverlapBox(const Vec2& point, const Vec2& size, float angle, int layerMask = kAllLayers) {
    return PhysicsWorld2D::Current().OverlapBox(point, size, angle, layerMask);
  }
  static std::vector<Collider2D*> OverlapBoxAll(const Vec2& point, const Vec2& size, float angle,
                                                int layerMask = kAllLayers) {
    return PhysicsWorld2D::Current().OverlapBoxAll(point, size, angle, layerMask);
  }
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true) {
    PhysicsWorld2D::Current().IgnoreLayerCollision(layer1, layer2, ignore);
  }
  static Vec2 Gravity() { return PhysicsWorld2D::Current().GetGravity(); }
  static void SetGravity(const Vec2& gravity) { PhysicsWorld2D::Current().SetGravity(gravity); }
};

}  // namespace engine
