/*
 * Runs one boost button of the choice made before a level. Start gathers the stock, the config and
 * the stored choice into fields, and ArrangePowerUpUI turns those fields into one of four looks:
 * locked, out of stock, selected or selectable. A click on a stocked boost flips the selection,
 * writes it to the user controller and arranges the button again. That stored choice is what
 * PreLevelPowerUpController later reads, so the two classes need no direct link.
 */
#include "game/gameplay/powerups/PreLevelPowerUpItemUI.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
constexpr float kTutorialPulseScale = 1.5f;
constexpr float kTutorialPulseSeconds = 0.32f;

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}
}  // namespace

void PreLevelPowerUpItemUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _audioController = registry->AudioController;
    _powerUpController = registry->PowerUpController;
  }
  const PowerUpTypes type = _sceneReferences._powerUpType;
  if (PowerUpController* powerUps = _powerUpController.Get()) {
    _currentPowerUpData = powerUps->GetAppropriatePowerUpDataFromType(type);
    // Without a config the button stays locked, since both level tests below require one.
    if (const std::optional<PowerUpConfig> config = powerUps->GetAppropriatePowerUpConfigFromType(type)) {
      _currentPowerUpConfig = *config;
      _hasPowerUpConfig = true;
    }
  }
  if (engine::Image* icon = _sceneReferences._powerUpIcon.Get(); icon != nullptr && _hasPowerUpConfig) {
    icon->SetSprite(_currentPowerUpConfig.PowerUpSpriteBig);
  }
  const UserController* user = _userController.Get();
  const int level = user != nullptr ? user->GetUserLevel() : 0;
  // With a required level of 8, level 7 is locked, level 8 is open with the tutorial hand and
  // level 9 is open without it. A missing user counts as level 0.
  _isPowerUpUnlocked = _hasPowerUpConfig && level >= _currentPowerUpConfig.PowerUpRequiredLevelToOpen;
  _isShowTutorial = _hasPowerUpConfig && level == _currentPowerUpConfig.PowerUpRequiredLevelToOpen;
  if (user != nullptr) {
    const auto& choice = user->GetLastSelectedPreLevelPowerUps();
    _isPowerUpSelected = std::find(choice.begin(), choice.end(), type) != choice.end();
  }
  // A choice kept from an earlier level may have run out of stock since; it is taken out here so
  // that the button does not count as selected.
  if (_isPowerUpSelected && _currentPowerUpData.powerUpAmount <= 0) SetPreLevelPowerUpSelectStatus(false);
  if (engine::RectTransform* hand = _sceneReferences._tutorialHand.Get())
    hand->GetGameObject()->SetActive(_isShowTutorial);
  ArrangePowerUpUI();
}

// The pulse loops without end, so it has to be killed when the button goes away.
void PreLevelPowerUpItemUI::OnDestroy() { _tutorialSequence.Kill(); }

void PreLevelPowerUpItemUI::SetButtonEnabled(bool enabled) {
  if (engine::Button* button = _sceneReferences._button.Get()) button->SetInteractable(enabled);
  if (engine::Image* icon = _sceneReferences._powerUpIcon.Get()) {
    icon->SetColor(enabled ? kPowerUpEnabledColor : kPowerUpDisabledColor);
  }
}

