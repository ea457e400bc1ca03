#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace orvane {

// One item of the menu's tab bar: a plain look and a selected look whose icon pops when the tab
// is chosen with animation. The pager moves the item's rectangle along the bar.
class MenuScrollItemUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::GameObject> _selectParent;
    engine::Ref<engine::GameObject> _unselectParent;
    engine::Ref<engine::Transform> _selectIcon;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }
  engine::RectTransform* RectTransform() const { return _sceneReferences._rectTransform.Get(); }

  // Plain look, any running pop dropped.
  void PrepareScrollItem();
  // Selected look; with animation the icon pops from 1.1 to 1.3 (0.12 s) and back to 1 (0.16 s),
  // both OutQuad, otherwise it sits at 1. A pop still running is completed first.
  void SelectScrollItem(bool selectWithAnim);
  // Plain look; a pop still running is completed.
  void UnselectScrollItem();

  void OnDestroy() override;

 private:
  void SetLook(bool selected);

  SceneReferences _sceneReferences;
  engine::Sequence _scrollItemSequence;
};

}  // namespace orvane
