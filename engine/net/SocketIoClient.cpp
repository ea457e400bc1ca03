/*
 * Runs one Socket.IO connection as a state machine over a WebSocket transport. The address is
 * parsed once, at construction, and Pump then drives everything: it polls the io_context, whose
 * transport callbacks lead through OnTransportText to OnSocketIoPacket, checks the deadlines,
 * starts a due retry and finally runs the closures queued in pending_. Handlers are not called
 * where an event arises; RaiseClient, RaiseSocket and the acknowledgement branch only append to
 * that queue. A lost connection or failed attempt goes through OnTransportEnded, which retires the
 * transport and either closes the client or schedules a retry.
 */
#include "engine/net/SocketIoClient.h"

#include <boost/asio/io_context.hpp>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/SocketIoPacket.h"
#include "engine/net/WebSocketTransport.h"

namespace engine {
namespace {

constexpr char kMessage = static_cast<char>(EngineIoPacketType::Message);
// The limit of one message before the server announced its own (Engine.IO's default).
constexpr std::size_t kDefaultMaxPayload = 1000000;

bool IsLoopbackHost(const std::string& host) {
  return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

struct ParsedUrl {
  WebSocketTransport::Endpoint endpoint;
  std::string error;  // non-empty: the address is refused
};

ParsedUrl ParseUrl(const std::string& url, bool allowPlainLoopback) {
  ParsedUrl out;
  std::string rest;
  bool tls = false;
  // Prefixes match in lower case only. A scheme with nothing after it leaves `rest` empty and gets
  // the same error as an unknown scheme.
  for (const auto& [scheme, isTls] : {std::pair{"wss://", true}, std::pair{"https://", true}, std::pair{"ws://", false},
                                      std::pair{"http://", false}}) {
    if (url.rfind(scheme, 0) == 0) {
      rest = url.substr(std::string_view(scheme).size());
      tls = isTls;
      break;
    }
  }
  if (rest.empty()) {
    out.error = "the address is not a ws, wss, http or https address";
    return out;
  }
  const std::size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  // The query and fragment are cut because the constructor appends its own query, starting with
  // "?". After the scheme, "host:8443/io/?a=1" gives host "host", port "8443" and target "/io/".
  if (path.find_first_of("?#") != std::string::npos) path = path.substr(0, path.find_first_of("?#"));
  std::string host = authority;
  std::string port = tls ? "443" : "80";
  const std::size_t colon = authority.rfind(':');
  if (colon != std::string::npos && authority.find(']') == std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty() || port.empty() || port.find_first_not_of("0123456789") != std::string::npos) {
    out.error = "the address has no valid host and port";
    return out;
  }
  if (!tls && !(allowPlainLoopback && IsLoopbackHost(host))) {
    out.error = "a plain connection is only taken for a loopback host in tests";
    return out;
  }
  out.endpoint.tls = tls;
  out.endpoint.host = host;
  out.endpoint.port = port;
  out.endpoint.target = path;
  return out;
}

}  // namespace

// The context has no thread of its own: its handlers run only inside Pump, WaitForActivity and the
// destructor, on the calling thread, so the client's state needs no lock against them.
struct SocketIoClient::Impl {
  boost::asio::io_context io{1};
  std::string url;
  ParsedUrl parsed;
  std::shared_ptr<WebSocketTransport> transport;
  EngineIoHandshake handshake;
  bool handshakeDone = false;
  Engine* engine = nullptr;
  int systemId = 0;
  // Bumped for every transport, so callbacks of a former one are recognised and dropped.
  std::uint64_t generation = 0;
};

std::shared_ptr<SocketIoClient> SocketIoClient::Create(std::string url, SocketIoOptions options) {
  std::shared_ptr<SocketIoClient> client(new SocketIoClient(std::move(url), std::move(options)));
  // Attach needs weak_from_this, which is empty until a shared_ptr owns the object, so it cannot
  // be done in the constructor.
  client->Attach();
  return client;
}

SocketIoClient::SocketIoClient(std::string url, SocketIoOptions options)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
  impl_->url = std::move(url);
  impl_->parsed = ParseUrl(impl_->url, options_.allowPlainLoopback);
  // A refused address is only remembered here; StartAttempt reports it, when sockets exist to hear
  // the error.
  if (impl_->parsed.error.empty()) {
    std::string& target = impl_->parsed.endpoint.target;
    target += "?EIO=4&transport=websocket";
    for (const auto& [name, value] : options_.query) target += "&" + name + "=" + value;
  }
}

void SocketIoClient::Attach() {
  Engine* engine = Engine::Current();
  // Without a current engine nothing calls Pump by itself, and the owner has to.
  if (engine == nullptr) return;
  impl_->engine = engine;
  std::weak_ptr<SocketIoClient> weak = weak_from_this();
  // The engine's callback holds a weak reference, so being registered does not keep the client
  // alive.
  impl_->systemId = engine->AddSystem(FramePhase::AsyncCompletions, [weak] {
    if (std::shared_ptr<SocketIoClient> self = weak.lock()) self->Pump();
  });
}

SocketIoClient::~SocketIoClient() {
  // The stored engine pointer is used only while that engine is still the current one; otherwise
  // it may dangle.
  if (impl_->engine != nullptr && Engine::Current() == impl_->engine) impl_->engine->RemoveSystem(impl_->systemId);
  if (impl_->transport) impl_->transport->Abort();
  // Runs the cancelled operations' handlers, which hold the transport, before the context goes.
  impl_->io.restart();
  impl_->io.poll();
  impl_->transport.reset();
}

std::shared_ptr<SocketIoSocket> SocketIoClient::Socket(const std::string& nsp) {
  // "", "/" and "chat", "/chat" are pairs of equal names, so each pair shares one socket.
  const std::string name = nsp.empty() ? "/" : (nsp.front() == '/' ? nsp : "/" + nsp);
  for (const auto& s : sockets_) {
    if (s->Namespace() == name) return s;
  }
  auto socket = std::make_shared<SocketIoSocket>(weak_from_this(), name);
  sockets_.push_back(socket);
  // On an open connection the namespace asks for admission at once; otherwise OnTransportText
  // sends the request after the handshake.
  if (state_ == State::Open) {
    SendPacket(std::string(1, kMessage) + EncodeSocketIoPacket({SocketIoPacketType::Connect, name, {}, nullptr}));
  }
  return socket;
}

void SocketIoClient::On(const std::string& event, std::function<void()> handler) {
  if (handler) handlers_.emplace_back(event, std::move(handler));
}

void SocketIoClient::Off(const std::string& event) {
  std::erase_if(handlers_, [&](const auto& h) { return h.first == event; });
}

// Clears the handlers of the namespace sockets as well as the client's own; the sockets themselves
// stay in the list.
void SocketIoClient::OffAll() {
  handlers_.clear();
  for (const auto& s : sockets_) s->OffAll();
}

double SocketIoClient::Now() const {
  if (Engine* engine = Engine::Current()) return engine->GetTime().realtimeSinceStartup;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Both getters also fall back to 0 while a retry is running, because StartAttempt clears
// handshakeDone until the new open packet is read.
double SocketIoClient::PingInterval() const { return impl_->handshakeDone ? impl_->handshake.pingInterval : 0.0; }
std::size_t SocketIoClient::MaxPayload() const { return impl_->handshakeDone ? impl_->handshake.maxPayload : 0; }

void SocketIoClient::Open() {
  // Does nothing while an attempt runs or a retry is waiting. From Idle or Closed the counters
  // start afresh, so a failure counts as a first attempt again and reaches the sockets as "error".
  if (state_ == State::Connecting || state_ == State::Open || state_ == State::Reconnecting) return;
  attempts_ = 0;
  reconnecting_ = false;
  StartAttempt();
}

void SocketIoClient::StartAttempt() {
  // A negative retryAt_ means that an attempt is running; a value of 0 or more is the time at
  // which a waiting retry is due. Pump relies on this to tell the two halves of Reconnecting
  // apart.
  retryAt_ = -1;
  if (!impl_->parsed.error.empty()) {
    // An address this client will never take: reported once, never retried.
    state_ = State::Closed;
    for (const auto& s : sockets_) RaiseSocket(s, "error", Json::array(), SocketIoError{0, impl_->parsed.error});
    return;
  }
  state_ = reconnecting_ ? State::Reconnecting : State::Connecting;
  // The deadline covers the Engine.IO handshake too, since the state becomes Open only when the
  // open packet has been read.
  attemptDeadline_ = Now() + options_.timeout;
  impl_->handshakeDone = false;
  const std::uint64_t generation = ++impl_->generation;
  std::weak_ptr<SocketIoClient> weak = weak_from_this();
  // Yields the client only if it still exists and this transport is still the latest one. Closing,
  // ending or restarting bumps the counter, so a late callback of an older transport gets null and
  // does nothing.
  auto current = [weak, this, generation]() -> SocketIoClient* {
    std::shared_ptr<SocketIoClient> self = weak.lock();
    return self != nullptr && impl_->generation == generation ? this : nullptr;
  };
  WebSocketTransport::Callbacks callbacks;
  callbacks.onOpen = [current] {
    if (SocketIoClient* self = current()) self->OnTransportOpen();
  };
  callbacks.onText = [current](std::string text) {
    if (SocketIoClient* self = current()) self->OnTransportText(std::move(text));
  };
  callbacks.onClosed = [current](std::string reason, bool peerFault) {
    if (SocketIoClient* self = current()) self->OnTransportEnded(reason, peerFault);
  };
  if (impl_->transport) impl_->transport->Abort();
  impl_->transport =
      WebSocketTransport::Create(impl_->io, impl_->parsed.endpoint, kDefaultMaxPayload, std::move(callbacks));
  impl_->transport->Start();
}

void SocketIoClient::Close() {
  const bool wasOpen = state_ == State::Open;
  if (state_ == State::Idle || state_ == State::Closed) {
    state_ = State::Closed;
    return;
  }
  state_ = State::Closed;
  retryAt_ = -1;
  // Bumped before the transport is touched, so that nothing it reports while closing is taken for
  // a lost connection and retried.
  ++impl_->generation;
  if (impl_->transport) {
    if (wasOpen) {
      for (const auto& s : sockets_) {
        if (s->Connected()) {
          // Sent straight through the transport: the state is already Closed, and SendPacket would
          // drop the packet.
          impl_->transport->Send(std::string(1, kMessage) +
                                 EncodeSocketIoPacket({SocketIoPacketType::Disconnect, s->Namespace(), {}, nullptr}));
        }
      }
      impl_->transport->Close();
    } else {
      impl_->transport->Abort();
    }
  }
  EndSockets();
}

// Waiting acknowledgements are discarded without being called, for every socket. Only sockets that
// had been admitted hear "disconnect", so one still waiting for admission stays silent here.
void SocketIoClient::EndSockets() {
  for (const auto& s : sockets_) {
    s->acks_.clear();
    if (!s->connected_) continue;
    s->connected_ = false;
    s->id_.clear();
    RaiseSocket(s, "disconnect", Json::array());
  }
}

void SocketIoClient::SendPacket(const std::string& engineText) {
  // Packets offered while the connection is not open are dropped, not queued.
  if (impl_->transport && state_ == State::Open) impl_->transport->Send(engineText);
}

void SocketIoClient::OnTransportOpen() {
  // The transport is up; the Engine.IO open packet makes the connection usable.
}

void SocketIoClient::OnTransportText(std::string text) {
  if (text.empty()) return;
  const auto type = static_cast<EngineIoPacketType>(text[0]);
  // Until the session is open only an open packet is accepted. Anything else ends the attempt,
  // which is then handled like a failed connection.
  if (!impl_->handshakeDone) {
    if (type != EngineIoPacketType::Open) return OnTransportEnded("the server did not open the session");
    std::string error;
    std::optional<EngineIoHandshake> handshake = ParseEngineIoHandshake(std::string_view(text).substr(1), &error);
    if (!handshake) return OnTransportEnded("the server's open packet is malformed: " + error);
    impl_->handshake = *handshake;
    impl_->handshakeDone = true;
    // Replaces the default limit the transport was created with by the one the server announced.
    impl_->transport->SetMaxMessageBytes(handshake->maxPayload);
    // The server must ping within the interval plus the time-out, and each ping moves the deadline
    // on. With 25 and 20 seconds, the connection ends after 45 seconds without one.
    pingDeadline_ = Now() + handshake->pingInterval + handshake->pingTimeout;
    const bool wasReconnecting = reconnecting_;
    state_ = State::Open;
    attempts_ = 0;
    reconnecting_ = false;
    if (wasReconnecting) RaiseClient("reconnect");
    // Admission belongs to one connection, so after a reconnect every namespace has to ask again.
    for (const auto& s : sockets_) {
      impl_->transport->Send(std::string(1, kMessage) +
                             EncodeSocketIoPacket({SocketIoPacketType::Connect, s->Namespace(), {}, nullptr}));
    }
    return;
  }
  switch (type) {
    case EngineIoPacketType::Ping:
      pingDeadline_ = Now() + impl_->handshake.pingInterval + impl_->handshake.pingTimeout;
      // The pong carries back whatever text followed the ping's type character.
      impl_->transport->Send(std::string(1, static_cast<char>(EngineIoPacketType::Pong)) + text.substr(1));
      break;
    case EngineIoPacketType::Close: OnTransportEnded("the server closed the session"); break;
    // The first character is the Engine.IO type and the rest is a Socket.IO packet: in
    // 42["news",1] the 4 is removed here and the 2 marks an event.
    case EngineIoPacketType::Message: OnSocketIoPacket(std::string_view(text).substr(1)); break;
    default: break;
  }
}

void SocketIoClient::OnSocketIoPacket(std::string_view text) {
  std::string error;
  std::optional<SocketIoPacket> packet = ParseSocketIoPacket(text, impl_->handshake.maxPayload, &error);
  std::shared_ptr<SocketIoSocket> socket;
  if (packet) {
    for (const auto& s : sockets_) {
      if (s->Namespace() == packet->nsp) socket = s;
    }
  }
  // Such a packet cannot be tied to one socket, so all of them hear the error. The connection
  // stays open.
  if (!packet || socket == nullptr) {
    const std::string reason = packet ? "a packet for an unknown namespace" : "a malformed packet: " + error;
    for (const auto& s : sockets_) RaiseSocket(s, "error", Json::array(), SocketIoError{0, reason});
    return;
  }
  switch (packet->type) {
    case SocketIoPacketType::Connect: {
      if (socket->connected_) return;
      socket->connected_ = true;
      const Json& data = packet->data;
      // A missing or non-string sid leaves the id empty but still admits the socket.
      socket->id_ = data.is_object() && data.contains("sid") && data["sid"].is_string() ? data["sid"].get<std::string>()
                                                                                        : std::string();
      RaiseSocket(socket, "connect", Json::array());
      break;
    }
    case SocketIoPacketType::ConnectError: {
      SocketIoError err;
      const Json& data = packet->data;
      // The parser lets only a string or an object through. An object may carry "message" and,
      // nested under "data", a whole-number "code"; whatever is absent keeps its default in `err`.
      if (data.is_string()) {
        err.message = data.get<std::string>();
      } else {
        if (data.contains("message") && data["message"].is_string()) err.message = data["message"].get<std::string>();
        const Json* code = data.contains("data") && data["data"].is_object() && data["data"].contains("code")
                               ? &data["data"]["code"]
                               : nullptr;
        if (code != nullptr && code->is_number_integer()) err.code = code->get<int>();
      }
      RaiseSocket(socket, "error", Json::array(), err);
      break;
    }
    case SocketIoPacketType::Disconnect:
      if (!socket->connected_) return;
      socket->connected_ = false;
      socket->id_.clear();
      socket->acks_.clear();
      RaiseSocket(socket, "disconnect", Json::array());
      break;
    case SocketIoPacketType::Event: {
      if (!socket->connected_) return;
      Json args = Json::array();
      // Element 0 is the event name and is left in place for the call below; the arguments start
      // at 1.
      for (std::size_t i = 1; i < packet->data.size(); ++i) args.push_back(std::move(packet->data[i]));
      RaiseSocket(socket, packet->data[0].get<std::string>(), std::move(args));
      break;
    }
    case SocketIoPacketType::Ack: {
      auto it = socket->acks_.find(*packet->id);
      if (it == socket->acks_.end()) return;
      SocketIoAckHandler ack = std::move(it->second);
      // Removed before it is queued, so a second answer with the same id finds nothing and is
      // ignored. The parser guarantees that an acknowledgement has an id.
      socket->acks_.erase(it);
      pending_.push_back([ack = std::move(ack), args = std::move(packet->data)] {
        try {
          ack(args);
        } catch (const std::exception& e) {
          Debug::LogException(e);
        }
      });
      break;
    }
    default: break;
  }
}

void SocketIoClient::OnTransportEnded(const std::string& reason, bool peerFault) {
  const bool wasOpen = state_ == State::Open;
  // Goes first so that the Abort below cannot lead back into this method through the transport's
  // own closing callback.
  ++impl_->generation;
  if (impl_->transport) impl_->transport->Abort();
  if (state_ == State::Closed || state_ == State::Idle) return;
  // The order heard by a socket is "error", then "disconnect". A failed retry reaches neither
  // branch, so sockets are not told of each one.
  if (wasOpen && peerFault) {
    for (const auto& s : sockets_) RaiseSocket(s, "error", Json::array(), SocketIoError{0, reason});
  }
  if (wasOpen) {
    EndSockets();
  } else if (!reconnecting_) {
    // The first attempt failed: the namespaces hear it as an error.
    for (const auto& s : sockets_) RaiseSocket(s, "error", Json::array(), SocketIoError{0, reason});
  }
  if (!options_.reconnection) {
    state_ = State::Closed;
    return;
  }
  ScheduleReconnect();
}

void SocketIoClient::ScheduleReconnect() {
  // attempts_ counts retries since the last open connection. With a limit of 2, the first failure
  // waits Delay(0), the second Delay(1), and the third closes the client: three attempts in all.
  if (attempts_ >= options_.reconnectionAttempts) {
    state_ = State::Closed;
    RaiseClient("reconnect_failed");
    return;
  }
  state_ = State::Reconnecting;
  reconnecting_ = true;
  retryAt_ = Now() + options_.backoff.Delay(attempts_, rng_);
  ++attempts_;
}

void SocketIoClient::RaiseClient(const std::string& event) {
  // The closure sits in the client's own queue, where a strong reference would form a cycle and
  // keep the client alive.
  std::weak_ptr<SocketIoClient> weak = weak_from_this();
  pending_.push_back([weak, event] {
    std::shared_ptr<SocketIoClient> self = weak.lock();
    if (self == nullptr) return;
    // Handlers are looked up at delivery and copied first, because a handler may call On or Off
    // and change the list during the loop.
    std::vector<std::function<void()>> run;
    for (const auto& h : self->handlers_) {
      if (h.first == event) run.push_back(h.second);
    }
    for (const auto& handler : run) {
      try {
        handler();
      } catch (const std::exception& e) {
        Debug::LogException(e);
      }
    }
  });
}

void SocketIoClient::RaiseSocket(const std::shared_ptr<SocketIoSocket>& socket, std::string event, Json args,
                                 std::optional<SocketIoError> error) {
  // The closure owns the socket, arguments and error until delivery; the error pointer given to
  // Raise is valid only during that call.
  pending_.push_back([socket, event = std::move(event), args = std::move(args), error = std::move(error)] {
    socket->Raise(event, args, error ? &*error : nullptr);
  });
}

void SocketIoClient::Pump() {
  // A handler may release the last outside reference, so the client holds itself until the pump is
  // done.
  std::shared_ptr<SocketIoClient> keep = shared_from_this();
  // An io_context that ran out of work stays stopped, and poll would then run nothing until
  // restart is called.
  impl_->io.restart();
  impl_->io.poll();
  const double now = Now();
  // Checked after polling, so that a ping or open packet already read in this call counts before
  // the deadline is judged.
  if ((state_ == State::Connecting || state_ == State::Reconnecting) && retryAt_ < 0 && now >= attemptDeadline_) {
    OnTransportEnded("the connection timed out");
  } else if (state_ == State::Open && now >= pingDeadline_) {
    OnTransportEnded("the server stopped answering (ping time-out)");
  }
  if (state_ == State::Reconnecting && retryAt_ >= 0 && now >= retryAt_) {
    RaiseClient("reconnect_attempt");
    StartAttempt();
  }
  // Handlers may queue more (a connect from inside a disconnect handler); those wait a frame.
  std::vector<std::function<void()>> deliver;
  deliver.swap(pending_);
  for (auto& fn : deliver) fn();
}

void SocketIoClient::WaitForActivity(int maxMilliseconds) {
  impl_->io.restart();
  // Runs at most one handler, which may change the state and queue events; with no operation
  // outstanding it returns at once.
  impl_->io.run_one_for(std::chrono::milliseconds(maxMilliseconds));
}

}  // namespace engine
