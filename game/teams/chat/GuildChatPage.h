#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace orvane {

// The team chat page, as far as leaving a team reaches it. The chat page is not in this build,
// so no chat is ever connected: leaving runs its completion at once.
class GuildChatPage : public engine::Component {
 public:
  // Announces the departure to a connected chat and disconnects, then runs `onChatDisconnected`;
  // without a connected chat it runs at once.
  void SendChatLeaveGuildMessage(std::function<void()> onChatDisconnected);
};

}  // namespace orvane
