/*
 * Puts the player's consent on record before it plays the click and closes, so a closed notice has
 * already been accepted. The user controller is looked up once, on waking; if there is none,
 * closing still works but nothing is stored.
 */
#include "game/menu/GDPRPopup.h"

#include "engine/core/Settings.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"
#include "platform/device/SystemActions.h"

namespace orvane {

void GDPRPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

void GDPRPopup::OnCloseButtonClicked() {
  if (UserController* user = _userController.Get()) user->SetIsGDPRAccepted();
  PlayClickButtonAudio();
  ClosePopup(true, nullptr);
}

void GDPRPopup::OnTermsOfServiceclicked() {
  // The address is read at each click, with a built-in one for a missing setting.
  platform::SystemActions::Current().OpenUrl(
      engine::Settings::GetString(kTermsSetting, "https://orvane.invalid/terms"));
}

void GDPRPopup::OnPrivacyPolicyClicked() {
  platform::SystemActions::Current().OpenUrl(
      engine::Settings::GetString(kPrivacySetting, "https://orvane.invalid/privacy"));
}

}  // namespace orvane
