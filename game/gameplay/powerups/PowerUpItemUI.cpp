/*
 * Drives one power-up button: it picks the face to show from the unlock level and the stock, and
 * turns a press into either a prepare request or a rewarded video. Awake fetches the controllers
 * and the configuration, OnEnable subscribes to events, and PreparePowerUpItemUI must run before
 * the button can leave its locked face. The button never changes an existing stock itself; it asks
 * PowerUpController to prepare, and redraws when PowerUpUsed or PowerUpBought comes back. During a
 * video request _isListeningToAds blocks further presses, and _rewardedWatched carries the reward
 * over to the closing event. The pulse and the tutorial hand run beside this on their own handles.
 */
#include "game/gameplay/powerups/PowerUpItemUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/board/PairMatchController.h"
#include "game/gameplay/levels/LevelCourse.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

// An unassigned or vanished reference is skipped, so callers can switch parts on and off without
// checking each one.
void SetActive(const engine::Ref<engine::Transform>& transform, bool active) {
  if (engine::Transform* t = transform.Get()) t->GetGameObject()->SetActive(active);
}

}  // namespace

void PowerUpItemUI::Awake() {
  ControllerManager* registry = ControllerManager::Instance();
  // Without a registry the references stay empty; the other methods check them and then do nothing
  // or fall back to 0.
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _audioController = registry->AudioController;
  _powerUpController = registry->PowerUpController;
  _advertisementController = registry->AdvertisementController;
  if (PowerUpController* powerUps = _powerUpController.Get()) {
    // Called for its side effect, with the result dropped: a missing entry is created holding 3.
    // CurrentAmount just reads the list, so without this a new player would see 0 and the
    // advertisement badge.
    powerUps->GetAppropriatePowerUpDataFromType(_powerUpType);
    // Held as a copy for the current type. A later change of the type or of the controller's
    // configuration does not reach this button until Awake runs again.
    _currentPowerUpConfig = powerUps->GetAppropriatePowerUpConfigFromType(_powerUpType);
  }
  if (engine::Image* icon = _sceneReferences._powerUpImage.Get(); icon != nullptr && _currentPowerUpConfig) {
    icon->SetSprite(_currentPowerUpConfig->PowerUpSpriteSmall);
  }
}

void PowerUpItemUI::OnEnable() {
  if (PowerUpController* powerUps = _powerUpController.Get()) {
    powerUps->PowerUpUsed.Subscribe(this, &PowerUpItemUI::OnPowerUpUsed);
    powerUps->PowerUpBought.Subscribe(this, &PowerUpItemUI::OnPowerUpBought);
  }
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get()) {
    board->OnPairMatchStarted.Subscribe(this, &PowerUpItemUI::OnPairMatchStarted);
    board->OnPairItemPreviewStarted.Subscribe(this, &PowerUpItemUI::OnPairItemPreviewStarted);
    // Remembers that the board was there to subscribe to, so OnDisable unsubscribes just when
    // there is something to undo.
    _isListeningToBoard = true;
  }
  // Equality, not "at least": with an unlock level of 5 the hand shows at level 5 and is hidden at
  // 4 and at 6.
  if (_currentPowerUpConfig && _currentPowerUpConfig->PowerUpRequiredLevelToOpen == UserLevel()) {
    StartTutorialSequence();
  } else {
    SetActive(_sceneReferences._tutorialHand, false);
  }
}

void PowerUpItemUI::OnDisable() {
  if (PowerUpController* powerUps = _powerUpController.Get()) {
    powerUps->PowerUpUsed.UnsubscribeAll(this);
    powerUps->PowerUpBought.UnsubscribeAll(this);
  }
  if (PairMatchController* board = _sceneReferences._pairMatchController.Get();
      board != nullptr && _isListeningToBoard) {
    board->OnPairMatchStarted.UnsubscribeAll(this);
    board->OnPairItemPreviewStarted.UnsubscribeAll(this);
  }
  _isListeningToBoard = false;
  // Ad subscriptions are left in place here, so an answer can still arrive and resume the game
  // while the button is disabled; OnDestroy removes them.
  StopShowOffSequence();
}

void PowerUpItemUI::OnDestroy() {
  StopListeningToAds();
  // Killed without completing, as the hand needs no final pose when the button goes away.
  _tutorialSequence.Kill(false);
}

int PowerUpItemUI::UserLevel() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetUserLevel() : 0;
}

// A plain read that creates nothing. A missing profile or entry gives 0, which the button treats
// as an empty stock.
int PowerUpItemUI::CurrentAmount() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return 0;
  for (const PowerUpDTO& entry : user->GetPowerUpList()) {
    if (entry.powerUpType == _powerUpType) return entry.powerUpAmount;
  }
  return 0;
}

