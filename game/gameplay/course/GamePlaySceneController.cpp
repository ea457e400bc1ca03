/*
 * Runs one level from its preparation to the popups after its end. PrepareGame resets the counters
 * and builds or restores the board, then a chain of waits and callbacks (interstitial, UFO,
 * boosts) leads to StartGame, and FinishGame branches into the win or the loss path. CurrentState
 * guards this order: BeforeGame, InGame, AfterGame, with a continue going back to InGame. Two
 * coroutines drain the level time and the combo time, while board events add stars and raise the
 * combo. Delayed callbacks go through Refs, because the scene can be gone when they fire.
 */
#include "game/gameplay/course/GamePlaySceneController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectLayout.h"
#include "game/core/AudioController.h"
#include "game/core/CommonUtil.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PerformanceController.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VibrationController.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/InputController.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/board/ParticleSpawner.h"
#include "game/gameplay/course/CameraFollowController.h"
#include "game/gameplay/course/ComboBarUI.h"
#include "game/gameplay/course/ComboRankFeedbackTextController.h"
#include "game/gameplay/course/CountdownBarUI.h"
#include "game/gameplay/course/GameplayStarBarUI.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/course/TutorialController.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelGeneratorController.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/gameplay/powerups/PowerUpItemUI.h"
#include "game/gameplay/powerups/PreLevelPowerUpController.h"
#include "game/gameplay/rush/CrownRushController.h"
#include "game/gameplay/rush/CrownRushUfoController.h"
#include "game/gameplay/screens/LevelEndRewardPopupArgs.h"
#include "game/gameplay/screens/LevelResultPopupArgs.h"
#include "game/gameplay/screens/NoMovesPopupArgs.h"
#include "game/gameplay/screens/PackRewardUI.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/SaveProgressController.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"
#include "game/rewards/PiggyBankCollectPopupArgs.h"
#include "game/rewards/PiggyBankController.h"
#include "game/rewards/QuestController.h"
#include "game/rewards/StarPopupArgs.h"
#include "game/teams/GuildController.h"
#include "platform/channel/ChannelCoreService.h"
#include "platform/channel/ChannelStatisticsService.h"

