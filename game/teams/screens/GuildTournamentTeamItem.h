#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/rewards/GuildTournamentReward.h"

namespace engine {
class GameObject;
class Image;
class Material;
class Text;
}  // namespace engine

namespace orvane {

class GuildBadgeController;

// One team of the team tournament popup's ranking tab: rank, badge, name, stars and the team's
// prize for its rank when there is one; the player's own team in gold. The team's id and
// description are passed along but not shown.
class GuildTournamentTeamItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _rankText;
    engine::Ref<engine::Text> _guildNameText;
    engine::Ref<engine::Text> _collectedStarCountText;
    engine::Ref<engine::Text> _goldRewardText;
    engine::Ref<engine::GameObject> _goldRewardParent;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Image> _badgeImage;
    engine::Ref<engine::Image> _badgeShadowImage;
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
  static constexpr engine::Color kSelfBadgeShadow = engine::Color::FromBytes(160, 120, 0);
  static constexpr engine::Color kForeignBadgeShadow = engine::Color::FromBytes(43, 43, 43);
  static constexpr engine::Color kSelfName = engine::Color::FromBytes(125, 92, 26);

  void Awake() override;
  void Init(int guildRank, const std::string& guildId, const std::string& guildName,
            const std::string& guildDescription, int badgeId, int collectedStarCount, bool isMyGuild,
            const GuildTournamentReward& tournamentReward);

 private:
  SceneReferences _sceneReferences;
  engine::Ref<GuildBadgeController> _guildBadgeController;
};

}  // namespace orvane
