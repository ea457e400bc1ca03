#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct PhysicsBody;

// The few numbers that make a collider's shape at one world scale, for the kinds of shape that
// need no more (a box's half extents, a ball's radius, a capsule's axis, radius and straight part).
// Bodies whose colliders give equal keys share one Bullet shape, which Bullet allows as long as no
// one changes it in place.
struct ShapeKey {
  enum class Kind : std::uint8_t { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };
  Kind kind = Kind::Box;
  float a = 0;
  float b = 0;
  float c = 0;
};
}  // namespace detail

// The base of the shapes that take part in physics. A collider moves with the nearest enabled
// Rigidbody among its object and the object's ancestors (several colliders under one Rigidbody make
// one compound body); without one it is a static collider that stays where its transform puts it.
// A disabled collider (SetEnabled(false)) is out of the simulation and out of every query; a
// Rigidbody left without enabled colliders is out of the simulation too.
//
// A trigger collider has no physical response: it reports OnTriggerEnter/Exit when it starts and
// stops overlapping another collider (at least one of the two must belong to a Rigidbody).
//
// The shape is sized by the collider's own settings times the world scale of its object; moving or
// scaling the object is picked up at the next physics step (for a collider on a child object of a
// sleeping body, moved on its own, once the body wakes). Moving the object under another parent, or
// moving an object between it and its Rigidbody's object, takes effect when the collider is next
// enabled.
class Collider : public Component {
 public:
  ~Collider() override;

  bool GetIsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // The shape's centre in the object's local space (before scale).
  const Vec3& GetCenter() const { return center_; }
  void SetCenter(const Vec3& center);
  const PhysicsMaterial& GetMaterial() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);

  // The Rigidbody the collider moves with; null for a static collider or one out of the simulation.
  Rigidbody* GetAttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The Bullet shape of this collider at the given world scale, around the object's origin (the
  // world adds the centre offset); null when there is nothing to collide with (a mesh collider
  // without a mesh).
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
  // The key of the shape CreateShape makes at that scale, when a few numbers tell it whole; false
  // for a shape of its own (a mesh).
  virtual bool DescribeShape(const Vec3& scale, detail::ShapeKey& key) const {
    (void)scale;
    (void)key;
    return false;
  }
  // Call when a setting that changes the shape has changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  detail::PhysicsBody* body_ = nullptr;
  bool pending_ = false;
  // Its place in the world's pending list while pending_, and after it is taken out until the next
  // flush (none when it has no place).
  std::size_t pendingSlot_ = static_cast<std::size_t>(-1);
  std::uint64_t sequence_ = 0;
  // The object's transform and its local pose and world scale when the shape was built (compared
  // at every step to find moved or scaled colliders).
  Transform* builtTransform_ = nullptr;
  Vec3 builtLocalPosition_{0};
  Quat builtLocalRotation_{1, 0, 0, 0};
  Vec3 builtLocalScale_{1};
  Vec3 builtScale_{1};

  // Whether a contact listener sits on the collider's object or its body's object, as of the
  // component counts noted with it (a new component makes the world look again).
  std::size_t listenerCheckedComponents_ = static_cast<std::size_t>(-1);
  const void* listenerCheckedBody_ = nullptr;
  bool hasListener_ = false;

  bool isTrigger_ = false;
  Vec3 center_{0};
  PhysicsMaterial material_;
};

}  // namespace engine