namespace orvane {
namespace {

// These routines are started and stopped by name and no handle is kept, so both sides must use the
// same constant.
constexpr const char* kCollectComboStarRoutine = "CollectComboStar";
constexpr const char* kCollectComboRewardStarRoutine = "CollectComboRewardStar";

// The look of one combo rank.
struct ComboRank {
  // Matched by equality, so a rank shows when the combo reaches this amount and not while it stays
  // above it.
  int comboAmount;
  const char* text;
  // Points to the getter, not to a clip, so the static table needs no AudioController; the getter
  // is called on the live one when the rank is shown.
  const engine::AudioClipPtr& (AudioController::*clip)() const;
  // When false the text takes kCoolColor, and the rainbow flag, scale and speed of the row are not
  // read.
  bool animatedTexture;
  bool rainbow;
  engine::Vec2 textureScale;
  engine::Vec2 textureSpeed;
  // Added on top of the stars the merge itself earns.
  int bonusStars;
};

constexpr engine::Color kCoolColor{1.0f, 0.9216f, 0.0157f, 1.0f};
// Where the rank text and the bonus stars start: this far in front of the combo bar, along the
// world's forward axis (up the screen under the board camera).
constexpr float kComboRankTextForwardOffset = 0.925f;
// Larger than the text's offset, so the bonus stars start 0.275 units further from the bar than
// the text does.
constexpr float kComboRewardStarForwardOffset = 1.2f;
constexpr float kComboRankTextMoveOffsetY = 15.0f;
constexpr float kShadowStrength = 0.9f;

// Returns null for amounts without a rank, which is the usual case: 10 finds "Cool!", while 9 and
// 11 find nothing. The table is static, so the returned pointer stays valid after the call.
const ComboRank* FindComboRank(int comboAmount) {
  static const ComboRank kRanks[] = {
      {10, "Cool!", &AudioController::ComboRankFeedbackMinAudioClip, false, false, {1, 1}, {0, 0}, 5},
      {15, "Awesome!", &AudioController::ComboRankFeedbackMidAudioClip, true, false, {1, 1}, {0, 1.5f}, 7},
      {20, "Perfect!", &AudioController::ComboRankFeedbackMaxAudioClip, true, true, {0, 0.5f}, {0, 1.5f}, 10},
  };
  for (const ComboRank& rank : kRanks) {
    if (rank.comboAmount == comboAmount) return &rank;
  }
  return nullptr;
}

std::string FormatPosition(const engine::Vec3& p) {
  char text[96];
  // snprintf writes at most 95 characters and the terminator, so very large coordinates are cut
  // short instead of running past the buffer.
  std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene life cycle

void GamePlaySceneController::TakeCollaborators() {
  // Without a registry the references stay empty. PrepareGame then finds no profile, logs an error
  // and prepares nothing.
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _lifeController = registry->LifeController;
  _pairController = registry->PairController;
  _audioController = registry->AudioController;
  _timeController = registry->TimeController;
  _popupController = registry->PopupController;
  _configController = registry->ConfigController;
  _powerUpController = registry->PowerUpController;
  _sessionDataController = registry->SessionDataController;
  _sceneLoadingController = registry->SceneLoadingController;
  _vibrationController = registry->VibrationController;
  _advertisementController = registry->AdvertisementController;
  _questController = registry->QuestController;
  _saveProgressController = registry->SaveProgressController;
  _guildController = registry->GuildController;
  _piggyBankController = registry->PiggyBankController;
  _supportLogController = registry->SupportLogController;
  _crownRushController = registry->CrownRushController;
  _performanceController = registry->PerformanceController;
}

// The collaborators come first because the log, the banner and the preparation use them. The
// device id must also be set before PrepareGame, which compares it with the stored one for the
// entry statistics.
void GamePlaySceneController::Start() {
  TakeCollaborators();
  SupportLog("Current Game Screen -> Gameplay");
  if (engine::Camera* camera = _sceneReferences._gameCamera.Get()) camera->SetEnabled(true);
  _uuid = platform::ChannelCoreService::Current().DeviceId();
  if (AdvertisementController* ads = _advertisementController.Get()) ads->ShowBanner();
  PrepareGame();
}

void GamePlaySceneController::OnDestroy() {
  // The input, board and advertisement objects can outlive this one, so their events must not keep
  // calling into it. The shake is killed without completing, so its callback does not run during
  // the teardown.
  UnregisterEvents();
  _shakeScreenSequence.Kill(false);
  // The scene change has handed over the level end's last saves (the profile's, the preference
  // store's); they are written now.
  EndLevelEndSaves();
}

void GamePlaySceneController::EndLevelEndSaves() {
  // Without a hold there is nothing to release, so the continue path and OnDestroy can both call
  // this whatever came before.
  if (!_levelEndSaves) return;
  // A profile save still waiting in the store joins the held ones, so each file is written once.
  if (UserController* user = _userController.Get()) user->FlushPendingSave();
  _levelEndSaves.reset();
}

void GamePlaySceneController::OnApplicationFocus(bool hasFocus) {
  // Only a level in play is worth a snapshot. Before play the preparation is unfinished, and after
  // it FinishGame has deleted the progress, so a save here would bring an ended level back.
  if (!hasFocus && CurrentState == GameStates::InGame) SaveCurrentProgressData();
}

void GamePlaySceneController::SetIsGamePaused(bool isGamePaused) {
  _isGamePaused = isGamePaused;
  // A zero time scale halts the waits that run in scaled time, the countdown's ticks among them.
  // The flag and the scale are set together here so that they agree.
  engine::Time::SetTimeScale(isGamePaused ? 0.0f : 1.0f);
}

bool GamePlaySceneController::IsAdvertisementInterstitialShown() const {
  const AdvertisementController* ads = _advertisementController.Get();
  return ads != nullptr && ads->IsInterstitialShown;
}

int GamePlaySceneController::UserLevel() const {
  const UserController* user = _userController.Get();
  // A missing profile reads as level 0, which lies below the minimum-level checks instead of
  // failing.
  return user != nullptr ? user->GetUserLevel() : 0;
}

// ---------------------------------------------------------------------------------------------
// Preparation and start

void GamePlaySceneController::InitializeGameVariables() {
  // A replay from the pause popup arrives with the time scale at 0, so time is set running again
  // before anything is started.
  SetIsGamePaused(false);
  _isInterstitialShown = false;
  _isBordersNarrowed = false;
  // Counts preparations, so a replay raises it as well as a first entry.
  if (SessionDataController* session = _sessionDataController.Get()) ++session->GamePlayAmount;
  _interstitialTimer = 0;
  _earnedStarCount = 0;
  _previousEarnedStarCount = 0;
  // Starts from zero for a fresh level; a restored one gets its saved count back later in
  // PrepareGame.
  _consecutiveLostCountInLevel = 0;
  if (_interstitialWaitCoroutine.IsRunning()) StopCoroutine(_interstitialWaitCoroutine);
  StopCountdown();
  StopComboCountdown();
  StopComboStarFlights();
  // A running shake completes, which puts the camera back to the rest position it started from.
  _shakeScreenSequence.Kill(true);
  _shakeScreenSequence = {};
  _interstitialWaitCoroutine.Reset();
  _collectEndGameStarsCoroutine.Reset();
  // Read after the running shake has been completed. Taken in mid-shake, the offset position would
  // become the rest position to which later shakes return.
  if (engine::Camera* camera = _sceneReferences._gameCamera.Get()) {
    _gameCameraInitialPosition = camera->GetTransform()->GetPosition();
  }
  ComboLeftTime = 0.0f;
  WithoutMatchSeconds = 0;
  // The combo amount is also the number of stars the next merge earns, so it starts at 1 and not
  // at 0.
  ComboAmount = 1;
  if (AudioController* audio = _audioController.Get()) audio->ResetStarCollectPitch();
  if (engine::Light* light = _sceneReferences._directionalLight.Get()) light->shadowStrength = kShadowStrength;
  // The rendering quality of the device grade: shadows at High, cheaper ones at Medium, none at Low.
  const PerformanceController* performance = _performanceController.Get();
  // A missing performance controller counts as the medium grade.
  const PerformanceLevel grade =
      performance != nullptr ? performance->CurrentPerformanceLevel() : PerformanceLevel::Medium;
  const engine::RenderPipelineAsset& quality =
      grade == PerformanceLevel::Low    ? _sceneReferences._universalRenderPipelineAssetLow
      : grade == PerformanceLevel::High ? _sceneReferences._universalRenderPipelineAssetHigh
                                        : _sceneReferences._universalRenderPipelineAssetMedium;
  engine::GraphicsSettings::SetRenderPipeline(quality);
  _logController.Log("Rendering grade -> " + ToString(grade) + ", quality " + quality.name);
  if (const ConfigController* config = _configController.Get();
      config != nullptr && config->ComboRankFeedbackABStatus == 1) {
    // The bonus star flights and the rank text are started only under this flag, so they are
    // stopped under the same one. StopComboStarFlights above covers just the flights of the
    // merges.
    StopCoroutine(kCollectComboRewardStarRoutine);
    if (ComboRankFeedbackTextController* text = _sceneReferences._comboRankFeedbackTextController.Get()) {
      text->HideComboRankFeedbackText();
    }
  }
}

void GamePlaySceneController::SendLevelEntryStatistics(int level) {
  // The level number is part of the key and the device id is the value. The "person" statistic is
  // therefore sent once for a level on a device, and again if the id differs from the stored one.
  const std::string key = std::string(kEnterPersonPreferenceKey) + std::to_string(level);
  if (engine::Preferences::GetString(key) != _uuid) {
    SendLevelStatistic("person");
    engine::Preferences::SetString(key, _uuid);
  }
  SendLevelStatistic("enter");
  if (const UserController* user = _userController.Get()) {
    // Reports the boosts the player picked before the level, one statistic for each type handled
    // here; other types send nothing.
    for (PowerUpTypes type : user->GetLastSelectedPreLevelPowerUps()) {
      if (type == PowerUpTypes::ExtraTime) SendLevelStatistic("time");
      if (type == PowerUpTypes::Magnet) SendLevelStatistic("magnet");
    }
  }
  platform::ChannelStatisticsService::Current().LevelStarted(std::to_string(level));
}

void GamePlaySceneController::PrepareGame() {
  UserController* user = _userController.Get();
  // The level number and the crown rush tier come from the profile, so nothing is reset, charged
  // or loaded without one.
  if (user == nullptr) {
    engine::Debug::LogError("GamePlaySceneController: no profile in the registry; no level is prepared");
    return;
  }
  InitializeGameVariables();
  const int level = UserLevel();
  SendLevelEntryStatistics(level);

  CurrentState = GameStates::BeforeGame;
  // The life is taken on entry and given back by OnLevelWon. A loss, a replay or leaving for home
  // therefore costs it without any code of its own.
  if (LifeController* lives = _lifeController.Get()) lives->LooseLife(1);

  LevelController* levels = _sceneReferences._levelController.Get();
  PairMatchController* board = _sceneReferences._pairMatchController.Get();
  GameplayUI* hud = _sceneReferences._gameplayUI.Get();
  if (hud != nullptr) hud->ShowBeforeGameUI(level);
  // Laid out before the saved progress is read, because that load passes on the number of the
  // board's tiles.
  if (board != nullptr) board->PreparePairMatchGameArea(level);

  _restoredProgress = LoadCurrentProgressData(level);
  // A snapshot without items has no board to rebuild, so it counts as a fresh level.
  _isLevelRestored = _restoredProgress.has_value() && !_restoredProgress->ProgressItems.empty();
  if (levels != nullptr) {
    if (_isLevelRestored) {
      levels->PrepareLevelFromProgressData(level, _restoredProgress->ProgressItems);
    } else {
      levels->PrepareLevel(level);
    }
    // A level number without a record (a gap in the file, or a file that ends early) is played
    // with the nearest record; a restored board keeps its items and takes only the record.
    if (!levels->CurrentLevel) {
      if (const std::optional<int> nearest = levels->FindNearestLevelId(level)) {
        engine::Debug::LogWarning("GamePlaySceneController: no level data for level " + std::to_string(level) +
                                  "; level " + std::to_string(*nearest) + " is loaded instead");
        if (_isLevelRestored) {
          levels->LoadLevel(*nearest);
        } else {
          levels->PrepareLevel(*nearest);
        }
      }
    }
  }
  if (levels == nullptr || !levels->CurrentLevel) {
    // The level file holds no playable level at all. The level stays unprepared; the pause
    // button still leads home.
    engine::Debug::LogError("GamePlaySceneController: no level record for level " + std::to_string(level) +
                            "; the level cannot be played");
    return;
  }
  // From here on a record exists. It may belong to the nearest level, while the level number keeps
  // the player's own value.
  const LevelDTO& record = *levels->CurrentLevel;
  if (board != nullptr) {
    const LevelGeneratorController* generator = levels->GetSceneReferences()._levelGeneratorController.Get();
    // The board gets the very items the generator has made; without a generator it gets an empty
    // list.
    board->PreparePairMatch(
        level, generator != nullptr ? generator->GetInstantiatedPairMatchItemList() : std::vector<PairMatchItem*>());
  }

  if (AdvertisementController* ads = _advertisementController.Get()) ads->SwitchToAdaptiveBannerIfNecessary();
  if (CameraFollowController* camera = _sceneReferences._cameraFollowController.Get()) camera->PrepareCamera();
  // Detection is switched on already here, but the touch handlers are subscribed in StartGame, so
  // touches do not reach the board through this class during the UFO and the boosts.
  if (InputController* input = _sceneReferences._inputController.Get()) input->SetInputDetectionStatus(true);

  CountdownBarUI* countdownBar = hud != nullptr ? hud->GetSceneReferences()._countdownBarUI.Get() : nullptr;
  // A tutorial leaves the preparation here. It gets no level time, no star bar, no crown rush
  // tier, no UFO and no boosts, and it starts in the same call.
  if (record.isTutorialLevel) {
    if (countdownBar != nullptr) countdownBar->SetCountdownStatus(false);
    if (TutorialController* tutorial = _sceneReferences._tutorialController.Get()) {
      tutorial->PrepareTutorial(record.tutorialItems, record.tutorialSteps);
    }
    StartGame();
    return;
  }

  if (GameplayStarBarUI* stars = _sceneReferences._gameplayStarBarUI.Get()) stars->PrepareGameplayStarBarUI();
  if (countdownBar != nullptr) countdownBar->SetCountdownStatus(true);
  CountdownSeconds = record.levelTime;
  // CountdownSeconds runs down and may be replaced by a saved value, while this keeps the full
  // time that UpdateDifficultyTier measures a fast win against.
  _calculatedLevelTime = record.levelTime;

  SessionDataController* session = _sessionDataController.Get();
  if (_isLevelRestored) {
    // The snapshot replaces the values just set from the record, so this block has to come after
    // them. With a level time of 180 and 75 s saved, the countdown resumes at 75 while the full
    // time stays 180.
    const Progress& progress = *_restoredProgress;
    CountdownSeconds = progress.RemainingSeconds;
    _earnedStarCount = progress.EarnedStarCount;
    _consecutiveLostCountInLevel = progress.ConsecutiveLostCountInLevel;
    if (GameplayStarBarUI* stars = _sceneReferences._gameplayStarBarUI.Get()) {
      stars->SetCollectedStarCount(progress.EarnedStarCount);
    }
    // A resumed level keeps the tier it was begun with. The stored one may have been cleared when
    // the level was first prepared, so reading it here would lose the streak.
    if (session != nullptr) session->CurrentCrownRushTier = progress.CrownRushTier;
  } else if (session != nullptr) {
    session->CurrentCrownRushTier = user->GetCrownRushTier();
  }
  // Follows the reading of the stored tier, because it clears that tier while the rush is on. A
  // win writes a raised tier back from the session; a loss writes nothing, which ends the streak.
  if (CrownRushController* crownRush = _crownRushController.Get()) crownRush->ResetLaserRushTier();
  SupportLog("Current Crown Rush Tier: " +
             ToString(session != nullptr ? session->CurrentCrownRushTier : CrownRushTiers::None));
  // The bar reads CountdownSeconds from this object, so the record's or the snapshot's value has
  // to be in place first.
  if (countdownBar != nullptr) countdownBar->PrepareCountdown();
  _interstitialWaitCoroutine = StartCoroutine(InterstitialWait());
}

std::optional<Progress> GamePlaySceneController::LoadCurrentProgressData(int level) {
  SaveProgressController* save = _saveProgressController.Get();
  // No controller and no stored snapshot both mean a fresh level.
  if (save == nullptr || !save->IsProgressDataExistInLocal()) return std::nullopt;
  const PairMatchController* board = _sceneReferences._pairMatchController.Get();
  // The tile count goes to the loader with the request; without a board it is 0.
  const int tileCount = board != nullptr ? static_cast<int>(board->GetAllMatchTiles().size()) : 0;
  std::optional<Progress> progress = save->LoadProgressDataFromLocal(tileCount);
  if (!progress) return std::nullopt;
  const TimeController* time = _timeController.Get();
  // Without a time controller the current time is 0. The age of a positive timestamp then comes
  // out negative and passes the limit below.
  const std::int64_t now = time != nullptr ? time->GetClientTimestamp() : 0;
  const std::int64_t age = now - progress->SaveTimestamp;
  // The snapshot must be for this level and not too old; an age equal to the limit still passes,
  // and a timestamp of 0 skips the age test.
  if (progress->LevelId == level && (progress->SaveTimestamp == 0 || age <= kProgressMaxAgeSeconds)) return progress;
  // A refused snapshot is deleted, so the next entry does not meet it again.
  save->DeleteProgressDataFromLocal();
  return std::nullopt;
}

void GamePlaySceneController::SaveCurrentProgressData() {
  SaveProgressController* save = _saveProgressController.Get();
  const PairMatchController* board = _sceneReferences._pairMatchController.Get();
  if (save == nullptr || board == nullptr) return;
  const SessionDataController* session = _sessionDataController.Get();
  // Gathers the counters, the session's tier, the items and the tiles at this moment. An empty
  // result means there is nothing to store, and the snapshot already on disk is left as it is.
  std::optional<Progress> progress =
      save->CreateProgressData(UserLevel(), _earnedStarCount, _consecutiveLostCountInLevel, CountdownSeconds,
                               session != nullptr ? session->CurrentCrownRushTier : CrownRushTiers::None,
                               board->GetInstantiatedPairMatchItemList(), board->GetAllMatchTiles());
  if (progress) save->SaveProgressDataToLocal(*progress);
}

engine::Routine GamePlaySceneController::InterstitialWait() {
  // The level waits behind an interstitial still on show, so neither the UFO nor the countdown
  // runs unseen.
  co_await engine::WaitWhile([this] { return IsAdvertisementInterstitialShown(); });
  _interstitialWaitCoroutine.Reset();
  // Snapshots are written in play, after the UFO and the boosts have had their turn, so a resumed
  // level skips both and starts at once.
  if (_isLevelRestored) {
    StartGame();
    co_return;
  }
  CrownRushUfoController* ufo = _sceneReferences._crownRushUfoController.Get();
  // A missing UFO controller is treated like a finished flight, so the chain goes on to the
  // boosts.
  if (ufo == nullptr) {
    OnCrownRushUfoUsed();
    co_return;
  }
  const SessionDataController* session = _sessionDataController.Get();
  const engine::Ref<GamePlaySceneController> self(this);
  ufo->PrepareCrownRushUfo();
  // The course goes on when the controller calls back. Tier none is passed on as well, and the
  // controller decides what that means for the flight.
  ufo->StartUseCrownRushUfo(session != nullptr ? session->CurrentCrownRushTier : CrownRushTiers::None, [self] {
    if (GamePlaySceneController* course = self.Get()) course->OnCrownRushUfoUsed();
  });
}

void GamePlaySceneController::OnCrownRushUfoUsed() {
  PreLevelPowerUpController* boosts = _sceneReferences._preLevelPowerUpController.Get();
  // The boosts are the last step before play; without their controller the level starts directly.
  if (boosts == nullptr) {
    StartGame();
    return;
  }
  const engine::Ref<GamePlaySceneController> self(this);
  boosts->PreparePreLevelPowerUps();
  // StartGame runs from this callback, possibly many frames later. Its state guard drops the call
  // if the player has gone home in the meantime.
  boosts->StartUsePreLevelPowerUps([self] {
    if (GamePlaySceneController* course = self.Get()) course->StartGame();
  });
}

void GamePlaySceneController::StartGame() {
  // The preparation leads here along several paths, some of them through late callbacks. The guard
  // lets a prepared level start once and keeps an ended one from starting.
  if (CurrentState != GameStates::BeforeGame) {
    _logController.Log(VexoLogLevels::Warning, "StartGame outside the preparation is ignored");
    return;
  }
  const int level = UserLevel();
  SupportLog("Level Started: " + std::to_string(level));
  // The handlers are in place before the state turns to InGame. Those that can end the level check
  // the state themselves, so nothing can end it before this point.
  RegisterEvents();
  CurrentState = GameStates::InGame;
  GameplayUI* hud = _sceneReferences._gameplayUI.Get();
  if (hud != nullptr) hud->ShowInGameUI();
  const LevelController* levels = _sceneReferences._levelController.Get();
  const bool tutorial = levels != nullptr && levels->CurrentLevel && levels->CurrentLevel->isTutorialLevel;
  if (tutorial) {
    if (TutorialController* tutorialController = _sceneReferences._tutorialController.Get()) {
      tutorialController->ShowTutorial();
    }
  } else {
    // The level time, the combo time and the bar's text each run in a coroutine of their own. A
    // tutorial starts none of them, so it cannot be lost by time.
    StartCountdown();
    StartComboCountdown();
    if (CountdownBarUI* bar = hud != nullptr ? hud->GetSceneReferences()._countdownBarUI.Get() : nullptr) {
      bar->StartCountdown();
    }
  }
  if (LevelController* levelController = _sceneReferences._levelController.Get()) levelController->StartLevel();
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) board->StartPairMatch();
  // The UFO may have lifted the last triple, in which case no merge would ever end the level. The
  // check needs the InGame state set above, since FinishGame ignores other states.
  FinishWhenNoTripleLeft();
}

bool GamePlaySceneController::FinishWhenNoTripleLeft() {
  const PairMatchController* board = _sceneReferences._pairMatchController.Get();
  // Asks for the count at match completion, so a triple still merging counts as left and the level
  // does not end under its animation.
  if (CurrentState != GameStates::InGame || board == nullptr || board->GetRemainingPairCountOnMatchComplete() > 0) {
    return false;
  }
  _logController.Log("No triple is left on the board: the level is won");
  // True is returned when this call ended the level, which lets ResumeAfterContinue skip its check
  // of the row.
  FinishGame(true);
  return true;
}

bool GamePlaySceneController::FinishWhenTheRowIsFull() {
  const PairMatchController* board = _sceneReferences._pairMatchController.Get();
  // An empty tile list has no empty tile in it either, so it is tested separately; without that
  // test a board with no tiles would lose at once.
  if (CurrentState != GameStates::InGame || board == nullptr || board->GetAllMatchTiles().empty() ||
      board->IsThereAnyEmptyMatchTile()) {
    return false;
  }
  _logController.Log("The row is full: the level is lost");
  // Set before FinishGame, because the loss path reads it for the lost count and the popup.
  _failType = FailTypes::MaxTile;
  FinishGame(false);
  return true;
}

void GamePlaySceneController::RegisterEvents() {
  // Dropping old subscriptions first keeps a handler from being subscribed twice, which would run
  // it twice for one event, for instance counting a merge's stars double.
  UnregisterEvents();
  _areEventsRegistered = true;
  if (InputController* input = _sceneReferences._inputController.Get()) {
    input->OnTouchDown.Subscribe(this, &GamePlaySceneController::OnTouchDown);
    input->OnTouchDrag.Subscribe(this, &GamePlaySceneController::OnTouchDrag);
    input->OnTouchUp.Subscribe(this, &GamePlaySceneController::OnTouchUp);
  }
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) {
    board->OnAllMatchTilesMaxed.Subscribe(this, &GamePlaySceneController::OnAllMatchTilesMaxed);
    board->OnPairMatchItemSelected.Subscribe(this, &GamePlaySceneController::OnPairMatchItemSelected);
    board->OnPairItemPreviewStarted.Subscribe(this, &GamePlaySceneController::OnPairItemPreviewStarted);
    board->OnPairItemMergeStarted.Subscribe(this, &GamePlaySceneController::OnPairItemMergeStarted);
    board->OnPairItemMergeCompleted.Subscribe(this, &GamePlaySceneController::OnPairItemMergeCompleted);
    board->OnPairItemMatchStarted.Subscribe(this, &GamePlaySceneController::OnPairItemMatchStarted);
    board->OnPairItemMatchCompleted.Subscribe(this, &GamePlaySceneController::OnPairItemMatchCompleted);
  }
  if (PowerUpController* powerUps = _powerUpController.Get()) {
    // The hint and shuffle buttons reach the course through this event, so they do nothing here
    // outside play.
    powerUps->PowerUpPrepared.Subscribe(this, &GamePlaySceneController::OnPowerUpPrepared);
  }
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->OnInterstitialAdOpened.Subscribe(this, &GamePlaySceneController::OnInterstitialOpened);
    ads->OnInterstitialAdClosed.Subscribe(this, &GamePlaySceneController::OnInterstitialClosed);
  }
}

