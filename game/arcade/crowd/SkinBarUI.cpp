/*
 * Awake fetches the shared controllers; a click plays the button sound, then resets the shop and
 * shows it. The sound does not depend on the shop being set.
 */
#include "game/arcade/crowd/SkinBarUI.h"

#include "game/arcade/crowd/SkinUI.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

void SkinBarUI::Awake() {
  // Without a registry both refs stay empty, and a click then opens the shop silently.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _audioController = registry->AudioController;
  }
}

void SkinBarUI::OnSkinButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  SkinUI* shop = _sceneReferences._skinUI.Get();
  if (shop == nullptr) return;
  shop->ResetUI();
  shop->SetSkinUIStatus(true);
}

}  // namespace orvane
