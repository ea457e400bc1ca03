#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/Material.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/Rigidbody.h"
#include "game/arcade/crowd/CrowdTypes.h"
#include "game/arcade/crowd/SkinBinder.h"
#include "game/arcade/crowd/SkinConfig.h"

namespace orvane {

class CrowdController;

// One character of the crowd runner, in one of three roles: the leader in front, a follower
// behind it, or a vagabond waiting in a ring. The navigation agent moves it along the course and
// writes its transform; its body follows the agent while it lives and takes over when it dies
// (a car's hit throws it in a ragdoll fall). It reports what it runs into to its crowd.
//
// Each transition happens once per life: death, the finish dance and the return to the pool;
// InitializeCrowdAI starts a new life (a pooled character is prepared again). Delayed actions
// (the ragdoll freeze 2 s after death) check that the same life of this character still exists.
class CrowdAIController : public engine::Component, public engine::CollisionListener {
 public:
  // Per role: the agent's speed and acceleration, the turn speeds, the materials.
  float _moveLeaderSpeed = 7.0f;
  float _moveLeaderAcceleration = 24.0f;
  float _moveFollowerSpeed = 7.5f;
  float _moveFollowerAcceleration = 24.0f;
  float _moveVagabondSpeed = 7.5f;
  float _moveVagabondAcceleration = 24.0f;
  float _rotateLeaderSpeed = 360.0f;
  float _rotateFollowerSpeed = 240.0f;
  std::shared_ptr<engine::Material> _leaderMaterial;
  std::shared_ptr<engine::Material> _leaderDieMaterial;
  std::shared_ptr<engine::Material> _followerMaterial;
  std::shared_ptr<engine::Material> _vagabondMaterial;
  engine::RigidbodyConstraints _dieRigidbodyConstraints = engine::RigidbodyConstraints::None;

  float _leaderMass = 1.0f;
  float _followerMass = 1.0f;
  float _vagabondMass = 1.0f;
  float _animatorDefaultSpeed = 0.8f;
  float _rotateAccelerationAmount = 2.8f;
  float _rigidbodyClampVelocityMultiplierRagdollMinValue = 1.0f;
  float _rigidbodyClampVelocityMultiplierRagdollMaxValue = 10.0f;
  float _rigidbodyTorqueMultiplierRagdollMinValue = 6.0f;
  float _rigidbodyTorqueMultiplierRagdollMaxValue = 8.0f;
  engine::Vec3 _danceRotateTargetVector{0, -180, 0};
  engine::RigidbodyConstraints _leaderRigidbodyConstraints = engine::RigidbodyConstraints::FreezeRotation;

  std::string _idleAnimationKey = "idle";
  std::string _idle2AnimationKey = "idle2";
  std::string _dieAnimationKey = "die";

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

  void InitializeCrowdAI(CrowdController* crowdController, CrowdTypes crowdType, const SkinConfig& skinConfig);
  void BindSkin(const SkinConfig& skinConfig);
  void BindSkinInGame(const SkinConfig& skinConfig);
  void ResetVariables();
  void InitializeVariables();
  void SetAsLeader(bool fromFollower);
  void SetAsFollower(bool fromVagabond);
  void SetAsVagabond();

  void MoveAI(engine::Transform* target);
  void StopAI();
  void ReleaseAI();
  void ReachCheckpoint();
  void MoveCheckpoint();
  void DieAI();
  void RagdollAI(const engine::Vec3& collisionPosition, const engine::Vec3& collisionDirection,
                 const engine::Vec3& collisionRelativeVelocity);
  void DanceAI();
  void DestroyAI();
  void RotateAI();
  void WaitAndChangeLayer();
  void ChangeLayerAndTag();
  void ChangeMaterial();
  void StartLerpMaterialColorVexo(float smoothness, float durationInSeconds,
                                  std::shared_ptr<engine::Material> startMaterial,
                                  std::shared_ptr<engine::Material> endMaterial);
  void StopLerpMaterialColorVexo();
  void ChangeMaterialColor(const engine::Color& color);
  void ResetMaterialColor();

