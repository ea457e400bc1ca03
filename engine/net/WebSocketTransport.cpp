/*
 * Runs a WebSocket connection as a chain of asynchronous steps, each started by the completion of
 * the one before: resolve, connect, TLS handshake where needed, upgrade, then a read loop. One
 * class template serves both plain and TLS streams, and Create picks between them. Writes go
 * through a queue with a single write in flight. The flag ended_ is set by Close, Abort and
 * Finish, and completions test it so that no callback reaches the owner afterwards.
 */
#include "engine/net/WebSocketTransport.h"

#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <type_traits>

namespace engine {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// The TLS settings every wss connection shares: the system's trusted roots, peer verification on.
ssl::context& TlsContext() {
  // Built on first use and kept for the life of the process, so connections don't reload the
  // trusted roots.
  static ssl::context context = [] {
    ssl::context c(ssl::context::tls_client);
    c.set_default_verify_paths();
    c.set_verify_mode(ssl::verify_peer);
    return c;
  }();
  return context;
}

template <class Stream>
class Transport final : public WebSocketTransport, public std::enable_shared_from_this<Transport<Stream>> {
 public:
  // Branches on this with if constexpr are discarded for the plain stream, which has no TLS layer
  // to call into.
  static constexpr bool kTls = std::is_same_v<Stream, TlsStream>;

  Transport(asio::io_context& io, Endpoint endpoint, std::size_t maxMessageBytes, Callbacks callbacks)
      : resolver_(io), ws_(MakeStream(io)), endpoint_(std::move(endpoint)), callbacks_(std::move(callbacks)) {
    ws_.read_message_max(maxMessageBytes);
  }

  void Start() override {
    if constexpr (kTls) {
      auto& tls = ws_.next_layer();
      // Names the host in the TLS greeting (SNI), which lets a server with several certificates
      // choose the right one. It has to be set before the handshake.
      if (!SSL_set_tlsext_host_name(tls.native_handle(), endpoint_.host.c_str())) {
        Finish("the TLS host name could not be set");
        return;
      }
      tls.set_verify_mode(ssl::verify_peer);
      // Chain verification alone would accept a valid certificate issued for another host; this
      // ties it to the endpoint's name.
      tls.set_verify_callback(ssl::host_name_verification(endpoint_.host));
    }
    // Each completion handler holds a shared pointer, so the object outlives its pending operation
    // even if the owner lets go. This requires the object to be owned by a shared_ptr, as Create
    // ensures.
    auto self = this->shared_from_this();
    resolver_.async_resolve(endpoint_.host, endpoint_.port,
                            [self](beast::error_code ec, tcp::resolver::results_type results) {
                              if (self->ended_) return;
                              if (ec) return self->Finish("the host was not found: " + ec.message());
                              self->OnResolved(results);
                            });
  }

  void Send(std::string text) override {
    if (!open_ || ended_) return;
    queue_.push_back(std::move(text));
    // While a write is running its completion picks up the new text, since a stream allows only
    // one write at a time.
    if (!writing_) WriteNext();
  }

  void SetMaxMessageBytes(std::size_t bytes) override { ws_.read_message_max(bytes); }

  void Close() override {
    if (ended_) return;
    // Set before the close goes out, so Send accepts nothing more and the queue can only drain.
    ended_ = true;
    if (open_) {
      closeWanted_ = true;
      // With a write in flight the close waits: the write's completion sends the remaining queue
      // first, then the close frame.
      if (!writing_) SendClose();
    } else {
      ShutDown();
    }
  }

  void Abort() override {
    ended_ = true;
    ShutDown();
  }

 private:
  static Stream MakeStream(asio::io_context& io) {
    if constexpr (kTls) {
      return Stream(io, TlsContext());
    } else {
      return Stream(io);
    }
  }

  void OnResolved(const tcp::resolver::results_type& results) {
    auto self = this->shared_from_this();
    beast::get_lowest_layer(ws_).async_connect(results, [self](beast::error_code ec, const tcp::endpoint&) {
      if (self->ended_) return;
      if (ec) return self->Finish("the connection failed: " + ec.message());
      if constexpr (kTls) {
        self->ws_.next_layer().async_handshake(ssl::stream_base::client, [self](beast::error_code tlsError) {
          if (self->ended_) return;
          if (tlsError) return self->Finish("the TLS handshake failed: " + tlsError.message());
          self->Upgrade();
        });
      } else {
        self->Upgrade();
      }
    });
  }

