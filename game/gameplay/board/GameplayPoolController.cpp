#include "game/gameplay/board/GameplayPoolController.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/pool/ObjectPool.h"

namespace orvane {

void GameplayPoolController::Awake() {
  ActiveLaserCount = 0;
  _warmUpCoroutine = StartCoroutine(WarmUpPools());
}

void GameplayPoolController::SpawnForWarmUp(const std::string& effectTemplate, int count) {
  engine::Transform* container = _sceneReferences._poolContainer.Get();
  const engine::Vec3 position = container != nullptr ? container->GetPosition() : engine::Vec3(0);
  for (int i = 0; i < count; ++i) {
    engine::ObjectPool::Current().Spawn(effectTemplate, position, engine::Quat(1, 0, 0, 0));
  }
}

engine::Routine GameplayPoolController::WarmUpPools() {
  const SceneReferences& t = _sceneReferences;
  const std::string* templates[] = {
      &t._greenExplodeParticle, &t._purpleExplodeParticle,  &t._redExplodeParticle,      &t._bloodParticle,
      &t._mergeParticle,        &t._confettiParticleFinish, &t._confettiParticleDiamond, &t._laserEffectParticle,
      &t._hammerHitParticle,    &t._collectGoldItemMenu,    &t._collectGoldItemStore,    &t._collectGoldItemPiggyBank};
  // A template the scene lacks is named once and skipped, rather than failing once per instance.
  auto present = [](const std::string& effectTemplate) { return engine::Resources::HasPrefab(effectTemplate); };
  for (const std::string* name : templates) {
    if (!present(*name)) {
      engine::Debug::LogWarning("GameplayPoolController: no effect template \"" + *name + "\" to warm up");
    }
  }
  auto warm = [&](const std::string& effectTemplate, int count) {
    if (present(effectTemplate)) SpawnForWarmUp(effectTemplate, count);
  };

  // The explosions go in passes of one of each colour.
  for (int pass = 0; pass < _explodeWarmUpPasses; ++pass) {
    warm(t._greenExplodeParticle, 1);
    warm(t._purpleExplodeParticle, 1);
    warm(t._redExplodeParticle, 1);
    warm(t._bloodParticle, 1);
  }
  warm(t._mergeParticle, _mergeWarmUpCount);
  warm(t._confettiParticleFinish, _confettiFinishWarmUpCount);
  warm(t._confettiParticleDiamond, _otherWarmUpCount);
  warm(t._laserEffectParticle, _otherWarmUpCount);
  warm(t._hammerHitParticle, _otherWarmUpCount);
  warm(t._collectGoldItemMenu, _otherWarmUpCount);
  warm(t._collectGoldItemStore, _otherWarmUpCount);
  warm(t._collectGoldItemPiggyBank, _otherWarmUpCount);

  engine::ObjectPool::Current().DespawnAll();
  co_await engine::WaitForSecondsRealtime(_warmUpEndDelay);
  _warmUpCoroutine.Reset();
}

}  // namespace orvane
