/*
 * Holds a rigid body's settings, velocities and pending move targets, and passes them to a Bullet
 * body while one is in the physics world. Enabling picks the current world and registers there;
 * disabling or destruction tells that same world. Setters write the field first and then, if the
 * body is in the world, tell the world or the Bullet body. Velocity and pose getters read the live
 * body when there is one and otherwise fall back to stored velocities or the Transform. Forces act
 * on the live body, and a few modes can be folded into the stored velocities without one.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Rigidbody::~Rigidbody() {
  // A component that was never enabled has no world to notify, so both pointers are checked.
  if (world_ != nullptr && body_ != nullptr) world_->RigidbodyDisabled(this);
}

void Rigidbody::OnEnable() {
  // The pointer is kept so that later calls reach the world this component registered with, even
  // if the current world changes.
  world_ = &PhysicsWorld::Current();
  world_->RigidbodyEnabled(this);
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->RigidbodyDisabled(this);
}

bool Rigidbody::InWorld() const { return body_ != nullptr && body_->InWorld(); }

bool Rigidbody::IsInSimulation() const {
  // The flush comes first so the answer follows the world's update; InWorld() alone reports the
  // state as it stands.
  if (world_ != nullptr && body_ != nullptr) world_->Flush();
  return InWorld();
}

void Rigidbody::SetMass(float mass) {
  // NaN fails every comparison, so the finite test is needed beside the sign test. AddForce
  // divides by this mass, so zero must not get in.
  if (!std::isfinite(mass) || mass <= 0) {
    Debug::LogError("Rigidbody: a mass must be a positive finite number; keeping " + std::to_string(mass_) + ".");
    return;
  }
  mass_ = mass;
  if (InWorld()) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (InWorld()) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  if (InWorld()) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetectionMode_ = mode;
  if (InWorld()) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (InWorld()) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetDrag(float drag) {
  // Unlike a bad mass, a bad drag is not refused: NaN, infinity and negatives become 0, so -2
  // switches drag off.
  drag_ = std::isfinite(drag) && drag > 0 ? drag : 0.0f;
  if (InWorld()) world_->RigidbodySettingsChanged(this);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::isfinite(angularDrag) && angularDrag > 0 ? angularDrag : 0.0f;
  if (InWorld()) world_->RigidbodySettingsChanged(this);
}

// In the world the stored velocity can lag, since AddForce changes only the Bullet body there.
Vec3 Rigidbody::GetVelocity() const { return InWorld() ? FromBt(body_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (!IsFinite(velocity)) {
    Debug::LogError("Rigidbody: refused a velocity that is not finite.");
    return;
  }
  velocity_ = velocity;
  if (InWorld()) {
    body_->body->setLinearVelocity(ToBt(velocity));
    // Setting a velocity does not wake a sleeping Bullet body. A zero velocity leaves it asleep,
    // as there is no motion to simulate.
    if (velocity != Vec3(0)) body_->body->activate(true);
  }
}

Vec3 Rigidbody::GetAngularVelocity() const {
  return InWorld() ? FromBt(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
  if (!IsFinite(angularVelocity)) {
    Debug::LogError("Rigidbody: refused an angular velocity that is not finite.");
    return;
  }
  angularVelocity_ = angularVelocity;
  if (InWorld()) {
    body_->body->setAngularVelocity(ToBt(angularVelocity));
    if (angularVelocity != Vec3(0)) body_->body->activate(true);
  }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!IsFinite(force)) {
    Debug::LogError("Rigidbody: refused a force that is not finite.");
    return;
  }
  if (isKinematic_) return;
  if (!InWorld()) {
    // Without a body, an impulse becomes a velocity change at once: 10 on a mass of 2 adds 5.
    // Force and Acceleration need a time step to mean anything, so they are dropped.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    return;
  }
  btRigidBody& body = *body_->body;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    // Bullet divides by mass, so multiplying first cancels it: an acceleration of 3 on a mass of 2
    // is applied as a force of 6.
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force * mass_)); break;
  }
  body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  if (!IsFinite(force) || !IsFinite(position)) {
    Debug::LogError("Rigidbody: refused a force or a point that is not finite.");
    return;
  }
  if (isKinematic_) return;
  if (!InWorld()) {
    // The point is ignored here, so an off-centre push adds no spin.
    AddForce(force, mode);
    return;
  }
  btRigidBody& body = *body_->body;
  // Bullet wants the offset from the centre of mass, not a world point: centre (1,0,0) and point
  // (1,2,0) give (0,2,0).
  const btVector3 arm = ToBt(position) - body.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body.applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: body.applyForce(ToBt(force * mass_), arm); break;
    case ForceMode::Impulse: body.applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: body.applyImpulse(ToBt(force * mass_), arm); break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!IsFinite(torque)) {
    Debug::LogError("Rigidbody: refused a torque that is not finite.");
    return;
  }
  if (isKinematic_) return;
  if (!InWorld()) {
    // Turning a torque impulse into spin needs the body's inertia, so only a direct velocity
    // change is kept.
    if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
    return;
  }
  btRigidBody& body = *body_->body;
  // The world inertia tensor turns accelerations into torques.
  const btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: body.applyTorque(inertia * ToBt(torque)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: body.applyTorqueImpulse(inertia * ToBt(torque)); break;
  }
  body.activate(true);
}

Vec3 Rigidbody::GetPosition() const {
  if (InWorld()) return FromBt(body_->ObjectPose().getOrigin());
  const Transform* t = GetTransform();
  return t != nullptr ? t->GetPosition() : Vec3(0);
}

Quat Rigidbody::GetRotation() const {
  if (InWorld()) return FromBt(body_->ObjectPose().getRotation());
  const Transform* t = GetTransform();
  return t != nullptr ? t->GetRotation() : kQuatIdentity;
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!IsFinite(position)) {
    Debug::LogError("Rigidbody: refused a position that is not finite.");
    return;
  }
  if (!InWorld()) {
    // With no simulation to move through, the Transform jumps to the target immediately.
    if (Transform* t = GetTransform()) t->SetPosition(position);
    return;
  }
  // In the world the pose is not touched here; the target is recorded and flagged for the world. A
  // later call overwrites an earlier target.
  movePosition_ = position;
  hasMovePosition_ = true;
  body_->hasMoveTarget = true;
  world_->MoveTargetAsked();
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  // The length test keeps normalize from dividing by almost zero. Any other length is accepted and
  // scaled, so w = 2 with x, y, z = 0 is stored as w = 1.
  if (!std::isfinite(rotation.w) || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) ||
      !std::isfinite(rotation.z) || glm::length(rotation) < 1e-6f) {
    Debug::LogError("Rigidbody: refused a rotation that is not a finite, non-zero quaternion.");
    return;
  }
  if (!InWorld()) {
    if (Transform* t = GetTransform()) t->SetRotation(glm::normalize(rotation));
    return;
  }
  moveRotation_ = glm::normalize(rotation);
  hasMoveRotation_ = true;
  body_->hasMoveTarget = true;
  world_->MoveTargetAsked();
}

bool Rigidbody::IsSleeping() const { return InWorld() && body_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
  // Stored velocities are cleared even outside the world, so impulses gathered there are
  // discarded.
  velocity_ = Vec3(0);
  angularVelocity_ = Vec3(0);
  if (!InWorld()) return;
  btRigidBody& body = *body_->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  // The forcing call is used because Bullet's plain setter ignores the change when deactivation is
  // disabled on the body.
  body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (!InWorld()) return;
  btRigidBody& body = *body_->body;
  body.forceActivationState(ACTIVE_TAG);
  // Forcing the state leaves Bullet's deactivation timer alone; activate also resets it, so the
  // body does not doze off again at once.
  body.activate(true);
}

}  // namespace engine
