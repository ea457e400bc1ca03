/*
 * Runs one crowd member from spawn to despawn: it takes a role, walks to the crowd's current
 * checkpoint, reacts to triggers and car hits, and ends by dying, dancing or going back to the
 * object pool. InitializeCrowdAI prepares each reuse by clearing the last life's state before a
 * role is applied. The role then sets up agent, body, layer, tag and material, and decides which
 * events the member answers. The CrowdController supplies the checkpoint, leader and movement
 * state, and is told of arrivals, pickups and deaths. Colour blends and the delayed end of a
 * ragdoll outlast the call that starts them, so they are stopped or checked when the member
 * changes state.
 */
#include "game/arcade/crowd/CrowdAIController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/VagabondGroup.h"
#include "game/core/VexoCoroutineController.h"

namespace orvane {

namespace {

engine::Color Blend(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Length(const engine::Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

// Any of these may be missing on a prefab, so later code tests each reference before use. The
// crowd found here is only a starting value: InitializeCrowdAI and a vagabond pickup both replace
// it.
void CrowdAIController::Awake() {
  _crowdController = GetComponentInParent<CrowdController>();
  _aiNavMeshAgent = GetComponent<engine::NavMeshAgent>();
  _skinBinder = GetComponent<SkinBinder>();
  _rigidbody = GetComponent<engine::Rigidbody>();
  _capsuleCollider = GetComponent<engine::CapsuleCollider>();
}

// The order matters. The skin is bound first because the two calls after it work on the binder's
// animator and renderer. The reset comes before the role because it switches the agent off, and a
// leader or follower role switches it on again.
void CrowdAIController::InitializeCrowdAI(CrowdController* crowdController, CrowdTypes crowdType,
                                          const SkinConfig& skinConfig) {
  BindSkin(skinConfig);
  ResetVariables();
  InitializeVariables();
  _crowdController = crowdController;
  _crowdType = crowdType;
  switch (crowdType) {
    case CrowdTypes::Leader: SetAsLeader(false); break;
    case CrowdTypes::Follower: SetAsFollower(false); break;
    case CrowdTypes::Vagabond: SetAsVagabond(); break;
  }
}

void CrowdAIController::BindSkin(const SkinConfig& skinConfig) {
  if (SkinBinder* binder = _skinBinder.Get()) binder->BindSkin(skinConfig);
}

// Changes the skin in the middle of a life, so ResetVariables is left out and the role, flags and
// crowd stay as they are. The clones are rebuilt because the old ones were copied from the
// previous skin's materials.
void CrowdAIController::BindSkinInGame(const SkinConfig& skinConfig) {
  BindSkin(skinConfig);
  InitializeVariables();
}

void CrowdAIController::ResetVariables() {
  // Marks a new life, so a delayed callback started in an earlier one can tell that this pooled
  // object has been reused.
  ++_life;
  _isDead = false;
  _isDestroyed = false;
  _isFinishedLevel = false;
  _isReachedCheckpoint = false;
  _lastHitCar = nullptr;
  _leaderDesiredRotationY = 0.0f;
  // The blend is stopped before its clones are dropped, or its next step would run on into the new
  // life.
  StopLerpMaterialColorVexo();
  _cloneMaterials.clear();
  if (engine::NavMeshAgent* agent = _aiNavMeshAgent.Get()) {
    agent->SetUpdatePosition(false);
    agent->SetUpdateRotation(false);
    agent->SetVelocity(engine::Vec3(0));
    // The agent stays off until a role needs it: JoinCrowdAs enables it, while a vagabond keeps it
    // off.
    agent->SetEnabled(false);
  }
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
  }
  if (SkinBinder* binder = _skinBinder.Get(); binder != nullptr && binder->SkinAnimator) {
    engine::Animator* animator = binder->SkinAnimator.Get();
    // The previous life may have ended with the animator disabled, by the ragdoll callback or by
    // DestroyAI, so it is enabled before a clip is played.
    animator->SetEnabled(true);
    animator->SetBool("isDead", false);
    animator->SetBool("isWin", false);
    animator->SetBool("isRun", false);
    animator->Play(_idleAnimationKey);
  }
  // A dance turn from the last life would go on writing angles over the rotation reset below, so
  // it is killed first.
  engine::Tween::KillTweensOf(GetTransform());
  GetTransform()->SetLocalRotation(engine::kQuatIdentity);
  GetTransform()->SetLocalScale(engine::Vec3(1.0f));
}

// Gives the member its own copies of the skin's materials, because a blend writes colours into
// them and shared materials would change on other members too. An empty slot gets a default
// material, which keeps one clone per slot. Without a renderer the lists stay empty and a blend
// has nothing to colour.
void CrowdAIController::InitializeVariables() {
  _cloneMaterials.clear();
  _colors.clear();
  _emissionColors.clear();
  SkinBinder* binder = _skinBinder.Get();
  engine::SkinnedMeshRenderer* renderer = binder != nullptr ? binder->SkinMeshRenderer.Get() : nullptr;
  if (renderer == nullptr) return;
  for (const auto& material : renderer->GetMaterials()) {
    auto clone = std::make_shared<engine::Material>(material != nullptr ? *material : engine::Material());
    _colors.push_back(clone->GetColor("_Color"));
    _emissionColors.push_back(clone->GetColor("_EmissionColor"));
    _cloneMaterials.push_back(std::move(clone));
  }
  renderer->SetMaterials(_cloneMaterials);
}

// The setup leaders and followers share; they differ only in the speed, acceleration and mass
// passed in. The body becomes dynamic so that it can take part in collisions, but gravity stays
// off because the agent carries it over the ground. The caller must set _crowdType first, since
// ChangeLayerAndTag reads it.
void CrowdAIController::JoinCrowdAs(float speed, float acceleration, float mass) {
  if (auto* capsule = _capsuleCollider.Get()) capsule->SetEnabled(true);
  if (auto* agent = _aiNavMeshAgent.Get()) {
    agent->SetEnabled(true);
    agent->SetUpdatePosition(true);
    agent->SetUpdateRotation(true);
    agent->SetVelocity(engine::Vec3(0));
    agent->SetSpeed(speed);
    agent->SetAcceleration(acceleration);
  }
  SetRigidbodyKinematicStatus(false);
  if (SkinBinder* binder = _skinBinder.Get(); binder != nullptr && binder->SkinAnimator) {
    binder->SkinAnimator->SetSpeed(_animatorDefaultSpeed);
  }
  SetRigidbodyMass(mass);
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetUseGravity(false);
  SetRigidbodyConstraints(_leaderRigidbodyConstraints);
  ChangeLayerAndTag();
}

void CrowdAIController::SetAsLeader(bool /*fromFollower*/) {
  _crowdType = CrowdTypes::Leader;
  JoinCrowdAs(_moveLeaderSpeed, _moveLeaderAcceleration, _leaderMass);
  // A follower promoted soon after its pickup may still be blending. Left running, that blend
  // would finish by putting the follower material over the leader's.
  StopLerpMaterialColorVexo();
  ChangeMaterial();
}

void CrowdAIController::SetAsFollower(bool fromVagabond) {
  _crowdType = CrowdTypes::Follower;
  JoinCrowdAs(_moveFollowerSpeed, _moveFollowerAcceleration, _followerMass);
  CrowdController* crowd = _crowdController.Get();
  // Only a vagabond just picked up fades into its new colour; a follower set up at spawn, or one
  // joining during booster mode, changes at once. A missing crowd counts as not being in booster
  // mode.
  if (fromVagabond && (crowd == nullptr || !crowd->IsInBoosterMode)) {
    StartLerpMaterialColorVexo(0.01f, 0.06f, _vagabondMaterial, _followerMaterial);
  } else {
    ChangeMaterial();
  }
}

void CrowdAIController::SetAsVagabond() {
  _crowdType = CrowdTypes::Vagabond;
  if (auto* capsule = _capsuleCollider.Get()) capsule->SetEnabled(true);
  if (auto* agent = _aiNavMeshAgent.Get()) {
    agent->SetUpdatePosition(true);
    agent->SetUpdateRotation(true);
    agent->SetVelocity(engine::Vec3(0));
    agent->SetSpeed(_moveVagabondSpeed);
    agent->SetAcceleration(_moveVagabondAcceleration);
    // The agent gets its vagabond speeds but stays disabled, and the body is kinematic, so the
    // member stands in place. SetAsFollower undoes both through JoinCrowdAs when a crowd picks it
    // up.
    agent->SetEnabled(false);
  }
  SetRigidbodyKinematicStatus(true);
  if (SkinBinder* binder = _skinBinder.Get(); binder != nullptr && binder->SkinAnimator) {
    binder->SkinAnimator->SetSpeed(_animatorDefaultSpeed);
    // A random start point keeps the vagabonds of a group from idling in step.
    binder->SkinAnimator->Play(_idle2AnimationKey, 0, engine::Random::Value());
  }
  SetRigidbodyMass(_vagabondMass);
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetUseGravity(false);
  SetRigidbodyConstraints(_leaderRigidbodyConstraints);
  ChangeLayerAndTag();
  ChangeMaterial();
}

void CrowdAIController::SetAnimatorBool(const char* parameter, bool value) {
  SkinBinder* binder = _skinBinder.Get();
  engine::Animator* animator = binder != nullptr ? binder->SkinAnimator.Get() : nullptr;
  if (animator == nullptr) return;
  const bool was = animator->GetBool(parameter);
  animator->SetBool(parameter, value);
  // MoveAI and StopAI may be called again and again with the same value; a fade on each call would
  // keep restarting the clip, so one starts only on a change.
  if (was == value) return;
  // The skin's clips follow the parameters: running, the win dance, back to idle.
  const std::string_view name = parameter;
  // A change of isRun doesn't interrupt the win dance. Turning isWin off starts no clip here;
  // ResetVariables plays the idle clip itself.
  if (name == "isRun" && !animator->GetBool("isWin")) animator->CrossFade(value ? "run" : _idleAnimationKey, 0.2f);
  if (name == "isWin" && value) animator->CrossFade("dance", 0.2f);
}

// Ignored while the member waits at a checkpoint, so MoveCheckpoint has to be called before this
// can send it on. The run clip starts even if the agent can't take a destination, for instance
// because it is disabled or off the nav mesh.
void CrowdAIController::MoveAI(engine::Transform* target) {
  if (_isReachedCheckpoint) return;
  SetAnimatorBool("isRun", true);
  engine::NavMeshAgent* agent = _aiNavMeshAgent.Get();
  if (agent != nullptr && target != nullptr && agent->IsEnabled() && agent->IsOnNavMesh()) {
    agent->SetDestination(target->GetPosition());
    agent->SetIsStopped(false);
  }
}

void CrowdAIController::StopAI() {
  SetAnimatorBool("isRun", false);
  engine::NavMeshAgent* agent = _aiNavMeshAgent.Get();
  if (agent != nullptr && agent->IsEnabled() && agent->IsOnNavMesh()) {
    // The path is dropped as well as halted, so the member needs a new destination from MoveAI to
    // walk on. ReleaseAI only lifts the halt and sets no goal.
    agent->ResetPath();
    agent->SetIsStopped(true);
  }
}

void CrowdAIController::ReleaseAI() {
  SetAnimatorBool("isRun", true);
  if (engine::NavMeshAgent* agent = _aiNavMeshAgent.Get(); agent != nullptr && agent->IsEnabled()) {
    agent->SetIsStopped(false);
  }
}

void CrowdAIController::ReachCheckpoint() {
  // While this flag is up, MoveAI does nothing and Update skips its arrival test, so the member
  // holds still until MoveCheckpoint clears it.
  _isReachedCheckpoint = true;
  StopAI();
}

void CrowdAIController::MoveCheckpoint() { _isReachedCheckpoint = false; }

void CrowdAIController::Update() {
  CrowdController* crowd = _crowdController.Get();
  if (crowd == nullptr || !crowd->ShouldCrowdMove || _crowdType == CrowdTypes::Vagabond || _isDead || _isDestroyed ||
      _isReachedCheckpoint) {
    return;
  }
  engine::Transform* checkpoint = crowd->CurrentCheckPoint.Get();
  if (checkpoint == nullptr) return;
  const engine::Vec3 d = checkpoint->GetPosition() - GetTransform()->GetPosition();
  // Squared lengths are compared to spare a square root; a member exactly at the arrival distance
  // counts as arrived.
  if (d.x * d.x + d.y * d.y + d.z * d.z <= CrowdController::kArrivalDistance * CrowdController::kArrivalDistance) {
    // The flag is raised before the crowd is told, so the arrival is reported once, and if the
    // crowd releases its members within that call, the release isn't overwritten afterwards.
    _isReachedCheckpoint = true;
    StopAI();
    crowd->ReachCheckpoint(this);
  }
}

void CrowdAIController::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr || _isDead || _isDestroyed) return;
  engine::GameObject* go = other->GetGameObject();
  CrowdController* crowd = _crowdController.Get();
  // Vagabonds trigger nothing themselves: they are picked up when a leader or follower touches
  // their group's trigger.
  if (go == nullptr || crowd == nullptr || _crowdType == CrowdTypes::Vagabond) return;
  const std::string& tag = go->GetTag();
  if (tag == CrowdTags::kVagabondGroup) {
    VagabondGroup* group = go->GetComponent<VagabondGroup>();
    if (group == nullptr) return;
    // A copy is walked because the loop removes each vagabond from the group as it goes, which
    // could invalidate an iterator into the group's own list.
    const std::vector<engine::Ref<CrowdAIController>> vagabonds = group->GetVagabondGroupList();
    for (const auto& ref : vagabonds) {
      CrowdAIController* vagabond = ref.Get();
      if (vagabond == nullptr) continue;
      group->RemoveVagabondFromGroup(vagabond);
      crowd->AddAIToCrowd(vagabond);
      // The crowd has to be set before SetAsFollower, which asks it about booster mode. MoveAI
      // comes last because the agent is enabled only by SetAsFollower.
      vagabond->_crowdController = crowd;
      vagabond->GetTransform()->SetParent(crowd->GetTransform(), true);
      vagabond->SetAsFollower(true);
      // A newcomer starts walking only if the crowd is under way; if the crowd stands at a
      // checkpoint, it waits with the others.
      if (crowd->IsMoving && !crowd->IsInCheckpoint) vagabond->MoveAI(crowd->CurrentCheckPoint.Get());
    }
    group->DestroyVagabondGroup();
  } else if (tag == CrowdTags::kDiamond) {
    crowd->CollectDiamond(go);
  } else if (tag == CrowdTags::kBonus) {
    crowd->CollectBonus(go);
  } else if (tag == CrowdTags::kFinishLine) {
    crowd->FinishLevel();
  }
}

void CrowdAIController::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* car = collision.gameObject.Get();
  // Repeated contacts with the same car are ignored, so one crash gives one throw. Death isn't
  // tested: a second, different car throws the body again, while DieAI returns early and the crowd
  // isn't told twice.
  if (car == nullptr || car->GetTag() != CrowdTags::kCar || car == _lastHitCar.Get() || _isDestroyed ||
      _crowdType == CrowdTypes::Vagabond) {
    return;
  }
  _lastHitCar = car;
  // Points from the car to the member, so the throw goes away from the car.
  const engine::Vec3 direction = GetTransform()->GetPosition() - car->GetTransform()->GetPosition();
  const engine::Vec3 point =
      collision.contacts.empty() ? GetTransform()->GetPosition() : collision.contacts.front().point;
  // Dying comes first because it frees the body from its agent, swaps its constraints and turns
  // gravity on; the throw needs all three.
  DieAI();
  RagdollAI(point, direction, collision.relativeVelocity);
}

