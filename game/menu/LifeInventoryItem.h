#pragma once
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/profile/LifeDTO.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace orvane {

// One gift in the lives page's list: who sent it, what it is, and the button that uses it.
class LifeInventoryItem : public engine::Component {
 public:
  using UseCallback = std::function<void(LifeInventoryItem*)>;

  struct SceneReferences {
    engine::Ref<engine::Text> _senderNameText;
    engine::Ref<engine::Text> _senderDescText;
    engine::Ref<engine::GameObject> _lifeParent;
    engine::Ref<engine::GameObject> _energyParent;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Fills the row from the gift; the look follows the player's lives A/B group.
  void Init(LifeDTO lifeDto, UseCallback onUseLifeInventoryItem);
  // The row's button.
  void OnUseLifeClicked();

  const LifeDTO& Life() const { return _lifeDto; }

 private:
  SceneReferences _sceneReferences;
  LifeDTO _lifeDto;
  UseCallback _onUseLifeInventoryItem;
};

}  // namespace orvane
