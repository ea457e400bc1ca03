/*
 * Fills a team row with its name, member count and badge, and keeps the team id and join callback.
 * The join button's look is set in one place, used both at setup and whenever the application
 * status changes later.
 */
#include "game/teams/screens/GuildSearchItem.h"

#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/teams/GuildBadgeController.h"

namespace orvane {

void GuildSearchItem::Init(const std::string& guildId, const std::string& guildName, const std::string&,
                           std::int32_t badgeId, std::int32_t memberCount, bool isAppliedToGuild,
                           std::function<void(GuildSearchItem&)> onJoinGuildClicked) {
  _onJoinGuildClicked = std::move(onJoinGuildClicked);
  GuildId = guildId;
  if (engine::Text* t = _sceneReferences._guildNameText.Get()) t->SetText(guildName);
  // A team of 12 with a limit of 50 reads "12/50".
  if (engine::Text* t = _sceneReferences._guildMembersCountText.Get())
    t->SetText(engine::Format("{0}/{1}", memberCount, GameConstants::TOKEN_GUILD_MAX_MEMBER_COUNT));
  ControllerManager* registry = ControllerManager::Instance();
  const GuildBadgeController* badges = registry != nullptr ? registry->GuildBadgeController.Get() : nullptr;
  // Without a registry or badge controller the picture from the scene stays, and the rest of the
  // row is still filled.
  if (engine::Image* image = _sceneReferences._badgeImage.Get(); image != nullptr && badges != nullptr)
    image->SetSprite(badges->GetAppropriateBadge(badgeId));
  ChangeJoinButtonStatus(isAppliedToGuild);
}

void GuildSearchItem::ChangeJoinButtonStatus(bool isAppliedToGuild) {
  // Clickability, label and colour change together, so a pending application cannot look joinable.
  if (engine::Button* button = _sceneReferences._joinButton.Get()) button->SetInteractable(!isAppliedToGuild);
  if (engine::Text* t = _sceneReferences._joinText.Get()) t->SetText(isAppliedToGuild ? "Waiting" : "Join");
  if (engine::Image* background = _sceneReferences._backgroundImage.Get())
    background->SetColor(isAppliedToGuild ? kInactiveButtonColor : kActiveButtonColor);
}

void GuildSearchItem::OnJoinGuildButtonClicked() {
  // The row passes itself, so the page can read its id and update its button.
  if (_onJoinGuildClicked) _onJoinGuildClicked(*this);
}

}  // namespace orvane