void CrowdAIController::DieAI() {
  if (_isDead) return;
  // Set before the crowd is called, so a call back into DieAI from there returns at once.
  _isDead = true;
  GetGameObject()->SetLayer(CrowdLayers::kDead);
  // The role is noted before the crowd is called. The member leaves the crowd before a new leader
  // is chosen, so the dead one is no longer in it to be picked.
  const bool wasLeader = _crowdType == CrowdTypes::Leader;
  if (CrowdController* crowd = _crowdController.Get()) {
    crowd->RemoveAIFromCrowd(this);
    if (wasLeader) crowd->ChangeCrowdLeader();
  }
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
  }
  SetRigidbodyKinematicStatus(false);
  SetRigidbodyConstraints(_dieRigidbodyConstraints);
  // Carried by its agent while it lived; now it falls.
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetUseGravity(true);
  StopLerpMaterialColorVexo();
  if (engine::NavMeshAgent* agent = _aiNavMeshAgent.Get()) {
    agent->SetUpdatePosition(false);
    agent->SetUpdateRotation(false);
    agent->SetVelocity(engine::Vec3(0));
    // A live agent would go on steering the transform and pull the body back to the nav mesh,
    // against the fall.
    agent->SetEnabled(false);
  }
  StartLerpMaterialColorVexo(0.01f, 0.06f, _leaderMaterial, _leaderDieMaterial);
}

