#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
}

// How a body is kept from passing through others between steps. Discrete checks only the poses at
// each step (unless its world sweeps every fast body, PhysicsWorld::SetSweepsFastDiscreteBodies);
// the continuous modes (and speculative, which is the same here) also sweep a fast body along its
// motion so it cannot tunnel through thin walls.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// How AddForce and AddTorque read their vector: a force or an acceleration applied over the next
// step, or an impulse or a velocity change applied at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes along which a body may not move or about which it may not turn.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

// Puts its object under the physics simulation. The body is made of the enabled colliders on the
// object and its descendants (up to a nested Rigidbody); without any it is out of the simulation and
// keeps its settings and velocities until a collider is enabled again.
//
// A dynamic body is moved by gravity, forces and contacts, and the simulation writes its pose back
// to the object's transform after every step. A kinematic body is moved only by game code (its
// transform, a tween on it, or MovePosition/MoveRotation) and pushes dynamic bodies out of its way
// with the velocity of that motion. Moving the transform of a dynamic body teleports it at the next
// step.
//
// The centre of mass of a body of one collider is the centre of that collider's shape (wherever it
// sits on the object or its children); of a body of several colliders, the object's origin. Forces
// and torques act there, the body turns about it, and GetVelocity/SetVelocity are its velocity (a
// spinning body's object origin moves otherwise when it is not there). Velocities are in world
// units per second and radians per second. Settings changed while the body is in the simulation
// take effect at once; a change of colliders that moves the centre of mass keeps the object's
// motion, and the velocity becomes that of the new centre.
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float GetMass() const { return mass_; }
  // A mass that is not a positive finite number is refused (logged; the old mass stays).
  void SetMass(float mass);
  bool GetUseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool GetIsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyConstraints GetConstraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  // Drag slows the body by a factor 1 / (1 + drag × step) every step; negative values count as 0.
  float GetDrag() const { return drag_; }
  void SetDrag(float drag);
  float GetAngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);

  Vec3 GetVelocity() const;
  // Also wakes the body. Non-finite vectors are refused (logged).
  void SetVelocity(const Vec3& velocity);
  Vec3 GetAngularVelocity() const;
  void SetAngularVelocity(const Vec3& angularVelocity);

  // Adds a force at the centre of mass and wakes the body. A kinematic body ignores forces; a body
  // out of the simulation keeps impulses and velocity changes in its velocity and drops the rest.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Adds a force at a world point: besides pushing the body it turns it about its centre of mass
  // by the force's lever arm. Out of the simulation it acts as AddForce.
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);

  // The object's pose in the simulation as of the last step (the transform's while out of it), not
  // the centre of mass's.
  Vec3 GetPosition() const;
  Quat GetRotation() const;
  // Moves the object to the pose during the next step: a kinematic body sweeps there and pushes
  // what it meets; a dynamic one is placed there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  // A sleeping body is not simulated until something touches, pushes or moves it. A kinematic
  // body falls asleep too once it has not moved for a while, so bodies resting against it can
  // sleep; moving it wakes it, and while it moves it wakes what it meets.
  bool IsSleeping() const;
  // Puts the body to sleep at once, with zero velocities.
  void Sleep();
  void WakeUp();

  // True while the body takes part in the simulation (enabled, with at least one enabled collider).
  bool IsInSimulation() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // In the Bullet world right now (colliders enabled since the last step not counted).
  bool InWorld() const;

  PhysicsWorld* world_ = nullptr;
  detail::PhysicsBody* body_ = nullptr;

  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  // Kept while out of the simulation and carried into it.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_{0};
  Quat moveRotation_{1, 0, 0, 0};
};

}  // namespace engine
