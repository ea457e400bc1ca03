#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace orvane {

// One member of the team star chest popup's list: rank (a medal for the first ranks), nickname,
// stars given to the chest and the leader or co-leader title; the player's own row in gold.
class GuildChestMemberItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _rankText;
    engine::Ref<engine::Text> _nicknameText;
    engine::Ref<engine::Text> _collectedStarCountText;
    engine::Ref<engine::Text> _leaderTitleText;
    engine::Ref<engine::Text> _coLeaderTitleText;
    engine::Ref<engine::GameObject> _leaderParent;
    engine::Ref<engine::GameObject> _coLeaderParent;
    engine::Ref<engine::Image> _backgroundImage;
    std::vector<engine::Ref<engine::Image>> _rankImages;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr engine::Color kTitleOnSelf = engine::Color::FromBytes(161, 119, 3);
  static constexpr engine::Color kTitleOnForeign = engine::Color::FromBytes(153, 153, 153);

  engine::Vec2 _leaderNicknameTextPos{279.6f, 27.0f};
  engine::Color _selfBackgroundColor = engine::Color::FromBytes(255, 186, 0, 255);
  engine::Color _foreignBackgroundColor = engine::Color::FromBytes(58, 58, 58, 255);

  void Init(int rank, const std::string& nickname, int collectedStarCount, bool isMe, bool isLeader, bool isCoLeader);

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