void GamePlaySceneController::UnregisterEvents() {
  // The flag makes repeated calls harmless to the event lists: FinishGame, a replay and OnDestroy
  // may follow one another, and the later ones return here.
  if (!_areEventsRegistered) return;
  _areEventsRegistered = false;
  // The senders are looked up again and may be gone by now, since OnDestroy also comes through
  // here.
  if (InputController* input = _sceneReferences._inputController.Get()) {
    input->OnTouchDown.UnsubscribeAll(this);
    input->OnTouchDrag.UnsubscribeAll(this);
    input->OnTouchUp.UnsubscribeAll(this);
  }
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) {
    board->OnAllMatchTilesMaxed.UnsubscribeAll(this);
    board->OnPairMatchItemSelected.UnsubscribeAll(this);
    board->OnPairItemPreviewStarted.UnsubscribeAll(this);
    board->OnPairItemMergeStarted.UnsubscribeAll(this);
    board->OnPairItemMergeCompleted.UnsubscribeAll(this);
    board->OnPairItemMatchStarted.UnsubscribeAll(this);
    board->OnPairItemMatchCompleted.UnsubscribeAll(this);
  }
  if (PowerUpController* powerUps = _powerUpController.Get()) powerUps->PowerUpPrepared.UnsubscribeAll(this);
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->OnInterstitialAdOpened.UnsubscribeAll(this);
    ads->OnInterstitialAdClosed.UnsubscribeAll(this);
  }
}

// ---------------------------------------------------------------------------------------------
// In-level handlers

void GamePlaySceneController::OnTouchDown() {
  const PopupController* popups = _popupController.Get();
  // An open popup lies over the board, so a touch meant for it must not pick an item underneath.
  if (popups != nullptr && popups->IsPopupActive()) return;
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) board->StartDetectPairMatchItem();
}

void GamePlaySceneController::OnTouchDrag(engine::Vec3, engine::Vec3) {
  const PopupController* popups = _popupController.Get();
  if (popups != nullptr && popups->IsPopupActive()) return;
  // The board is called without the two positions the event carries; the handler has no use for
  // them.
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) board->OnDetectPairMatchItem();
}

void GamePlaySceneController::OnTouchUp() {
  const PopupController* popups = _popupController.Get();
  if (popups != nullptr && popups->IsPopupActive()) return;
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) board->StopDetectPairMatchItem();
}

void GamePlaySceneController::OnAllMatchTilesMaxed() {
  // The last merge and a full row can be reported close together; whichever ends the level first
  // leaves InGame, and the other is dropped here.
  if (CurrentState != GameStates::InGame) return;
  _failType = FailTypes::MaxTile;
  FinishGame(false);
}

void GamePlaySceneController::OnPairMatchItemSelected() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->SelectPairMatchItemAudioClip());
}

void GamePlaySceneController::OnPairItemPreviewStarted() {
  // Copies of the references go into the delayed action, so it does not depend on this object. The
  // vibration setting is read when the delay is over, so switching it off in between still counts.
  const engine::Ref<UserController> user = _userController;
  const engine::Ref<VibrationController> vibration = _vibrationController;
  StartCoroutine(InvokeAfter(kPlacementVibrationDelay, [user, vibration] {
    if (user && user->GetIsVibrationActive() && vibration) vibration->VibrateLight();
  }));
}

