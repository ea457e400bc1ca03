#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/mesh/GraphicsSettings.h"
#include "engine/mesh/Light.h"
#include "engine/storage/DiskWriter.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"
#include "game/core/VexoLogController.h"
#include "game/gameplay/levels/FailTypes.h"
#include "game/gameplay/levels/GameStates.h"
#include "game/gameplay/levels/LevelCourse.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/PowerUpTypes.h"
#include "game/profile/Progress.h"

namespace orvane {

class AdvertisementController;
class AudioController;
class CameraFollowController;
class ComboRankFeedbackTextController;
class ConfigController;
class CrownRushController;
class CrownRushUfoController;
class GameplayStarBarUI;
class GameplayUI;
class GuildController;
class InputController;
class LevelController;
class LifeController;
class PackRewardUI;
class PairController;
class PairMatchController;
class ParticleSpawner;
class PerformanceController;
class PiggyBankController;
class PopupController;
class PowerUpController;
class PowerUpItemUI;
class PreLevelPowerUpController;
class QuestController;
class SaveProgressController;
class SceneLoadingController;
class SessionDataController;
class SupportLogController;
class TimeController;
class TutorialController;
class UserController;
class VibrationController;
struct NoMovesPopupArgs;
struct PausePopupArgs;
struct StarPopupArgs;

// The controller of "GameplayScene": the course of one level at a time. It prepares the level
// (statistics, a life taken, the board generated or restored from the in-level snapshot, the
// countdown, the UFO Rush tier), waits for an interstitial to close, lets the UFO and the boosts
// act and starts play; while the level is played it forwards touches to the board (only while no
// popup is open), runs the level countdown and the combo timer, turns merges into stars and
// applies the hint and the shuffle; it ends the level on the last triple, a full row or the
// countdown, updates the player's counters and leads through the result popups.
//
// States: BeforeGame (preparing) → InGame (StartGame) → AfterGame (FinishGame, or leaving or
// replaying); a taken continue returns to InGame. FinishGame acts only from InGame, so a second
// call (two flights filling the row, the debug options) does nothing. When play starts or resumes
// with no triple left on the board, the level finishes as won.
//
// Time: both timers, the waits and the shake run in scaled time, so the pause (time scale 0)
// freezes them; both timers also hold while an interstitial shows. Star flights run in unscaled
// time. Every routine handle is held, so a reset or a replay stops what still runs.
//
// Life cycle: built last by the scene builder (it starts after the board and the HUD it
// prepares); it takes its controllers from the registry and prepares the first level when it
// starts. A next level comes in a freshly loaded scene. Without the registry's profile it logs an
// error and prepares nothing.
class GamePlaySceneController : public LevelCourse {
 public:
  using Action = std::function<void()>;

  // The screen shake of the shuffle.
  static constexpr float ShakeDuration = 0.4f;
  static constexpr float ShakeStrength = 0.3f;
  static constexpr int ShakeVibration = 30;
  static constexpr float ShakeRandomness = 90.0f;

  // The timers: both first wait 0.5 s; the countdown ticks once a second.
  static constexpr float kTimerStartDelay = 0.5f;
  static constexpr float kCountdownTick = 1.0f;
  // The hint button pulses every 15 countdown seconds without a merge while more than 30 s are
  // left; the second button at 30, 20 and 10 s left.
  static constexpr int kHintPulseInterval = 15;
  static constexpr int kSecondButtonPulseSeconds = 30;
  static constexpr int kSecondButtonPulseInterval = 10;
  // The combo: 10 × 0.9^(n − 1) s after a merge at combo n, at most 20, growing from level 3.
  static constexpr float kComboBaseTime = 10.0f;
  static constexpr float kComboTimeFactor = 0.9f;
  static constexpr int kMaxComboAmount = 20;
  static constexpr int kComboMinimumLevel = 3;
  // All star flights of one merge or one bonus leave within this time.
  static constexpr float kStarFlightsSpread = 0.5f;
  // The walls narrow once, from level 2, at the first completed match that leaves this many
  // triples or fewer.
  static constexpr int kBorderNarrowRemainingPairs = 5;
  static constexpr int kBorderNarrowMinimumLevel = 2;
  // After an interstitial closes its marks clear this much later.
  static constexpr float kInterstitialCloseDelay = 2.0f;
  // The placement vibration follows an item reaching the row this much later.
  static constexpr float kPlacementVibrationDelay = 0.1f;
  // The checkpoint save at a merge: at least this many triples open and this many seconds left.
  static constexpr int kCheckpointMinimumRemainingPairs = 3;
  static constexpr int kCheckpointMinimumSeconds = 31;
  // The loss listing in the support log: only for 1 to 10 items left.
  static constexpr int kLoseListMaxItems = 10;
  // The snapshot is restored up to this age (a difference of exactly one hour still counts).
  static constexpr int kProgressMaxAgeSeconds = 3600;