void CrowdAIController::RagdollAI(const engine::Vec3& /*collisionPosition*/, const engine::Vec3& collisionDirection,
                                  const engine::Vec3& collisionRelativeVelocity) {
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
  }
  // A member and a car at one point give no direction: the throw goes along +z rather than
  // spreading a NaN through the physics world.
  const float length = Length(collisionDirection);
  const engine::Vec3 n = length > 1e-5f && std::isfinite(length) ? collisionDirection / length : engine::kVec3Forward;
  // The height of the throw is random and doesn't depend on the direction. For n = (1, 0, 0) the
  // impulse is 20 along x and between 5 and 12 upwards.
  ApplyRigidbodyForce(engine::Vec3(n.x, engine::Random::Range(0.25f, 0.6f), n.z) * 20.0f, engine::ForceMode::Impulse);
  const float relativeY = std::isfinite(collisionRelativeVelocity.y) ? collisionRelativeVelocity.y : 0.0f;
  // The vertical impact speed scales the spin: a clamped value of 0 leaves the random multiplier
  // as drawn, and the maximum doubles it, since max / max + 1 = 2. The minimum must not exceed the
  // maximum, as std::clamp requires, and the maximum must not be 0 because it is a divisor.
  const float c = std::clamp(relativeY, _rigidbodyClampVelocityMultiplierRagdollMinValue,
                             _rigidbodyClampVelocityMultiplierRagdollMaxValue);
  const float factor =
      (c / _rigidbodyClampVelocityMultiplierRagdollMaxValue + 1.0f) *
      engine::Random::Range(_rigidbodyTorqueMultiplierRagdollMinValue, _rigidbodyTorqueMultiplierRagdollMaxValue);
  if (engine::Rigidbody* body = _rigidbody.Get()) body->AddTorque(n * factor, engine::ForceMode::Impulse);
  SkinBinder* binder = _skinBinder.Get();
  if (binder != nullptr && binder->SkinAnimator) binder->SkinAnimator->Play(_dieAnimationKey);
  // The callback holds a reference and a life number, since within two seconds the member may be
  // gone or back in play. If it dies in life 3 and respawns as life 4, the numbers differ and the
  // new life keeps its animator running.
  engine::Ref<CrowdAIController> self(this);
  const std::uint32_t life = _life;
  VexoCoroutineController::DoAfterGivenTime(2.0f, [self, life] {
    CrowdAIController* member = self.Get();
    if (member == nullptr || member->_life != life || !member->_isDead) return;
    SkinBinder* skin = member->_skinBinder.Get();
    if (skin != nullptr && skin->SkinAnimator) skin->SkinAnimator->SetEnabled(false);
  });
}

