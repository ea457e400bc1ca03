#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class LifeController;
class ConfigController;
class AdvertisementController;
class SessionDataController;

// The pause popup of a level, in two templates: the plain one and the one-more-chance one, whose
// home and replay first warn when something would be lost (the level's UFO Rush tier, or from
// level 7 the stars collected so far); a second press goes ahead. Continue and close resume the
// level through the record's close callback; home closes with the level course's return home;
// replay goes through the life check and the pre-level popup to the level course's restart.
//
// Replay without a life opens the lives popup after this popup has gone; what that popup's close
// does (return home, or the pre-level popup) uses only what this popup kept.
class PauseGamePopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Button> _homeButton;
    engine::Ref<engine::Button> _replayButton;
    engine::Ref<engine::RectTransform> _oneMoreChancePanel;
    engine::Ref<engine::GameObject> _starParentTransform;
    engine::Ref<engine::GameObject> _crownRushParentTransform;
    engine::Ref<engine::Text> _oneMoreChanceDescText;
    engine::Ref<engine::Text> _collectedStarCountText;
    // One picture per tier, the first for Tier1.
    std::vector<engine::Ref<engine::Image>> _crownRushTierImages;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  // Takes the collaborators.
  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;

  void OnContinueButtonClicked();
  // The close button and the framework's close request: resume.
  void OnCloseButtonClicked() override;
  // The plain template's buttons.
  void OnHomeButtonClicked();
  void OnReplayButtonClicked();
  // The one-more-chance template's buttons.
  void OnHomeButtonOneMoreChanceABClicked();
  void OnReplayButtonOneMoreChanceABClicked();

  bool IsOneMoreChancePanelShown() const;

 private:
  void Replay();
  void ReturnHome();
  // Shows the warning for the guarded button, or runs `finalAction` when there is nothing to warn
  // about or the warning is already up.
  void WarnThen(const engine::Ref<engine::Button>& guardedButton, const std::function<void()>& finalAction);
  int PlayerLevel() const;

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<SessionDataController> _sessionDataController;

  Action _onClose;
  Action _onReplay;
  Action _onReturnHome;
  std::int32_t _collectedStarCount = 0;
};

}  // namespace orvane
