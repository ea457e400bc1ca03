#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/CollisionListener2D.h"

namespace orvane {

// The base of the crowd course's hazards and diamond supports: a body moved along a path in the
// x/y plane every frame, and a contact filter. A collider entering the object's trigger, or a body
// colliding with it, counts when its object's tag is one of `_collideTags`; then the matching hit
// operation runs. Both are empty here (touching an obstacle does nothing of its own: what kills a
// member is the tag "Car" its body carries); the diamond supports override the trigger one. The
// 2D reports and the exits are heard (a CollidableCollisionWrapper hands them on) and dropped.
class BaseCollidableController : public engine::Component,
                                 public engine::CollisionListener,
                                 public engine::CollisionListener2D {
 public:
  // The body the hazard moves (set by its builder).
  engine::Ref<engine::Rigidbody> _rigidbody;
  std::vector<std::string> _collideTags{"SearchTrigger", "Leader", "Follower"};

  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  virtual void OnHitPlayerWithTriggerEnter(engine::Collider* /*other*/) {}
  virtual void OnHitPlayerWithCollisionEnter(const engine::Collision& /*collision*/) {}
  // The body's position becomes position + moveVector at once.
  virtual void MoveRigidbodyByMoveVector(const engine::Vec3& moveVector);
  // A kinematic move of the body to the target during the next physics step.
  virtual void MoveRigidbodyByTargetVector(const engine::Vec3& targetVector);
  // The body's rotation becomes rotation × rotationAngle at once.
  virtual void RotateRigidbodyByRotateAngle(const engine::Quat& rotationAngle);
  // A kinematic turn of the body to the target during the next physics step.
  virtual void RotateRigidbodyByTargetAngle(const engine::Quat& targetAngle);

  bool IsCollideTag(const std::string& tag) const;
  // The body's transform (null without a body).
  engine::Transform* BodyTransform() const;
};

}  // namespace orvane
