#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Json.h"

namespace orvane {

// The fields every chat message body starts with. `senderId` is the producing member's user id
// (the player's own messages carry the own id), `sentTimestamp` the chat server's Unix seconds,
// which only the server fills: no constructor sets it and the client sends 0.
struct BaseChatMessageDTO {
  std::string senderId;
  std::string senderName;
  std::int32_t sentTimestamp = 0;

  BaseChatMessageDTO() = default;
  BaseChatMessageDTO(std::string senderId, std::string senderName)
      : senderId(std::move(senderId)), senderName(std::move(senderName)) {}
  virtual ~BaseChatMessageDTO() = default;
  BaseChatMessageDTO(const BaseChatMessageDTO&) = default;
  BaseChatMessageDTO& operator=(const BaseChatMessageDTO&) = default;

  // The body's JSON with every field of its actual record, base fields first.
  virtual engine::Json ToJsonValue() const;
  // When the message was sent, as the history sorts it (a help state's own request time).
  virtual std::int32_t MessageTimestamp() const { return sentTimestamp; }
};
ORVANE_JSON(BaseChatMessageDTO, senderId, senderName, sentTimestamp)

}  // namespace orvane