void GamePlaySceneController::OnPowerUpPrepared(PowerUpTypes type) {
  // Stays false unless the board reports that it did something, and UsePowerUp is called on
  // success alone. A hint that finds nothing to merge is therefore not used up by this handler.
  bool success = false;
  if (type == PowerUpTypes::Shuffle) {
    UseShuffle(success);
  } else if (type == PowerUpTypes::Hint) {
    UseHint(success);
  } else {
    // Types other than shuffle and hint are not carried out by the course, so they are not
    // reported as used here.
    return;
  }
  if (success) {
    if (PowerUpController* powerUps = _powerUpController.Get()) powerUps->UsePowerUp(type);
  }
}

void GamePlaySceneController::UseHint(bool& success) {
  // Sent before the outcome is known, so the statistic counts attempts and not successful hints.
  SendLevelStatistic("hint");
  success = false;
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get())
    board->MergePairMatchItemsViaHint(success);
}

void GamePlaySceneController::UseShuffle(bool& success) {
  SendLevelStatistic("shuffle");
  if (const UserController* user = _userController.Get(); user != nullptr && user->GetIsVibrationActive()) {
    if (VibrationController* vibration = _vibrationController.Get()) vibration->VibrateHeavy();
  }
  // The old shake is ended first, which puts the camera back to rest. A new shake started from an
  // offset position would swing around the wrong point.
  StopShakeScreenSequence(true);
  StartShakeScreenSequence(nullptr);
  success = false;
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) {
    // The shake and the vibration have already begun, so the player feels the button even when the
    // board has nothing to shuffle.
    board->ShufflePairMatchItemsViaHint(success);
  }
}

void GamePlaySceneController::StartShakeScreenSequence(Action onComplete) {
  engine::Camera* camera = _sceneReferences._gameCamera.Get();
  if (camera == nullptr) {
    // Without a camera there is nothing to wait for, so the callback runs at once and a caller
    // that depends on it still goes on.
    VexoActionExtension::SafeInvoke(onComplete);
    return;
  }
  engine::Transform* cameraTransform = camera->GetTransform();
  const engine::Ref<GamePlaySceneController> self(this);
  // The camera's transform has its own Ref, because it can be destroyed independently of the
  // course while the shake runs.
  const engine::Ref<engine::Transform> shaken(cameraTransform);
  _shakeScreenSequence = engine::Tween::Sequence();
  _shakeScreenSequence
      .Insert(0.0f, engine::Tween::ShakePosition(cameraTransform, ShakeDuration, ShakeStrength, ShakeVibration,
                                                 ShakeRandomness, true)
                        .SetEase(engine::Ease::OutQuad))
      .OnComplete([self, shaken, onComplete] {
        // The camera is set to the stored rest position, so no remainder of the shake adds up over
        // several shuffles. The caller's callback runs even when the course is gone.
        GamePlaySceneController* course = self.Get();
        if (course != nullptr) {
          if (engine::Transform* t = shaken.Get()) t->SetPosition(course->_gameCameraInitialPosition);
        }
        VexoActionExtension::SafeInvoke(onComplete);
      })
      .SetLink(GetGameObject());
}

void GamePlaySceneController::StopShakeScreenSequence(bool completeSequence) {
  _shakeScreenSequence.Kill(completeSequence);
  _shakeScreenSequence = {};
  if (engine::Camera* camera = _sceneReferences._gameCamera.Get()) {
    // Needed when the sequence is killed without completing, since OnComplete does not run then
    // and the camera would stay at its last offset.
    camera->GetTransform()->SetPosition(_gameCameraInitialPosition);
  }
}

// ---------------------------------------------------------------------------------------------
// Timers

void GamePlaySceneController::StartCountdown() {
  // With two countdowns running, each tick would take two seconds off the level, so the old one
  // goes first.
  StopCountdown();
  _countdownCoroutine = StartCoroutine(Countdown());
}

void GamePlaySceneController::StartComboCountdown() {
  // Two drains on ComboLeftTime would make the combo end in half its time.
  StopComboCountdown();
  _comboCountdownCoroutine = StartCoroutine(ComboCountdown());
}

void GamePlaySceneController::StopCountdown() {
  // A routine that has ended is not stopped again; the handle is cleared either way, so the next
  // start begins clean.
  if (_countdownCoroutine.IsRunning()) StopCoroutine(_countdownCoroutine);
  _countdownCoroutine.Reset();
}

void GamePlaySceneController::StopComboCountdown() {
  if (_comboCountdownCoroutine.IsRunning()) StopCoroutine(_comboCountdownCoroutine);
  _comboCountdownCoroutine.Reset();
}

void GamePlaySceneController::IncreaseCountdownSeconds(int increaseCountdownSeconds, bool updateCountdownText) {
  // The result is held at 1 or more, so an adjustment does not end the level by itself: 10 s left
  // and a change of -30 give 1, not -20. Adding in 64 bits keeps the sum from overflowing before
  // the floor is applied.
  CountdownSeconds = static_cast<int>(
      std::max<std::int64_t>(1, static_cast<std::int64_t>(CountdownSeconds) + increaseCountdownSeconds));
  if (updateCountdownText) ShowCountdownSeconds(CountdownSeconds);
}

void GamePlaySceneController::DecreaseCountdownSeconds(int decreaseCountdownSeconds, bool updateCountdownText) {
  // A decrease is a negative increase and so has the same floor of 1.
  IncreaseCountdownSeconds(-decreaseCountdownSeconds, updateCountdownText);
}

PairMatchController* GamePlaySceneController::GetPairMatchController() const {
  return _sceneReferences._pairMatchController.Get();
}

void GamePlaySceneController::ShowCountdownSeconds(int seconds) {
  const GameplayUI* hud = _sceneReferences._gameplayUI.Get();
  // Writes the value at once, without waiting for the bar's own refresh, which may be almost a
  // second away.
  if (CountdownBarUI* bar = hud != nullptr ? hud->GetSceneReferences()._countdownBarUI.Get() : nullptr) {
    bar->UpdateCountdownSecondsText(seconds);
  }
}

engine::Routine GamePlaySceneController::Countdown() {
  // Gives the level a short start delay before the first second is taken.
  co_await engine::WaitForSeconds(kTimerStartDelay);
  for (;;) {
    // Tested at the top of the loop, so the last second is played out: a pass that brings 1 down
    // to 0 still waits one tick, and the next pass ends the level. A merge finished in that tick
    // can still win.
    if (CountdownSeconds <= 0) {
      // Comes before the finish, while the board still holds the items that are to be listed.
      LogRemainingItemsOnLoss();
      _failType = FailTypes::TimeOver;
      // The handle is cleared first: the finish stops the countdown, which is this routine.
      _countdownCoroutine.Reset();
      FinishGame(false);
      co_return;
    }
    // Two marks hold the clock: the advertisement controller's own and the course's. The second
    // stays set for a short while after the interstitial has closed.
    co_await engine::WaitWhile([this] { return IsAdvertisementInterstitialShown(); });
    co_await engine::WaitWhile([this] { return _isInterstitialShown; });
    // The three counters move together after the waits, so seconds behind an interstitial count
    // for none of them.
    --CountdownSeconds;
    ++WithoutMatchSeconds;
    ++_interstitialTimer;
    // Follows the counters, because the pulses are chosen from the values just changed.
    PulsePowerUpButtons();
    co_await engine::WaitForSeconds(kCountdownTick);
  }
}

void GamePlaySceneController::PulsePowerUpButtons() {
  // In the final tick the level is about to be lost, so no new pulse starts.
  if (CountdownSeconds < 1) return;
  PowerUpItemUI* hint = _sceneReferences._hintPowerUpItemUI.Get();
  PowerUpItemUI* second = _sceneReferences._freezeTimePowerUpItemUI.Get();
  if (CountdownSeconds > kSecondButtonPulseSeconds) {
    // The count was raised just before this call, so it is at least 1 and the first pulse needs a
    // whole interval without a match. With an interval of 10 it would come at 10, 20 and so on.
    if (WithoutMatchSeconds % kHintPulseInterval == 0) {
      // The other button is stopped before this one starts, so the two do not pulse together.
      if (second != nullptr) second->StopShowOffSequence();
      if (hint != nullptr) hint->StartShowOffSequence();
    }
  } else if (CountdownSeconds % kSecondButtonPulseInterval == 0) {
    // In the last seconds the clock alone decides, and the time since the last match plays no
    // part.
    if (hint != nullptr) hint->StopShowOffSequence();
    if (second != nullptr) second->StartShowOffSequence();
  }
}

void GamePlaySceneController::LogRemainingItemsOnLoss() {
  const PairMatchController* board = _sceneReferences._pairMatchController.Get();
  if (board == nullptr) return;
  const std::vector<PairMatchItem*> items = board->GetInstantiatedPairMatchItemList();
  // A long list would flood the support log, so positions are written only when few items were
  // left; a board one item over the limit logs nothing.
  if (items.empty() || static_cast<int>(items.size()) > kLoseListMaxItems) return;
  SupportLog("Lose Game Remaining Items Count -> " + std::to_string(items.size()));
  // Walks the list from its end, so the item added last is logged first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    SupportLog("Item Name -> " + ToString((*it)->PairMatchItemType) + " - Item Pos -> " +
               FormatPosition((*it)->GetTransform()->GetPosition()));
  }
}

engine::Routine GamePlaySceneController::ComboCountdown() {
  co_await engine::WaitForSeconds(kTimerStartDelay);
  // Taken after the start delay, so the delay itself does not drain the combo.
  double remembered = engine::Time::TimeSinceStart();
  for (;;) {
    // Shares the countdown's end condition; there is no combo to keep once the level time is gone.
    if (CountdownSeconds <= 0) {
      _comboCountdownCoroutine.Reset();
      co_return;
    }
    co_await engine::WaitWhile([this] { return IsAdvertisementInterstitialShown(); });
    co_await engine::WaitWhile([this] { return _isInterstitialShown; });
    // The drain is measured between two clock readings instead of counting frames, so it does not
    // depend on the frame rate.
    const double now = engine::Time::TimeSinceStart();
    double step = now - remembered;
    // Time behind an interstitial or a long stall does not drain the combo.
    if (step > 1.0) step = 0.0;
    ComboLeftTime -= static_cast<float>(step);
    // Moved on even when the step was thrown away. Otherwise the same gap would be measured again
    // in the next frame and freeze the combo for good.
    remembered = now;
    // With no combo running the time starts at 0, dips below it in each frame and is set back
    // here, which keeps the amount at 1. A merge breaks this by giving ComboLeftTime a positive
    // value.
    if (ComboLeftTime < 0.0f) {
      ComboAmount = 1;
      ComboLeftTime = 0.0f;
      // The star sound's pitch belongs to the streak, so it falls back together with the amount.
      if (AudioController* audio = _audioController.Get()) audio->ResetStarCollectPitch();
    }
    co_await engine::NextFrame{};
  }
}

