#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics2d/Physics2DTypes.h"

class b2Body;

namespace engine {

class PhysicsWorld2D;

// Puts its object under the 2D simulation (the x-y plane; z is left as it is). The body is made of
// the enabled 2D colliders on the object and its descendants; without any it is out of the
// simulation and keeps its settings and velocity.
//
// A dynamic body is moved by gravity (times its gravity scale), forces and contacts, and its pose
// is written back to the object's transform after each step; moving the transform of a dynamic body
// teleports it at the next step. A kinematic body follows its transform and pushes dynamic bodies.
// Velocities are in units per second, the angular velocity in degrees per second. Frozen position
// axes are held after each step (the body keeps its position on that axis and loses its velocity
// along it); a frozen rotation is fixed in the solver.
class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D GetBodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool GetIsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
  }
  // A body that is not simulated takes part in no step, contact or query.
  bool GetSimulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  float GetGravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Slows the body by a factor 1 / (1 + drag × step) every step; negative values count as 0.
  float GetDrag() const { return drag_; }
  void SetDrag(float drag);
  float GetMass() const;
  // Swept against other bodies so that a fast body never passes through a thin wall.
  bool GetContinuous() const { return continuous_; }
  void SetContinuous(bool continuous);
  RigidbodyConstraints2D GetConstraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D constraints);

  Vec2 GetVelocity() const;
  // Non-finite vectors are refused (logged).
  void SetVelocity(const Vec2& velocity);
  float GetAngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // A force for the next step at the centre of mass, or at a world point (which also turns the
  // body); a torque in the units of the solver. A kinematic body ignores them.
  void AddForce(const Vec2& force);
  void AddForceAtPosition(const Vec2& force, const Vec2& position);
  void AddTorque(float torque);

  Vec2 GetPosition() const;
  // True while the body takes part in the simulation (enabled, simulated, with a collider).
  bool IsInSimulation() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  void ApplySettings();

  PhysicsWorld2D* world_ = nullptr;
  b2Body* body_ = nullptr;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  bool continuous_ = false;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  Vec2 velocity_{0};
  float angularVelocity_ = 0.0f;
  // The pose last exchanged with the transform, to see game code move it.
  Vec2 syncedPosition_{0};
  float syncedAngle_ = 0.0f;
};

}  // namespace engine
