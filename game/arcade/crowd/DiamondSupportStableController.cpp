/*
 * Answers a touch by spawning confetti from the object pool, if enabled and a template is named,
 * and then deactivating its own object.
 */
#include "game/arcade/crowd/DiamondSupportStableController.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "game/gameplay/board/ParticleSpawner.h"

namespace orvane {

void DiamondSupportStableController::OnHitPlayerWithTriggerEnter(engine::Collider* /*other*/) {
  if (_isParticleEnabled && !_confettiParticleSpawnerPrefab.empty()) {
    const engine::Transform* body = BodyTransform();
    // The confetti appears at the body where there is one, otherwise at this component's own
    // transform.
    const engine::Vec3 at = body != nullptr ? body->GetPosition() : GetTransform()->GetPosition();
    if (engine::GameObject* go =
            engine::ObjectPool::Current().Spawn(_confettiParticleSpawnerPrefab, at, engine::kQuatIdentity)) {
      if (auto* spawner = go->GetComponent<ParticleSpawner>()) spawner->PlayParticle(kConfettiSeconds);
    }
  }
  GetGameObject()->SetActive(false);
}

}  // namespace orvane
