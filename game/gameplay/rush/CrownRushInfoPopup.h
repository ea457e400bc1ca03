#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/Popup.h"
#include "game/gameplay/rush/CrownRushInfoPopupArgs.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

class PopupController;
class UserController;

// Explains UFO Rush and shows how far the player's streak has come: one check mark per tier
// reached (the stored tier), never past the marks the template has. Opened from the pre-level
// popup's info button; closing it runs the record's close callback, which reopens the pre-level
// popup. The play button runs the record's play callback (when there is one) and closes the same
// way.
//
// Life cycle: ArrangePopup takes the record; Start takes the controllers and the player's boost
// choice (read, never changed) and arranges the view.
class CrownRushInfoPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _closeButton;
    // One check mark per tier, the first for Tier1.
    std::vector<engine::Ref<engine::Transform>> _crownRushCheckImages;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnCloseButtonClicked() override;
  void OnPlayButtonClicked();

  int GetLevel() const { return _level; }

 private:
  void ArrangeUI();

  SceneReferences _sceneReferences;
  int _level = 0;
  bool _showCloseButton = false;
  Action _onPlayButtonClicked;
  Action _onClose;
  std::vector<PowerUpTypes> _selectedPreLevelPowerUps;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
};

}  // namespace orvane
