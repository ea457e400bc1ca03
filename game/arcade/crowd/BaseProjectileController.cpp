/*
 * Uses the running despawn timer as the sign that a projectile is in flight. InitializeProjectile
 * starts the timer, and either its end or a blocker clears it and calls ReturnToPool. The timer is
 * cleared before the return in both cases, so one flight goes back to the pool once.
 */
#include "game/arcade/crowd/BaseProjectileController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/crowd/CollidablePath.h"
#include "game/gameplay/board/ParticleSpawner.h"

namespace orvane {

void BaseProjectileController::Update() { MoveProjectile(); }

void BaseProjectileController::MoveProjectile() {
  if (!IsDespawnPending()) return;
  const engine::Vec3 right = GetTransform()->Right();
  // Dropping z keeps the flight in the x/y plane. At speed 8 and 60 frames per second a frame
  // covers about 0.13 units.
  MoveRigidbodyByMoveVector(engine::Vec3(right.x, right.y, 0.0f) * _moveSpeed * engine::Time::DeltaTime());
  const engine::SpriteRenderer* sprite = _sceneReferences._projectileSpriteRenderer.Get();
  if (sprite == nullptr) return;
  const engine::Transform* box = sprite->GetTransform();
  const engine::Vec3 p = box->GetPosition();
  const engine::Vec3 s = box->GetLocalScale();
  // The box is tested where the projectile is after the move. Its size is the sprite's local
  // scale, so a scaled parent would not be counted.
  if (engine::PhysicsWorld2D::Current().OverlapBoxNonAlloc({p.x, p.y}, {s.x, s.y}, box->GetEulerAngles().z,
                                                           _projectileBlockerLayerMask, _overlaps) == 0) {
    return;
  }
  const engine::Collider2D* blocker = _overlaps.front();
  const engine::Transform* head = _sceneReferences._projectileHeadTransform.Get();
  // The hit point is read before DestroyProjectile, because the object belongs to the pool after
  // that and its pose can no longer be relied on.
  const engine::Vec3 hitPosition = head != nullptr ? head->GetPosition() : GetTransform()->GetPosition();
  const engine::Vec3 hitDirection = hitPosition - blocker->GetTransform()->GetPosition();
  DestroyProjectile();
  ShowProjectileHitParticle(hitPosition, hitDirection);
}

void BaseProjectileController::InitializeProjectile(float destroyTime) {
  // Restarts the lifetime in full: 5 s given after 3 s of flight means 5 more seconds.
  StopDespawnCoroutine();
  StartDespawnCoroutine(destroyTime);
}

void BaseProjectileController::DestroyProjectile() {
  if (!IsDespawnPending()) return;
  StopDespawnCoroutine();
  ReturnToPool();
}

void BaseProjectileController::ShowProjectileHitParticle(const engine::Vec3& projectileHitPosition,
                                                         const engine::Vec3& projectileHitDirection) {
  if (_projectileHitParticle.empty()) return;
  // An angle of 90 gives a rotation of 0, so the effect's unturned pose stands for that direction.
  engine::GameObject* go = engine::ObjectPool::Current().Spawn(
      _projectileHitParticle, projectileHitPosition,
      CollidablePath::ZRotation(CollidablePath::ZAngle(projectileHitDirection) - 90.0f));
  if (go == nullptr) return;
  if (auto* spawner = go->GetComponent<ParticleSpawner>()) spawner->PlayParticle(kHitParticleSeconds);
}

void BaseProjectileController::StartDespawnCoroutine(float destroyTime) {
  _despawnCoroutine = StartCoroutine(DespawnRoutine(destroyTime));
}

void BaseProjectileController::StopDespawnCoroutine() {
  StopCoroutine(_despawnCoroutine);
  _despawnCoroutine.Reset();
}

engine::Routine BaseProjectileController::DespawnRoutine(float destroyTime) {
  co_await engine::WaitForSeconds(destroyTime);
  // Cleared first, so a listener of OnProjectileReturned sees no pending timer and its call to
  // DestroyProjectile would do nothing.
  _despawnCoroutine.Reset();
  ReturnToPool();
}

void BaseProjectileController::ReturnToPool() {
  // Despawned before the event, so listeners receive a projectile that is already back in the
  // pool.
  engine::ObjectPool::Current().Despawn(GetGameObject());
  OnProjectileReturned.Invoke(this);
}

}  // namespace orvane
