/*
 * Keeps the handlers and pending acknowledgements of one namespace and turns an emit into packet
 * text for the client. The client is held weakly, so a socket that outlives it simply fails to
 * emit.
 */
#include "engine/net/SocketIoSocket.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketIoPacket.h"

namespace engine {

SocketIoSocket::SocketIoSocket(std::weak_ptr<SocketIoClient> client, std::string nsp)
    : client_(std::move(client)), nsp_(std::move(nsp)) {}

void SocketIoSocket::On(const std::string& event, SocketIoHandler handler) {
  // Empty handlers are dropped here, so Raise can call each stored one unchecked.
  if (handler) handlers_.emplace_back(event, std::move(handler));
}

void SocketIoSocket::Off(const std::string& event) {
  std::erase_if(handlers_, [&](const auto& h) { return h.first == event; });
}

void SocketIoSocket::OffAll() {
  handlers_.clear();
  // Acknowledgements still awaited are forgotten as well, unlike in Off.
  acks_.clear();
}

bool SocketIoSocket::Emit(const std::string& event, const Json& args, SocketIoAckHandler ack) {
  std::shared_ptr<SocketIoClient> client = client_.lock();
  if (!connected_ || client == nullptr || !client->IsOpen()) return false;
  SocketIoPacket packet;
  packet.type = SocketIoPacketType::Event;
  packet.nsp = nsp_;
  packet.data = Json::array();
  packet.data.push_back(event);
  // A list is spread out after the name: "e" with [1,2] becomes ["e",1,2]. Another non-null value
  // becomes a single argument, and null adds none.
  if (args.is_array()) {
    for (const Json& value : args) packet.data.push_back(value);
  } else if (!args.is_null()) {
    packet.data.push_back(args);
  }
  if (ack) {
    // The handler is filed under its id before the packet is sent.
    packet.id = nextAckId_;
    acks_[nextAckId_++] = std::move(ack);
  }
  client->SendPacket(std::string(1, static_cast<char>(EngineIoPacketType::Message)) + EncodeSocketIoPacket(packet));
  return true;
}

void SocketIoSocket::Raise(const std::string& event, const Json& args, const SocketIoError* error) {
  // A snapshot, so a handler may add or remove handlers.
  std::vector<SocketIoHandler> run;
  for (const auto& h : handlers_) {
    if (h.first == event) run.push_back(h.second);
  }
  for (const SocketIoHandler& handler : run) {
    // Caught per handler, so one that throws doesn't keep the rest from running.
    try {
      handler(args, error);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogException("SocketIoSocket: a handler of \"" + event + "\" threw");
    }
  }
}

}  // namespace engine
