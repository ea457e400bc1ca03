#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class NavMesh;

// Moves its object along paths of the engine's NavMesh. While enabled it is one agent of the
// mesh's crowd, placed at the transform's position; it steers towards its destination at up to
// its speed, changing velocity by at most its acceleration per second, and stops there. With the
// position update on it writes its transform each step (and follows the transform when something
// else moved it); with the rotation update on it faces the way it walks. Disabled, it leaves the
// crowd and moves nothing. An agent that is not on the mesh (none baked, or too far from it)
// refuses destinations and reports IsOnNavMesh false.
class NavMeshAgent : public Component {
 public:
  ~NavMeshAgent() override;

  // Sets the goal and starts a path there (the nearest point of the mesh). False, logged, when the
  // agent is off the mesh or the goal is not near the mesh.
  bool SetDestination(const Vec3& target);
  const Vec3& GetDestination() const { return destination_; }
  bool HasPath() const { return hasPath_; }
  // Drops the path: the agent slows to a halt where it is.
  void ResetPath();
  // A stopped agent keeps its path but does not follow it until it is started again.
  bool IsStopped() const { return stopped_; }
  void SetIsStopped(bool stopped);
  // Horizontal distance left to the destination (0 without a path).
  float RemainingDistance() const;

  float GetSpeed() const { return speed_; }
  void SetSpeed(float speed);
  float GetAcceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  float GetHeight() const { return height_; }
  void SetHeight(float height);

  // The agent's velocity in the crowd (zero while off the mesh or disabled).
  Vec3 GetVelocity() const;
  // Replaces the velocity at once (the next step steers from it).
  void SetVelocity(const Vec3& velocity);

  bool GetUpdatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool update) { updatePosition_ = update; }
  bool GetUpdateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool update) { updateRotation_ = update; }

  bool IsOnNavMesh() const;
  // The agent's position on the mesh (its transform's while off the mesh).
  Vec3 GetNextPosition() const;
  // Moves the agent to a point of the mesh at once. False when that point is not near the mesh.
  bool Warp(const Vec3& position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;
  void ApplyParams();
  void RequestTarget();

  NavMesh* mesh_ = nullptr;
  int index_ = -1;  // the crowd's agent index, -1 while not in the crowd
  Vec3 destination_{0};
  bool hasPath_ = false;
  bool stopped_ = false;
  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  Vec3 lastWritten_{0};
  bool written_ = false;
};

}  // namespace engine
