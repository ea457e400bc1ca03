#pragma once
#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/board/GameplayBoardLayout.h"

namespace orvane {

class SaveProgressController;
class SceneLoadingController;
class UserController;

// The gameplay scene's touch reader. It follows the first touch of the screen only and turns it
// into touch down, drag and touch up; a touch that starts on a user-interface object (layer 5,
// within 10 units along the input camera's ray) is never followed. Positions and drags are in
// screen widths (pixels divided by the screen's width on both axes), so a drag of the same length
// counts the same in every direction.
//
// Touches are read only while detection is on (the level course switches it). A touch cancelled
// by the system does not end the following: the next touch carries on from it. Pausing the
// application ends a followed touch with a simulated touch-up.
class InputController : public engine::Component {
 public:
  engine::Event<> OnTouchDown;
  engine::Event<> OnTouchUp;
  // (movement since the last drag, total movement since the touch began), in screen widths.
  engine::Event<engine::Vec3, engine::Vec3> OnTouchDrag;

  // The camera whose ray tests the touch against the user interface, set by the scene.
  struct SceneReferences {
    engine::Ref<engine::Camera> _inputCamera;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void SetInputDetectionStatus(bool isActive) { _isInputDetectionActive = isActive; }
  bool GetInputDetectionStatus() const { return _isInputDetectionActive; }
  bool IsTouchDown() const { return _isTouchDown; }
  // Where the followed touch is, in screen pixels (origin bottom-left), as of the event being
  // raised; the screen origin while no touch is followed. The board looks for items under it.
  engine::Vec2 GetTouchScreenPosition() const { return _touchScreenPosition; }

  // Ends the touch without the finger being lifted (level end, restart, application pause);
  // raises OnTouchUp even when no touch is followed.
  void SimulateTouchUp();
  // A button handler that jumps levels: drops the in-level snapshot, sets the player's level to
  // level + `delta` (at least 1) and opens the gameplay scene anew without the fade.
  void RestartLevel(int delta);
  // Sends a user-interface pointer-down to this object's own handlers.
  void SimulateTouchDownForTheFirstTime();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  static constexpr int _uiLayerMask = GameplayBoardLayout::kUiLayerMask;
  static constexpr float _uiRaycastDistance = GameplayBoardLayout::kUiRaycastDistance;

  // Pixels to screen widths.
  static engine::Vec3 ToScreenWidths(const engine::Vec2& screenPosition);
  bool StartsOnUserInterface(const engine::Vec2& screenPosition) const;

  engine::Ref<UserController> _userController;
  engine::Ref<SaveProgressController> _saveProgressController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;

  SceneReferences _sceneReferences;
  bool _isInputDetectionActive = false;
  bool _isTouchDown = false;
  engine::Vec3 _touchCurrentPos{0};
  engine::Vec3 _touchPreviousPos{0};
  engine::Vec3 _touchTotalDragDelta{0};
  engine::Vec2 _touchScreenPosition{0};
};

}  // namespace orvane