void PowerUpItemUI::PreparePowerUpItemUI() {
  // The one place where the unlock state is set. It is not recomputed on a redraw, so call this
  // again after the player's level changes. Without a configuration the button stays locked.
  _isPowerUpUnlocked = _currentPowerUpConfig && UserLevel() >= _currentPowerUpConfig->PowerUpRequiredLevelToOpen;
  ArrangePowerUpUI();
}

void PowerUpItemUI::SetButtonEnabled(bool enabled) {
  if (engine::Button* button = _sceneReferences._usePowerUpButton.Get()) button->SetInteractable(enabled);
  if (engine::Image* icon = _sceneReferences._powerUpImage.Get()) {
    icon->SetColor(enabled ? _powerUpEnabledColor : _powerUpDisabledColor);
  }
}

void PowerUpItemUI::ArrangePowerUpUI() {
  // Everything is hidden first, so no part of an earlier face survives a redraw, for example the
  // advertisement badge after a purchase. The price part is not turned on again below.
  SetActive(_sceneReferences._lockImage, false);
  SetActive(_sceneReferences._powerUpImageTransform, false);
  SetActive(_sceneReferences._powerUpAmountTransform, false);
  SetActive(_sceneReferences._powerUpADTransform, false);
  SetActive(_sceneReferences._powerUpPriceTransform, false);
  if (engine::Text* required = _sceneReferences._powerUpRequiredLevelText.Get()) {
    required->GetGameObject()->SetActive(false);
  }
  SetButtonEnabled(false);
  if (_isPowerUpUnlocked) {
    SetActive(_sceneReferences._powerUpImageTransform, true);
    const int amount = CurrentAmount();
    if (amount <= 0) {
      SetActive(_sceneReferences._powerUpADTransform, true);
    } else {
      SetActive(_sceneReferences._powerUpAmountTransform, true);
      if (engine::Text* text = _sceneReferences._powerUpAmountText.Get()) text->SetText(std::to_string(amount));
    }
    // Enabled with an empty stock too, because that press is what offers the rewarded video.
    SetButtonEnabled(true);
    return;
  }
  SetActive(_sceneReferences._lockImage, true);
  if (engine::Text* required = _sceneReferences._powerUpRequiredLevelText.Get()) {
    required->GetGameObject()->SetActive(true);
    required->SetText(engine::Format(kRequiredLevelFormat,
                                     _currentPowerUpConfig ? _currentPowerUpConfig->PowerUpRequiredLevelToOpen : 0));
  }
}

void PowerUpItemUI::OnPowerUpUsed(PowerUpTypes type) {
  if (type != _powerUpType) return;
  ArrangePowerUpUI();
  // The player has just used this power-up, so the pulse that drew attention to it ends. A
  // purchase redraws the button but leaves the pulse running.
  StopShowOffSequence();
}

void PowerUpItemUI::OnPowerUpBought(PowerUpTypes type) {
  if (type == _powerUpType) ArrangePowerUpUI();
}

void PowerUpItemUI::OnPairItemPreviewStarted() { SetHintAvailability(); }

void PowerUpItemUI::OnPairMatchStarted() { SetHintAvailability(); }

void PowerUpItemUI::SetHintAvailability() {
  // Other types do not depend on the board, and a locked Hint must stay disabled whatever the
  // board reports.
  if (_powerUpType != PowerUpTypes::Hint || !_isPowerUpUnlocked) return;
  const PairMatchController* board = _sceneReferences._pairMatchController.Get();
  SetButtonEnabled(board != nullptr && board->IsHintAvailableForUse());
}

void PowerUpItemUI::OnPowerUpButtonClicked() {
  LevelCourse* course = _sceneReferences._gamePlaySceneController.Get();
  // The last condition keeps a second press from starting another request, which would subscribe
  // twice and reset the reward flag.
  if (course == nullptr || course->CurrentState != GameStates::InGame || _isListeningToAds) return;
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  StopTutorialSequence(true);
  PowerUpController* powerUps = _powerUpController.Get();
  if (powerUps == nullptr) return;
  if (CurrentAmount() > 0) {
    // The stock is not reduced here. The new amount is drawn when PowerUpUsed arrives, so a
    // prepared power-up that has no effect costs nothing.
    powerUps->PreparePowerUp(_powerUpType);
    return;
  }
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr) return;
  course->SetIsGamePaused(true);
  _rewardedWatched = false;
  // The flag and the subscriptions are set before the video is requested, so an answer raised from
  // inside ShowRewardedVideo still finds this button listening.
  _isListeningToAds = true;
  ads->ListenToRewardedVideo(this, &PowerUpItemUI::OnRewardedAdRewarded, &PowerUpItemUI::OnRewardedAdClosed,
                             &PowerUpItemUI::OnRewardedAdFailed);
  ads->ShowRewardedVideo(kRewardedVideoPlacement);
}

