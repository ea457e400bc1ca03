#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace orvane {

// Fills the object pools with the level's effects when its scene starts, so the first
// explosions, merges and confetti of a level take ready instances instead of building new ones.
// Every warmed instance is returned to its pool at once, so none is seen.
//
// The instances are built once and kept from one level's scene to the next: they live outside
// the scene (DontDestroyOnLoad). When the scene ends they leave the pool, switched off, as if the
// scene had taken them, so other scenes build their own as before; the next level's load puts
// every effect back in the pool and builds only what is missing (one that a level gave to a
// parent of its own went with that parent's scene). A level's load also returns whatever is still
// out of the pool.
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
  void OnDestroy() override;

  bool IsWarmingUp() const { return _warmUpCoroutine.IsRunning(); }

 private:
  static constexpr int _explodeWarmUpPasses = 20;
  static constexpr int _mergeWarmUpCount = 5;
  static constexpr int _confettiFinishWarmUpCount = 2;
  static constexpr int _otherWarmUpCount = 5;
  static constexpr double _warmUpEndDelay = 0.04;

  // An effect instance this controller keeps, with its template.
  struct KeptInstance {
    std::string effectTemplate;
    engine::Ref<engine::GameObject> instance;
  };

  engine::Routine WarmUpPools();
  void WarmUp(const std::string& effectTemplate, int count);
  // Takes the kept instances out of the pool for the next level's scene.
  void KeepInstances();

  SceneReferences _sceneReferences;
  engine::Coroutine _warmUpCoroutine;
  std::vector<KeptInstance> _instances;
};

}  // namespace orvane
