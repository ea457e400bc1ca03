/*
 * Drives the full settings popup: audio, vibration, nickname, sign-in, purchase restore, support
 * mail and the reset of stored preferences. Awake caches the controllers, Start does the first
 * setup, and ArrangePopupVariables redraws labels and icons from the controllers, again after a
 * toggle or a Google answer. Restore and sign-in can finish late, so they check IsOnScreen before
 * they touch the popup. During a sign-in the preloader is up and the popup's canvas group is off.
 * The native ad shown in Start is closed by the close, nickname and restore handlers.
 */
#include "game/menu/SettingsPopup.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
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
#include "game/menu/SupportMail.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/SDKManager.h"
#include "game/profile/GooglePlayGamesController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
// The two frames differ only in height: 1640 while the player is signed in to Play Games and the
// Google button is hidden, 2000 otherwise.
constexpr engine::Vec2 kPlayGamesFrame{1890.0f, 1640.0f};
constexpr engine::Vec2 kFullFrame{1890.0f, 2000.0f};

// This overload takes the object itself, while the template below reaches it through a component.
// Both skip an empty reference, so a scene may leave a slot unset.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
template <class C>
void SetActive(const engine::Ref<C>& component, bool active) {
  if (C* c = component.Get()) c->GetGameObject()->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

void SettingsPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _settingsController = registry->SettingsController;
    _popupController = registry->PopupController;
    _userController = registry->UserController;
    _googlePlayGamesController = registry->GooglePlayGamesController;
    _purchaseController = registry->PurchaseController;
    _vibrationController = registry->VibrationController;
    _supportLogController = registry->SupportLogController;
    _advertisementController = registry->AdvertisementController;
  }
}

void SettingsPopup::Start() {
  if (engine::Button* privacy = _sceneReferences.PrivacyButton.Get()) {
    privacy->OnClick().Subscribe(this, [this] { OnPrivacyButtonClicked(); });
  }
  SetText(_sceneReferences.VersionText, "v" + engine::Application::Version());
  // The default is false, so the level editor and level reset buttons stay hidden unless the
  // setting turns them on.
  const bool testers = engine::Settings::GetBool(kTesterButtonsSetting, false);
  SetActive(_sceneReferences.LevelEditorButton, testers);
  SetActive(_sceneReferences.ResetLevelButton, testers);
  SetActive(_sceneReferences._preloader, false);
  SetActive(_sceneReferences.AppleButton, false);
  SetActive(_sceneReferences.GoogleButton, false);
  ArrangePopupVariables();
  if (AdvertisementController* ads = _advertisementController.Get()) ads->ShowNative();
}

void SettingsPopup::ArrangePopupVariables() {
  const UserController* user = _userController.Get();
  if (user != nullptr) {
    SetText(_sceneReferences.NicknameText, user->GetNickname());
    if (engine::Button* nickname = _sceneReferences.NicknameButton.Get()) {
      // The button goes dead once the profile reports the nickname as changed.
      nickname->SetInteractable(!user->IsNicknameChanged());
    }
  }
  if (engine::Image* mute = _sceneReferences.MuteImage.Get()) {
    const SettingsController* settings = _settingsController.Get();
    mute->SetSprite(settings != nullptr && settings->IsAudioMuted() ? kMuteSprite : kUnMuteSprite);
  }
  if (engine::Image* vibration = _sceneReferences.VibrationStatusImage.Get()) {
    vibration->SetSprite(user != nullptr && user->GetIsVibrationActive() ? kVibrationActiveStatusSprite
                                                                         : kVibrationInactiveStatusSprite);
  }
  // Without a user the audio icon is still drawn and vibration shows as off, but the sign-in
  // labels and the frame size below keep what they had.
  if (user == nullptr) return;
  SetText(_sceneReferences.FacebookText,
          user->GetIsLoggedInWithFacebook() ? "Logout From Facebook" : "Sign in with Facebook");
  SetText(_sceneReferences.AppleText, user->GetIsLoggedInWithGameCenter() ? "Logout From Apple" : "Sign in with Apple");
  const bool playGames = user->GetIsLoggedInWithGooglePlayGames();
  SetText(_sceneReferences.GoogleText, playGames ? "Logout From Google" : "Sign in with Google");
  // One size is picked for both background and shadow, so the two cannot drift apart.
  const engine::Vec2 frame = playGames ? kPlayGamesFrame : kFullFrame;
  if (engine::RectTransform* background = _sceneReferences.PopupBackgroundTransform.Get()) {
    background->SetSizeDelta(frame);
  }
  if (engine::RectTransform* shadow = _sceneReferences.ShadowTransform.Get()) shadow->SetSizeDelta(frame);
  if (playGames) SetActive(_sceneReferences.GoogleButton, false);
}