  void Upgrade() {
    auto self = this->shared_from_this();
    ws_.text(true);
    std::string host = endpoint_.host;
    // The Host header omits the scheme's default port: 443 with TLS and 80 without give the bare
    // host, while TLS on 8443 gives "host:8443".
    if (!((kTls && endpoint_.port == "443") || (!kTls && endpoint_.port == "80"))) host += ":" + endpoint_.port;
    ws_.async_handshake(host, endpoint_.target, [self](beast::error_code ec) {
      if (self->ended_) return;
      if (ec) return self->Finish("the WebSocket upgrade failed: " + ec.message());
      // Set before onOpen runs, so the owner can already send from inside that callback.
      self->open_ = true;
      if (self->callbacks_.onOpen) self->callbacks_.onOpen();
      // The callback may have closed the connection, in which case no read is started.
      if (!self->ended_) self->ReadNext();
    });
  }

  void ReadNext() {
    auto self = this->shared_from_this();
    ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) {
      if (self->ended_) return;
      if (ec == websocket::error::closed) return self->Finish("the server closed the connection");
      if (ec == websocket::error::message_too_big) return self->Finish("a message was over the size limit", true);
      if (ec) return self->Finish("the connection was lost: " + ec.message());
      std::string text = beast::buffers_to_string(self->buffer_.data());
      // The buffer is reused and reads append to it, so without this the next text would begin
      // with the previous one.
      self->buffer_.consume(self->buffer_.size());
      if (self->callbacks_.onText) self->callbacks_.onText(std::move(text));
      if (!self->ended_) self->ReadNext();
    });
  }

  void WriteNext() {
    if (queue_.empty()) return;
    writing_ = true;
    auto self = this->shared_from_this();
    // The write refers to the queue's front without copying it, so the string stays there until
    // completion. Adding to the back of a deque doesn't move it.
    ws_.async_write(asio::buffer(queue_.front()), [self](beast::error_code ec, std::size_t) {
      self->writing_ = false;
      self->queue_.pop_front();
      // Tested before ended_, which Close has already set; the other order would drop the queued
      // texts and the close frame.
      if (self->closeWanted_) {
        if (self->queue_.empty() || ec) return self->SendClose();
        return self->WriteNext();
      }
      if (self->ended_) return;
      if (ec) return self->Finish("a message could not be sent: " + ec.message());
      self->WriteNext();
    });
  }

  void SendClose() {
    closeWanted_ = false;
    auto self = this->shared_from_this();
    ws_.async_close(websocket::close_code::normal, [self](beast::error_code) { self->ShutDown(); });
  }

  void ShutDown() {
    beast::error_code ignored;
    resolver_.cancel();
    auto& socket = beast::get_lowest_layer(ws_).socket();
    // Makes repeated calls harmless, as when an Abort follows a Finish.
    if (socket.is_open()) {
      socket.shutdown(tcp::socket::shutdown_both, ignored);
      socket.close(ignored);
    }
  }

  void Finish(std::string reason, bool peerFault = false) {
    if (ended_) return;
    // Set before ShutDown, so the operations it cancels complete silently and the owner hears one
    // reason only.
    ended_ = true;
    ShutDown();
    if (callbacks_.onClosed) callbacks_.onClosed(std::move(reason), peerFault);
  }

  tcp::resolver resolver_;
  Stream ws_;
  Endpoint endpoint_;
  Callbacks callbacks_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  bool open_ = false;
  bool ended_ = false;
  bool writing_ = false;
  bool closeWanted_ = false;
};

}  // namespace

std::shared_ptr<WebSocketTransport> WebSocketTransport::Create(asio::io_context& io, Endpoint endpoint,
                                                               std::size_t maxMessageBytes, Callbacks callbacks) {
  if (endpoint.tls) {
    return std::make_shared<Transport<TlsStream>>(io, std::move(endpoint), maxMessageBytes, std::move(callbacks));
  }
  return std::make_shared<Transport<PlainStream>>(io, std::move(endpoint), maxMessageBytes, std::move(callbacks));
}

}  // namespace engine
