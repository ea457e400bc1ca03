#pragma once
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace orvane {

class SettingsController;
class PopupController;
class UserController;
class PurchaseController;
class VibrationController;
class SupportLogController;

// The second settings variant: a help-and-support entry in place of the account buttons and the
// channel pages, and no native ad. The popup controller holds its template, but no show operation
// picks it.
class SettingsPopupAB : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> VersionText;
    engine::Ref<engine::Image> MuteImage;
    engine::Ref<engine::Image> VibrationStatusImage;
    engine::Ref<engine::Text> NicknameText;
    engine::Ref<engine::Button> NicknameButton;
    engine::Ref<engine::Button> RestorePurchaseButton;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void OnCloseButtonClicked() override;
  void OnAudioClicked();
  void OnVibrationStatusChangeButtonClicked();
  void OnChangeNicknameButtonClicked();
  void OnHelpAndSupportButtonClicked();
  void OnRestoreButtonClicked();
  void OnSupportClicked();
  void OnResetButtonClicked();
  void ArrangePopupVariables();
  void ShowPreloader();
  void HidePreloader();

  void Awake() override;
  void Start() override;

 private:
  SceneReferences _sceneReferences;
  engine::Ref<SettingsController> _settingsController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<UserController> _userController;
  engine::Ref<PurchaseController> _purchaseController;
  engine::Ref<VibrationController> _vibrationController;
  engine::Ref<SupportLogController> _supportLogController;
};

}  // namespace orvane
