#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
}

namespace engine {

// One WebSocket connection (RFC 6455) over TCP, with TLS for wss, on Boost.Beast. It runs on the
// io_context its owner polls and never blocks: Start resolves, connects, shakes hands (TLS with
// the peer's certificate and host name verified, then the WebSocket upgrade) and reads text
// frames until the connection ends. Each callback runs at most once per event and none after
// Close or Abort. A frame over the message limit ends the connection.
class WebSocketTransport {
 public:
  struct Endpoint {
    bool tls = true;
    std::string host;
    std::string port;
    std::string target;  // path and query, "/socket.io/?EIO=4&transport=websocket"
  };
  struct Callbacks {
    std::function<void()> onOpen;
    std::function<void(std::string text)> onText;
    // The connection failed or ended; `reason` says why, in words for a log line. `peerFault`
    // is true when the peer broke the rules (a frame over the message limit).
    std::function<void(std::string reason, bool peerFault)> onClosed;
  };

  static std::shared_ptr<WebSocketTransport> Create(boost::asio::io_context& io, Endpoint endpoint,
                                                    std::size_t maxMessageBytes, Callbacks callbacks);
  virtual ~WebSocketTransport() = default;

  virtual void Start() = 0;
  // Queues a text frame; frames go out in order. Ignored before the open and after the end.
  virtual void Send(std::string text) = 0;
  virtual void SetMaxMessageBytes(std::size_t bytes) = 0;
  // Ends the connection with a close frame when it is open (at once when it is not); no callback
  // runs afterwards.
  virtual void Close() = 0;
  // Ends the connection at once, without a close frame; no callback runs afterwards.
  virtual void Abort() = 0;
};

}  // namespace engine
