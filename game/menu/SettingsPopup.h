#pragma once
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class SettingsController;
class PopupController;
class UserController;
class GooglePlayGamesController;
class PurchaseController;
class VibrationController;
class SupportLogController;
class AdvertisementController;

// The menu's settings screen: sound and vibration switches, the nickname (changeable once), the
// sign-in buttons, the channel's privacy and user-agreement pages, restore, the support mail and
// the version, with a native ad shown while it is open and closed with it (close button and back
// key alike, even while the preloader blocks the buttons).
//
// Answers that come later (a restore, a Play Games sign-in) act on this popup only while it is
// the one on screen and not closing; a late answer never closes another popup. The testers' reset
// buttons show only with the setting "settings.showTesterButtons"; they empty the preference
// store and quit.
class SettingsPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> VersionText;
    engine::Ref<engine::Image> MuteImage;
    engine::Ref<engine::Image> VibrationStatusImage;
    engine::Ref<engine::Text> NicknameText;
    engine::Ref<engine::Text> FacebookText;
    engine::Ref<engine::Text> AppleText;
    engine::Ref<engine::Text> GoogleText;
    engine::Ref<engine::Button> NicknameButton;
    engine::Ref<engine::Button> PrivacyButton;
    engine::Ref<engine::Button> HelpAndSupportButton;
    engine::Ref<engine::Button> RestorePurchaseButton;
    engine::Ref<engine::Button> FacebookButton;
    engine::Ref<engine::Button> AppleButton;
    engine::Ref<engine::Button> GoogleButton;
    engine::Ref<engine::GameObject> LevelEditorButton;
    engine::Ref<engine::GameObject> ResetLevelButton;
    engine::Ref<engine::RectTransform> ShadowTransform;
    engine::Ref<engine::RectTransform> PopupBackgroundTransform;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr const char* kMuteSprite = "SoundOff";
  static constexpr const char* kUnMuteSprite = "SoundOn";
  static constexpr const char* kVibrationActiveStatusSprite = "VibrationOn";
  static constexpr const char* kVibrationInactiveStatusSprite = "VibrationOff";
  static constexpr const char* kTesterButtonsSetting = "settings.showTesterButtons";

  void OnCloseButtonClicked() override;
  void OnAudioClicked();
  void OnVibrationStatusChangeButtonClicked();
  void OnChangeNicknameButtonClicked();
  void OnPrivacyButtonClicked();
  void OnHelpAndSupportButtonClicked();
  void OnRestoreButtonClicked();
  void OnSupportClicked();
  void OnGoogleButtonClicked();
  void OnFacebookButtonClicked();
  void OnAppleButtonClicked();
  void OnResetButtonClicked();
  void OnResetLevelButtonClicked();
  void ArrangePopupVariables();
  void ShowPreloader();
  void HidePreloader();
  // Whether this popup is the one on screen and not closing, so a late answer may act on it.
  bool IsOnScreen() const;

  void Awake() override;
  void Start() override;

 private:
  void SignInWithoutFollowUp(const char* service);
  engine::Routine HidePreloaderNextFrame(const char* service);
  void ResetPreferencesAndQuit();

  SceneReferences _sceneReferences;
  engine::Ref<SettingsController> _settingsController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<UserController> _userController;
  engine::Ref<GooglePlayGamesController> _googlePlayGamesController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<VibrationController> _vibrationController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<AdvertisementController> _advertisementController;
};

}  // namespace orvane
