/*
 * Carries warmed effect instances from one level's scene to the next through a list held as an
 * engine service. Awake starts the coroutine, which calls everything back to the pools, deposits
 * the kept instances and then warms each template up. Instances deposited or built are noted in
 * _instances, and OnDestroy withdraws those still fit to keep and puts them on the service's list
 * for the next scene.
 */
#include "game/gameplay/board/GameplayPoolController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/pool/ObjectPool.h"

namespace orvane {

namespace {

// The effect instances kept between levels' scenes, one list per engine.
struct KeptGameplayEffects {
  // Template name and instance. An instance can be gone by the next load, so WarmUpPools tests
  // each reference.
  std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> instances;
};

}  // namespace

void GameplayPoolController::Awake() {
  // The count is static and outlives the scene, so each level has to start it from zero.
  ActiveLaserCount = 0;
  _warmUpCoroutine = StartCoroutine(WarmUpPools());
}

void GameplayPoolController::OnDestroy() { KeepInstances(); }

void GameplayPoolController::KeepInstances() {
  engine::Engine* engine = engine::Engine::Current();
  // Without an engine there is no service to hold the list, and the instances are left as they
  // are.
  if (engine == nullptr) return;
  auto& kept = engine->Service<KeptGameplayEffects>().instances;
  engine::ObjectPool& pool = engine::ObjectPool::Current();
  for (const KeptInstance& k : _instances) {
    engine::GameObject* go = k.instance.Get();
    // One that was given a parent in the scene belongs to that scene now.
    if (!engine::IsAlive(go) || go->SceneHandle() != engine::SceneManager::kPersistentSceneHandle ||
        go->GetTransform()->GetParent() != nullptr) {
      continue;
    }
    // Listed only once the pool has let go of it, so the next load does not deposit an instance
    // the pool still holds.
    if (pool.Withdraw(go)) kept.emplace_back(k.effectTemplate, k.instance);
  }
  _instances.clear();
}

void GameplayPoolController::WarmUp(const std::string& effectTemplate, int count) {
  engine::Transform* container = _sceneReferences._poolContainer.Get();
  // Without a container the instances are placed at the world's origin.
  const engine::Vec3 position = container != nullptr ? container->GetPosition() : engine::Vec3(0);
  // Only newly built instances come back from the pool. The deposited ones are already in
  // _instances, so adding just these keeps the list free of duplicates.
  for (engine::GameObject* built : engine::ObjectPool::Current().WarmUp(effectTemplate, count, position)) {
    engine::DontDestroyOnLoad(built);
    _instances.push_back({effectTemplate, engine::Ref<engine::GameObject>(built)});
  }
}

engine::Routine GameplayPoolController::WarmUpPools() {
  engine::ObjectPool& pool = engine::ObjectPool::Current();
  // Nothing of an earlier level stays out of its pool.
  pool.DespawnAll();
  auto& kept = engine::Engine::Instance().Service<KeptGameplayEffects>().instances;
  for (auto& [effectTemplate, instance] : kept) {
    if (engine::GameObject* go = instance.Get()) {
      // The deposit has to come before the moves below, which empty the pair of its name and
      // reference.
      pool.Deposit(effectTemplate, go);
      _instances.push_back({std::move(effectTemplate), std::move(instance)});
    }
  }
  // What is left are moved-from pairs and dead references; the list must be empty before
  // KeepInstances appends to it again.
  kept.clear();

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
    if (present(effectTemplate)) WarmUp(effectTemplate, count);
  };

  // Warming follows the deposits so that kept instances count towards the numbers asked for: with
  // 18 of 20 explosions kept, two are built.
  warm(t._greenExplodeParticle, _explodeWarmUpPasses);
  warm(t._purpleExplodeParticle, _explodeWarmUpPasses);
  warm(t._redExplodeParticle, _explodeWarmUpPasses);
  warm(t._bloodParticle, _explodeWarmUpPasses);
  warm(t._mergeParticle, _mergeWarmUpCount);
  warm(t._confettiParticleFinish, _confettiFinishWarmUpCount);
  warm(t._confettiParticleDiamond, _otherWarmUpCount);
  warm(t._laserEffectParticle, _otherWarmUpCount);
  warm(t._hammerHitParticle, _otherWarmUpCount);
  warm(t._collectGoldItemMenu, _otherWarmUpCount);
  warm(t._collectGoldItemStore, _otherWarmUpCount);
  warm(t._collectGoldItemPiggyBank, _otherWarmUpCount);

  // All the work is done before this only suspension. The wait keeps IsWarmingUp true a little
  // longer, in real time so that a paused or slowed game clock does not stretch it.
  co_await engine::WaitForSecondsRealtime(_warmUpEndDelay);
  _warmUpCoroutine.Reset();
}

}  // namespace orvane