  // The finish.
  static constexpr int kHighestRaisableLevel = 9999999;
  static constexpr int kWinSequenceMinimumLevel = 17;
  static constexpr int kTierMinimumLevel = 2;
  static constexpr int kMaxProgressiveLostCount = 4;
  static constexpr int kMaxEndGameStarFlights = 15;
  static constexpr float kEndGameStarsDuration = 2.0f;
  static constexpr float kEndGameStarsTail = 0.5f;
  static constexpr float kFinishStepDelay = 1.0f;
  static constexpr int kPiggyBankMinimumLevel = 3;
  static constexpr float kWinConfettiLifeTime = 4.0f;
  // The full-row continue empties the row and resumes this much later.
  static constexpr float kMaxTileContinueDelay = 1.0f;

  // The channel's statistics event of the level course and its attributes; the attribute's value
  // is the level number.
  static constexpr const char* kLevelStatisticsEvent = "level";
  static constexpr const char* kEnterPersonPreferenceKey = "EnterPerson";

  // The collaborators in the scene.
  struct SceneReferences {
    engine::Ref<orvane::LevelController> _levelController;
    engine::Ref<orvane::InputController> _inputController;
    engine::Ref<orvane::CameraFollowController> _cameraFollowController;
    engine::Ref<orvane::TutorialController> _tutorialController;
    engine::Ref<orvane::PairMatchController> _pairMatchController;
    engine::Ref<orvane::PreLevelPowerUpController> _preLevelPowerUpController;
    engine::Ref<orvane::CrownRushUfoController> _crownRushUfoController;
    engine::Ref<orvane::ComboRankFeedbackTextController> _comboRankFeedbackTextController;
    engine::Ref<orvane::GameplayStarBarUI> _gameplayStarBarUI;
    engine::Ref<orvane::GameplayUI> _gameplayUI;
    engine::Ref<engine::Camera> _gameCamera;
    engine::Ref<engine::Canvas> _gameplayCanvas;
    engine::Ref<engine::Light> _directionalLight;
    // The rendering qualities the device grade picks from at each level's preparation.
    engine::RenderPipelineAsset _universalRenderPipelineAssetLow;
    engine::RenderPipelineAsset _universalRenderPipelineAssetMedium;
    engine::RenderPipelineAsset _universalRenderPipelineAssetHigh;
    engine::Ref<PowerUpItemUI> _hintPowerUpItemUI;
    engine::Ref<PowerUpItemUI> _freezeTimePowerUpItemUI;
    engine::Ref<PackRewardUI> _packRewardUI;
    engine::Ref<engine::Transform> _winConfettiLeftSpawnTransform;
    engine::Ref<engine::Transform> _winConfettiRightSpawnTransform;
    // Pool template of the win confetti.
    std::string _winConfettiParticleSpawnerPrefab;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Starts after the board and the HUD of its scene.
  int ExecutionOrder() const override { return 100; }
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

  // CurrentState and CountdownSeconds are the course's own (LevelCourse).
  // Countdown seconds since the last merge.
  int WithoutMatchSeconds = 0;
  // 1 to 20.
  int ComboAmount = 1;
  // Seconds left to the next merge that keeps the combo.
  float ComboLeftTime = 0.0f;

  // Setting it sets the time scale to 0 (paused) or 1.
  bool IsGamePaused() const { return _isGamePaused; }
  void SetIsGamePaused(bool isGamePaused) override;

  // Prepares and then starts the level the player is at.
  void PrepareGame();
  // Starts the prepared level.
  void StartGame();
  // The pause button: the game stops and the pause popup opens.
  void PauseGameWithUI();
  // The pause popup's replay: the level is abandoned (its life is not returned) and prepared anew.
  void RestartGameFromPause();
  // The pause popup's home: the menu opens (the life is not returned).
  void ReturnHome();
  // Ends the level; only from InGame.
  void FinishGame(bool isWin);
  // Turns the seconds left into stars (none on level 1 and below), then calls the callback.
  void StartCollectEndGameStars(int userLevel, Action onCollectCompleted);

