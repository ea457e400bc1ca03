#pragma once
#include <optional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

class AdvertisementController;
class AudioController;
class LevelCourse;
class PairMatchController;
class PowerUpController;
class UserController;

// One in-level power-up button of the HUD (Hint or Shuffle): the icon with the stock, a lock with
// the unlock level, or an advertisement badge when the stock is empty. A press in play with stock
// asks PowerUpController to prepare the power-up, which the level course applies (and takes from
// the stock only if it acted); a press with an empty stock pauses the game and offers a rewarded
// video that applies the power-up once for free after its reward. The Hint button is enabled only
// while the board says a hint can be used. The level course makes it pulse (the show-off) when the
// player seems stuck; a hand pulses over it on the level where it unlocks.
//
// The rewarded video: the game resumes on every end of the request (closed with or without the
// reward, failed, failed to display); the free use is applied only after a reward. The button
// listens to the ad events only while its own request runs, so an ad elsewhere never reaches it.
//
// Life cycle: takes its controllers when created; listens to the power-up and board events while
// enabled. Presses outside the in-game state do nothing.
class PowerUpItemUI : public engine::Component {
 public:
  static constexpr const char* kRewardedVideoPlacement = "dj_mfzs";
  static constexpr engine::Vec3 kShowOffScale{1.12f, 1.12f, 1.12f};
  static constexpr float kShowOffStepDuration = 0.32f;
  static constexpr int kShowOffSteps = 4;
  static constexpr float kShowOffPause = 5.0f;
  static constexpr engine::Vec3 kTutorialHandScale{0.2f, 0.2f, 0.2f};
  static constexpr float kTutorialHandStepDuration = 0.32f;
  static constexpr const char* kRequiredLevelFormat = "关卡{0}";

  struct SceneReferences {
    engine::Ref<engine::Image> _powerUpImage;
    engine::Ref<engine::Transform> _powerUpImageTransform;
    engine::Ref<engine::Transform> _lockImage;
    engine::Ref<engine::Button> _usePowerUpButton;
    engine::Ref<engine::Text> _powerUpAmountText;
    engine::Ref<engine::Transform> _powerUpAmountTransform;
    engine::Ref<engine::Transform> _powerUpADTransform;
    engine::Ref<engine::Transform> _powerUpPriceTransform;
    engine::Ref<engine::Text> _powerUpRequiredLevelText;
    engine::Ref<engine::Transform> _tutorialHand;
    engine::Ref<LevelCourse> _gamePlaySceneController;
    engine::Ref<PairMatchController> _pairMatchController;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  explicit PowerUpItemUI(PowerUpTypes powerUpType = PowerUpTypes::Hint) : _powerUpType(powerUpType) {}
  void SetPowerUpType(PowerUpTypes powerUpType) { _powerUpType = powerUpType; }
  PowerUpTypes GetPowerUpType() const { return _powerUpType; }

  engine::Color _powerUpEnabledColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color _powerUpDisabledColor{1.0f, 1.0f, 1.0f, 115.0f / 255.0f};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Unlocked from the power-up's unlock level; then arranged.
  void PreparePowerUpItemUI();
  void ArrangePowerUpUI();
  // The button's press.
  void OnPowerUpButtonClicked();
  // Starts the pulse when unlocked and none runs; stops it, completing its sequence.
  void StartShowOffSequence();
  void StopShowOffSequence();
  void StopTutorialSequence(bool complete);

  bool IsShowOffRunning() const { return _showOffCoroutine.IsRunning(); }
  bool IsPowerUpUnlocked() const { return _isPowerUpUnlocked; }
  bool IsTutorialPulsing() const { return _tutorialSequence.IsActive(); }
  bool IsWaitingForRewardedVideo() const { return _isListeningToAds; }

 private:
  void OnPowerUpUsed(PowerUpTypes type);
  void OnPowerUpBought(PowerUpTypes type);
  void OnPairItemPreviewStarted();
  void OnPairMatchStarted();
  void SetHintAvailability();
  void SetButtonEnabled(bool enabled);
  void StartTutorialSequence();
  engine::Routine ShowOffRoutine();
  // The rewarded video's answers.
  void OnRewardedAdRewarded();
  void OnRewardedAdClosed();
  void OnRewardedAdFailed();
  void StopListeningToAds();
  void Resume();
  int CurrentAmount() const;
  int UserLevel() const;

  SceneReferences _sceneReferences;
  PowerUpTypes _powerUpType;
  engine::Ref<UserController> _userController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<PowerUpController> _powerUpController;
  engine::Ref<AdvertisementController> _advertisementController;

  std::optional<PowerUpConfig> _currentPowerUpConfig;
  bool _isPowerUpUnlocked = false;
  bool _rewardedWatched = false;
  bool _isListeningToAds = false;
  bool _isListeningToBoard = false;
  engine::Coroutine _showOffCoroutine;
  engine::Sequence _showOffSequence;
  engine::Tween _tutorialSequence;
};

}  // namespace orvane
