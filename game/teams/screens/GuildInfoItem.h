#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace orvane {

// The header row of a team: badge, name, description and "members/50". An empty description
// hides its text; a later Init that brings one shows it again (a header is reused by the own
// team page when the settings change).
class GuildInfoItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _guildNameText;
    engine::Ref<engine::Text> _guildDescriptionText;
    engine::Ref<engine::Text> _guildMembersCountText;
    engine::Ref<engine::Image> _badgeImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // The country code is accepted and not shown.
  void Init(const std::string& guildId, const std::string& guildName, const std::string& guildDescription,
            const std::string& countryCode, std::int32_t badgeId, std::int32_t memberCount);

  std::string GuildId;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
