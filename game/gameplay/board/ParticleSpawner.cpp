/*
 * Plays a pooled effect and hands its object back to the pool through one timer coroutine. Its
 * handle doubles as the sign of a pending return, so a replay stops the old timer before starting
 * another.
 */
#include "game/gameplay/board/ParticleSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"

namespace orvane {

void ParticleSpawner::PlayParticle(float destroyTime) {
  if (engine::ParticleSystem* ps = _sceneReferences._particleSystem.Get()) ps->Play(true);
  StopDespawnCoroutine();
  StartDespawnCoroutine(destroyTime);
}

void ParticleSpawner::StopParticle() {
  if (!_despawnCoroutine.IsRunning() || !engine::IsAlive(GetGameObject())) return;
  StopDespawnCoroutine();
  Despawn();
}

void ParticleSpawner::StartDespawnCoroutine(float destroyTime) {
  _despawnCoroutine = StartCoroutine(DespawnRoutine(destroyTime));
}

void ParticleSpawner::StopDespawnCoroutine() { StopCoroutine(_despawnCoroutine); }

engine::Routine ParticleSpawner::DespawnRoutine(float destroyTime) {
  co_await engine::WaitForSeconds(destroyTime);
  // Dropped before the despawn, so the handle no longer stands for this return.
  _despawnCoroutine.Reset();
  Despawn();
}

void ParticleSpawner::Despawn() { engine::ObjectPool::Current().Despawn(GetGameObject()); }

}  // namespace orvane
