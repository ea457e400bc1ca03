#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine

namespace orvane {

class UserController;
class AudioController;
class PurchaseController;
class VibrationController;

// A small collapsible settings bar: its settings button opens and closes a panel (cross-fading the
// panel's animator between "SettingsAnimOpen" and "SettingsAnimClose" over a quarter of the target
// state's length) that holds a vibration switch and a restore-purchases button.
class SettingsBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Animator> _settingsContentAnimator;
    engine::Ref<engine::Button> _restorePurchaseButton;
    engine::Ref<engine::Button> _vibrationStatusChangeButton;
    engine::Ref<engine::Image> _vibrationStatusImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr float kCrossFadeDuration = 0.25f;

  void OnSettingsButtonClicked();
  // Closes the panel at once (every layer at the end of the close state).
  void HideSettingsContent();
  void OnRestorePurchaseButtonClicked();
  void OnVibrationStatusChangeButtonClicked();
  // Marks the panel closed and shows the vibration state again.
  void ReInitialize();
  bool IsSettingsContentOpen() const { return _isSettingsContentOpen; }

  void Start() override;

 private:
  void PlayButtonClip();
  void RefreshVibrationImage();

  SceneReferences _sceneReferences;
  std::string _settingsContentOpenAnimKey = "SettingsAnimOpen";
  std::string _settingsContentCloseAnimKey = "SettingsAnimClose";
  engine::Ref<UserController> _userController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<VibrationController> _vibrationController;
  bool _isSettingsContentOpen = false;
};

}  // namespace orvane
