#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orvane {

// The root of the magnet template: the two points where pulled items gather and the part that
// carries them away. Set by the template's builder.
class MagnetItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> _leftCollectTransform;
    engine::Ref<engine::Transform> _rightCollectTransform;
    engine::Ref<engine::Transform> _collectItemsParentTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
