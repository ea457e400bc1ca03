#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orvane {

class CreateItem;

// The block designer's palette: at most one selected button, marked by a selection rectangle laid
// over it. What the designer does with the selected type (placing, saving) is not part of the game.
class CreateModePanelUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _createItemSelectRectTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  void Start() override;

  CreateItem* GetCurrentSelectedCreateItem() const { return _currentSelectedCreateItem.Get(); }
  // Selects `item`; the selected one again, or null, leaves nothing selected.
  void SetCurrentSelectedCreateItem(CreateItem* item);

 private:
  SceneReferences _sceneReferences;
  engine::Ref<CreateItem> _currentSelectedCreateItem;
};

}  // namespace orvane
