#pragma once
#include <string>

#include "engine/core/Json.h"
#include "game/teams/chat/ChatMessageTypes.h"

namespace orvane {

// What one chat message is on the wire before it is enciphered: its kind and its body as JSON
// text (a string value, never a nested object).
struct ChatMessageWrapperDTO {
  ChatMessageTypes messageType{};
  std::string messageData;

  ChatMessageWrapperDTO() = default;
  ChatMessageWrapperDTO(ChatMessageTypes type, std::string data) : messageType(type), messageData(std::move(data)) {}
};
ORVANE_JSON(ChatMessageWrapperDTO, messageType, messageData)

}  // namespace orvane
