#pragma once
#include <string>
#include <vector>

namespace testing_support {

// A port on 127.0.0.1 whose connection queue is kept full, so a new connection attempt is never
// answered: the peer for connect time-outs. Nothing is ever accepted.
class StalledTcpListener {
 public:
  StalledTcpListener();
  ~StalledTcpListener();
  StalledTcpListener(const StalledTcpListener&) = delete;
  StalledTcpListener& operator=(const StalledTcpListener&) = delete;

  bool IsValid() const { return port_ > 0; }
  int Port() const { return port_; }
  std::string Url(const std::string& scheme = "http") const;

 private:
  int listener_ = -1;
  int port_ = -1;
  std::vector<int> fillers_;
};

}  // namespace testing_support
