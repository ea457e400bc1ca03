#pragma once
#include <memory>

#include "game/teams/chat/BaseChatMessageDTO.h"
#include "game/teams/chat/ChatMessageTypes.h"

namespace orvane {

// One entry of the chat's history on this device (never sent): the kind and its parsed body, a
// record of the kind's type.
struct ChatMessageDTO {
  ChatMessageTypes messageType{};
  std::shared_ptr<const BaseChatMessageDTO> messageDto;

  ChatMessageDTO() = default;
  ChatMessageDTO(ChatMessageTypes type, std::shared_ptr<const BaseChatMessageDTO> dto)
      : messageType(type), messageDto(std::move(dto)) {}
};

}  // namespace orvane