void CrowdAIController::DanceAI() {
  if (_isFinishedLevel) return;
  // Runs once per life. The flag also stops RotateAI from turning the member, which would fight
  // the tween below.
  _isFinishedLevel = true;
  SetRigidbodyKinematicStatus(true);
  // Without its capsule the member no longer meets cars or pickups while it dances.
  if (auto* capsule = _capsuleCollider.Get()) capsule->SetEnabled(false);
  if (engine::NavMeshAgent* agent = _aiNavMeshAgent.Get()) {
    agent->SetUpdatePosition(false);
    agent->SetUpdateRotation(false);
    agent->SetVelocity(engine::Vec3(0));
    agent->SetEnabled(false);
  }
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
  }
  engine::Transform* t = GetTransform();
  // Euler angles tweened as numbers, so a turn may go beyond 360 degrees.
  engine::Tween::To(
      t, [t] { return t->GetLocalEulerAngles(); }, [t](engine::Vec3 e) { t->SetLocalEulerAngles(e); },
      _danceRotateTargetVector, 0.3f)
      .OnComplete([self = engine::Ref<CrowdAIController>(this)] {
        CrowdAIController* member = self.Get();
        if (member == nullptr) return;
        SkinBinder* skin = member->_skinBinder.Get();
        if (skin != nullptr && skin->SkinAnimator) skin->SkinAnimator->SetSpeed(member->_animatorDefaultSpeed);
        member->SetAnimatorBool("isWin", true);
      });
}

