#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace orvane {

// A team row of the search and suggestion lists: badge, name, "members/50" and a join button that
// hands the row to its page ("Waiting" and not clickable while the player's application to the
// team is pending).
class GuildSearchItem : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _guildNameText;
    engine::Ref<engine::Text> _guildMembersCountText;
    engine::Ref<engine::Text> _joinText;
    engine::Ref<engine::Image> _badgeImage;
    engine::Ref<engine::Button> _joinButton;
    engine::Ref<engine::Image> _backgroundImage;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr engine::Color kActiveButtonColor = engine::Color::FromBytes(140, 176, 66);
  static constexpr engine::Color kInactiveButtonColor = engine::Color::FromBytes(79, 105, 27);

  // The country code is accepted and not shown.
  void Init(const std::string& guildId, const std::string& guildName, const std::string& countryCode,
            std::int32_t badgeId, std::int32_t memberCount, bool isAppliedToGuild,
            std::function<void(GuildSearchItem&)> onJoinGuildClicked);
  void ChangeJoinButtonStatus(bool isAppliedToGuild);
  void OnJoinGuildButtonClicked();

  std::string GuildId;

 private:
  SceneReferences _sceneReferences;
  std::function<void(GuildSearchItem&)> _onJoinGuildClicked;
};

// The suggestion list's row is the same component.
using GuildSuggestItem = GuildSearchItem;

}  // namespace orvane
