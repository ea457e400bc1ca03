#pragma once
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace orvane {

// A flying star of the star bar: a pooled template on the gameplay canvas, taken from the object
// pool for each flight and returned when it lands.
class GameplayCollectStarItem : public engine::Component {
 public:
  // The two templates: a star of a merge or of the level's end, and a combo-rank bonus star.
  static constexpr std::string_view kCollectStarItemPrefab = "GameplayUI/CollectStarItem";
  static constexpr std::string_view kCollectStarItemComboRewardPrefab = "GameplayUI/CollectStarItemComboReward";
  // The size of a star on the canvas at scale 1.
  static constexpr float kStarSize = 96.0f;

  struct SceneReferences {
    engine::Ref<engine::Image> _collectStarSpriteRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Registers both templates; called with the gameplay content.
  static void Register();

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
