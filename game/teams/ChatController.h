#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/profile/WaitingHelpDTO.h"

namespace orvane {

// The team chat, as far as the lives page hears it: a help message read from the chat (the helped
// player's id and the help). The chat is not in this build yet, so the event is never raised. A
// long-lived controller of the registry.
class ChatController : public engine::Component {
 public:
  engine::Event<const std::string&, const WaitingHelpDTO&> OnSendHelpMessageReceive;
};

}  // namespace orvane
