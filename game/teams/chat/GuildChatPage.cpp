#include "game/teams/chat/GuildChatPage.h"

#include "engine/core/Log.h"

namespace orvane {

void GuildChatPage::SendChatLeaveGuildMessage(std::function<void()> onChatDisconnected) {
  engine::Debug::Log("GuildChatPage: the chat page is not in this build; no chat to leave");
  if (onChatDisconnected) onChatDisconnected();
}

}  // namespace orvane
