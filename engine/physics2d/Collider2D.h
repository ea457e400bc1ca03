#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics2d/Physics2DTypes.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;
struct b2Transform;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// The base of the 2D shapes. A collider moves with the nearest enabled Rigidbody2D among its object
// and the object's ancestors; without one it is a static collider that follows its transform. A
// disabled collider is out of the simulation and out of every query.
//
// A trigger has no physical response: it reports OnTriggerEnter2D/Exit2D when it starts and stops
// overlapping another collider (kinematic and static ones included, but not two static ones). The
// collider's object layer filters both contacts and queries, read again at each step.
//
// The shape is sized by the collider's settings times the object's world scale when it joins the
// simulation; its place on a body's child object is taken then too. A change of settings rebuilds
// it at the next step.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool GetIsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const Vec2& GetOffset() const { return offset_; }
  void SetOffset(const Vec2& offset);
  const PhysicsMaterial2D& GetMaterial() const { return material_; }
  void SetMaterial(const PhysicsMaterial2D& material);

  // The body the collider moves with; null for a static collider.
  Rigidbody2D* GetAttachedRigidbody() const { return attachedRigidbody_; }
  // Whether the collider is in the simulation now (its shapes are built).
  bool IsInSimulation() const { return !fixtures_.empty(); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Adds the collider's shapes to the body, placed by `local` (the collider's pose in the body,
  // offset included) at the given world scale, with the material and filter already in `def`.
  virtual void CreateFixtures(b2Body& body, const b2Transform& local, const Vec2& scale, b2FixtureDef& def) = 0;
  void ShapeChanged();
  // For CreateFixtures: records a fixture as this collider's.
  void AddFixture(b2Body& body, b2FixtureDef& def);

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;
  PhysicsWorld2D* world_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
  Rigidbody2D* attachedRigidbody_ = nullptr;
  bool pending_ = false;
  std::uint64_t sequence_ = 0;
  int filteredLayer_ = 0;
  Vec2 syncedPosition_{0};
  float syncedAngle_ = 0.0f;

  bool isTrigger_ = false;
  Vec2 offset_{0};
  PhysicsMaterial2D material_;
};

}  // namespace engine
