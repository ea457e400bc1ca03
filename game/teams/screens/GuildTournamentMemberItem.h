#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Material;
class Text;
}  // namespace engine

namespace orvane {

struct TournamentReward;

// One member of the team tournament popup's member tab: rank, nickname, stars and the leader or
// co-leader title, in the own or the foreign look (colours and text materials). Member rows never
// show a reward: the slot is hidden by Init.
class GuildTournamentMemberItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _rankText;
    engine::Ref<engine::Text> _nicknameText;
    engine::Ref<engine::Text> _collectedStarCountText;
    engine::Ref<engine::Text> _leaderTitleText;
    engine::Ref<engine::Text> _coLeaderTitleText;
    engine::Ref<engine::Text> _goldRewardText;
    engine::Ref<engine::GameObject> _goldRewardParent;
    engine::Ref<engine::GameObject> _leaderParent;
    engine::Ref<engine::GameObject> _coLeaderParent;
    engine::Ref<engine::Image> _backgroundImage;
    std::shared_ptr<engine::Material> _selfRankTextMaterial;
    std::shared_ptr<engine::Material> _selfGoldTextMaterial;
    std::shared_ptr<engine::Material> _selfStarTextMaterial;
    std::shared_ptr<engine::Material> _foreignRankTextMaterial;
    std::shared_ptr<engine::Material> _foreignGoldTextMaterial;
    std::shared_ptr<engine::Material> _foreignStarTextMaterial;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr engine::Color kSelfBackground = engine::Color::FromBytes(255, 186, 0);
  static constexpr engine::Color kForeignBackground = engine::Color::FromBytes(58, 58, 58);
  static constexpr engine::Color kSelfNickname = engine::Color::FromBytes(125, 92, 26);
  static constexpr engine::Color kTitleOnSelf = engine::Color::FromBytes(161, 119, 3);
  static constexpr engine::Color kTitleOnForeign = engine::Color::FromBytes(153, 153, 153);

  engine::Vec2 _leaderNicknameTextPos{224.0f, 28.0f};

  void Init(int rank, const std::string& nickname, int collectedStarCount, bool isMe, bool isLeader, bool isCoLeader);
  // Shows a positive gold amount of a solo-tournament reward in the reward slot.
  void ArrangeAppropriateTournamentReward(const TournamentReward& reward);

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