// Being open is not enough: the object must be active and the popup controller must name this
// popup as the current one. Late callbacks rely on this, because the object may still exist after
// closing or sit behind another popup. Without a popup controller the answer is false.
bool SettingsPopup::IsOnScreen() const {
  if (IsPopupAlreadyClosed() || !GetGameObject()->ActiveInHierarchy()) return false;
  const PopupController* popups = _popupController.Get();
  return popups != nullptr && popups->GetCurrentActivePopup() == this;
}

void SettingsPopup::ShowPreloader() {
  SetActive(_sceneReferences._preloader, true);
  // Turning the group off is meant to stop further taps while an answer is pending. Each
  // ShowPreloader therefore needs a later HidePreloader, or an open popup stays unresponsive.
  if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetInteractable(false);
}

void SettingsPopup::HidePreloader() {
  SetActive(_sceneReferences._preloader, false);
  if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetInteractable(true);
}

void SettingsPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, nullptr);
  if (AdvertisementController* ads = _advertisementController.Get()) ads->CloseNative();
  SetActive(_sceneReferences.VersionText, false);
}

void SettingsPopup::OnAudioClicked() {
  PlayClickButtonAudio();
  if (SettingsController* settings = _settingsController.Get()) settings->MuteAudio();
  // The icon is redrawn from what the controller now reports, not from the tap, so it stays right
  // if the call changed nothing.
  ArrangePopupVariables();
}

void SettingsPopup::OnVibrationStatusChangeButtonClicked() {
  PlayClickButtonAudio();
  if (UserController* user = _userController.Get()) {
    if (user->GetIsVibrationActive()) {
      user->SetIsVibrationActive(false);
    } else {
      user->SetIsVibrationActive(true);
      // Only the change from off to on vibrates, and only once the setting is stored as true.
      if (VibrationController* vibration = _vibrationController.Get()) vibration->VibrateDefault();
    }
  }
  ArrangePopupVariables();
}

void SettingsPopup::OnChangeNicknameButtonClicked() {
  PlayClickButtonAudio();
  // The callback gets its own copy of the reference, so it does not depend on this popup, which is
  // closing when it runs.
  engine::Ref<PopupController> popups = _popupController;
  ClosePopup(false, [popups] {
    if (PopupController* p = popups.Get()) p->ShowNicknamePopup(nullptr);
  });
  if (AdvertisementController* ads = _advertisementController.Get()) ads->CloseNative();
}

void SettingsPopup::OnPrivacyButtonClicked() { SDKManager::ShowPrivacy(); }

void SettingsPopup::OnHelpAndSupportButtonClicked() { SDKManager::ShowUserAgree(); }

