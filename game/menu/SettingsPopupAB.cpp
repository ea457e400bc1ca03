/*
 * Drives the alternate settings popup: it paints the mute, vibration and nickname widgets from
 * controller state and turns button taps into controller calls or a switch to another popup. Awake
 * fetches the controllers and Start does the first paint, so the handlers work on references that
 * may be empty and test them before use. A handler that changes a setting changes the controller
 * first and then calls ArrangePopupVariables, which reads everything back; the popup keeps no copy
 * of the settings. Leaving for another popup goes through the callback of ClosePopup.
 */
#include "game/menu/SettingsPopupAB.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SettingsController.h"
#include "game/core/SupportLogController.h"
#include "game/core/VibrationController.h"
#include "game/menu/SettingsPopup.h"
#include "game/menu/SupportMail.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"

namespace orvane {

// Touches controllers and no widgets: the builder adds this component before it creates the
// widgets, so scene references cannot be counted on yet. Without a registry the references stay
// empty and the handlers skip their controller work.
void SettingsPopupAB::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _settingsController = registry->SettingsController;
    _popupController = registry->PopupController;
    _userController = registry->UserController;
    _purchaseController = registry->PurchaseController;
    _vibrationController = registry->VibrationController;
    _supportLogController = registry->SupportLogController;
  }
}

void SettingsPopupAB::Start() {
  if (engine::Text* version = _sceneReferences.VersionText.Get())
    version->SetText("v" + engine::Application::Version());
  // The builder leaves the preloader active, so it has to be switched off here; the same call
  // makes the popup's canvas group interactable.
  HidePreloader();
  ArrangePopupVariables();
}

// Repaints from the controllers and can be called repeatedly. Without a user controller the
// nickname and its button stay as they were, while vibration is drawn as off; without a settings
// controller the sound is drawn as on.
void SettingsPopupAB::ArrangePopupVariables() {
  const UserController* user = _userController.Get();
  if (user != nullptr) {
    if (engine::Text* nickname = _sceneReferences.NicknameText.Get()) nickname->SetText(user->GetNickname());
    // The nickname can be changed once, so the button goes dead as soon as the user controller
    // reports a change.
    if (engine::Button* button = _sceneReferences.NicknameButton.Get())
      button->SetInteractable(!user->IsNicknameChanged());
  }
  if (engine::Image* mute = _sceneReferences.MuteImage.Get()) {
    const SettingsController* settings = _settingsController.Get();
    mute->SetSprite(settings != nullptr && settings->IsAudioMuted() ? SettingsPopup::kMuteSprite
                                                                    : SettingsPopup::kUnMuteSprite);
  }
  if (engine::Image* vibration = _sceneReferences.VibrationStatusImage.Get()) {
    vibration->SetSprite(user != nullptr && user->GetIsVibrationActive()
                             ? SettingsPopup::kVibrationActiveStatusSprite
                             : SettingsPopup::kVibrationInactiveStatusSprite);
  }
}

void SettingsPopupAB::ShowPreloader() {
  if (engine::GameObject* preloader = _sceneReferences._preloader.Get()) preloader->SetActive(true);
  // One switch on the root's canvas group disables the buttons below it, so their own interactable
  // flags survive and apply again after HidePreloader.
  if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetInteractable(false);
}

void SettingsPopupAB::HidePreloader() {
  if (engine::GameObject* preloader = _sceneReferences._preloader.Get()) preloader->SetActive(false);
  if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetInteractable(true);
}

void SettingsPopupAB::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, nullptr);
  if (engine::Text* version = _sceneReferences.VersionText.Get()) version->GetGameObject()->SetActive(false);
}

void SettingsPopupAB::OnAudioClicked() {
  PlayClickButtonAudio();
  if (SettingsController* settings = _settingsController.Get()) settings->MuteAudio();
  ArrangePopupVariables();
  if (engine::Text* version = _sceneReferences.VersionText.Get()) version->GetGameObject()->SetActive(true);
}

void SettingsPopupAB::OnVibrationStatusChangeButtonClicked() {
  PlayClickButtonAudio();
  if (UserController* user = _userController.Get()) {
    // The new value is worked out once, before the setter runs, because reading the flag again
    // afterwards would give the opposite answer. The sample vibration follows the setter and comes
    // only when switching on.
    const bool turnOn = !user->GetIsVibrationActive();
    user->SetIsVibrationActive(turnOn);
    if (turnOn) {
      if (VibrationController* vibration = _vibrationController.Get()) vibration->VibrateDefault();
    }
  }
  ArrangePopupVariables();
}

void SettingsPopupAB::OnChangeNicknameButtonClicked() {
  PlayClickButtonAudio();
  // The callback holds its own reference to the popup controller instead of `this`, so it does not
  // depend on this popup still existing when it runs.
  engine::Ref<PopupController> popups = _popupController;
  ClosePopup(false, [popups] {
    if (PopupController* p = popups.Get()) p->ShowNicknamePopup(nullptr);
  });
}

void SettingsPopupAB::OnHelpAndSupportButtonClicked() {
  PlayClickButtonAudio();
  engine::Ref<PopupController> popups = _popupController;
  ClosePopup(false, [popups] {
    if (PopupController* p = popups.Get()) p->ShowHelpAndSupportPopup(nullptr);
  });
}

// The button is disabled first, so a second tap cannot start another restore. The answer may come
// after the popup has gone: the callback goes through a Ref, and closes the popup only if it still
// exists, is not closed already and is the current active one. Success and failure are treated
// alike.
void SettingsPopupAB::OnRestoreButtonClicked() {
  PlayClickButtonAudio();
  if (engine::Button* restore = _sceneReferences.RestorePurchaseButton.Get()) restore->SetInteractable(false);
  engine::Ref<SettingsPopupAB> self(this);
  auto onRestored = [self](bool) {
    SettingsPopupAB* popup = self.Get();
    if (popup == nullptr || popup->IsPopupAlreadyClosed()) return;
    const PopupController* popups = popup->_popupController.Get();
    if (popups != nullptr && popups->GetCurrentActivePopup() == popup) popup->ClosePopup(true, nullptr);
  };
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->RestorePurchases(onRestored);
  } else {
    // With no purchase controller the callback is run directly, so the popup still closes instead
    // of staying open with a dead button.
    onRestored(false);
  }
}

void SettingsPopupAB::OnSupportClicked() {
  PlayClickButtonAudio();
  SupportLogController* log = _supportLogController.Get();
  SupportMail::Send(log, SupportMail::kFeedbackSubject, SupportMail::Body(log != nullptr ? log->GetTagString() : ""));
}

void SettingsPopupAB::OnResetButtonClicked() {
  PlayClickButtonAudio();
  engine::Debug::LogWarning("SettingsPopupAB: every stored preference is deleted and the game quits");
  engine::Preferences::DeleteAll();
  // The emptied store is saved before quitting, so the deletion does not hang on what the shutdown
  // writes.
  engine::Preferences::Save();
  engine::Application::Quit();
}

}  // namespace orvane
