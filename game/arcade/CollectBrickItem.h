#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace orvane {

// A collect item: a brick picture with an amount, shown as given.
class CollectBrickItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Image> _brickImage;
    engine::Ref<engine::Text> _brickText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  void Initialize(const std::string& collectAmount) {
    if (_sceneReferences._brickText) _sceneReferences._brickText->SetText(collectAmount);
  }

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
