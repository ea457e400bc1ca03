#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class SocketIoClient;

// What a failed connection reports through the "error" event: the server's code where it sent
// one (0 otherwise) and the message.
struct SocketIoError {
  int code = 0;
  std::string message;
};

// A handler of a socket or client event. `args` is the event's list of values (for "error" an
// empty list; the error itself comes in `error`).
using SocketIoHandler = std::function<void(const Json& args, const SocketIoError* error)>;
// The answer to an emit: the list of values the server acknowledged with.
using SocketIoAckHandler = std::function<void(const Json& args)>;

// One namespace of a SocketIoClient ("/orvanechat"). It connects whenever its client's transport
// opens and reports, through handlers run on the main thread in the frame's asynchronous
// completions phase:
//   "connect"     the server admitted the namespace
//   "disconnect"  the namespace ended (the server sent a disconnect, the transport ended, or the
//                 client was closed)
//   "error"       the server refused the namespace, the connection could not be made, or a packet
//                 broke the protocol
//   any other     an event the server sent, with its values
class SocketIoSocket {
 public:
  SocketIoSocket(std::weak_ptr<SocketIoClient> client, std::string nsp);

  const std::string& Namespace() const { return nsp_; }
  // Admitted by the server and not ended since.
  bool Connected() const { return connected_; }
  // The id the server gave the admission; empty when not connected.
  const std::string& Id() const { return id_; }

  // Adds a handler for `event`; handlers of one event run in the order they were added.
  void On(const std::string& event, SocketIoHandler handler);
  // Removes every handler of `event`.
  void Off(const std::string& event);
  void OffAll();

  // Sends `event` with the values of `args` (a list). With `ack`, the server's acknowledgement is
  // delivered to it once. Returns false, sending nothing, when the namespace is not connected.
  bool Emit(const std::string& event, const Json& args, SocketIoAckHandler ack = {});

 private:
  friend class SocketIoClient;
  void Raise(const std::string& event, const Json& args, const SocketIoError* error);

  std::weak_ptr<SocketIoClient> client_;
  std::string nsp_;
  std::string id_;
  bool connected_ = false;
  std::int64_t nextAckId_ = 0;
  std::map<std::int64_t, SocketIoAckHandler> acks_;
  std::vector<std::pair<std::string, SocketIoHandler>> handlers_;
};

}  // namespace engine