float GamePlaySceneController::ComboTime(int comboAmount) {
  // Each further combo step multiplies the time by the factor once more. An amount of 1 gives the
  // base time unchanged, since the exponent is 0; an amount of 3 applies the factor twice.
  return kComboBaseTime * static_cast<float>(std::pow(kComboTimeFactor, comboAmount - 1));
}

// ---------------------------------------------------------------------------------------------
// Merges and stars

void GamePlaySceneController::OnPairItemMergeStarted(int remainingMatchStartCount, engine::Vec3) {
  // The hint pulse counts seconds without a match, so a merge starts that count over and ends a
  // pulse in progress.
  WithoutMatchSeconds = 0;
  if (PowerUpItemUI* hint = _sceneReferences._hintPowerUpItemUI.Get()) hint->StopShowOffSequence();
  // A merge shows that the player is back on the board, so both interstitial marks are cleared.
  // The two countdowns may be waiting on them and would otherwise stand still.
  if (AdvertisementController* ads = _advertisementController.Get()) ads->IsInterstitialShown = false;
  _isInterstitialShown = false;
  const ConfigController* config = _configController.Get();
  const UserController* user = _userController.Get();
  // The checkpoint needs all of these at once. The timer must exceed the frequency, so a setting
  // of 90 allows it from 91 s on, while the pair and second limits already pass when equal.
  if (config != nullptr && _interstitialTimer > config->InterstitialShowLevelFrequency &&
      remainingMatchStartCount >= kCheckpointMinimumRemainingPairs && CountdownSeconds >= kCheckpointMinimumSeconds &&
      user != nullptr && !user->GetIsPayer()) {
    SaveCurrentProgressData();
  }
}

void GamePlaySceneController::OnPairItemMergeCompleted(int, engine::Vec3 mergePosition) {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->MergeSuccessAudioClip());
  if (const UserController* user = _userController.Get(); user != nullptr && user->GetIsVibrationActive()) {
    if (VibrationController* vibration = _vibrationController.Get()) vibration->VibrateSuccess();
  }
  // The stars are counted before the combo rises, so three quick merges from a fresh combo earn 1
  // + 2 + 3 = 6. The count is final here; the flights started next are for show.
  _earnedStarCount += ComboAmount;
  StartCollectComboStar(ComboAmount, mergePosition);
  // The time is worked out from the amount just scored, before it is raised below.
  ComboLeftTime = ComboTime(ComboAmount);
  // On early levels the combo stays at 1, so each merge there earns one star.
  if (UserLevel() < kComboMinimumLevel) return;
  const int previous = ComboAmount;
  ComboAmount = std::min(ComboAmount + 1, kMaxComboAmount);
  const ConfigController* config = _configController.Get();
  // At the maximum the amount no longer changes, so the top rank's text and bonus do not repeat
  // with each further merge.
  if (ComboAmount != previous && config != nullptr && config->ComboRankFeedbackABStatus == 1) {
    ShowComboRankFeedbackAB();
  }
}

engine::Vec3 GamePlaySceneController::ComboBarWorldPosition() const {
  // The combo bar is drawn on the canvas; its place in the board's world is the point on the
  // board camera's canvas plane under the bar's centre.
  const GameplayUI* hud = _sceneReferences._gameplayUI.Get();
  const ComboBarUI* comboBar = hud != nullptr ? hud->GetSceneReferences()._comboBarUI.Get() : nullptr;
  const engine::Camera* camera = _sceneReferences._gameCamera.Get();
  // Without a bar or a camera the world origin stands in, so the feedback still plays, only from
  // another place.
  if (comboBar == nullptr || camera == nullptr) return engine::Vec3(0.0f);
  auto* rect = comboBar->GetGameObject()->GetRectTransform();
  if (rect == nullptr) return comboBar->GetTransform()->GetPosition();
  // The centre is taken in screen pixels, and the canvas plane's distance gives ScreenToWorldPoint
  // the depth it needs to name one point in the world.
  const engine::Vec2 screen = engine::RectLayout::GetScreenCenter(rect);
  return camera->ScreenToWorldPoint({screen.x, screen.y, GameplayBoardLayout::kCanvasPlaneDistance});
}

void GamePlaySceneController::ShowComboRankFeedbackAB() {
  const ComboRank* rank = FindComboRank(ComboAmount);
  // Most amounts have no rank; they end here without sound, text or bonus.
  if (rank == nullptr) return;
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot((audio->*(rank->clip))());
  const engine::Vec3 barPosition = ComboBarWorldPosition();
  // The text is placed by its anchored position on the canvas, so the world point in front of the
  // bar has to be converted first. The bonus stars below start from a world point instead.
  const engine::Vec2 start = CommonUtil::WorldPositionToCanvasPosition(
      _sceneReferences._gameplayCanvas.Get(), barPosition + engine::kVec3Forward * kComboRankTextForwardOffset,
      _sceneReferences._gameCamera.Get());
  if (ComboRankFeedbackTextController* text = _sceneReferences._comboRankFeedbackTextController.Get()) {
    const engine::Vec3 startPosition{start.x, start.y, 0.0f};
    if (!rank->animatedTexture) {
      text->ShowComboRankFeedbackTextWithColor(rank->text, startPosition, kCoolColor, kComboRankTextMoveOffsetY, false);
    } else {
      text->ShowComboRankFeedbackTextWithAnimatedTexture(
          rank->text, startPosition, rank->rainbow ? text->RainbowTexture() : text->OrangeGradientTexture(),
          rank->textureScale, rank->textureSpeed, kComboRankTextMoveOffsetY, false);
    }
  }
  // Bonus stars come on top of the merge's own. The merge that takes the combo from 9 to 10 has
  // just earned 9, and "Cool!" adds 5, which makes 14 in all.
  _earnedStarCount += rank->bonusStars;
  StartCollectComboRewardStar(rank->bonusStars, barPosition + engine::kVec3Forward * kComboRewardStarForwardOffset);
}

void GamePlaySceneController::StartCollectComboStar(int comboCount, const engine::Vec3& mergePosition) {
  StartCoroutine(kCollectComboStarRoutine, CollectComboStar(comboCount, mergePosition));
}

void GamePlaySceneController::StartCollectComboRewardStar(int comboRewardStarCount, const engine::Vec3& mergePosition) {
  StartCoroutine(kCollectComboRewardStarRoutine, CollectComboRewardStar(comboRewardStarCount, mergePosition));
}

engine::Routine GamePlaySceneController::CollectComboStar(int comboCount, engine::Vec3 mergePosition) {
  // Converted once before the loop, so later stars start from the same place. The position is a
  // parameter by value because the coroutine outlives the caller's vector.
  const engine::Vec3 from = InverseGameplayWorldPositionToCanvasWorldPosition(mergePosition);
  for (int i = 0; i < comboCount; ++i) {
    // The controllers are looked up again on each pass, since they may go away during the waits.
    if (AudioController* audio = _audioController.Get()) audio->PlayStarCollectSound();
    if (GameplayStarBarUI* stars = _sceneReferences._gameplayStarBarUI.Get()) stars->CollectStarFromGivenPosition(from);
    // The same total spread is shared out among the stars, so a high combo sends them faster and
    // does not take longer. A count of 0 never enters the loop and so is not divided by.
    co_await engine::WaitForSeconds(kStarFlightsSpread / static_cast<float>(comboCount));
  }
}

engine::Routine GamePlaySceneController::CollectComboRewardStar(int comboRewardStarCount, engine::Vec3 mergePosition) {
  // Works like CollectComboStar but plays no collect sound, so the pitch of the merge's own stars
  // is left alone.
  const engine::Vec3 from = InverseGameplayWorldPositionToCanvasWorldPosition(mergePosition);
  for (int i = 0; i < comboRewardStarCount; ++i) {
    if (GameplayStarBarUI* stars = _sceneReferences._gameplayStarBarUI.Get()) {
      stars->CollectComboRewardStarFromGivenPosition(from);
    }
    co_await engine::WaitForSeconds(kStarFlightsSpread / static_cast<float>(comboRewardStarCount));
  }
}

// Stops just the flights of merges; callers end the bonus flights themselves under the rank
// feedback flag. Stars not yet flown are already in _earnedStarCount.
void GamePlaySceneController::StopComboStarFlights() { StopCoroutine(kCollectComboStarRoutine); }

engine::Vec3 GamePlaySceneController::InverseGameplayWorldPositionToCanvasWorldPosition(
    const engine::Vec3& worldPosition) const {
  const GameplayUI* hud = _sceneReferences._gameplayUI.Get();
  // Without the HUD there is no canvas to convert to, so the position goes back unchanged.
  if (hud == nullptr) return worldPosition;
  // Two steps: the board's world point becomes a position on the canvas, and that becomes the
  // world point the canvas draws it at, which is where the star bar's flights begin.
  return hud->RectTransformPositionToWorldPosition(hud->WorldPositionToCanvasPosition(worldPosition));
}

void GamePlaySceneController::OnPairItemMatchStarted(int remainingPairCountOnMatchStart) {
  // Time cannot run out during the last merge.
  if (remainingPairCountOnMatchStart <= 0) StopCountdown();
}

void GamePlaySceneController::OnPairItemMatchCompleted(int remainingPairCountOnMatchComplete) {
  if (remainingPairCountOnMatchComplete <= 0) {
    // The win returns before the border step, since an ended board has no use for narrower walls.
    FinishGame(true);
    return;
  }
  // A count equal to the limit already narrows the borders. The flag lets this happen once in a
  // preparation, though the count stays under the limit for each later merge.
  if (remainingPairCountOnMatchComplete <= kBorderNarrowRemainingPairs && UserLevel() >= kBorderNarrowMinimumLevel &&
      !_isBordersNarrowed) {
    _isBordersNarrowed = true;
    if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) {
      board->StartBorderNarrowSequence(0.0f, [] {});
    }
  }
}

