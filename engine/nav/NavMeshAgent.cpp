/*
 * Forwards an agent's goals, limits and velocity to its Detour crowd entry and reads its motion
 * back. OnEnable binds the agent to the current NavMesh and registers it; after that, mesh_ and
 * index_ lead to the crowd entry, and IsOnNavMesh guards most access to it. Limits and the goal
 * are also held in fields here, so the setters work before the agent has a crowd entry.
 * SetDestination and Warp share RequestTarget, which reports failure by clearing hasPath_.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshInternal.h"

namespace engine {

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

NavMeshAgent::~NavMeshAgent() {
  // The mesh may be gone by now, so the pointer is compared with the current one before it is
  // followed.
  if (mesh_ != nullptr && NavMesh::FindCurrent() == mesh_) mesh_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
  mesh_ = &NavMesh::Current();
  mesh_->Register(this);
}

void NavMeshAgent::OnDisable() {
  if (mesh_ != nullptr) mesh_->Unregister(this);
  hasPath_ = false;
}

bool NavMeshAgent::IsOnNavMesh() const {
  if (mesh_ == nullptr || index_ < 0 || mesh_->impl_->crowd == nullptr) return false;
  const dtCrowdAgent* ag = mesh_->impl_->crowd->getAgent(index_);
  // An active agent in another state, such as invalid or crossing an off-mesh link, counts as off
  // the mesh.
  return ag != nullptr && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!Finite(target)) {
    Debug::LogError("NavMeshAgent: a destination that is not a finite point was refused");
    return false;
  }
  if (!IsOnNavMesh()) {
    Debug::LogWarning("NavMeshAgent: " + GetGameObject()->GetName() + " is not on the navigation mesh");
    return false;
  }
  destination_ = target;
  hasPath_ = true;
  RequestTarget();
  // RequestTarget clears the flag when it finds no polygon or the crowd refuses the target.
  return hasPath_;
}

void NavMeshAgent::RequestTarget() {
  NavMesh::Impl& m = *mesh_->impl_;
  const float center[3] = {destination_.x, destination_.y, destination_.z};
  // Half sizes of the search box: a goal may lie up to 4 units off the mesh on x and z, and 8
  // vertically.
  const float extents[3] = {4.0f, 8.0f, 4.0f};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success even when the box holds no polygon, so a zero ref is tested as well.
  if (dtStatusFailed(m.query->findNearestPoly(center, extents, m.crowd->getFilter(0), &ref, nearest)) || ref == 0 ||
      !m.crowd->requestMoveTarget(index_, ref, nearest)) {
    Debug::LogWarning("NavMeshAgent: no path towards the destination of " + GetGameObject()->GetName());
    hasPath_ = false;
  }
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  if (IsOnNavMesh()) mesh_->impl_->crowd->resetMoveTarget(index_);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  stopped_ = stopped;
  ApplyParams();
}

float NavMeshAgent::RemainingDistance() const {
  if (!hasPath_) return 0.0f;
  const Vec3 p = GetNextPosition();
  // A straight line to the requested point, not the length of the path: from z = -25 to z = 20 at
  // the same x gives 45.
  return std::hypot(destination_.x - p.x, destination_.z - p.z);
}

void NavMeshAgent::SetSpeed(float speed) {
  // Negative speeds become 0, while NaN or infinity keeps the old value.
  speed_ = std::isfinite(speed) ? std::max(0.0f, speed) : speed_;
  ApplyParams();
}
void NavMeshAgent::SetAcceleration(float acceleration) {
  acceleration_ = std::isfinite(acceleration) ? std::max(0.0f, acceleration) : acceleration_;
  ApplyParams();
}
void NavMeshAgent::SetRadius(float radius) {
  // Zero and negative sizes are ignored here, not clamped.
  radius_ = std::isfinite(radius) && radius > 0.0f ? radius : radius_;
  ApplyParams();
}
void NavMeshAgent::SetHeight(float height) {
  height_ = std::isfinite(height) && height > 0.0f ? height : height_;
  ApplyParams();
}

void NavMeshAgent::ApplyParams() {
  if (mesh_ == nullptr || index_ < 0 || mesh_->impl_->crowd == nullptr) return;
  const dtCrowdAgentParams params = mesh_->impl_->Params(*this);
  mesh_->impl_->crowd->updateAgentParameters(index_, &params);
}

Vec3 NavMeshAgent::GetVelocity() const {
  if (!IsOnNavMesh()) return Vec3{0};
  const dtCrowdAgent* ag = mesh_->impl_->crowd->getAgent(index_);
  return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

void NavMeshAgent::SetVelocity(const Vec3& velocity) {
  if (!Finite(velocity) || !IsOnNavMesh()) return;
  dtCrowdAgent* ag = mesh_->impl_->crowd->getEditableAgent(index_);
  const float v[3] = {velocity.x, velocity.y, velocity.z};
  // Current, avoidance-adjusted and desired velocity are all replaced, so none keeps the old
  // motion.
  dtVcopy(ag->vel, v);
  dtVcopy(ag->nvel, v);
  dtVcopy(ag->dvel, v);
}

Vec3 NavMeshAgent::GetNextPosition() const {
  if (!IsOnNavMesh()) return GetTransform()->GetPosition();
  const dtCrowdAgent* ag = mesh_->impl_->crowd->getAgent(index_);
  return {ag->npos[0], ag->npos[1], ag->npos[2]};
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (mesh_ == nullptr || !Finite(position)) return false;
  Vec3 hit;
  if (!mesh_->SamplePosition(position, hit, 2.0f)) return false;
  // The transform moves first because PlaceAgent puts the agent at the transform's position.
  GetTransform()->SetPosition(hit);
  const bool hadPath = hasPath_;
  hasPath_ = false;
  mesh_->PlaceAgent(this);
  if (hadPath) {
    // The path from the old position is no use here, so the same destination is requested again
    // from the new one.
    hasPath_ = true;
    RequestTarget();
  }
  return IsOnNavMesh();
}

}  // namespace engine
