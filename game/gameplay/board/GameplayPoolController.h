#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace orvane {

// Fills the object pools with the level's effects when its scene starts, so the first
// explosions, merges and confetti of a level take ready instances instead of building new ones.
// Every warmed instance is returned to its pool at once, so none is seen.
class GameplayPoolController : public engine::Component {
 public:
  // Set by the scene: where warmed instances are placed, and the effect templates (prefab names).
  struct SceneReferences {
    engine::Ref<engine::Transform> _poolContainer;
    std::string _greenExplodeParticle;
    std::string _purpleExplodeParticle;
    std::string _redExplodeParticle;
    std::string _bloodParticle;
    std::string _mergeParticle;
    std::string _confettiParticleFinish;
    std::string _confettiParticleDiamond;
    std::string _laserEffectParticle;
    std::string _hammerHitParticle;
    std::string _collectGoldItemMenu;
    std::string _collectGoldItemStore;
    std::string _collectGoldItemPiggyBank;
  };

  // Lasers of the arcade blocks that are out of their pool; they refuse to fire beyond 100.
  static inline std::int32_t ActiveLaserCount = 0;

  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;

  bool IsWarmingUp() const { return _warmUpCoroutine.IsRunning(); }

 private:
  static constexpr int _explodeWarmUpPasses = 20;
  static constexpr int _mergeWarmUpCount = 5;
  static constexpr int _confettiFinishWarmUpCount = 2;
  static constexpr int _otherWarmUpCount = 5;
  static constexpr double _warmUpEndDelay = 0.04;

  engine::Routine WarmUpPools();
  void SpawnForWarmUp(const std::string& effectTemplate, int count);

  SceneReferences _sceneReferences;
  engine::Coroutine _warmUpCoroutine;
};

}  // namespace orvane
