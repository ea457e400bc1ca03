#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/physics2d/Physics2DTypes.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// The 2D physics of one engine, on Box2D: the bodies of every enabled Rigidbody2D and 2D collider,
// the layer collision matrix, gravity and the queries. One per engine (Engine::Service), created on
// first use; it steps once per fixed step in the physics phase, after the 3D world
// (kPhysics2DSystemOrder, Engine.h).
//
// One step: colliders enabled or changed since the last step build their shapes; transforms moved
// by game code move their bodies (kinematic and static ones follow, dynamic ones are teleported);
// layers changed since the last step re-filter their shapes; the simulation runs; dynamic bodies
// write their poses back and frozen position axes are held; triggers find what overlaps them;
// then the collision reports and the trigger reports go out, each in the order found. Nothing
// reads the wall clock, so one sequence of calls gives the same poses on one build.
class PhysicsWorld2D {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // The current engine's world, created when missing; throws when no engine is running.
  static PhysicsWorld2D& Current();
  static PhysicsWorld2D* FindCurrent();

  Vec2 GetGravity() const;
  void SetGravity(const Vec2& gravity);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  // Advances by one step of `deltaTime` seconds (a non-positive or non-finite step only syncs).
  void Step(float deltaTime);
  // Builds pending shapes and moves bodies to their transforms (queries do it first).
  void SyncTransforms();

  // Every collider on the mask that the segment from `start` to `end` touches, nearest first.
  std::vector<RaycastHit2D> LinecastAll(const Vec2& start, const Vec2& end, int layerMask);
  // Every collider on the mask along `direction` within `distance`, nearest first.
  std::vector<RaycastHit2D> RaycastAll(const Vec2& origin, const Vec2& direction, float distance, int layerMask);
  // The colliders on the mask that overlap a box centred on `point`, turned by `angle` degrees; in
  // the order they joined the simulation. The single form answers the first, or null.
  std::vector<Collider2D*> OverlapBoxAll(const Vec2& point, const Vec2& size, float angle, int layerMask);
  Collider2D* OverlapBox(const Vec2& point, const Vec2& size, float angle, int layerMask);
  // The same without allocating: fills `out` (cleared first) and answers how many.
  std::size_t OverlapBoxNonAlloc(const Vec2& point, const Vec2& size, float angle, int layerMask,
                                 std::vector<Collider2D*>& out);

  std::int64_t StepCount() const;
  std::size_t BodyCount() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;
  void ColliderEnabled(Collider2D* collider);
  void ColliderDisabled(Collider2D* collider);
  void ColliderChanged(Collider2D* collider);
  void RigidbodyEnabled(Rigidbody2D* rigidbody);
  void RigidbodyDisabled(Rigidbody2D* rigidbody);
  void Flush();

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