void SettingsPopup::OnRestoreButtonClicked() {
  PlayClickButtonAudio();
  // Disabled before the request goes out, so a second tap cannot start another restore while the
  // first is pending. Nothing here enables it again, since the answer closes the popup if it is
  // still on screen.
  if (engine::Button* restore = _sceneReferences.RestorePurchaseButton.Get()) restore->SetInteractable(false);
  engine::Ref<SettingsPopup> self(this);
  // The result is ignored, so a failed restore closes the popup just as a successful one does.
  auto onRestored = [self](bool) {
    SettingsPopup* popup = self.Get();
    // The player may have closed the settings or opened another popup while the restore ran;
    // closing now would then act on a popup that is no longer in front.
    if (popup == nullptr || !popup->IsOnScreen()) {
      engine::Debug::Log("SettingsPopup: the restore answered after the settings closed; nothing to close");
      return;
    }
    popup->ClosePopup(true, nullptr);
  };
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->RestorePurchases(onRestored);
  } else {
    // With no purchase controller the same callback runs at once, so the popup closes here too and
    // the disabled button is not left on screen.
    onRestored(false);
  }
  if (AdvertisementController* ads = _advertisementController.Get()) ads->CloseNative();
}

void SettingsPopup::OnSupportClicked() {
  PlayClickButtonAudio();
  SupportLogController* log = _supportLogController.Get();
  // Without a log controller the tag is empty and a null pointer is passed on, so Send has to
  // accept null.
  SupportMail::Send(log, SupportMail::kFeedbackSubject, SupportMail::Body(log != nullptr ? log->GetTagString() : ""));
}

void SettingsPopup::OnGoogleButtonClicked() {
  PlayClickButtonAudio();
  ShowPreloader();
  GooglePlayGamesController* playGames = _googlePlayGamesController.Get();
  const UserController* user = _userController.Get();
  engine::Ref<SettingsPopup> self(this);
  // Serves sign-in and sign-out alike. It ignores the result and lets ArrangePopupVariables read
  // the login state from the profile, so a failed attempt simply shows the old label again.
  auto onAnswer = [self](bool) {
    SettingsPopup* popup = self.Get();
    if (popup == nullptr || !popup->IsOnScreen()) return;
    popup->HidePreloader();
    popup->ArrangePopupVariables();
  };
  // Each of the three branches has to lead to onAnswer, because that is what takes down the
  // preloader raised above. A missing controller answers immediately.
  if (playGames == nullptr) {
    onAnswer(false);
  } else if (user != nullptr && user->GetIsLoggedInWithGooglePlayGames()) {
    playGames->LogoutFromGooglePlayGames(onAnswer);
  } else {
    playGames->ConnectToGooglePlayGames(onAnswer);
  }
}

void SettingsPopup::OnFacebookButtonClicked() {
  PlayClickButtonAudio();
  SignInWithoutFollowUp("Facebook");
}

void SettingsPopup::OnAppleButtonClicked() {
  PlayClickButtonAudio();
  SignInWithoutFollowUp("Apple");
}

void SettingsPopup::SignInWithoutFollowUp(const char* service) {
  ShowPreloader();
  StartCoroutine(HidePreloaderNextFrame(service));
}

// The routine keeps the raw pointer across a frame, so the text must outlive it. The callers pass
// string literals, which last for the whole run; a pointer into a temporary string would dangle.
engine::Routine SettingsPopup::HidePreloaderNextFrame(const char* service) {
  co_await engine::NextFrame{};
  engine::Debug::Log(std::string("SettingsPopup: no ") + service +
                     " sign-in in this build; the buttons take taps again");
  // The popup may have closed during the awaited frame, so it is checked again before its controls
  // are turned back on.
  if (IsOnScreen()) HidePreloader();
}

void SettingsPopup::OnResetButtonClicked() {
  PlayClickButtonAudio();
  ResetPreferencesAndQuit();
}

// Wipes every stored preference, not just the level, exactly as the other reset button does; only
// the click sound is left out.
void SettingsPopup::OnResetLevelButtonClicked() { ResetPreferencesAndQuit(); }

void SettingsPopup::ResetPreferencesAndQuit() {
  engine::Debug::LogWarning("SettingsPopup: every stored preference is deleted and the game quits");
  // The order matters: Save has to follow DeleteAll so that the wipe itself is stored, and has to
  // come before Quit, or the game could end with the old values still on disk.
  engine::Preferences::DeleteAll();
  engine::Preferences::Save();
  engine::Application::Quit();
}

}  // namespace orvane
