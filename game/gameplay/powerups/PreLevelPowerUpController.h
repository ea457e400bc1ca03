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
#include "engine/tween/Tween.h"
#include "game/gameplay/board/MagnetItem.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

class AdvertisementController;
class LevelCourse;
class PairMatchItem;
class ParticleSpawner;
class PowerUpController;
class UserController;

// The boosts chosen before a level (magnet, extra time), used as a fresh level starts: after the
// UFO Rush flight and before the countdown. A component of the gameplay scene, driven by the level
// course; a resumed level and a tutorial level start without boosts.
//
// The routine, in scaled time: wait while an interstitial is on screen; then for each chosen
// boost, in the order of PowerUpTypes (Magnet before ExtraTime), take one from the stock and play
// its effect to the end; then call the level course back. Magnet: 1 s, then the triple picker
// hands over up to five whole sets, which the magnet pulls off the pile and carries away (the
// pull is built for the sets returned). Extra time: 1 s, a token flies into the countdown clock,
// 60 s are added and the countdown text counts up to the new value in 1 s.
//
// Failure behaviour: a chosen boost whose stock is 0 when its turn comes is not used and is
// dropped from the stored choice; a type that is no boost is skipped. The stored choice is
// otherwise left as it is, so the same boosts act again at the next start. Missing templates or
// parents shorten an effect to its timings without pictures; the countdown is still raised.
//
// Life cycle: PreparePreLevelPowerUps before every start, DestroyPreLevelPowerUps at a restart
// and when the component is destroyed (ends the routine without calling back).
class PreLevelPowerUpController : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Sets pulled by the magnet, and seconds the extra time adds.
  static constexpr int kMagnetPairCount = 5;
  static constexpr int kExtraTimeSeconds = 60;
  static constexpr float kEffectStartDelay = 1.0f;
  static constexpr float kMagnetShowDuration = 0.6f;
  static constexpr float kMagnetPullDuration = 0.4f;
  static constexpr float kMagnetPullStagger = 0.066f;
  static constexpr float kMagnetHideDuration = 0.5f;
  static constexpr float kExtraTimeShowDuration = 0.4f;
  static constexpr float kExtraTimeCollectDuration = 0.4f;
  static constexpr float kClockShakeDuration = 0.2f;
  static constexpr float kClockShakeStrength = 0.3f;
  static constexpr float kCountUpDuration = 1.0f;
  static constexpr engine::Vec3 kExtraTimeParticleEulerAngles{-118.0f, 0.0f, 0.0f};
  static constexpr float kExtraTimeParticleLifeTime = 1.5f;

  struct SceneReferences {
    // Templates (prefab names) of the magnet and of the extra-time token.
    std::string _magnetPrefab;
    std::string _extraTimePrefab;
    // Their parents, hidden while no boost plays.
    engine::Ref<engine::Transform> _magnetParentTransform;
    engine::Ref<engine::Transform> _extraTimeParentTransform;
    // The countdown bar's clock icon, where the token flies to.
    engine::Ref<engine::RectTransform> _countdownTimeIconRectTransform;
    // Pool template of the burst at the clock icon.
    std::string _extraTimePowerUpParticleSpawnerPrefab;
    engine::Ref<LevelCourse> _gamePlaySceneController;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  float _magnetPosY = 8.0f;
  float _magnetOffsetZ = 2.0f;
  float _magnetShowOffsetX = 6.0f;
  float _magnetHideOffsetX = 6.0f;
  engine::Vec3 _extraTimeShowInitialScale{0.04f, 0.04f, 0.04f};
  engine::Vec3 _extraTimeShowTargetScale{1.4f, 1.4f, 1.4f};
  engine::Vec3 _extraTimeCollectTargetScale{0.2f, 0.2f, 0.2f};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Hides both parents and forgets the sequences and the routine.
  void PreparePreLevelPowerUps();
  // Uses the stored choice; with nothing to use `onUsePreLevelPowerUps` runs before this returns.
  void StartUsePreLevelPowerUps(Action onUsePreLevelPowerUps);
  // Destroys the magnet and the token, stops the burst, kills the six sequences without
  // completing them and stops the routine; the callback is not called.
  void DestroyPreLevelPowerUps();
  void StopUsePreLevelPowerUps();
  void StopMagnetShowSequence(bool complete);
  void StopMagnetHideSequence(bool complete);
  void StopMagnetCollectSequence(bool complete);
  void StopExtraTimeShowSequence(bool complete);
  void StopExtraTimeCollectSequence(bool complete);
  void StopExtraTimeCountUpSequence(bool complete);

  // What a test may read of a running effect.
  bool IsUsingPreLevelPowerUps() const { return _usePreLevelPowerUpsCoroutine.IsRunning(); }
  bool IsEffectInProgress() const { return _isEffectInProgress; }
  MagnetItem* GetMagnetItem() const { return _magnetItem.Get(); }
  const std::vector<engine::Ref<PairMatchItem>>& GetMagnetPairMatchItems() const { return _magnetItems; }

 private:
  // What DestroyPreLevelPowerUps does, also at the component's destruction.
  void EndBoosts();
  engine::Routine UsePreLevelPowerUps(std::vector<PowerUpTypes> types, Action onUsePreLevelPowerUps);
  engine::Routine UseMagnet();
  engine::Routine UseExtraTime();
  void StartMagnetPull();
  void StartMagnetHide();
  void OnMagnetHidden();
  void OnExtraTimeCollected();
  // Drops `type` from the stored choice (its stock ran out).
  void DropFromChoice(PowerUpTypes type);
  void KillSequences(bool complete);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PowerUpController> _powerUpController;
  engine::Ref<AdvertisementController> _advertisementController;

  engine::Ref<MagnetItem> _magnetItem;
  engine::Ref<engine::GameObject> _extraTimeObject;
  std::vector<engine::Ref<PairMatchItem>> _magnetItems;
  engine::Vec3 _magnetHidePosition{0};
  bool _isEffectInProgress = false;
  engine::Sequence _magnetShowSequence;
  engine::Sequence _magnetHideSequence;
  engine::Sequence _magnetCollectSequence;
  engine::Sequence _extraTimeShowSequence;
  engine::Sequence _extraTimeCollectSequence;
  engine::Tween _extraTimeCountUpSequence;
  engine::Coroutine _usePreLevelPowerUpsCoroutine;
  engine::Ref<ParticleSpawner> _extraTimeParticleSpawner;
};

}  // namespace orvane
