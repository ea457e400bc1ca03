#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/net/ReconnectBackoff.h"
#include "engine/net/SocketIoSocket.h"

namespace engine {

struct SocketIoOptions {
  // Extra query values of the handshake, already escaped for a URL.
  std::vector<std::pair<std::string, std::string>> query;
  bool reconnection = true;
  int reconnectionAttempts = std::numeric_limits<std::int32_t>::max();
  ReconnectBackoff backoff;
  // Seconds from the start of an attempt until the transport must be open.
  double timeout = 20.0;
  // Plain ws:// (and http://) is refused unless this is set and the host is a loopback address;
  // for tests against a local peer only.
  bool allowPlainLoopback = false;
};

// The Socket.IO client (Engine.IO v4 over WebSocket only, Socket.IO v5, text packets): one
// connection to one server with its namespaces, reconnection with back-off and acknowledgements.
//
// Life cycle: Open starts an attempt (the attempt's transport must open within the time-out); an
// open transport admits every namespace of the client; when it ends without Close, each admitted
// namespace hears "disconnect" and, with reconnection on, the client waits the back-off delay,
// raises "reconnect_attempt" and tries again, raising "reconnect" when a retry opens and
// "reconnect_failed" when the attempts are used up. A failed attempt retries the same way. Close
// ends everything: no retry, and admitted namespaces hear "disconnect".
//
// The client's own events ("reconnect_attempt", "reconnect", "reconnect_failed") and every socket
// event run on the main thread in the frame's asynchronous-completions phase (Pump), never inside
// Open, Close or Emit. Times are the engine's real time, so a test's frames drive them. The server
// is checked: TLS peer and host verification are always on, a packet over the announced payload
// limit is reported as "error" and ends the transport (which then reconnects), and a packet that
// breaks the protocol is reported as "error" and dropped. Without a server ping for the announced
// interval and time-out, the transport ends.
class SocketIoClient : public std::enable_shared_from_this<SocketIoClient> {
 public:
  // `url`: "wss://host[:port]/path/" (or https://; ws:// and http:// only as the options allow).
  static std::shared_ptr<SocketIoClient> Create(std::string url, SocketIoOptions options);
  ~SocketIoClient();
  SocketIoClient(const SocketIoClient&) = delete;
  SocketIoClient& operator=(const SocketIoClient&) = delete;

  // The namespace socket for `nsp`, made on first use; it connects whenever the transport opens.
  std::shared_ptr<SocketIoSocket> Socket(const std::string& nsp);
  // Handlers of the client's own events; Off removes every handler of the event.
  void On(const std::string& event, std::function<void()> handler);
  void Off(const std::string& event);
  void OffAll();

  void Open();
  void Close();

  enum class State { Idle, Connecting, Open, Reconnecting, Closed };
  State GetState() const { return state_; }
  // The transport is open.
  bool IsOpen() const { return state_ == State::Open; }

  // Polls the connection, runs due timers and delivers the pending events. The engine's frame
  // loop calls it; tests that run without an engine may call it.
  void Pump();
  // Blocks until the network has something for the client or `maxMilliseconds` pass, without
  // delivering anything (the next Pump does). For tests that wait for a real peer between frames.
  void WaitForActivity(int maxMilliseconds);

  // Replaces the generator of the back-off's randomisation (tests seed it).
  void SetRandom(Rng rng) { rng_ = rng; }
  // What the server's open packet announced (zeros before the first open).
  double PingInterval() const;
  std::size_t MaxPayload() const;

 private:
  friend class SocketIoSocket;
  struct Impl;
  SocketIoClient(std::string url, SocketIoOptions options);
  void Attach();
  void StartAttempt();
  void OnTransportOpen();
  void OnTransportText(std::string text);
  void OnTransportEnded(const std::string& reason, bool peerFault = false);
  void OnSocketIoPacket(std::string_view text);
  void ScheduleReconnect();
  void SendPacket(const std::string& engineText);
  void RaiseClient(const std::string& event);
  void RaiseSocket(const std::shared_ptr<SocketIoSocket>& socket, std::string event, Json args,
                   std::optional<SocketIoError> error = std::nullopt);
  void EndSockets();
  double Now() const;

  std::unique_ptr<Impl> impl_;
  SocketIoOptions options_;
  State state_ = State::Idle;
  Rng rng_{0x5eed1u};
  int attempts_ = 0;
  bool reconnecting_ = false;
  double attemptDeadline_ = 0;
  double retryAt_ = -1;
  double pingDeadline_ = 0;
  std::vector<std::shared_ptr<SocketIoSocket>> sockets_;
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