// The reward is just noted: the video may still be on screen and the game is paused. The power-up
// is applied in OnRewardedAdClosed.
void PowerUpItemUI::OnRewardedAdRewarded() { _rewardedWatched = true; }

void PowerUpItemUI::OnRewardedAdClosed() {
  // Copied first, because StopListeningToAds resets the flag.
  const bool rewarded = _rewardedWatched;
  StopListeningToAds();
  Resume();
  if (rewarded) {
    // Sent after the game has resumed, so the course does not receive the request while paused by
    // this button. The stock is empty in this path and a use never takes it below 0, so the effect
    // is free.
    if (PowerUpController* powerUps = _powerUpController.Get()) powerUps->PreparePowerUp(_powerUpType);
  }
}

void PowerUpItemUI::OnRewardedAdFailed() {
  StopListeningToAds();
  Resume();
}

void PowerUpItemUI::Resume() {
  if (LevelCourse* course = _sceneReferences._gamePlaySceneController.Get()) course->SetIsGamePaused(false);
}

void PowerUpItemUI::StopListeningToAds() {
  // The flag makes this harmless when no request runs, so OnDestroy can call it unconditionally.
  // Both flags are cleared even if the advertisement controller is already gone.
  if (AdvertisementController* ads = _advertisementController.Get(); ads != nullptr && _isListeningToAds) {
    ads->OnRewardedAdRewarded.UnsubscribeAll(this);
    ads->OnRewardedAdClosed.UnsubscribeAll(this);
    ads->OnRewardedAdFailed.UnsubscribeAll(this);
    ads->OnRewardedAdFailedToDisplay.UnsubscribeAll(this);
  }
  _isListeningToAds = false;
  _rewardedWatched = false;
}

void PowerUpItemUI::StartShowOffSequence() {
  // A second start while the pulse runs is ignored, so no two routines compete for the icon's
  // scale.
  if (!_isPowerUpUnlocked || _showOffCoroutine.IsRunning()) return;
  _showOffCoroutine = StartCoroutine(ShowOffRoutine());
}

void PowerUpItemUI::StopShowOffSequence() {
  // The routine stops before its sequence is completed; otherwise it could wake and begin another
  // round. Completing rather than just killing keeps the icon from freezing at a half-grown size.
  if (_showOffCoroutine.IsRunning()) StopCoroutine(_showOffCoroutine);
  _showOffCoroutine.Reset();
  _showOffSequence.Kill(true);
  _showOffSequence = {};
}

engine::Routine PowerUpItemUI::ShowOffRoutine() {
  for (;;) {
    engine::Transform* icon = _sceneReferences._powerUpImageTransform.Get();
    _showOffSequence = engine::Tween::Sequence();
    if (icon != nullptr) {
      // Four yoyo steps of 0.32 s go up, down, up and down, so a round lasts 1.28 s and ends at
      // the starting scale. An odd step count would leave the icon enlarged during the 5 s pause.
      _showOffSequence.Append(engine::Tween::Scale(icon, kShowOffScale, kShowOffStepDuration)
                                  .SetEase(engine::Ease::OutQuad)
                                  .SetLoops(kShowOffSteps, engine::LoopType::Yoyo));
    } else {
      // Without an icon the sequence still lasts as long as a normal round, so the loop keeps its
      // rhythm.
      _showOffSequence.AppendInterval(kShowOffStepDuration * kShowOffSteps);
    }
    _showOffSequence.SetLink(GetGameObject());
    co_await engine::WaitWhile([this] { return _showOffSequence.IsActive(); });
    co_await engine::WaitForSeconds(kShowOffPause);
  }
}

void PowerUpItemUI::StartTutorialSequence() {
  engine::Transform* hand = _sceneReferences._tutorialHand.Get();
  if (hand == nullptr) return;
  // A pulse left from an earlier enable is ended first, so two tweens never scale the hand at
  // once.
  _tutorialSequence.Kill(false);
  hand->GetGameObject()->SetActive(true);
  _tutorialSequence = engine::Tween::Scale(hand, kTutorialHandScale, kTutorialHandStepDuration)
                          .SetEase(engine::Ease::OutQuad)
                          .SetLoops(-1, engine::LoopType::Yoyo)
                          .SetLink(GetGameObject());
}

void PowerUpItemUI::StopTutorialSequence(bool complete) {
  _tutorialSequence.Kill(complete);
  // The empty handle makes IsTutorialPulsing report false from here on.
  _tutorialSequence = {};
  SetActive(_sceneReferences._tutorialHand, false);
}

}  // namespace orvane
