/*
 * Translates between packet text and structures for the Engine.IO handshake and Socket.IO packets.
 * Both parsers return nullopt on bad input and put a reason in `error`. ParseSocketIoPacket reads
 * strictly left to right (kind, namespace, id, JSON payload) and then checks that the payload
 * suits the kind, so SocketIoClient can use the result without testing its shape again. Encoding
 * writes the same order and checks nothing.
 */
#include "engine/net/SocketIoPacket.h"

#include <limits>

namespace engine {
namespace {

// Returns false in every case so that callers can fail in one statement; a null `error` discards
// the reason.
bool Fail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

// A positive whole number of milliseconds (or bytes) at `name`, when present.
bool ReadPositive(const Json& object, const char* name, double& out, std::string* error) {
  auto it = object.find(name);
  // A missing field is no error: `out` keeps the default the caller put there. A present one must
  // be above 0 and at most 1e12.
  if (it == object.end()) return true;
  if (!it->is_number_integer() && !it->is_number_unsigned())
    return Fail(error, std::string(name) + " is not a whole number");
  const double value = it->get<double>();
  if (value <= 0 || value > 1e12) return Fail(error, std::string(name) + " is out of range");
  out = value;
  return true;
}

}  // namespace

std::optional<EngineIoHandshake> ParseEngineIoHandshake(std::string_view json, std::string* error) {
  JsonLimits limits;
  // The server has not announced its payload limit at this point, so the open packet gets fixed
  // bounds.
  limits.maxBytes = 64 * 1024;
  limits.maxDepth = 4;
  std::optional<Json> j = ParseJson(json, error, limits);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    Fail(error, "the open packet is not an object");
    return std::nullopt;
  }
  EngineIoHandshake out;
  auto sid = j->find("sid");
  if (sid == j->end() || !sid->is_string() || sid->get<std::string>().empty()) {
    Fail(error, "the open packet has no sid");
    return std::nullopt;
  }
  out.sid = sid->get<std::string>();
  // The structure holds seconds and the packet milliseconds, so defaults are scaled up before
  // reading and everything is scaled down after: 25000 becomes 25.
  double interval = out.pingInterval * 1000, timeout = out.pingTimeout * 1000, payload = double(out.maxPayload);
  if (!ReadPositive(*j, "pingInterval", interval, error) || !ReadPositive(*j, "pingTimeout", timeout, error) ||
      !ReadPositive(*j, "maxPayload", payload, error)) {
    return std::nullopt;
  }
  out.pingInterval = interval / 1000.0;
  out.pingTimeout = timeout / 1000.0;
  out.maxPayload = static_cast<std::size_t>(payload);
  return out;
}

std::string EncodeSocketIoPacket(const SocketIoPacket& packet) {
  std::string out;
  out += static_cast<char>('0' + static_cast<int>(packet.type));
  // The default namespace is left out. An event for "/chat" with id 7 and data ["hi"] becomes
  // 2/chat,7["hi"].
  if (!packet.nsp.empty() && packet.nsp != "/") {
    out += packet.nsp;
    out += ',';
  }
  if (packet.id) out += std::to_string(*packet.id);
  if (!packet.data.is_null()) out += packet.data.dump();
  return out;
}

std::optional<SocketIoPacket> ParseSocketIoPacket(std::string_view text, std::size_t maxBytes, std::string* error) {
  if (text.empty() || text[0] < '0' || text[0] > '6') {
    Fail(error, "unknown packet kind");
    return std::nullopt;
  }
  SocketIoPacket packet;
  packet.type = static_cast<SocketIoPacketType>(text[0] - '0');
  if (packet.type == SocketIoPacketType::BinaryEvent || packet.type == SocketIoPacketType::BinaryAck) {
    Fail(error, "binary packets are not carried");
    return std::nullopt;
  }
  std::size_t i = 1;
  if (i < text.size() && text[i] == '/') {
    const std::size_t comma = text.find(',', i);
    if (comma == std::string_view::npos) {
      // A namespace that ends the packet has no comma ("1/chat").
      if (text.find_first_of("[{\"", i) != std::string_view::npos) {
        Fail(error, "the namespace has no end");
        return std::nullopt;
      }
      packet.nsp = std::string(text.substr(i));
      i = text.size();
    } else {
      packet.nsp = std::string(text.substr(i, comma - i));
      i = comma + 1;
    }
  }
  // Digits directly before the payload are the acknowledgement id; without them `id` stays unset.
  if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    std::int64_t id = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // Tested before each digit is added, so the id cannot pass the 32-bit range. The bound is
      // 214748363, which makes 2147483639 the largest id accepted.
      if (id > (std::numeric_limits<std::int32_t>::max() - 9) / 10) {
        Fail(error, "the acknowledgement id is out of range");
        return std::nullopt;
      }
      id = id * 10 + (text[i] - '0');
      ++i;
    }
    packet.id = id;
  }
  const std::string_view payload = text.substr(i);
  if (!payload.empty()) {
    JsonLimits limits;
    limits.maxBytes = maxBytes;
    std::optional<Json> data = ParseJson(payload, error, limits);
    if (!data) return std::nullopt;
    packet.data = std::move(*data);
  }
  // OnSocketIoPacket depends on these rules: it reads data[0] of an event as a string and
  // dereferences the id of an acknowledgement unchecked.
  const Json& d = packet.data;
  bool shapeOk = true;
  switch (packet.type) {
    case SocketIoPacketType::Connect: shapeOk = d.is_null() || d.is_object(); break;
    case SocketIoPacketType::Disconnect: shapeOk = d.is_null(); break;
    case SocketIoPacketType::Event: shapeOk = d.is_array() && !d.empty() && d[0].is_string(); break;
    case SocketIoPacketType::Ack: shapeOk = d.is_array() && packet.id.has_value(); break;
    case SocketIoPacketType::ConnectError: shapeOk = d.is_object() || d.is_string(); break;
    default: shapeOk = false; break;
  }
  if (!shapeOk) {
    Fail(error, "the payload does not fit the packet kind");
    return std::nullopt;
  }
  return packet;
}

}  // namespace engine