// Lock, icon, badge, mark and level label are hidden first and each case then switches on its own
// parts, so none of them is left over from the previous look.
void PreLevelPowerUpItemUI::ArrangePowerUpUI() {
  SetActive(_sceneReferences._lockImage, false);
  if (engine::Image* icon = _sceneReferences._powerUpIcon.Get()) icon->GetGameObject()->SetActive(false);
  SetActive(_sceneReferences._amountBadge, false);
  SetActive(_sceneReferences._selectionMark, false);
  if (engine::Text* text = _sceneReferences._requiredLevelText.Get()) text->GetGameObject()->SetActive(false);
  SetButtonEnabled(false);
  if (_isPowerUpUnlocked) {
    if (engine::Image* icon = _sceneReferences._powerUpIcon.Get()) icon->GetGameObject()->SetActive(true);
    // Tested before the selection, so an empty stock shows the plus sign whatever the selection
    // flag says.
    if (_currentPowerUpData.powerUpAmount <= 0) {
      SetActive(_sceneReferences._amountBadge, true);
      if (engine::Text* amount = _sceneReferences._amountText.Get()) amount->SetText("+");
    } else if (_isPowerUpSelected) {
      StopTutorialPulse(true);
      SetActive(_sceneReferences._selectionMark, true);
    } else {
      StartTutorialPulse();
      SetActive(_sceneReferences._amountBadge, true);
      if (engine::Text* amount = _sceneReferences._amountText.Get()) {
        amount->SetText(std::to_string(_currentPowerUpData.powerUpAmount));
      }
    }
    SetButtonEnabled(true);
    return;
  }
  SetActive(_sceneReferences._lockImage, true);
  if (engine::Text* text = _sceneReferences._requiredLevelText.Get()) {
    // With a required level of 12 the label reads 关卡12.
    text->SetText("关卡" + std::to_string(_currentPowerUpConfig.PowerUpRequiredLevelToOpen));
    text->GetGameObject()->SetActive(true);
  }
}

void PreLevelPowerUpItemUI::OnPowerUpButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  // With nothing in stock the click asks for the purchase popup and leaves the selection as it is.
  if (_currentPowerUpData.powerUpAmount <= 0) {
    if (PreLevelPowerUpPopup* popup = _sceneReferences._preLevelPowerUpPopup.Get()) {
      popup->ShowBuyPowerUpPopup(_sceneReferences._powerUpType);
    }
    return;
  }
  _isPowerUpSelected = !_isPowerUpSelected;
  SetPreLevelPowerUpSelectStatus(_isPowerUpSelected);
  ArrangePowerUpUI();
}

// Removing the type before adding it keeps the list free of duplicates: selecting Magnet in
// [Magnet, ExtraTime] gives [ExtraTime, Magnet]. The changed order does not matter, because
// StartUsePreLevelPowerUps sorts its copy.
void PreLevelPowerUpItemUI::SetPreLevelPowerUpSelectStatus(bool selected) {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  const PowerUpTypes type = _sceneReferences._powerUpType;
  std::vector<PowerUpTypes> choice = user->GetLastSelectedPreLevelPowerUps();
  std::erase(choice, type);
  if (selected) choice.push_back(type);
  user->SetLastSelectedPreLevelPowerUps(std::move(choice));
  _isPowerUpSelected = selected;
}

void PreLevelPowerUpItemUI::StartTutorialPulse() {
  engine::RectTransform* hand = _sceneReferences._tutorialHand.Get();
  // The IsActive test keeps a second pulse from being stacked on the same hand when the button is
  // arranged again.
  if (!_isShowTutorial || hand == nullptr || _tutorialSequence.IsActive()) return;
  hand->GetGameObject()->SetActive(true);
  // One swing takes 0.32 s, so the hand grows to 1.5 and comes back within 0.64 s, over and over
  // until the tween is killed.
  _tutorialSequence = engine::Tween::Scale(hand, kTutorialPulseScale, kTutorialPulseSeconds)
                          .SetEase(engine::Ease::OutQuad)
                          .SetLoops(-1, engine::LoopType::Yoyo);
}

// The scale is set back to 1 after the kill, as the pulse may have left the hand enlarged.
// _isShowTutorial stays set, so deselecting the boost starts the pulse again.
void PreLevelPowerUpItemUI::StopTutorialPulse(bool complete) {
  _tutorialSequence.Kill(complete);
  if (engine::RectTransform* hand = _sceneReferences._tutorialHand.Get()) {
    hand->SetLocalScale(engine::Vec3(1.0f));
    hand->GetGameObject()->SetActive(false);
  }
}

}  // namespace orvane
