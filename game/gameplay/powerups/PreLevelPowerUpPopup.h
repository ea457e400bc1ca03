#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupArgs.h"
#include "game/profile/PowerUpTypes.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class LifeController;

// The popup every level is entered through: the level in its title, one button per pre-level
// boost (PreLevelPowerUpItemUI) with its stock, lock or selection, the life a level costs, the
// player's UFO Rush tier when the event's panel is there, and the play button, which stores the
// choice, runs the caller's play callback and closes. The choice of boosts lives in the profile
// and is written at once by the buttons. A boost without stock leads to the buy popup, and the UFO
// Rush panel to its info popup; when either closes this popup opens again with the same arguments.
// Opened in a level it has no close button and ignores the back key. A closing popup ignores its
// buttons, so a double tap on play starts one level.
class PreLevelPowerUpPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::GameObject> _lifeParent;
    engine::Ref<engine::GameObject> _energyParent;
    // The UFO Rush panel; absent in the plain variant.
    engine::Ref<engine::Transform> _crownRushParentTransform;
    engine::Ref<engine::Text> _crownRushTierText;
    engine::Ref<engine::Image> _crownRushFillImage;
    std::vector<engine::Ref<engine::GameObject>> _crownRushTierImages;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnCloseButtonClicked() override;
  void OnPlayButtonClicked();
  void OnCrownRushInfoButtonClicked();
  // Closes towards the buy popup of `type`; this popup comes back when it closes.
  void ShowBuyPowerUpPopup(PowerUpTypes type);
  void ArrangeAppropriateUI();

  int Level() const { return _level; }
  ShowPreLevelPowerUpLocations Location() const { return _showPreLevelPowerUpLocation; }

  void Start() override;

 private:
  void StoreChoice();
  // Opens this popup again with the arguments it was opened with.
  Action ReopenAction() const;

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<LifeController> _lifeController;

  int _level = 0;
  bool _showCloseButton = false;
  ShowPreLevelPowerUpLocations _showPreLevelPowerUpLocation = ShowPreLevelPowerUpLocations::MainMenu;
  Action _onPlayButtonClicked;
  Action _onClose;
};

}  // namespace orvane
