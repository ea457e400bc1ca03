#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/powerups/PowerUpConfig.h"
#include "game/profile/PowerUpDTO.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class PreLevelPowerUpPopup;
class UserController;
class AudioController;
class PowerUpController;

// One boost button of the pre-level popup. Locked below its unlock level (the lock and "关卡{n}");
// unlocked, it shows its stock, "+" when the stock is empty (a tap then opens the buy popup), or
// its selection mark. A tap on a boost in stock flips its selection in the profile's stored
// choice, saved at once. A chosen boost whose stock is empty is dropped from the choice when the
// button is made. At exactly the unlock level a tutorial hand pulses until the boost is chosen.
class PreLevelPowerUpItemUI : public engine::Component {
 public:
  struct SceneReferences {
    PowerUpTypes _powerUpType = PowerUpTypes::None;
    engine::Ref<PreLevelPowerUpPopup> _preLevelPowerUpPopup;
    engine::Ref<engine::Image> _powerUpIcon;
    engine::Ref<engine::GameObject> _lockImage;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _amountText;
    engine::Ref<engine::Text> _requiredLevelText;
    engine::Ref<engine::GameObject> _amountBadge;
    engine::Ref<engine::GameObject> _selectionMark;
    // Optional.
    engine::Ref<engine::RectTransform> _tutorialHand;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr engine::Color kPowerUpEnabledColor = engine::Color::FromBytes(255, 255, 255, 255);
  static constexpr engine::Color kPowerUpDisabledColor = engine::Color::FromBytes(255, 255, 255, 115);

  void ArrangePowerUpUI();
  void OnPowerUpButtonClicked();

  bool IsPowerUpUnlocked() const { return _isPowerUpUnlocked; }
  bool IsPowerUpSelected() const { return _isPowerUpSelected; }
  bool IsShowTutorial() const { return _isShowTutorial; }
  bool IsTutorialPulsing() const { return _tutorialSequence.IsActive(); }

  void Start() override;
  void OnDestroy() override;

 private:
  // Adds the type to the stored choice or takes it out, and saves.
  void SetPreLevelPowerUpSelectStatus(bool selected);
  void StartTutorialPulse();
  void StopTutorialPulse(bool complete);
  void SetButtonEnabled(bool enabled);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<PowerUpController> _powerUpController;

  PowerUpDTO _currentPowerUpData;
  PowerUpConfig _currentPowerUpConfig;
  bool _hasPowerUpConfig = false;
  bool _isPowerUpUnlocked = false;
  bool _isPowerUpSelected = false;
  bool _isShowTutorial = false;
  engine::Tween _tutorialSequence;
};

}  // namespace orvane