void GamePlaySceneController::OnInterstitialOpened() {
  // Holds both countdowns for as long as it is set. The seconds towards the next interstitial
  // start over from here.
  _isInterstitialShown = true;
  _interstitialTimer = 0;
}

void GamePlaySceneController::OnInterstitialClosed() { StartCoroutine(CloseInterstitialMark()); }

engine::Routine GamePlaySceneController::CloseInterstitialMark() {
  // The mark outlives the interstitial by this delay, so the clock does not run on the instant the
  // board returns.
  co_await engine::WaitForSeconds(kInterstitialCloseDelay);
  _isInterstitialShown = false;
  // Set to zero again, so the next interval is counted from the end of the interstitial and not
  // from its opening.
  _interstitialTimer = 0;
}

// ---------------------------------------------------------------------------------------------
// Finish

void GamePlaySceneController::FinishGame(bool isWin) {
  // A win and a loss can be reported in the same moment. The first call decides the level, and
  // this guard also keeps a tutorial or a replay from being finished twice.
  if (CurrentState != GameStates::InGame) {
    _logController.Log(VexoLogLevels::Warning, "FinishGame outside play is ignored");
    return;
  }
  // Changed before the teardown, so that anything below that leads back into a finish or a
  // progress save finds the level over.
  CurrentState = GameStates::AfterGame;
  // An ended level must not be resumed, and the loader would offer this snapshot at the next
  // entry.
  if (SaveProgressController* save = _saveProgressController.Get()) save->DeleteProgressDataFromLocal();
  // On a loss the hold begins before the profile is touched, so the loss and the popups' saves are
  // written together. A win opens its hold further down, after its own save.
  if (!isWin) _levelEndSaves.emplace();
  // Comes before the simulated touch up below, so that release does not reach OnTouchUp and the
  // board.
  UnregisterEvents();
  StopCountdown();
  StopComboCountdown();
  GameplayUI* hud = _sceneReferences._gameplayUI.Get();
  if (hud != nullptr) hud->HideInGameUI();
  if (CountdownBarUI* bar = hud != nullptr ? hud->GetSceneReferences()._countdownBarUI.Get() : nullptr) {
    bar->StopCountdown();
  }
  // The level and the board are stopped but not destroyed, because a continue after a loss plays
  // on with the same items.
  if (LevelController* levels = _sceneReferences._levelController.Get()) levels->StopLevel();
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) board->StopPairMatch();
  if (CameraFollowController* camera = _sceneReferences._cameraFollowController.Get()) {
    camera->ChangeTargetTransform(nullptr);
    camera->SetFollowTargetStatus(false);
  }
  if (InputController* input = _sceneReferences._inputController.Get()) {
    input->SetInputDetectionStatus(false);
    // The finger may still be down when the level ends. Detection is switched off first, and then
    // the open touch is closed so that it does not last into a continue.
    input->SimulateTouchUp();
  }
  if (PowerUpItemUI* hint = _sceneReferences._hintPowerUpItemUI.Get()) hint->StopShowOffSequence();
  if (PowerUpItemUI* second = _sceneReferences._freezeTimePowerUpItemUI.Get()) second->StopShowOffSequence();
  if (isWin) {
    OnLevelWon();
    // The win is handed to the disk writer now, not held with the popups' saves after it.
    if (UserController* user = _userController.Get()) user->FlushPendingSave();
    _levelEndSaves.emplace();
  } else {
    OnLevelLost();
  }
}

void GamePlaySceneController::OnLevelLost() {
  const int level = UserLevel();
  UserController* user = _userController.Get();
  // Lost counts from a full row do not enter here; the difficulty tier reacts to time alone.
  // OnLevelWon clears the count after using it.
  if (user != nullptr && _failType == FailTypes::TimeOver) {
    user->SetLastLevelTimeOverLostCount(user->GetLastLevelTimeOverLostCount() + 1);
  }
  // Counts losses within this attempt, so each continue that fails raises it. The popup uses it to
  // choose its offer.
  ++_consecutiveLostCountInLevel;
  if (user != nullptr && level >= kWinSequenceMinimumLevel) user->SetWinSequence(user->GetWinSequence() - 1);
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->FailAudioClip());
  ShowAppropriateLevelFailPopup();
}

void GamePlaySceneController::OnLevelWon() {
  if (LifeController* lives = _lifeController.Get()) lives->EarnLife(1);
  // Works from the tier the session took into the level, because the stored one was cleared during
  // the preparation.
  if (CrownRushController* crownRush = _crownRushController.Get()) crownRush->RaiseCrownRushTierFromSessionData();
  // Read before the profile is raised. The later steps and popups are told the level that was won,
  // not the next one.
  const int level = UserLevel();
  UserController* user = _userController.Get();
  // The limit keeps level + 1 from going past the highest value allowed; beyond it neither the
  // level nor the difficulty changes.
  if (user != nullptr && level <= kHighestRaisableLevel) {
    user->SetUserLevel(level + 1);
    // Has to come before the lost count is cleared, because it reads that count to decide whether
    // the tier falls or rises.
    UpdateDifficultyTier(level);
    user->SetLastLevelTimeOverLostCount(0);
  }
  if (user != nullptr && level >= kWinSequenceMinimumLevel) user->SetWinSequence(user->GetWinSequence() + 1);
  const engine::Ref<GamePlaySceneController> self(this);
  // The level passed along is the won one. Each step looks the course up again, so the chain ends
  // quietly if the scene is left during a delay.
  StartCoroutine(InvokeAfter(kFinishStepDelay, [self, level] {
    GamePlaySceneController* course = self.Get();
    if (course == nullptr) return;
    course->StartCollectEndGameStars(level, [self, level] {
      if (GamePlaySceneController* c = self.Get()) c->OnEndGameStarsCollected(level);
    });
  }));
}

void GamePlaySceneController::UpdateDifficultyTier(int level) {
  UserController* user = _userController.Get();
  const ConfigController* config = _configController.Get();
  if (user == nullptr || config == nullptr) return;
  // The count is cleared by a win or a replay, so one or more means time ran out at least once on
  // the way to this win.
  const bool timeOverSinceLastWin = user->GetLastLevelTimeOverLostCount() >= 1;
  // A win with more than half the time left counts double: with 120 s in all, 61 left give a step
  // of 2, and 60 left give 1.
  const int step = CountdownSeconds > _calculatedLevelTime * 0.5 ? 2 : 1;
  // The size tier takes precedence. When it is active the method returns inside this block, even
  // below its minimum level, so the two tiers do not move for the same win.
  if (config->IsLevelSizeTierActive) {
    if (level < config->LevelSizeTierMinLevelToActivate) return;
    const int tier = user->GetLevelSizeDifficultyTier();
    if (timeOverSinceLastWin) {
      // Rounds down, so a tier of 3 with a multiplier of 0.5 becomes 1, and repeated losses can
      // bring the tier to 0. The floor at 0 also catches a negative multiplier.
      user->SetLevelSizeDifficultyTier(
          std::max(0, static_cast<int>(std::floor(tier * config->LevelSizeTierLostMultiplier))));
    } else if (level >= kTierMinimumLevel) {
      // On levels below the minimum a clean win leaves the tier where it is, though a time-over
      // still lowers it.
      user->SetLevelSizeDifficultyTier(tier + step);
    }
    return;
  }
  if (!config->IsLevelTierActive || level < config->LevelTierMinLevelToActivateLatest) return;
  const int tier = user->GetUserDifficultyTier();
  if (timeOverSinceLastWin) {
    // Rounds up where the size tier rounds down: 3 with a multiplier of 0.5 becomes 2. A tier of 1
    // therefore stays at 1 for multipliers between 0 and 1.
    user->SetUserDifficultyTier(std::max(0, static_cast<int>(std::ceil(tier * config->LevelTierLostMultiplier))));
  } else if (level >= kTierMinimumLevel) {
    user->SetUserDifficultyTier(tier + step);
  }
}

void GamePlaySceneController::StartCollectEndGameStars(int userLevel, Action onCollectCompleted) {
  if (userLevel <= 1) {
    // The first level has no count of leftover seconds; its callback runs at once and the finish
    // goes on.
    VexoActionExtension::SafeInvoke(onCollectCompleted);
    return;
  }
  // An earlier count is ended, so its callback cannot lead to a second hand-over of the stars.
  if (_collectEndGameStarsCoroutine.IsRunning()) StopCoroutine(_collectEndGameStarsCoroutine);
  _collectEndGameStarsCoroutine = StartCoroutine(CollectEndGameStarsAB(std::move(onCollectCompleted)));
}

engine::Routine GamePlaySceneController::CollectEndGameStarsAB(Action onCollectCompleted) {
  // Kept in a local, so the flights, the star total and the text start from the same number.
  const int secondsLeft = CountdownSeconds;
  const int target = std::min(kMaxEndGameStarFlights, secondsLeft);
  // Each second left is worth one star. The whole amount is added before the first flight, so the
  // total does not depend on the animation.
  _earnedStarCount += secondsLeft;
  if (AudioController* audio = _audioController.Get()) audio->ResetStarCollectPitch();
  // Nothing flies with no time left, but the same pause is kept before the callback. Leaving here
  // also keeps the divisions below from meeting a target of 0.
  if (secondsLeft < 1) {
    co_await engine::WaitForSeconds(kEndGameStarsTail);
    // Cleared before the callback, so whatever that starts does not find this routine still marked
    // as running.
    _collectEndGameStarsCoroutine.Reset();
    VexoActionExtension::SafeInvoke(onCollectCompleted);
    co_return;
  }
  const GameplayUI* hud = _sceneReferences._gameplayUI.Get();
  const engine::Ref<CountdownBarUI> bar =
      hud != nullptr ? hud->GetSceneReferences()._countdownBarUI : engine::Ref<CountdownBarUI>();
  // Runs beside the star loop and brings the bar's text down to 0 in the same time. Rounding up
  // keeps 1 on show until the very end, and the bar's own refresh was stopped by FinishGame, so
  // nothing else writes the text.
  engine::Tween::Value(this, static_cast<float>(CountdownSeconds), 0.0f, kEndGameStarsDuration, [bar](float shown) {
    if (CountdownBarUI* b = bar.Get()) b->UpdateCountdownSecondsText(static_cast<int>(std::ceil(shown)));
  }).SetEase(engine::Ease::Linear);
  const float delay = kEndGameStarsDuration / static_cast<float>(target);
  // With fewer flights than seconds each star stands for several. If the cap were 20, 50 seconds
  // would give 20 flights worth 2.5 each, which add up to 50 again.
  const float starValue = static_cast<float>(secondsLeft) / static_cast<float>(target);
  for (int i = 0; i < target; ++i) {
    co_await engine::WaitForSeconds(delay);
    if (GameplayStarBarUI* stars = _sceneReferences._gameplayStarBarUI.Get()) {
      stars->CollectStarAB(CollectStarPlaces::EndGame, starValue);
    }
  }
  co_await engine::WaitForSeconds(kEndGameStarsTail);
  _collectEndGameStarsCoroutine.Reset();
  VexoActionExtension::SafeInvoke(onCollectCompleted);
}

