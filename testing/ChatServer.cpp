/*
 * Runs a Node chat peer as a child process for tests. Start forks it, passes the cipher settings
 * through its environment and reads its two ports from a pipe; Url then gives the chat address,
 * and Control posts JSON to the control port. Stop ends the child and also serves the destructor
 * and a failed start, with pid_ above zero marking a child still to be stopped.
 */
#include "testing/ChatServer.h"

#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace testing_support {

ChatServer::ChatServer(std::string cipherKey, std::string cipherIV)
    : key_(std::move(cipherKey)), iv_(std::move(cipherIV)) {}

ChatServer::~ChatServer() { Stop(); }

bool ChatServer::Start() {
  const std::filesystem::path dir = ORVANE_CHAT_PEER_DIR;
  if (!std::filesystem::exists(dir / "node_modules" / "socket.io")) {
    error_ = "the chat peer's packages are missing: run scripts/setup";
    return false;
  }
  int out[2];
  if (pipe(out) != 0) {
    error_ = "no pipe";
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    error_ = "fork failed";
    return false;
  }
  if (pid == 0) {
    // The kernel sends the peer SIGTERM if the thread that forked it ends without a Stop.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("CHAT_CIPHER_KEY", key_.c_str(), 1);
    setenv("CHAT_CIPHER_IV", iv_.c_str(), 1);
    // _exit leaves the exit handlers and stdio buffers copied from the parent alone.
    if (chdir(dir.c_str()) != 0) _exit(127);
    execlp("node", "node", "ChatServer.js", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end left open, read would not see end of file when the child exits
  // early.
  close(out[1]);
  pid_ = pid;
  std::string line;
  pollfd fd{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos) {
    // Each wait for output lasts at most 15 seconds; a timeout leaves the line as it is for the
    // check below.
    if (poll(&fd, 1, 15000) <= 0) break;
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  std::istringstream words(line);
  std::string tag;
  // For example, "LISTENING 4000 4001" gives port_ 4000 and controlPort_ 4001.
  words >> tag >> port_ >> controlPort_;
  if (tag != "LISTENING" || port_ <= 0 || controlPort_ <= 0) {
    error_ = "the chat peer did not report its ports: " + line;
    Stop();
    return false;
  }
  return true;
}

void ChatServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Reaps the child, which would otherwise stay a zombie.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ChatServer::Url() const { return "ws://127.0.0.1:" + std::to_string(port_); }

nlohmann::json ChatServer::Control(const std::string& path, const nlohmann::json& body) {
  if (pid_ <= 0) return nullptr;
  httplib::Client client("127.0.0.1", controlPort_);
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  auto answer = client.Post(path, body.dump(), "application/json");
  if (!answer || answer->status != 200) return nullptr;
  // Parses without exceptions: malformed text gives a discarded value, whereas a failed request
  // gives null.
  return nlohmann::json::parse(answer->body, nullptr, false);
}

}  // namespace testing_support
