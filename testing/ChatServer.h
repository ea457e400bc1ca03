#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

// The chat peer of the tests: the Socket.IO server of testing/chat (npm socket.io, installed by
// scripts/setup) run by Node on 127.0.0.1, with the cipher key and IV it is given. Start launches
// it and reads the two ports it prints; Stop (and the destructor) ends it by its process id. The
// control calls script it: see testing/chat/ChatServer.js for each.
class ChatServer {
 public:
  ChatServer(std::string cipherKey, std::string cipherIV);
  ~ChatServer();
  ChatServer(const ChatServer&) = delete;
  ChatServer& operator=(const ChatServer&) = delete;

  // False, with the reason in Error(), when Node or the peer's packages are missing or it did
  // not report its ports in time.
  bool Start();
  void Stop();
  bool Running() const { return pid_ > 0; }
  const std::string& Error() const { return error_; }

  int Port() const { return port_; }
  // "ws://127.0.0.1:<port>", the address the chat client is given.
  std::string Url() const;

  // One control call; the peer's JSON answer (null when the call failed).
  nlohmann::json Control(const std::string& path, const nlohmann::json& body = nlohmann::json::object());
  nlohmann::json State() { return Control("/state"); }

 private:
  std::string key_;
  std::string iv_;
  int pid_ = -1;
  int port_ = 0;
  int controlPort_ = 0;
  std::string error_;
};

}  // namespace testing_support
