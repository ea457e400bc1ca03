#include "game/teams/chat/GuildChatPage.h"

#include "engine/core/Log.h"
#include "game/teams/screens/GuildInfoItem.h"

namespace orvane {

void GuildChatPage::SetSceneReferences(SceneReferences references) {
  SetBaseReferences(references._base);
  _guildInfoItem = references._guildInfoItem;
}

void GuildChatPage::ShowPage(const GuildInfoDTO& guildInfo) {
  ShowHeader(guildInfo);
  SetContentActive(true);
}

void GuildChatPage::UpdatePage(const GuildInfoDTO& guildInfo) { ShowHeader(guildInfo); }

void GuildChatPage::HidePage() { SetContentActive(false); }

void GuildChatPage::ShowHeader(const GuildInfoDTO& guildInfo) {
  if (GuildInfoItem* header = _guildInfoItem.Get()) {
    const GuildDTO& g = guildInfo.guild;
    header->Init(guildInfo.guildId, g.guildName, g.guildDescription, g.countryCode, g.badgeId,
                 static_cast<std::int32_t>(g.members.size()));
  }
}

void GuildChatPage::DisconnectFromChatServer() { _isConnectionResetPending = true; }

void GuildChatPage::SendChatLeaveGuildMessage(std::function<void()> onComplete) {
  engine::Debug::Log("GuildChatPage: not connected; the departure is not announced");
  _isConnectionResetPending = true;
  if (onComplete) onComplete();
}

void GuildChatPage::SendChatUpdateGuildMessage(const GuildInfoDTO&) {
  engine::Debug::Log("GuildChatPage: not connected; the team's new settings are not announced");
}

}  // namespace orvane
