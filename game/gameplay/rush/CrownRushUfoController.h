#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "game/core/CrownRushTiers.h"
#include "game/gameplay/rush/UfoItem.h"

namespace orvane {

class AdvertisementController;
class LevelCourse;
class PairMatchItem;

// The UFO of a UFO Rush streak: at the start of a fresh level played with a tier above none it
// descends over the pile, lifts whole triples off it (2, 4 or 8 by tier) and leaves; the lifted
// items are destroyed and the level needs that many fewer merges. A component of the gameplay
// scene, driven by the level course.
//
// A flight, in scaled time: wait while an interstitial is on screen → 1.2 s → the triples are
// taken from the board (its remaining-triple counters drop then) → descend 0.8 s → lift
// 1.6 + 0.2·n s for n triples → leave 0.6 s → the items and the UFO are destroyed and the callback
// runs. The triple picker returns only triples that exist, so with fewer on the pile the lift is
// built for the items returned (none at all: the UFO comes and goes).
//
// Failure behaviour: DestroyCrownRushUfo (a restart) and the component's destruction end a flight
// at any step without calling its callback; items lifted so far leave with the UFO object. Missing
// scene parts (board, parent, template) are skipped: the flight still ends and calls back.
class CrownRushUfoController : public engine::Component {
 public:
  using Action = std::function<void()>;

  static constexpr float _ufoPosX = 0.0f;
  static constexpr float _ufoOffsetZ = 3.0f;
  static constexpr float _ufoInitialOffsetY = 20.0f;
  static constexpr float _ufoShowOffsetY = 6.0f;
  static constexpr float _ufoHideOffsetY = 20.0f;
  static constexpr engine::Vec3 _ufoShowRotation{20.0f, 0.0f, 0.0f};
  static constexpr const char* _ufoStaggerParameterKey = "shouldStagger";
  // The flight's timings.
  static constexpr float kFlightStartDelay = 1.2f;
  static constexpr float kShowDuration = 0.8f;
  static constexpr float kHideDuration = 0.6f;
  static constexpr float kCollectFirstStart = 0.2f;
  static constexpr float kCollectStagger = 0.2f;
  static constexpr float kCollectMoveDuration = 1.6f;
  static constexpr float kCollectShrinkDuration = 1.2f;
  static constexpr float kCollectShrinkScale = 0.1f;
  static constexpr float kBeamFadeInDelay = 0.4f;
  static constexpr float kBeamFadeDuration = 0.4f;
  static constexpr float kBeamShownAlpha = 0.5f;
  static constexpr const char* kBeamColorProperty = "_TintColor";

  struct SceneReferences {
    engine::Ref<LevelCourse> _gamePlaySceneController;
    // The UFO templates of Tier1, Tier2 and Tier3 (prefab names).
    std::string _ufo1Prefab;
    std::string _ufo2Prefab;
    std::string _ufo3Prefab;
    // The UFO's parent; inactive while no UFO flies.
    engine::Ref<engine::Transform> _ufoParentTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Kills the five sequences without completing them, stops the flight, hides the parent.
  void PrepareCrownRushUfo();
  // A tier of none or below calls `onUseCrownRushUfo` at once; otherwise the flight starts and
  // calls it when the UFO has gone.
  void StartUseCrownRushUfo(CrownRushTiers crownRushTier, Action onUseCrownRushUfo);
  // Ends a flight without calling its callback: the UFO object is destroyed, the sequences killed
  // without completing, the routine stopped.
  void DestroyCrownRushUfo();
  void StopUseCrownRushUfo();

  // What a test or the debug panel may read of a flight.
  bool IsUfoFlying() const { return _isUfoFlying; }
  UfoItem* GetUfoItem() const { return _ufoItem.Get(); }
  const std::vector<engine::Ref<PairMatchItem>>& GetCollectedPairMatchItems() const { return _collectedItems; }

 private:
  // What DestroyCrownRushUfo does, also at the component's destruction.
  void EndFlight();
  engine::Routine UseCrownRushUfo(CrownRushTiers crownRushTier, Action onUseCrownRushUfo);
  void StartShowSequence();
  void StartCollectSequence();
  void StartHideSequence();
  void StartBeamSequence(engine::Sequence& sequence, float delay, float alpha);
  void SetStagger(bool stagger);
  void KillSequences();
  const std::string& UfoPrefabOfTier(CrownRushTiers crownRushTier) const;

  SceneReferences _sceneReferences;
  engine::Ref<AdvertisementController> _advertisementController;

  engine::Ref<UfoItem> _ufoItem;
  std::vector<engine::Ref<PairMatchItem>> _collectedItems;
  engine::Vec3 _ufoShowPosition{0};
  engine::Vec3 _ufoHidePosition{0};
  bool _isUfoFlying = false;
  engine::Sequence _ufoShowSequence;
  engine::Sequence _ufoHideSequence;
  engine::Sequence _ufoCollectSequence;
  engine::Sequence _showBeamUpParticleSequence;
  engine::Sequence _hideBeamUpParticleSequence;
  engine::Coroutine _useCrownRushUfoCoroutine;
};

}  // namespace orvane