void GamePlaySceneController::HandStarsToQuestsAndEvents(int starAmount) {
  if (QuestController* quests = _questController.Get()) {
    // Quests and guild events get the same amount. A loss that is not continued comes through here
    // too, so its stars still count.
    quests->IncreaseQuestStarCollectAmount(starAmount);
    quests->SetSessionStarCollectVariables(starAmount);
  }
  if (GuildController* guilds = _guildController.Get()) guilds->UpdateEventsProgress(starAmount, nullptr);
}

void GamePlaySceneController::OnEndGameStarsCollected(int level) {
  HandStarsToQuestsAndEvents(_earnedStarCount);
  // The total moves to the previous count before it is cleared. The star popup and the multiplied
  // claim work from that copy, while the cleared counter cannot be handed over again.
  _previousEarnedStarCount = _earnedStarCount;
  _earnedStarCount = 0;
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->WinAudioClip());
  PlayWinConfettiParticles();
  const engine::Ref<GamePlaySceneController> self(this);
  // Leaves the confetti and the win sound a moment before the first popup covers them.
  StartCoroutine(InvokeAfter(kFinishStepDelay, [self, level] {
    if (GamePlaySceneController* course = self.Get()) course->ShowAppropriateLevelSuccessUI(level);
  }));
}

void GamePlaySceneController::PlayWinConfettiParticles() {
  const std::string& prefab = _sceneReferences._winConfettiParticleSpawnerPrefab;
  // Captures the prefab name by reference, which holds because the lambda is used within this call
  // alone. It returns null when the point, the name or the spawner is missing.
  auto spawnAt = [&prefab](engine::Transform* point, const engine::Vec3& euler) -> ParticleSpawner* {
    if (point == nullptr || prefab.empty()) return nullptr;
    // The spawn point is switched on just while the effect is placed and is switched off again
    // below. The effect is spawned at its position, not under it, so hiding the point does not
    // name the effect as a child to hide.
    point->GetGameObject()->SetActive(true);
    engine::GameObject* effect =
        engine::ObjectPool::Current().Spawn(prefab, point->GetPosition(), engine::EulerToQuat(euler));
    ParticleSpawner* spawner = effect != nullptr ? effect->GetComponentInChildren<ParticleSpawner>() : nullptr;
    if (spawner != nullptr) spawner->PlayParticle(kWinConfettiLifeTime);
    point->GetGameObject()->SetActive(false);
    return spawner;
  };
  // The two rotations differ in the sign of the second angle, which mirrors the bursts towards
  // each other.
  _leftConfettiParticleSpawner = spawnAt(_sceneReferences._winConfettiLeftSpawnTransform.Get(), {-45, 45, 45});
  _rightConfettiParticleSpawner = spawnAt(_sceneReferences._winConfettiRightSpawnTransform.Get(), {-45, -45, 45});
}

void GamePlaySceneController::StopWinConfettiParticles() {
  // Held as references, since a spawner may be gone by the time this is called.
  if (ParticleSpawner* left = _leftConfettiParticleSpawner.Get()) left->StopParticle();
  if (ParticleSpawner* right = _rightConfettiParticleSpawner.Get()) right->StopParticle();
}

void GamePlaySceneController::ShowAppropriateLevelSuccessUI(int level) {
  // Early levels skip the piggy bank and the star popup and go straight to the result.
  if (level < kPiggyBankMinimumLevel) {
    ShowAppropriateLevelSuccessPopup(level);
    return;
  }
  PopupController* popups = _popupController.Get();
  const PiggyBankController* piggyBank = _piggyBankController.Get();
  // The popups follow one another through callbacks: piggy bank, then stars, then the result. An
  // unavailable piggy bank drops out and the chain starts at the stars.
  if (popups != nullptr && piggyBank != nullptr && piggyBank->IsPiggyBankAvailable()) {
    const engine::Ref<GamePlaySceneController> self(this);
    popups->ShowPiggyBankCollectPopup(std::make_shared<PiggyBankCollectPopupArgs>(nullptr, [self, level] {
      if (GamePlaySceneController* course = self.Get()) course->ShowStarPopup(level);
    }));
    return;
  }
  ShowStarPopup(level);
}

std::shared_ptr<StarPopupArgs> GamePlaySceneController::CreateStarPopupArgs(int userLevel) {
  const engine::Ref<GamePlaySceneController> self(this);
  // Carries the stars already handed over, not the counter that is now 0. One callback handles a
  // multiplied claim; the other leads on to the result popup.
  return std::make_shared<StarPopupArgs>(
      _previousEarnedStarCount, nullptr,
      [self](int claimMultiplier) {
        if (GamePlaySceneController* course = self.Get()) course->OnStarClaimX3(claimMultiplier);
      },
      nullptr,
      [self, userLevel] {
        if (GamePlaySceneController* course = self.Get()) course->ShowAppropriateLevelSuccessPopup(userLevel);
      });
}

void GamePlaySceneController::ShowStarPopup(int level) {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) {
    // Goes on to the last step of the chain, which has its own check for a missing popup
    // controller.
    ShowAppropriateLevelSuccessPopup(level);
    return;
  }
  popups->ShowStarPopup(CreateStarPopupArgs(level));
}

void GamePlaySceneController::OnStarClaimX3(int claimMultiplier) {
  // The single amount was handed over when the count ended, so quests and guild events get just
  // the difference. With 40 stars and a multiplier of 3 the bar shows 120, and 80 are added to the
  // 40.
  const int multiplied = claimMultiplier * _previousEarnedStarCount;
  if (GameplayStarBarUI* stars = _sceneReferences._gameplayStarBarUI.Get()) stars->SetCollectedStarCount(multiplied);
  const int extra = _previousEarnedStarCount * (claimMultiplier - 1);
  if (QuestController* quests = _questController.Get()) quests->IncreaseQuestStarCollectAmount(extra);
  if (GuildController* guilds = _guildController.Get()) guilds->UpdateEventsProgress(extra, nullptr);
  // Here the full product is passed, 120 in that example, and not the extra 80.
  if (QuestController* quests = _questController.Get()) quests->SetSessionStarCollectVariables(multiplied);
  // A claim puts the profile's multiplier tier back to its start.
  if (UserController* user = _userController.Get()) user->SetStarClaimMultiplierTier(0);
}

void GamePlaySceneController::ShowAppropriateLevelSuccessPopup(int level) {
  PopupController* popups = _popupController.Get();
  UserController* user = _userController.Get();
  const PairController* pairs = _pairController.Get();
  // The choice below needs both the player's pack and the list of packs, so nothing is shown when
  // either is missing.
  if (popups == nullptr || user == nullptr || pairs == nullptr) return;
  const PairMatchPacks last = pairs->GetLastPairMatchPack();
  const PairMatchPacks current = user->GetLastEarnedPairMatchPack();
  // The raw pointer is captured because the lambda is called within this method and is not stored.
  auto rewardPopup = [popups, level](bool shouldIncreaseRewardProgress) {
    popups->ShowLevelSuccessRewardPopup(
        std::make_shared<LevelEndRewardPopupArgs>(level, shouldIncreaseRewardProgress, nullptr, nullptr, nullptr));
  };
  // The profile can name a pack beyond the last one there is. It is set back to the last, and its
  // progress is cleared so that it does not count towards a pack that does not exist.
  if (current > last) {
    user->SetLastEarnedPairMatchPack(last);
    user->ResetPairMatchPackLevelProgress();
    rewardPopup(false);
    return;
  }
  // With the last pack already earned there is no next one to ask for, so this has to come before
  // GetNextPairMatchPack. The popup shows no progress.
  if (current == last) {
    rewardPopup(false);
    return;
  }
  const PairMatchPacks next = pairs->GetNextPairMatchPack(current);
  PackRewardUI* packReward = _sceneReferences._packRewardUI.Get();
  // The level just won is not yet in the stored progress, so a difference of 1 means this win
  // completes the pack. With an offset of 10, progress 9 opens the pack reward, while 8 leaves 2
  // and shows the usual popup.
  if (pairs->GetPairMatchPackLevelOffset(next) - user->GetPairMatchPackLevelProgress() < 2 && packReward != nullptr) {
    // The callback runs after the reward screen, so it keeps a Ref where the lambda above could
    // use the pointer.
    const engine::Ref<PopupController> popupsRef(popups);
    packReward->ShowPackRewardUI([popupsRef, level] {
      if (PopupController* p = popupsRef.Get()) {
        p->ShowLevelSuccessPopup(
            std::make_shared<LevelResultPopupArgs>(level, LevelEndPopupType::LevelSuccess, nullptr, nullptr, nullptr));
      }
    });
    return;
  }
  // The usual case between two packs: the popup moves the progress on by this win.
  rewardPopup(true);
}

std::shared_ptr<NoMovesPopupArgs> GamePlaySceneController::CreateNoMovesPopupArgs() {
  const engine::Ref<GamePlaySceneController> self(this);
  // The first callback resumes the level, the second gives it up. The lost count goes in twice, as
  // it is and held between 1 and the maximum, so a count of 0 is passed as 1 in the second place.
  return std::make_shared<NoMovesPopupArgs>(
      [self](int countdownSecondsReward, std::optional<PowerUpDTO> powerUpReward) {
        if (GamePlaySceneController* course = self.Get()) {
          course->OnContinueRewardedWatched(countdownSecondsReward, powerUpReward);
        }
      },
      [self] {
        if (GamePlaySceneController* course = self.Get()) course->OnContinueRewardedNotWatched();
      },
      _earnedStarCount, _consecutiveLostCountInLevel,
      std::clamp(_consecutiveLostCountInLevel, 1, kMaxProgressiveLostCount), _failType, nullptr, nullptr);
}

