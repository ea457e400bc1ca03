#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace orvane {

// One notice line of the team chat: a member joined or left the team. The text and its plate take
// the join colours or the leave colours (which the scene may set).
class GuildInfoChatItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _infoMessageText;
    engine::Ref<engine::Image> _backgroundImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Init(const std::string& text, bool isJoinInfo);

  engine::Color _joinTeamTextColor = engine::Color::FromBytes(118, 75, 77, 255);
  engine::Color _joinTeamBackgroundColor = engine::Color::FromBytes(217, 182, 183, 255);
  engine::Color _leftTeamTextColor = engine::Color::FromBytes(118, 75, 77, 255);
  engine::Color _leftTeamBackgroundColor = engine::Color::FromBytes(217, 182, 183, 255);

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
