#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// One request as the local server received it.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::string target;  // the request target as sent: the path with its query
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // grouped by name, arrival order within a name
  std::map<std::string, std::string> cookies;                // parsed from the "Cookie" header

  // The first value of a header (compared ignoring case).
  std::optional<std::string> Header(std::string_view name) const;
};

// What the local server answers.
struct ScriptedResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  double delaySeconds = 0;  // the server holds the answer back this long (cut short by Stop)
  // The server holds the answer back until ReleaseHeldAnswers (or Stop), so a test decides on its
  // own clock when it arrives.
  bool holdUntilReleased = false;
  // Sent in chunks of at most this many bytes without a Content-Length, so only the bytes that
  // arrive tell the body's size; 0 sends the body whole with its length.
  std::size_t chunkBytes = 0;
};

// A real HTTP server on 127.0.0.1 that tests script: routes answer with handlers or fixed
// responses, every request is recorded, unknown routes answer 404. The HTTPS variant serves a
// self-signed certificate made when the server starts, which no client trusts. The server runs
// on its own threads; routes and records are safe to use from the test while it runs.
class LocalHttpServer {
 public:
  enum class Scheme { Http, Https };
  using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;

  explicit LocalHttpServer(Scheme scheme = Scheme::Http);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Binds a free port on 127.0.0.1 and starts serving; false when it could not.
  bool Start();
  // Stops serving; answers held back by a delay are released at once. Idempotent.
  void Stop();

  int Port() const;
  // "http://127.0.0.1:<port>" (or https).
  std::string BaseUrl() const;
  std::string Url(std::string_view path) const;

  // `method` is "GET" or "POST"; `path` must match exactly (query strings are not part of it).
  // Handlers run on the server's threads.
  void Route(const std::string& method, const std::string& path, Handler handler);
  void Respond(const std::string& method, const std::string& path, ScriptedResponse response);

  // Lets every answer held so far go; answers held later wait for the next call.
  void ReleaseHeldAnswers();
  // Answers being held back now.
  int HeldAnswerCount() const;

  std::vector<RecordedRequest> Requests() const;
  // How many requests reached `path` (every path when empty).
  std::size_t RequestCount(std::string_view path = {}) const;

 private:
  struct State;
  Scheme scheme_;
  std::shared_ptr<State> state_;
};

}  // namespace testing_support