void CrowdAIController::DestroyAI() {
  // Keeps the object from being handed to the pool twice in one life; ResetVariables clears the
  // flag for the next.
  if (_isDestroyed) return;
  _isDestroyed = true;
  SkinBinder* binder = _skinBinder.Get();
  if (binder != nullptr && binder->SkinAnimator) binder->SkinAnimator->SetEnabled(false);
  StopLerpMaterialColorVexo();
  engine::ObjectPool::Current().Despawn(GetGameObject());
  if (binder != nullptr) binder->DestroySkin();
}

// Turns by at most maxDegrees per call and lands on the target when it is within reach. With 90
// degrees to go and a limit of 9, slerp gets 0.1 and covers a tenth of the arc. The 1e-4 test
// keeps a tiny angle from becoming the divisor when the limit is 0.
void CrowdAIController::TurnTowards(const engine::Quat& target, float maxDegrees) {
  engine::Transform* t = GetTransform();
  const engine::Quat current = t->GetRotation();
  const float angle = engine::QuatAngle(current, target);
  if (angle <= maxDegrees || angle <= 1e-4f) {
    t->SetRotation(target);
    return;
  }
  t->SetRotation(glm::slerp(current, target, maxDegrees / angle));
}

void CrowdAIController::RotateAI() {
  // The desired heading is pulled back towards straight ahead by a fixed amount per call. This
  // stands before the early return, so it also goes on for dead and dancing members.
  if (_leaderDesiredRotationY > 0.0f) {
    _leaderDesiredRotationY -= _rotateAccelerationAmount;
  } else if (_leaderDesiredRotationY < 0.0f) {
    _leaderDesiredRotationY += _rotateAccelerationAmount;
  }
  if (_isDead || _isFinishedLevel) return;
  const float dt = engine::Time::DeltaTime();
  if (_crowdType == CrowdTypes::Follower) {
    CrowdController* crowd = _crowdController.Get();
    CrowdAIController* leader = crowd != nullptr ? crowd->CrowdLeader.Get() : nullptr;
    // A follower copies the leader's actual rotation, not the desired one, so it trails behind the
    // leader's turn. Without a leader it keeps its heading.
    if (leader != nullptr) TurnTowards(leader->GetTransform()->GetRotation(), _rotateFollowerSpeed * dt);
  } else if (_crowdType == CrowdTypes::Leader) {
    TurnTowards(engine::EulerToQuat({0, _leaderDesiredRotationY, 0}), _rotateLeaderSpeed * dt);
  }
}