  // The timers; a start replaces a running one, a stop clears the handle.
  void StartCountdown();
  void StartComboCountdown();
  void StopCountdown();
  void StopComboCountdown();
  bool IsCountdownRunning() const { return _countdownCoroutine.IsRunning(); }
  bool IsComboCountdownRunning() const { return _comboCountdownCoroutine.IsRunning(); }
  // The countdown moved by seconds, never below 1; with the text refreshed when asked.
  void IncreaseCountdownSeconds(int increaseCountdownSeconds, bool updateCountdownText) override;
  // The scene's board, and its HUD's countdown bar, for the rooms that act inside the level.
  PairMatchController* GetPairMatchController() const override;
  void ShowCountdownSeconds(int seconds) override;
  void DecreaseCountdownSeconds(int decreaseCountdownSeconds, bool updateCountdownText);

  // The board's events.
  void OnPairItemMergeStarted(int remainingMatchStartCount, engine::Vec3 mergePosition);
  void OnPairItemMergeCompleted(int remainingMatchStartCount, engine::Vec3 mergePosition);
  void OnPairItemMatchStarted(int remainingPairCountOnMatchStart);
  void OnPairItemMatchCompleted(int remainingPairCountOnMatchComplete);
  // The interstitial's events.
  void OnInterstitialOpened();
  void OnInterstitialClosed();

  // The position on the gameplay canvas (screen pixels) that shows the same screen point as a
  // position in the board's world.
  engine::Vec3 InverseGameplayWorldPositionToCanvasWorldPosition(const engine::Vec3& worldPosition) const;

  // The records the level course hands to the continue, star and pause popups, built from the
  // level's state as it is now; their callbacks are the course's answers. A test or a scripted
  // player answers a popup by calling them.
  std::shared_ptr<NoMovesPopupArgs> CreateNoMovesPopupArgs();
  std::shared_ptr<StarPopupArgs> CreateStarPopupArgs(int userLevel);
  std::shared_ptr<PausePopupArgs> CreatePausePopupArgs();

  // The combo time a merge at combo `comboAmount` sets: 10 × 0.9^(comboAmount − 1) seconds.
  static float ComboTime(int comboAmount);

  // Read-only views of the level's state.
  int GetEarnedStarCount() const { return _earnedStarCount; }
  int GetPreviousEarnedStarCount() const { return _previousEarnedStarCount; }
  int GetConsecutiveLostCountInLevel() const { return _consecutiveLostCountInLevel; }
  int GetCalculatedLevelTime() const { return _calculatedLevelTime; }
  int GetInterstitialTimer() const { return _interstitialTimer; }
  bool IsInterstitialMarkShown() const { return _isInterstitialShown; }
  bool IsBordersNarrowed() const { return _isBordersNarrowed; }
  bool IsLevelRestored() const { return _isLevelRestored; }
  FailTypes GetFailType() const { return _failType; }
  bool IsCollectingEndGameStars() const { return _collectEndGameStarsCoroutine.IsRunning(); }
  bool IsShakingScreen() const { return _shakeScreenSequence.IsActive(); }

 private:
  // Preparation and start.
  void TakeCollaborators();
  void InitializeGameVariables();
  void SendLevelEntryStatistics(int level);
  std::optional<Progress> LoadCurrentProgressData(int level);
  void SaveCurrentProgressData();
  engine::Routine InterstitialWait();
  void OnCrownRushUfoUsed();
  void RegisterEvents();
  void UnregisterEvents();
  int UserLevel() const;
  bool IsAdvertisementInterstitialShown() const;
  // Finishes the level as won when the board has no triple left; true when it did.
  bool FinishWhenNoTripleLeft();
  // Finishes the level as lost by a full row when no tile of the row is free (a flight that
  // filled it landed while play was stopped); true when it did.
  bool FinishWhenTheRowIsFull();

