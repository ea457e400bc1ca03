#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace orvane {

// Gives a touch area the size of a laid-out user-interface rectangle, so that a touch that starts
// on the element is caught by the touch reader's camera ray. The touch area is the collider's
// object: it hangs under a camera, at the depth in front of it where the scene put it, and the
// component moves it over the rectangle's screen rectangle and sizes the box (thin along the view)
// to cover exactly that rectangle.
//
// It acts one fixed step after it starts, once the layout has settled, and again whenever the
// screen size changes (a desktop window can be resized). A rectangle without area switches the
// collider off until it has one. Without a rectangle, a collider or a camera above the collider it
// does nothing (a missing camera is logged once).
class SetBoxColliderSizeToRectSize : public engine::Component {
 public:
  // Set by the scene: the rectangle to follow and the touch area's collider (a thin box, since the
  // touch tests are 3D casts).
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::BoxCollider> _boxCollider2D;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Fits the collider to the rectangle now.
  void SetBoxColliderSize();
  // Whether the collider has been fitted at least once.
  bool IsFitted() const { return _isFitted; }

  void Start() override;
  void Update() override;

 private:
  static constexpr float _boxThickness = 0.1f;

  SceneReferences _sceneReferences;
  bool _isFitted = false;
  bool _missingCameraReported = false;
  int _fittedScreenWidth = 0;
  int _fittedScreenHeight = 0;
};

}  // namespace orvane