void CrowdAIController::WaitAndChangeLayer() { StartCoroutine(WaitAndChangeLayerRoutine()); }

// Changes the layer alone and leaves the tag. The next role change sets both again through
// ChangeLayerAndTag.
engine::Routine CrowdAIController::WaitAndChangeLayerRoutine() {
  co_await engine::WaitForSeconds(0.5);
  GetGameObject()->SetLayer(CrowdLayers::kWaited);
}

// Keeps layer and tag in step with the role. It reads _crowdType, so the SetAs methods store the
// role before they get here.
void CrowdAIController::ChangeLayerAndTag() {
  engine::GameObject* go = GetGameObject();
  switch (_crowdType) {
    case CrowdTypes::Leader:
      go->SetLayer(CrowdLayers::kLeader);
      go->SetTag(CrowdTags::kLeader);
      break;
    case CrowdTypes::Follower:
      go->SetLayer(CrowdLayers::kFollower);
      go->SetTag(CrowdTags::kFollower);
      break;
    case CrowdTypes::Vagabond:
      go->SetLayer(CrowdLayers::kVagabond);
      go->SetTag(CrowdTags::kVagabond);
      break;
  }
}

std::shared_ptr<engine::Material> CrowdAIController::RoleMaterial() const {
  switch (_crowdType) {
    case CrowdTypes::Leader: return _leaderMaterial;
    case CrowdTypes::Follower: return _followerMaterial;
    case CrowdTypes::Vagabond: return _vagabondMaterial;
  }
  // Reached only for a value outside the enum; ChangeMaterial then leaves the renderer alone.
  return nullptr;
}

