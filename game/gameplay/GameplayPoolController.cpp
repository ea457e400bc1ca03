/*
 * Prepares the effect pools at scene start, so that the first explosions and merges of a level
 * reuse instances instead of creating them. SetSceneReferences stores the container and the
 * template names, Awake starts the warm-up routine, and the routine spawns a set number of each
 * effect before returning them all to the pool. The references must be in place before the routine
 * runs, because it reads the names from the fields.
 */
#include "game/gameplay/GameplayPoolController.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/pool/ObjectPool.h"

namespace orvane {

void GameplayPoolController::SetSceneReferences(engine::Transform* poolContainer,
                                                const EffectTemplates& effectTemplates) {
  _poolContainer = poolContainer;
  _greenExplodeParticle = effectTemplates.greenExplodeParticle;
  _purpleExplodeParticle = effectTemplates.purpleExplodeParticle;
  _redExplodeParticle = effectTemplates.redExplodeParticle;
  _bloodParticle = effectTemplates.bloodParticle;
  _mergeParticle = effectTemplates.mergeParticle;
  _confettiParticleFinish = effectTemplates.confettiParticleFinish;
  _confettiParticleDiamond = effectTemplates.confettiParticleDiamond;
  _laserEffectParticle = effectTemplates.laserEffectParticle;
  _hammerHitParticle = effectTemplates.hammerHitParticle;
  _collectGoldItemMenu = effectTemplates.collectGoldItemMenu;
  _collectGoldItemStore = effectTemplates.collectGoldItemStore;
  _collectGoldItemPiggyBank = effectTemplates.collectGoldItemPiggyBank;
}

void GameplayPoolController::Awake() {
  ActiveLaserCount = 0;
  _warmUpCoroutine = StartCoroutine(WarmUpPools());
}

// Spawns without returning anything: the instances have to stay out until the whole warm-up is
// done. Without a container they appear at the world origin.
void GameplayPoolController::SpawnForWarmUp(const std::string& effectTemplate, int count) {
  const engine::Vec3 position = _poolContainer ? _poolContainer->GetPosition() : engine::Vec3(0);
  for (int i = 0; i < count; ++i) {
    engine::ObjectPool::Current().Spawn(effectTemplate, position, engine::Quat(1, 0, 0, 0));
  }
}

engine::Routine GameplayPoolController::WarmUpPools() {
  const std::string* templates[] = {&_greenExplodeParticle, &_purpleExplodeParticle, &_redExplodeParticle,
                                    &_bloodParticle,        &_mergeParticle,         &_confettiParticleFinish,
                                    &_confettiParticleDiamond, &_laserEffectParticle, &_hammerHitParticle,
                                    &_collectGoldItemMenu,  &_collectGoldItemStore,  &_collectGoldItemPiggyBank};
  // A template the scene lacks is named once and skipped, rather than failing once per instance.
  auto present = [](const std::string& effectTemplate) { return engine::Resources::HasPrefab(effectTemplate); };
  for (const std::string* t : templates) {
    if (!present(*t)) engine::Debug::LogWarning("GameplayPoolController: no effect template \"" + *t + "\" to warm up");
  }
  auto warm = [&](const std::string& effectTemplate, int count) {
    if (present(effectTemplate)) SpawnForWarmUp(effectTemplate, count);
  };

  // The explosions go in passes of one of each colour.
  for (int pass = 0; pass < _explodeWarmUpPasses; ++pass) {
    warm(_greenExplodeParticle, 1);
    warm(_purpleExplodeParticle, 1);
    warm(_redExplodeParticle, 1);
    warm(_bloodParticle, 1);
  }
  warm(_mergeParticle, _mergeWarmUpCount);
  warm(_confettiParticleFinish, _confettiFinishWarmUpCount);
  warm(_confettiParticleDiamond, _otherWarmUpCount);
  warm(_laserEffectParticle, _otherWarmUpCount);
  warm(_hammerHitParticle, _otherWarmUpCount);
  warm(_collectGoldItemMenu, _otherWarmUpCount);
  warm(_collectGoldItemStore, _otherWarmUpCount);
  warm(_collectGoldItemPiggyBank, _otherWarmUpCount);

  // Despawning waits until here because an instance returned at once could be handed out again by
  // the next spawn, and a count of 5 might then leave a single pooled instance. The call takes no
  // filter, so it covers the current pool as a whole and not just the effects warmed here.
  engine::ObjectPool::Current().DespawnAll();
  co_await engine::WaitForSecondsRealtime(_warmUpEndDelay);
  // Cleared as the last step, so a handle still held means the routine has not reached its end.
  _warmUpCoroutine.Reset();
}

}  // namespace orvane
