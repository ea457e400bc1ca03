/*
 * Reads chat text in steps, each feeding the next: decipher, parse the wrapper, then parse the
 * body by the wrapper's kind. A welcome also has its kept messages read through the same
 * ReadWrapper, with `inHistory` set to stop further descent. A failure at any step throws, so one
 * unreadable history entry rejects the whole welcome.
 */
#include "game/teams/chat/ChatMessageReader.h"

#include <stdexcept>
#include <string>

#include "game/teams/chat/ChatMessageBodies.h"
#include "game/teams/chat/Cipher.h"

namespace orvane {

IncomingChatMessage ChatMessageReader::ReadEnciphered(std::string_view encoded, std::string_view key,
                                                      std::string_view iv) {
  std::optional<std::string> plain = Cipher::Decrypt(encoded, key, iv);
  if (!plain) throw std::runtime_error("the message could not be deciphered");
  return ReadPlain(*plain);
}

IncomingChatMessage ChatMessageReader::ReadPlain(std::string_view wrapperJson) {
  std::string error;
  std::optional<ChatMessageWrapperDTO> wrapper = engine::FromJson<ChatMessageWrapperDTO>(wrapperJson, &error);
  if (!wrapper) throw std::runtime_error("the message is not a chat message: " + error);
  return ReadWrapper(*wrapper, false);
}

IncomingChatMessage ChatMessageReader::ReadWrapper(const ChatMessageWrapperDTO& wrapper, bool inHistory) {
  IncomingChatMessage m;
  m.type = wrapper.messageType;
  // Must come before the body is parsed. The result keeps the type WelcomeChat but holds a plain
  // base record, so code walking a history must not cast such an entry to WelcomeChatMessageDTO.
  if (inHistory && wrapper.messageType == ChatMessageTypes::WelcomeChat) {
    m.body = std::make_shared<BaseChatMessageDTO>();
    return m;
  }
  m.body = ParseChatMessageBody(wrapper.messageType, wrapper.messageData);
  if (!inHistory && wrapper.messageType == ChatMessageTypes::WelcomeChat) {
    // The cast relies on ParseChatMessageBody returning a WelcomeChatMessageDTO for this kind; the
    // nested case, where that does not hold, has already returned.
    const auto& welcome = static_cast<const WelcomeChatMessageDTO&>(*m.body);
    m.history.reserve(welcome.chatHistory.size());
    for (const ChatMessageWrapperDTO& entry : welcome.chatHistory) m.history.push_back(ReadWrapper(entry, true));
  }
  return m;
}

}  // namespace orvane