  void SetRigidbodyKinematicStatus(bool isKinematic);
  void SetRigidbodyConstraints(engine::RigidbodyConstraints constraints);
  void SetRigidbodyMass(float mass);
  void ApplyRigidbodyForce(const engine::Vec3& force);
  void ApplyRigidbodyForce(const engine::Vec3& force, engine::ForceMode forceMode);
  void ApplyRigidbodyTorque(const engine::Vec3& torque);
  void ApplyRigidbodyForceAtPosition(const engine::Vec3& force, const engine::Vec3& forcePosition);
  void ApplyHorizontalVelocity(float velocity);
  void ApplyVerticalVelocity(float velocity);
  void AppendRigidbodyPosition(const engine::Vec3& delta);
  engine::Vec3 GetRigidbodyPosition() const;
  engine::Vec3 GetVelocity() const;
  float GetVelocityX() const;
  float GetVelocityY() const;
  float GetVelocityZ() const;
  void SetVelocity(const engine::Vec3& velocity);
  void SetVelocityX(float velocity);
  void SetVelocityY(float velocity);
  void SetVelocityZ(float velocity);

  // The desired yaw of the leader in degrees; the driver sets it from the player's drag.
  float _leaderDesiredRotationY = 0.0f;

  CrowdTypes GetCrowdType() const { return _crowdType; }
  bool IsDead() const { return _isDead; }
  bool IsDestroyed() const { return _isDestroyed; }
  bool IsFinishedLevel() const { return _isFinishedLevel; }
  bool IsReachedCheckpoint() const { return _isReachedCheckpoint; }
  CrowdController* GetCrowdController() const { return _crowdController.Get(); }
  engine::NavMeshAgent* Agent() const { return _aiNavMeshAgent.Get(); }
  engine::Rigidbody* Body() const { return _rigidbody.Get(); }
  engine::CapsuleCollider* Capsule() const { return _capsuleCollider.Get(); }
  SkinBinder* Binder() const { return _skinBinder.Get(); }
  engine::GameObject* LastHitCar() const { return _lastHitCar.Get(); }
  const std::vector<std::shared_ptr<engine::Material>>& CloneMaterials() const { return _cloneMaterials; }
  // Blend steps shown by the running or last material blend (for the renderer's own check).
  int MaterialBlendSteps() const { return _materialBlendSteps; }
  bool IsBlendingMaterial() const { return static_cast<bool>(_lerpMaterialCoroutine); }

 private:
  // A member of the crowd, leading or following: collider and agent on at `speed` and
  // `acceleration`, a dynamic body of `mass` without gravity, the animator at its speed, the
  // crowd's layer and tag.
  void JoinCrowdAs(float speed, float acceleration, float mass);
  engine::Routine LerpMaterialColorVexo(float smoothness, float durationInSeconds,
                                        std::shared_ptr<engine::Material> startMaterial,
                                        std::shared_ptr<engine::Material> endMaterial);
  engine::Routine WaitAndChangeLayerRoutine();
  void SetAnimatorBool(const char* parameter, bool value);
  std::shared_ptr<engine::Material> RoleMaterial() const;
  void TurnTowards(const engine::Quat& target, float maxDegrees);

  engine::Ref<CrowdController> _crowdController;
  engine::Ref<engine::NavMeshAgent> _aiNavMeshAgent;
  engine::Ref<SkinBinder> _skinBinder;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::CapsuleCollider> _capsuleCollider;

  CrowdTypes _crowdType = CrowdTypes::Follower;
  bool _isDead = false;
  bool _isDestroyed = false;
  bool _isFinishedLevel = false;
  bool _isReachedCheckpoint = false;
  engine::Ref<engine::GameObject> _lastHitCar;
  std::vector<std::shared_ptr<engine::Material>> _cloneMaterials;
  std::vector<engine::Color> _colors;
  std::vector<engine::Color> _emissionColors;
  engine::Coroutine _lerpMaterialCoroutine;
  int _materialBlendSteps = 0;
  // Counts the lives of this character, so a delayed action knows its own.
  std::uint32_t _life = 0;
};

}  // namespace orvane