void GamePlaySceneController::ShowAppropriateLevelFailPopup() {
  if (PopupController* popups = _popupController.Get()) popups->ShowNoMovesPopup(CreateNoMovesPopupArgs());
}

void GamePlaySceneController::OnContinueRewardedWatched(int countdownSecondsReward,
                                                        std::optional<PowerUpDTO> powerUpReward) {
  // The reward can be reported after the level has already resumed; a second report then finds
  // InGame and gives nothing.
  if (CurrentState != GameStates::AfterGame) {
    _logController.Log(VexoLogLevels::Warning, "A continue outside a lost level is ignored");
    return;
  }
  // Time has to run before the delayed resume below, whose wait would otherwise not pass. The
  // interstitial marks are cleared too, so the new countdown is not held by an old one.
  SetIsGamePaused(false);
  _isInterstitialShown = false;
  _interstitialTimer = 0;
  WithoutMatchSeconds = 0;
  // The hints are given for either kind of loss, and a reward of less than one is skipped.
  if (powerUpReward && powerUpReward->powerUpAmount >= 1) {
    if (PowerUpController* powerUps = _powerUpController.Get()) {
      powerUps->BuyPowerUpWithoutGold(PowerUpTypes::Hint, powerUpReward->powerUpAmount);
    }
  }
  if (_failType == FailTypes::TimeOver) {
    SendLevelStatistic("revive_time");
    // Replaces the spent time instead of adding to it, as the countdown ended at 0 or below.
    CountdownSeconds = countdownSecondsReward;
    ResumeAfterContinue();
    return;
  }
  SendLevelStatistic("revive_normal");
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) {
    // The row is emptied before play goes on; still full, it would lose the level again at once.
    // The time left from before the loss is kept on this path.
    board->ThrowAllPairMatchItemsOnMatchTiles();
  }
  const engine::Ref<GamePlaySceneController> self(this);
  // The thrown items get this long to leave the row before the level runs again.
  StartCoroutine(InvokeAfter(kMaxTileContinueDelay, [self] {
    if (GamePlaySceneController* course = self.Get()) course->ResumeAfterContinue();
  }));
}

void GamePlaySceneController::ResumeAfterContinue() {
  // The state may have changed during the delay, for instance through a replay, which prepares a
  // new level that must not be resumed as the old one.
  if (CurrentState != GameStates::AfterGame) return;
  // The loss is no longer final, so its held saves are written now and later ones go out as usual.
  EndLevelEndSaves();
  // The combo timer restarts with the countdown after either kind of loss.
  StartCountdown();
  StartComboCountdown();
  RegisterEvents();
  // Set before the checks at the end, which act only on a level in play.
  CurrentState = GameStates::InGame;
  GameplayUI* hud = _sceneReferences._gameplayUI.Get();
  if (hud != nullptr) hud->ShowInGameUI();
  if (CountdownBarUI* bar = hud != nullptr ? hud->GetSceneReferences()._countdownBarUI.Get() : nullptr) {
    bar->StartCountdown();
  }
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) board->StartPairMatch();
  // FinishGame switched detection off, so it has to be switched on again or the resumed board
  // would not react to touches.
  if (InputController* input = _sceneReferences._inputController.Get()) input->SetInputDetectionStatus(true);
  // The seconds of a time-over continue are kept for after the row is freed: a row filled by a
  // flight that landed after time ran out ends the level at once as a full row.
  if (!FinishWhenNoTripleLeft()) FinishWhenTheRowIsFull();
}

void GamePlaySceneController::OnContinueRewardedNotWatched() {
  // The stars earned up to the loss are handed over once, when the continue is declined, and the
  // counter is cleared afterwards.
  HandStarsToQuestsAndEvents(_earnedStarCount);
  _previousEarnedStarCount = _earnedStarCount;
  _earnedStarCount = 0;
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  const engine::Ref<PopupController> popupsRef(popups);
  // The result is shown from the callback of the closing popup, so the two do not overlap.
  popups->CloseActivePopup(false, [popupsRef] {
    if (PopupController* p = popupsRef.Get()) {
      p->ShowLevelFailedPopup(
          std::make_shared<LevelResultPopupArgs>(0, LevelEndPopupType::LevelFail, nullptr, nullptr, nullptr));
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Pause, replay, home

std::shared_ptr<PausePopupArgs> GamePlaySceneController::CreatePausePopupArgs() {
  const engine::Ref<GamePlaySceneController> self(this);
  // Replay, home and resume come back through these callbacks. The star count is copied as it
  // stands when the popup opens, which is enough because the level is paused.
  return std::make_shared<PausePopupArgs>(
      [self] {
        if (GamePlaySceneController* course = self.Get()) course->RestartGameFromPause();
      },
      [self] {
        if (GamePlaySceneController* course = self.Get()) course->ReturnHome();
      },
      nullptr,
      [self] {
        if (GamePlaySceneController* course = self.Get()) course->SetIsGamePaused(false);
      },
      _earnedStarCount);
}

void GamePlaySceneController::PauseGameWithUI() {
  // The level is halted before the popup opens, so no second is lost to it. The popup's close
  // callback sets time running again; without a popup controller the level stays paused.
  SetIsGamePaused(true);
  if (PopupController* popups = _popupController.Get()) popups->ShowPauseGamePopup(CreatePausePopupArgs());
}

void GamePlaySceneController::RestartGameFromPause() {
  // A replay ends the level without FinishGame, so it counts as neither a win nor a loss and shows
  // no popup. The state change keeps late callbacks from starting or finishing the old level.
  CurrentState = GameStates::AfterGame;
  // As in FinishGame, this precedes the simulated touch up so that the release does not select an
  // item.
  UnregisterEvents();
  StopCountdown();
  StopComboCountdown();
  StopComboStarFlights();
  if (const ConfigController* config = _configController.Get();
      config != nullptr && config->ComboRankFeedbackABStatus == 1) {
    // A bonus flight or a rank text left over would otherwise carry on into the new level.
    StopCoroutine(kCollectComboRewardStarRoutine);
    if (ComboRankFeedbackTextController* text = _sceneReferences._comboRankFeedbackTextController.Get()) {
      text->HideComboRankFeedbackText();
    }
  }
  GameplayUI* hud = _sceneReferences._gameplayUI.Get();
  if (hud != nullptr) hud->HideInGameUI();
  if (CountdownBarUI* bar = hud != nullptr ? hud->GetSceneReferences()._countdownBarUI.Get() : nullptr) {
    bar->StopCountdown();
  }
  LevelController* levels = _sceneReferences._levelController.Get();
  if (levels != nullptr && levels->CurrentLevel && levels->CurrentLevel->isTutorialLevel) {
    // The tutorial's display is closed while the old record is still loaded, since that record
    // tells whether there is one.
    if (TutorialController* tutorial = _sceneReferences._tutorialController.Get()) tutorial->HideTutorial();
  }
  if (levels != nullptr) levels->StopLevel();
  PairMatchController* board = _sceneReferences._pairMatchController.Get();
  if (board != nullptr) board->StopPairMatch();
  if (CameraFollowController* camera = _sceneReferences._cameraFollowController.Get()) {
    camera->ChangeTargetTransform(nullptr);
    camera->SetFollowTargetStatus(false);
  }
  if (InputController* input = _sceneReferences._inputController.Get()) {
    input->SetInputDetectionStatus(false);
    input->SimulateTouchUp();
  }
  // The replay can come while the UFO or a boost is still in the air, before StartGame. They go
  // before the level and the board whose items they are working on.
  if (CrownRushUfoController* ufo = _sceneReferences._crownRushUfoController.Get()) ufo->DestroyCrownRushUfo();
  if (PreLevelPowerUpController* boosts = _sceneReferences._preLevelPowerUpController.Get()) {
    boosts->DestroyPreLevelPowerUps();
  }
  // Stopping alone is not enough here: unlike a lost level that may be continued, a replay builds
  // its items anew.
  if (levels != nullptr) levels->DestroyLevel();
  if (board != nullptr) board->DestroyPairMatch();
  if (PowerUpItemUI* hint = _sceneReferences._hintPowerUpItemUI.Get()) hint->StopShowOffSequence();
  if (PowerUpItemUI* second = _sceneReferences._freezeTimePowerUpItemUI.Get()) second->StopShowOffSequence();
  // A replay wipes the time-over count, so a later win raises the difficulty tier as if time had
  // not run out.
  if (UserController* user = _userController.Get()) user->SetLastLevelTimeOverLostCount(0);
  // Has to come before PrepareGame, which would otherwise restore the level just given up.
  if (SaveProgressController* save = _saveProgressController.Get()) save->DeleteProgressDataFromLocal();
  // Runs the whole preparation again in the same scene, including the life it takes and the entry
  // statistics it sends.
  PrepareGame();
}

void GamePlaySceneController::ReturnHome() {
  // Marks the level as over, so losing focus during the scene change writes no new snapshot.
  CurrentState = GameStates::AfterGame;
  if (SaveProgressController* save = _saveProgressController.Get()) save->DeleteProgressDataFromLocal();
  // A level's end already holding its saves keeps that hold (a new one would let them go first).
  if (!_levelEndSaves) _levelEndSaves.emplace();
  // The hold on the saves stays open through the scene change, and OnDestroy releases it when this
  // scene goes.
  if (SceneLoadingController* loader = _sceneLoadingController.Get()) {
    loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), true);
  }
}

// ---------------------------------------------------------------------------------------------
// Helpers

void GamePlaySceneController::SendLevelStatistic(const char* attribute) {
  // The attribute names what happened and its value is the player's current level, read at the
  // time of the call.
  platform::ChannelStatisticsService::Current().CustomEvent(kLevelStatisticsEvent,
                                                            {{attribute, std::to_string(UserLevel())}});
}

void GamePlaySceneController::SupportLog(const std::string& message) {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(message, typeid(GamePlaySceneController), SupportLogType::INFO);
  }
}

// The action is taken by value, so it lives in the coroutine until the delay is over and may be
// built from a temporary. What it captures must hold that long as well, which is why callers pass
// Refs.
engine::Routine GamePlaySceneController::InvokeAfter(float seconds, Action action) {
  co_await engine::WaitForSeconds(seconds);
  VexoActionExtension::SafeInvoke(action);
}

}  // namespace orvane
