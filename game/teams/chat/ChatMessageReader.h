#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "game/teams/chat/BaseChatMessageDTO.h"
#include "game/teams/chat/ChatMessageTypes.h"
#include "game/teams/chat/ChatMessageWrapperDTO.h"

namespace orvane {

// One incoming chat message read whole: its kind, its body (the kind's record) and, for a
// welcome, its history entries read the same way. A welcome inside a history is not read again,
// so however deep a peer nests welcomes, reading goes one level down.
struct IncomingChatMessage {
  ChatMessageTypes type{};
  std::shared_ptr<BaseChatMessageDTO> body;
  std::vector<IncomingChatMessage> history;
};

// Reads the chat server's texts. Nothing here changes any state: a text either reads whole or
// throws std::runtime_error naming what is wrong (the cipher's own warning aside).
class ChatMessageReader {
 public:
  // Deciphers `encoded` with the key and IV and reads the wrapper inside.
  static IncomingChatMessage ReadEnciphered(std::string_view encoded, std::string_view key, std::string_view iv);
  // Reads a wrapper's JSON text.
  static IncomingChatMessage ReadPlain(std::string_view wrapperJson);
  static IncomingChatMessage ReadWrapper(const ChatMessageWrapperDTO& wrapper, bool inHistory);
};

}  // namespace orvane