  // In-level handlers.
  void OnTouchDown();
  void OnTouchDrag(engine::Vec3 touchDelta, engine::Vec3 totalTouchDelta);
  void OnTouchUp();
  void OnAllMatchTilesMaxed();
  void OnPairMatchItemSelected();
  void OnPairItemPreviewStarted();
  void OnPowerUpPrepared(PowerUpTypes type);
  void UseHint(bool& success);
  void UseShuffle(bool& success);
  void StartShakeScreenSequence(Action onComplete);
  void StopShakeScreenSequence(bool completeSequence);

  // Timers and stars.
  engine::Routine Countdown();
  engine::Routine ComboCountdown();
  void LogRemainingItemsOnLoss();
  void PulsePowerUpButtons();
  void ShowComboRankFeedbackAB();
  engine::Vec3 ComboBarWorldPosition() const;
  void StartCollectComboStar(int comboCount, const engine::Vec3& mergePosition);
  void StartCollectComboRewardStar(int comboRewardStarCount, const engine::Vec3& mergePosition);
  engine::Routine CollectComboStar(int comboCount, engine::Vec3 mergePosition);
  engine::Routine CollectComboRewardStar(int comboRewardStarCount, engine::Vec3 mergePosition);
  void StopComboStarFlights();
  engine::Routine CloseInterstitialMark();

  // The finish.
  void OnLevelLost();
  void OnLevelWon();
  void UpdateDifficultyTier(int level);
  void OnEndGameStarsCollected(int level);
  engine::Routine CollectEndGameStarsAB(Action onCollectCompleted);
  void PlayWinConfettiParticles();
  void StopWinConfettiParticles();
  void HandStarsToQuestsAndEvents(int starAmount);
  void ShowAppropriateLevelSuccessUI(int level);
  void ShowStarPopup(int level);
  void OnStarClaimX3(int claimMultiplier);
  void ShowAppropriateLevelSuccessPopup(int level);
  void ShowAppropriateLevelFailPopup();
  void OnContinueRewardedWatched(int countdownSecondsReward, std::optional<PowerUpDTO> powerUpReward);
  void OnContinueRewardedNotWatched();
  void ResumeAfterContinue();
  // Lets the level end's held saves go, the profile's last changes with them.
  void EndLevelEndSaves();

  // Small helpers.
  void SendLevelStatistic(const char* attribute);
  void SupportLog(const std::string& message);
  engine::Routine InvokeAfter(float seconds, Action action);

  SceneReferences _sceneReferences;

  engine::Ref<UserController> _userController;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<PairController> _pairController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<PowerUpController> _powerUpController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;
  engine::Ref<VibrationController> _vibrationController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<QuestController> _questController;
  engine::Ref<SaveProgressController> _saveProgressController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<PiggyBankController> _piggyBankController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<CrownRushController> _crownRushController;
  engine::Ref<PerformanceController> _performanceController;

  bool _isGamePaused = false;
  int _earnedStarCount = 0;
  int _previousEarnedStarCount = 0;
  int _consecutiveLostCountInLevel = 0;
  int _calculatedLevelTime = 0;
  int _interstitialTimer = 0;
  bool _isInterstitialShown = false;
  bool _isBordersNarrowed = false;
  bool _isLevelRestored = false;
  bool _areEventsRegistered = false;
  engine::Vec3 _gameCameraInitialPosition{0.0f};
  FailTypes _failType = FailTypes::TimeOver;
  // From the level's end until play goes on after a continue or the scene is left, the saves of
  // the end and its result popups wait, so each stored file is written once per level end. A won
  // level is the exception: its own changes (the next level, the life, the streak) are handed to
  // the disk writer at once, before the hold begins, a second or more before the win is shown (the
  // frame does not wait for them: the writer takes them within milliseconds).
  std::optional<engine::DiskWriter::Hold> _levelEndSaves;
  engine::Coroutine _interstitialWaitCoroutine;
  engine::Coroutine _countdownCoroutine;
  engine::Coroutine _comboCountdownCoroutine;
  engine::Coroutine _collectEndGameStarsCoroutine;
  std::string _uuid;
  engine::Sequence _shakeScreenSequence;
  engine::Ref<ParticleSpawner> _leftConfettiParticleSpawner;
  engine::Ref<ParticleSpawner> _rightConfettiParticleSpawner;
  std::optional<Progress> _restoredProgress;
  VexoLogController _logController{VexoLogLevels::Log, "GamePlaySceneController"};
};

}  // namespace orvane
