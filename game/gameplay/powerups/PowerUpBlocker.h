#pragma once
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SetBoxColliderSizeToRectSize.h"

namespace orvane {

// A touch blocker under one of the level's power-up buttons: a finger dragged from the pile onto
// the button reaches no item there, and everything beside the button stays within reach. The
// blocker is a thin plate on the touch-blocker layer facing the board camera, standing where the
// ray through the button's centre meets the row's height, and covering on screen exactly the
// button's rectangle.
//
// Who owns what: the board owns the blocker's X (a fixed distance inside its side wall, measured
// from the camera's view box on every screen shape, which the board sets when it measures its
// limits); the HUD owns the button's height on screen and its size (canvas units that the canvas
// scaler follows the screen with). Neither can compute the other's numbers, so each owns one
// axis: the button is moved sideways until its centre shows at the blocker's X, then the plate
// takes the button's height and size. So a resized window, another aspect ratio, the board
// measuring again or the HUD lifting its panel above the banner keep the two matched. The
// button's touch area, when given, is refitted after the button moved.
//
// Life cycle: fits at Start and then, in LateUpdate, whenever the blocker's X, the screen size or
// the button's rectangle on screen changed since the last fit (a layout pass after a resize moves
// it too); a frame in which nothing the button's rectangle or the blocker's X is made from changed
// costs a few reads. Never because the camera moved (a screen shake
// leaves button and blocker where they were). Failure behaviour: without a camera, a button, or a
// button with no area on screen, the plate's collider is off: nothing is hidden, nothing is
// blocked.
class PowerUpBlocker : public engine::Component {
 public:
  // Set by the gameplay scene builder with the level's HUD; a scene without the HUD sets none.
  struct SceneReferences {
    engine::Ref<engine::Camera> _gameCamera;
    engine::Ref<engine::RectTransform> _powerUpButtonRectTransform;
    engine::Ref<SetBoxColliderSizeToRectSize> _powerUpButtonTouchArea;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void LateUpdate() override;

  // Moves the button to the blocker's X and fits the plate to it now.
  void FitToPowerUpButton();

 private:
  // What the last fit was made for.
  struct FittedFor {
    float blockerX = 0.0f;
    int screenWidth = 0;
    int screenHeight = 0;
    float buttonX = 0.0f;
    float buttonY = 0.0f;
    float buttonWidth = 0.0f;
    float buttonHeight = 0.0f;
    bool operator==(const FittedFor&) const = default;
  };
  // What the button's rectangle on screen and the blocker's X are made from: while it reads the
  // same, neither has changed since the last look, and LateUpdate looks no further.
  struct Inputs {
    engine::UiSystem::RectChangeCount button;
    std::uint64_t blocker = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool operator==(const Inputs&) const = default;
  };
  FittedFor Current(const engine::Rect& buttonOnScreen) const;
  Inputs CurrentInputs(const engine::RectTransform* button);
  void SwitchOff();

  SceneReferences _sceneReferences;
  bool _isFitted = false;
  FittedFor _fittedFor;
  std::optional<Inputs> _lookedAt;  // the inputs of the last look, while fitted
  const engine::UiSystem* _ui = nullptr;
};

}  // namespace orvane
