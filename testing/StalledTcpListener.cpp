/*
 * Fills a loopback listener's queue with the constructor's own connections, held open until the
 * destructor so that later attempts stall. port_ is set last, so a failed socket, bind, listen or
 * getsockname leaves IsValid() false.
 */
#include "testing/StalledTcpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

StalledTcpListener::StalledTcpListener() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname then writes it into address for the
  // fillers to connect to.
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return;
  // A backlog of 0 leaves room for one finished connection; once it is taken the kernel drops
  // further connection requests instead of refusing them.
  if (::listen(listener_, 0) != 0) return;
  socklen_t length = sizeof(address);
  if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  // One filler more than the queue holds. They are non-blocking because an unanswered connect
  // would otherwise hang the constructor.
  for (int i = 0; i < 2; ++i) {
    int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    if (filler < 0) continue;
    ::fcntl(filler, F_SETFL, ::fcntl(filler, F_GETFL, 0) | O_NONBLOCK);
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    fillers_.push_back(filler);
  }
  port_ = ntohs(address.sin_port);
}

StalledTcpListener::~StalledTcpListener() {
  for (int filler : fillers_) ::close(filler);
  if (listener_ >= 0) ::close(listener_);
}

std::string StalledTcpListener::Url(const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_);
}

}  // namespace testing_support