void CrowdAIController::ChangeMaterial() {
  SkinBinder* binder = _skinBinder.Get();
  engine::SkinnedMeshRenderer* renderer = binder != nullptr ? binder->SkinMeshRenderer.Get() : nullptr;
  const std::shared_ptr<engine::Material> material = RoleMaterial();
  if (renderer == nullptr || material == nullptr) return;
  // Fills each slot with the same shared material, and at least one slot if the renderer has none:
  // three slots get three pointers to one material. The clones leave the renderer but stay in
  // _cloneMaterials for the next blend.
  renderer->SetMaterials(std::vector<std::shared_ptr<engine::Material>>(
      std::max<std::size_t>(1, renderer->GetMaterials().size()), material));
}

void CrowdAIController::StartLerpMaterialColorVexo(float smoothness, float durationInSeconds,
                                                   std::shared_ptr<engine::Material> startMaterial,
                                                   std::shared_ptr<engine::Material> endMaterial) {
  // Only one blend may run at a time, or two would write to the same clones by turns.
  StopLerpMaterialColorVexo();
  // Written as negated comparisons so that NaN is refused too; both values are used as divisors or
  // waits in the routine.
  if (!(smoothness > 0.0f) || !(durationInSeconds > 0.0f)) return;
  _materialBlendSteps = 0;
  _lerpMaterialCoroutine = StartCoroutine(
      LerpMaterialColorVexo(smoothness, durationInSeconds, std::move(startMaterial), std::move(endMaterial)));
}

void CrowdAIController::StopLerpMaterialColorVexo() {
  if (_lerpMaterialCoroutine) StopCoroutine(_lerpMaterialCoroutine);
  _lerpMaterialCoroutine.Reset();
}

engine::Routine CrowdAIController::LerpMaterialColorVexo(float smoothness, float durationInSeconds,
                                                         std::shared_ptr<engine::Material> startMaterial,
                                                         std::shared_ptr<engine::Material> endMaterial) {
  const float step = smoothness / durationInSeconds;
  // Counted in whole steps, so (0.01, 0.06) gives exactly 6 blends whatever the float rounding.
  const int steps = static_cast<int>(std::ceil(1.0f / step - 1e-4f));
  for (int i = 0; i < steps; ++i) {
    // Progress starts at 0 and stops one step short of 1: with six steps it runs 0, 1/6 and so on
    // to 5/6. The end colour comes from the end material set after the loop.
    const float progress = static_cast<float>(i) * step;
    // The routine waits only outside this inner loop, so BindSkinInGame can rebuild the clones
    // between two steps; the next step then colours the new ones.
    for (auto& material : _cloneMaterials) {
      if (startMaterial == nullptr || endMaterial == nullptr) break;
      material->SetColor("_Color", Blend(startMaterial->GetColor("_Color"), endMaterial->GetColor("_Color"), progress));
      material->SetColor("_EmissionColor", Blend(startMaterial->GetColor("_EmissionColor"),
                                                 endMaterial->GetColor("_EmissionColor"), progress));
    }
    SkinBinder* binder = _skinBinder.Get();
    // ChangeMaterial may have put a shared role material on the renderer, so the clones have to be
    // set for the blend to show.
    if (binder != nullptr && binder->SkinMeshRenderer) binder->SkinMeshRenderer->SetMaterials(_cloneMaterials);
    ++_materialBlendSteps;
    co_await engine::WaitForSeconds(smoothness);
  }
  SkinBinder* binder = _skinBinder.Get();
  if (binder != nullptr && binder->SkinMeshRenderer && endMaterial != nullptr) {
    binder->SkinMeshRenderer->SetMaterials(std::vector<std::shared_ptr<engine::Material>>(
        std::max<std::size_t>(1, binder->SkinMeshRenderer->GetMaterials().size()), endMaterial));
  }
  // The routine has ended, so its handle is cleared and a later stop finds nothing to stop.
  _lerpMaterialCoroutine.Reset();
}

void CrowdAIController::ChangeMaterialColor(const engine::Color& /*color*/) {}
void CrowdAIController::ResetMaterialColor() {}

