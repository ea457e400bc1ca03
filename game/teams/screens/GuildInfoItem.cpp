/*
 * Fills a team's header row from plain values, so the caller can take them from whatever record it
 * holds. Each text and the badge are guarded separately, so a missing reference leaves out that
 * piece and the rest is still written.
 */
#include "game/teams/screens/GuildInfoItem.h"

#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/teams/GuildBadgeController.h"

namespace orvane {

void GuildInfoItem::Init(const std::string& guildId, const std::string& guildName, const std::string& guildDescription,
                         const std::string&, std::int32_t badgeId, std::int32_t memberCount) {
  GuildId = guildId;
  if (engine::Text* t = _sceneReferences._guildNameText.Get()) t->SetText(guildName);
  if (engine::Text* t = _sceneReferences._guildDescriptionText.Get()) {
    t->SetText(guildDescription);
    t->GetGameObject()->SetActive(!guildDescription.empty());
  }
  // With 12 members this reads "12/50"; the count is shown as given, without clamping to the
  // maximum.
  if (engine::Text* t = _sceneReferences._guildMembersCountText.Get())
    t->SetText(engine::Format("{0}/{1}", memberCount, GameConstants::TOKEN_GUILD_MAX_MEMBER_COUNT));
  ControllerManager* registry = ControllerManager::Instance();
  // Without the manager or its badge controller the image keeps the sprite it had.
  const GuildBadgeController* badges = registry != nullptr ? registry->GuildBadgeController.Get() : nullptr;
  if (engine::Image* image = _sceneReferences._badgeImage.Get(); image != nullptr && badges != nullptr)
    image->SetSprite(badges->GetAppropriateBadge(badgeId));
}

}  // namespace orvane
