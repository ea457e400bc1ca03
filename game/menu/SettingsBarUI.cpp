/*
 * Runs a collapsible panel with a vibration switch and a purchase restore. One flag records
 * whether the panel is open; the settings button flips it and the animator follows. The vibration
 * state belongs to the user profile, and the icon is redrawn from there after each tap on the
 * switch. Start has to fetch the controllers before ReInitialize, since the icon needs the user.
 */
#include "game/menu/SettingsBarUI.h"

#include <algorithm>

#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/VibrationController.h"
#include "game/menu/SettingsPopup.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"

namespace orvane {

void SettingsBarUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _audioController = registry->AudioController;
    _purchaseController = registry->PurchaseController;
    _vibrationController = registry->VibrationController;
  }
  ReInitialize();
}

void SettingsBarUI::ReInitialize() {
  // Only the flag is reset here and the animator is left alone; HideSettingsContent is the call
  // that also moves the panel.
  _isSettingsContentOpen = false;
  RefreshVibrationImage();
}

void SettingsBarUI::RefreshVibrationImage() {
  engine::Image* image = _sceneReferences._vibrationStatusImage.Get();
  if (image == nullptr) return;
  // A missing user is shown as vibration off.
  const UserController* user = _userController.Get();
  image->SetSprite(user != nullptr && user->GetIsVibrationActive() ? SettingsPopup::kVibrationActiveStatusSprite
                                                                   : SettingsPopup::kVibrationInactiveStatusSprite);
}

void SettingsBarUI::PlayButtonClip() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
}

void SettingsBarUI::OnSettingsButtonClicked() {
  // Flipped before the cross-fade, so the flag already names the state being entered: false
  // becomes true and selects the open animation.
  _isSettingsContentOpen = !_isSettingsContentOpen;
  if (engine::Animator* animator = _sceneReferences._settingsContentAnimator.Get()) {
    animator->CrossFade(_isSettingsContentOpen ? _settingsContentOpenAnimKey : _settingsContentCloseAnimKey,
                        kCrossFadeDuration);
  }
}

void SettingsBarUI::HideSettingsContent() {
  _isSettingsContentOpen = false;
  engine::Animator* animator = _sceneReferences._settingsContentAnimator.Get();
  if (animator == nullptr) return;
  // Layer 0 is played even if the animator reports no layers; a count of 3 covers layers 0 to 2.
  for (int layer = 0; layer < std::max(1, animator->LayerCount()); ++layer) {
    animator->Play(_settingsContentCloseAnimKey, layer, 1.0f);
  }
}

void SettingsBarUI::OnRestorePurchaseButtonClicked() {
  PlayButtonClip();
  if (PurchaseController* purchases = _purchaseController.Get()) purchases->RestorePurchases(nullptr);
}

void SettingsBarUI::OnVibrationStatusChangeButtonClicked() {
  PlayButtonClip();
  if (UserController* user = _userController.Get()) {
    if (user->GetIsVibrationActive()) {
      user->SetIsVibrationActive(false);
    } else {
      user->SetIsVibrationActive(true);
      // Vibrates only when switching on, after the setting is already true, so the player feels
      // the new state at once.
      if (VibrationController* vibration = _vibrationController.Get()) vibration->VibrateDefault();
    }
  }
  RefreshVibrationImage();
}

}  // namespace orvane