// The two branches use opposite orders so that the body isn't kinematic and in Continuous mode at
// once, not even between the two calls.
void CrowdAIController::SetRigidbodyKinematicStatus(bool isKinematic) {
  engine::Rigidbody* body = _rigidbody.Get();
  if (body == nullptr) return;
  if (isKinematic) {
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
    body->SetIsKinematic(true);
  } else {
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  }
}

void CrowdAIController::SetRigidbodyConstraints(engine::RigidbodyConstraints constraints) {
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetConstraints(constraints);
}
void CrowdAIController::SetRigidbodyMass(float mass) {
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetMass(mass);
}
// Without a mode the force is an impulse: it changes the velocity at once, by force divided by
// mass.
void CrowdAIController::ApplyRigidbodyForce(const engine::Vec3& force) {
  if (engine::Rigidbody* body = _rigidbody.Get()) body->AddForce(force, engine::ForceMode::Impulse);
}
void CrowdAIController::ApplyRigidbodyForce(const engine::Vec3& force, engine::ForceMode forceMode) {
  if (engine::Rigidbody* body = _rigidbody.Get()) body->AddForce(force, forceMode);
}
void CrowdAIController::ApplyRigidbodyTorque(const engine::Vec3& torque) {
  if (engine::Rigidbody* body = _rigidbody.Get()) body->AddTorque(torque, engine::ForceMode::Impulse);
}
void CrowdAIController::ApplyRigidbodyForceAtPosition(const engine::Vec3& force, const engine::Vec3& forcePosition) {
  if (engine::Rigidbody* body = _rigidbody.Get())
    body->AddForceAtPosition(force, forcePosition, engine::ForceMode::Impulse);
}
// Reads the velocity back and replaces x alone, so a fall or forward motion is kept. It works for
// any role; SetVelocityX is the version limited to the leader.
void CrowdAIController::ApplyHorizontalVelocity(float velocity) {
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    engine::Vec3 v = body->GetVelocity();
    v.x = velocity;
    body->SetVelocity(v);
  }
}
void CrowdAIController::ApplyVerticalVelocity(float velocity) {
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    engine::Vec3 v = body->GetVelocity();
    v.y = velocity;
    body->SetVelocity(v);
  }
}
// Moves the transform rather than the body, so it also works on a member without a rigidbody.
void CrowdAIController::AppendRigidbodyPosition(const engine::Vec3& delta) {
  engine::Transform* t = GetTransform();
  t->SetPosition(t->GetPosition() + delta);
}
// Falls back to the transform, so callers get a usable position even without a body.
engine::Vec3 CrowdAIController::GetRigidbodyPosition() const {
  const engine::Rigidbody* body = _rigidbody.Get();
  return body != nullptr ? body->GetPosition() : GetTransform()->GetPosition();
}
engine::Vec3 CrowdAIController::GetVelocity() const {
  const engine::Rigidbody* body = _rigidbody.Get();
  return body != nullptr ? body->GetVelocity() : engine::Vec3(0);
}
float CrowdAIController::GetVelocityX() const { return GetVelocity().x; }
// Every role answers its own component (only the leader's is set by the driver).
float CrowdAIController::GetVelocityY() const { return GetVelocity().y; }
float CrowdAIController::GetVelocityZ() const { return GetVelocity().z; }
// Calls for other roles are dropped silently, so a driver may address a member without checking
// its role. The setters for single axes follow the same rule.
void CrowdAIController::SetVelocity(const engine::Vec3& velocity) {
  if (_crowdType != CrowdTypes::Leader) return;
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetVelocity(velocity);
}
void CrowdAIController::SetVelocityX(float velocity) {
  if (_crowdType != CrowdTypes::Leader) return;
  ApplyHorizontalVelocity(velocity);
}
void CrowdAIController::SetVelocityY(float velocity) {
  if (_crowdType != CrowdTypes::Leader) return;
  ApplyVerticalVelocity(velocity);
}
void CrowdAIController::SetVelocityZ(float velocity) {
  if (_crowdType != CrowdTypes::Leader) return;
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    engine::Vec3 v = body->GetVelocity();
    v.z = velocity;
    body->SetVelocity(v);
  }
}

}  // namespace orvane
