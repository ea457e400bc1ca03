#pragma once
// Internal to the physics module: the Bullet side of one body. Included only by the module's own
// sources, so game code never sees Bullet's headers.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace detail {

// Marks the collision objects of our worlds (Bullet's contact hooks are process-wide).
inline constexpr int kBodyTag = 0x0B0D1E5;

// The smallest extent a shape is given, so zero scales do not make degenerate shapes.
inline constexpr float kMinExtent = 1.0e-4f;

// Receives Bullet's contact start and end notices for the bodies of one world.
struct ContactSink {
  virtual void ContactStarted(btPersistentManifold* manifold) = 0;
  virtual void ContactEnded(btPersistentManifold* manifold) = 0;

 protected:
  ~ContactSink() = default;
};

// What moves a body: the simulation (a Rigidbody, dynamic or kinematic), nothing (colliders
// without a Rigidbody), or its own transform without any physical response (a trigger collider,
// which always gets a body of its own).
enum class BodyKind { Dynamic, Static, Trigger };

// One entry of a body's partner list: the other body's proxy, and where the entry for this body
// sits in the other body's list (unused when the other is not one of our bodies). Dropping a pair
// finds its entry through the shorter of the two lists and the other through this index, so a body
// with many partners (the board's floor) costs no search when they leave.
struct PhysicsPartner {
  btBroadphaseProxy* proxy = nullptr;
  std::size_t twin = 0;
};

// One collision object of the Bullet world and the colliders whose shapes it is made of. A body of
// one collider takes that collider's shape as it is (Bullet's pair tests for plain boxes and
// spheres are far cheaper than for compounds); any other body is a compound of its colliders'
// shapes, so a child index always names a collider.
//
// The Bullet body of one collider sits where the collider is: at the object's pose times the
// collider's offset (its centre, and its place on a child object), so its centre of mass is the
// collider's centre. Its pose is never the object's pose then: every pose that passes between the
// transform and Bullet goes through ToBody and ObjectPose. A compound sits on the object's pose,
// its children carry their offsets, and its centre of mass is the object's origin. Velocities are
// always those of the Bullet body's centre of mass.
struct alignas(64) PhysicsBody {  // its first fields, read by every step, share one line
  // Read by every step for every body; kept together.
  std::unique_ptr<btRigidBody> body;  // null while the body is out of the simulation
  GameObject* object = nullptr;       // whose transform the body follows or writes, and whose layer it has
  Transform* transform = nullptr;     // the object's transform
  BodyKind kind = BodyKind::Static;
  int syncedLayer = 0;
  bool activeBeforeStep = false;
  // The body's one collider is off the object's pose (colliderOffset holds where).
  bool offsetFromObject = false;
  // Every collider sits on the object itself, so only a change of the object's transform can leave
  // the shapes behind (set when the body is built).
  bool collidersOnObject = false;
  // MovePosition/MoveRotation asked for a pose the next step takes.
  bool hasMoveTarget = false;
  // A kinematic body moved by MovePosition/MoveRotation writes its new pose back after the step.
  bool writeBackKinematic = false;
  // The transform's change count when the body was last synchronised with it.
  std::uint64_t syncedChangeCount = 0;

  std::uint64_t sequence = 0;
  Rigidbody* rigidbody = nullptr;             // Dynamic: the owner; Trigger: the Rigidbody it rides on, if any
  std::vector<Collider*> colliders;           // the enabled colliders, in the order they were attached
  std::unique_ptr<btCompoundShape> compound;  // null when the body is its one collider's shape
  std::vector<std::shared_ptr<btCollisionShape>> shapes;  // a box, ball or capsule shared with bodies of its size
  ContactSink* sink = nullptr;
  Vec3 syncedPosition{0};
  Quat syncedRotation{1, 0, 0, 0};
  Vec3 velocityBeforeStep{0};
  std::size_t index = 0;      // its place in the world's list of bodies
  bool inDirty = false;       // waiting in the world's list of bodies to rebuild
  std::size_t dirtySlot = 0;  // its place in that list while inDirty
  // The bodies whose boxes overlap this one's in the broadphase (one entry per pair), kept by the
  // world's pair cache so that a body's pairs are found without looking at every pair.
  std::vector<PhysicsPartner> partners;
  // Where the one collider sits in the object's frame (the object's position and rotation, no
  // scale), while offsetFromObject, and its inverse (set together by SetColliderOffset).
  btTransform colliderOffset = btTransform::getIdentity();
  btTransform objectOffset = btTransform::getIdentity();
  // A write-back below a parent leaves what gives the world position it wrote (the parent's matrix
  // and the local pose), and syncedPosition is worked out of them only when a synchronisation
  // needs it, while the transform is the one that write-back left (syncedChangeCount unchanged).
  bool syncedPositionDeferred = false;
  std::uint64_t deferredChangeCount = 0;
  Mat4 deferredParentWorld{1.0f};
  Vec3 deferredLocalPosition{0};
  Quat deferredLocalRotation{1, 0, 0, 0};
  Vec3 deferredLocalScale{1};

  void SetColliderOffset(bool offset, const btTransform& where) {
    offsetFromObject = offset;
    colliderOffset = offset ? where : btTransform::getIdentity();
    objectOffset = colliderOffset.inverse();
  }

  bool InWorld() const { return body != nullptr; }
  // The Bullet body's pose for the object's pose `object`.
  btTransform ToBody(const btTransform& object) const { return offsetFromObject ? object * colliderOffset : object; }
  // The object's pose for the Bullet body's present pose (in the world only).
  btTransform ObjectPose() const {
    return offsetFromObject ? body->getWorldTransform() * objectOffset : body->getWorldTransform();
  }
};

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace detail
}  // namespace engine
