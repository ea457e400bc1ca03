#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

// Engine.IO v4 packet kinds, as the first character of a WebSocket text frame.
enum class EngineIoPacketType : char {
  Open = '0',
  Close = '1',
  Ping = '2',
  Pong = '3',
  Message = '4',
  Upgrade = '5',
  Noop = '6',
};

// What the server's open packet announces. Times in seconds.
struct EngineIoHandshake {
  std::string sid;
  double pingInterval = 25.0;
  double pingTimeout = 20.0;
  std::size_t maxPayload = 1000000;
};

// Reads the JSON of an open packet (the text after "0"); empty when it is not an object with a
// text "sid" and, where present, positive whole numbers for the three limits.
std::optional<EngineIoHandshake> ParseEngineIoHandshake(std::string_view json, std::string* error = nullptr);

// Socket.IO v5 packet kinds (the binary kinds are refused: this client carries text only).
enum class SocketIoPacketType : int {
  Connect = 0,
  Disconnect = 1,
  Event = 2,
  Ack = 3,
  ConnectError = 4,
  BinaryEvent = 5,
  BinaryAck = 6,
};

// One Socket.IO packet: its kind, namespace ("/" when the text names none), acknowledgement id
// and JSON payload (null when there is none).
struct SocketIoPacket {
  SocketIoPacketType type = SocketIoPacketType::Event;
  std::string nsp = "/";
  std::optional<std::int64_t> id;
  Json data;
};

// Writes a packet as the text that follows the Engine.IO message kind ("2/chat,5[\"e\",1]").
std::string EncodeSocketIoPacket(const SocketIoPacket& packet);

// Reads the text after the Engine.IO message kind. Empty, with the reason in `error`, for an
// unknown or binary kind, a namespace without its ",", an ack id out of range, a payload that is
// not JSON within `maxBytes`, or a payload of the wrong shape for the kind (an event is a list
// whose first element is a text, an ack a list, a connect an object or nothing, a connect error
// an object or a text, a disconnect nothing).
std::optional<SocketIoPacket> ParseSocketIoPacket(std::string_view text, std::size_t maxBytes,
                                                  std::string* error = nullptr);

}  // namespace engine
