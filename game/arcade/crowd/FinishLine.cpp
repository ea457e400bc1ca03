/*
 * Runs the goal's diamonds and its two particle systems, and hands the object back to the pool.
 * InitializeFinishLine has to run on each reuse, since it clears the flag that DestroyFinishLine
 * sets and turns the diamonds on again. Scene references that are not set are skipped.
 */
#include "game/arcade/crowd/FinishLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/arcade/crowd/TrafficController.h"

namespace orvane {

void FinishLine::Awake() { _levelController = GetComponentInParent<CrowdRunLevelController>(); }

void FinishLine::InitializeVariables() { _isDestroyed = false; }

void FinishLine::InitializeFinishLine(const engine::Color& /*backgroundColor*/) {
  InitializeVariables();
  SetDiamondsStatus(true);
}

void FinishLine::SetDiamondsStatus(bool isActive) {
  for (const auto& ref : _sceneReferences._diamonds) {
    if (engine::GameObject* diamond = ref.Get()) diamond->SetActive(isActive);
  }
}

void FinishLine::HideDiamonds() {
  for (const auto& ref : _sceneReferences._diamonds) {
    engine::GameObject* diamond = ref.Get();
    // A diamond that is already out of sight needs no shrinking.
    if (diamond == nullptr || !diamond->ActiveInHierarchy()) continue;
    engine::Transform* t = diamond->GetTransform();
    // A second call replaces a shrink still under way instead of running two on one transform.
    engine::Tween::KillTweensOf(t);
    // The callback holds its own copy of the reference and checks it, because the diamond may be
    // gone when the shrink ends 0.4 s later.
    engine::Tween::Scale(t, 0.01f, kHideSeconds).OnComplete([ref] {
      if (engine::GameObject* go = ref.Get()) go->SetActive(false);
    });
  }
}

void FinishLine::PlayFinishParticles() {
  if (engine::ParticleSystem* left = _sceneReferences._leftParticleSystem.Get()) left->Play(true);
  if (engine::ParticleSystem* right = _sceneReferences._rightParticleSystem.Get()) right->Play(true);
}

void FinishLine::StopFinishParticles() {
  if (engine::ParticleSystem* left = _sceneReferences._leftParticleSystem.Get()) left->Stop(true);
  if (engine::ParticleSystem* right = _sceneReferences._rightParticleSystem.Get()) right->Stop(true);
}

void FinishLine::DestroyFinishLine() {
  // Only the first call after a preparation reaches the pool, so the object is not despawned
  // twice.
  if (_isDestroyed) return;
  _isDestroyed = true;
  SetDiamondsStatus(false);
  engine::ObjectPool::Current().Despawn(GetGameObject());
}

}  // namespace orvane
