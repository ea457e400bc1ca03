#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Engine;
class Rigidbody;

// The 3D physics of one engine, on Bullet: the bodies of every enabled Rigidbody and collider, the
// layer collision matrix, gravity and the queries. One per engine (Engine::Service), created on
// first use by the physics components; it steps once per fixed step of the frame loop, after
// FixedUpdate, by the fixed delta time.
//
// One step: colliders enabled since the last step join; transforms moved by game code move their
// bodies (kinematic ones sweep and push, dynamic and static ones are placed); the simulation runs;
// dynamic bodies write their poses back to their transforms; contact and trigger reports go out.
// Bodies are handled in the order they joined, and nothing reads the wall clock, so one sequence
// of calls gives the same poses on one build.
//
// A body collides by the layer of its object (the Rigidbody's object, or a static or trigger
// collider's own object); queries test the layer of each collider's own object.
class PhysicsWorld {
 public:
  // Binds to the current engine (Engine::Instance()) and hooks into its physics phase.
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world, created when missing; throws when no engine is running.
  static PhysicsWorld& Current();
  // The current engine's world when it exists, else null.
  static PhysicsWorld* FindCurrent();

  Vec3 GetGravity() const;
  void SetGravity(const Vec3& gravity);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  // Iterations of the contact solver per step (more: stiffer piles, slower steps); at least 1.
  int GetSolverIterations() const;
  void SetSolverIterations(int iterations);

  // Whether a dynamic body in discrete mode is swept when it moves fast, as the continuous modes
  // sweep theirs (off by default): a world that must never let a fast body through a wall, whatever
  // mode its bodies ask for, turns it on. Applies to the bodies already there too.
  bool GetSweepsFastDiscreteBodies() const;
  void SetSweepsFastDiscreteBodies(bool sweep);

  // Advances the simulation by one step of `deltaTime` seconds (the frame loop calls it; a
  // non-positive or non-finite step only synchronises).
  void Step(float deltaTime);
  void SyncTransforms();

  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                  int layerMask);
  std::vector<Ref<Collider>> OverlapSphere(const Vec3& center, float radius, int layerMask);

  // Bodies now in the simulation (dynamic, kinematic, static and trigger), counting colliders
  // enabled since the last step.
  std::size_t BodyCount();
  // Steps run so far.
  std::int64_t StepCount() const;
  // Pairs of bodies whose bounds overlap, as the last step or change of the simulation left them.
  std::size_t PairCount() const;
  // Places taken in the list of colliders waiting to join the simulation at the next step (a
  // collider waits in one place however often it left and came back since).
  std::size_t WaitingColliderPlaces() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  // Called by the components.
  // Attaches colliders enabled since the last step and rebuilds the bodies they changed.
  void Flush();
  void ColliderEnabled(Collider* collider);
  void ColliderDisabled(Collider* collider);
  void ColliderChanged(Collider* collider);
  void RigidbodyEnabled(Rigidbody* rigidbody);
  void RigidbodyDisabled(Rigidbody* rigidbody);
  // Re-applies the Rigidbody's settings to its Bullet body (mass, gravity, kinematic, mode, ...).
  void RigidbodySettingsChanged(Rigidbody* rigidbody);
  // A body in the world was given a pose to move to at the next step.
  void MoveTargetAsked();

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
