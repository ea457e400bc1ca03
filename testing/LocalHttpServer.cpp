#include "testing/LocalHttpServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace testing_support {
namespace {

// The size test comes first because std::equal reads as many characters from `b` as `a` has. The
// casts matter since std::tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Trim(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Pieces without '=' or with an empty name are dropped, and the first of two equal names wins:
// "a=1; b=x=y; a=3" gives a → "1" and b → "x=y".
std::map<std::string, std::string> ParseCookies(std::string_view header) {
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  // The last piece sets `end` to the size, so `start` becomes size + 1 and the loop ends; `start`
  // equal to the size is still valid for substr and yields an empty piece.
  while (start <= header.size()) {
    std::size_t end = header.find(';', start);
    if (end == std::string_view::npos) end = header.size();
    std::string_view pair = header.substr(start, end - start);
    if (auto eq = pair.find('='); eq != std::string_view::npos) {
      std::string name = Trim(pair.substr(0, eq));
      if (!name.empty()) out.emplace(name, Trim(pair.substr(eq + 1)));
    }
    start = end + 1;
  }
  return out;
}

// A fresh self-signed certificate for 127.0.0.1 with its key (P-256, valid for a day).
struct SelfSignedCertificate {
  // Both are owned here and may be null after a failed construction, so they must be checked
  // before use.
  X509* cert = nullptr;
  EVP_PKEY* key = nullptr;

  SelfSignedCertificate() {
    key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    cert = X509_new();
    if (key == nullptr || cert == nullptr) return;
    // The version field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Backdated by a minute, so a clock read slightly earlier still finds the certificate valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients check an IP host against this extension, so the common name alone would not do.
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
      X509_add_ext(cert, san, -1);
      // X509_add_ext stored a copy, so this one is still ours to free.
      X509_EXTENSION_free(san);
    }
    // Signing comes last because the signature covers every field set above.
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSignedCertificate() {
    if (cert != nullptr) X509_free(cert);
    if (key != nullptr) EVP_PKEY_free(key);
  }
  SelfSignedCertificate(const SelfSignedCertificate&) = delete;
  SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;
};

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (SameIgnoringCase(n, name)) return v;
  }
  return std::nullopt;
}

struct LocalHttpServer::State {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = -1;
  std::atomic<bool> serving{false};
  std::atomic<bool> ended{false};

  mutable std::mutex mutex;
  std::condition_variable stopSignal;
  bool stopping = false;
  int held = 0;
  // Counts releases rather than flagging them, so each held answer can tell whether one came after
  // it began waiting.
  std::uint64_t releases = 0;
  std::map<std::pair<std::string, std::string>, Handler> routes;
  std::vector<RecordedRequest> requests;

  void Serve(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest record;
    record.method = req.method;
    record.path = req.path;
    record.target = req.target;
    record.body = req.body;
    for (const auto& [name, value] : req.headers) {
      // The server library adds the peer's address as pseudo headers; they were not sent.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
      record.headers.emplace_back(name, value);
    }
    if (auto cookie = record.Header("Cookie")) record.cookies = ParseCookies(*cookie);

    Handler handler;
    {
      // The request is recorded before it is answered, so one still delayed or held already shows
      // in Requests. The handler is copied out and runs without the lock, so it may itself call
      // Route or Requests.
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(record);
      if (auto it = routes.find({req.method, req.path}); it != routes.end()) handler = it->second;
    }
    ScriptedResponse answer;
    if (handler) {
      answer = handler(record);
    } else {
      answer.status = 404;
    }
    if (answer.delaySeconds > 0) {
      std::unique_lock<std::mutex> lock(mutex);
      // A stop cuts the delay short.
      stopSignal.wait_for(lock, std::chrono::duration<double>(answer.delaySeconds), [this] { return stopping; });
    }
    if (answer.holdUntilReleased) {
      std::unique_lock<std::mutex> lock(mutex);
      // With `releases` at 4, this answer waits until it reads 5; a request held after that notes
      // 5 and needs another release.
      const std::uint64_t heldAt = releases;
      ++held;
      stopSignal.wait(lock, [this, heldAt] { return stopping || releases != heldAt; });
      --held;
    }
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.headers.emplace(name, value);
    if (answer.chunkBytes == 0) {
      res.set_content(answer.body, answer.contentType.c_str());
      return;
    }
    // The library calls this after Serve has returned, so the lambda owns the body. Ten bytes in
    // chunks of 4 go out as 4, 4 and 2, and the call at offset 10 ends the answer.
    res.set_chunked_content_provider(answer.contentType, [body = std::move(answer.body), chunk = answer.chunkBytes](
                                                             std::size_t offset, httplib::DataSink& sink) {
      if (offset >= body.size()) {
        sink.done();
        return true;
      }
      return sink.write(body.data() + offset, std::min(chunk, body.size() - offset));
    });
  }
};

LocalHttpServer::LocalHttpServer(Scheme scheme) : scheme_(scheme), state_(std::make_shared<State>()) {}

LocalHttpServer::~LocalHttpServer() { Stop(); }

bool LocalHttpServer::Start() {
  if (state_->server) return state_->port > 0;
  state_->stopping = false;
  state_->ended = false;
  if (scheme_ == Scheme::Https) {
    SelfSignedCertificate certificate;
    if (certificate.cert == nullptr || certificate.key == nullptr) return false;
    // The server takes its own references to the certificate and key.
    auto ssl = std::make_unique<httplib::SSLServer>(certificate.cert, certificate.key);
    if (!ssl->is_valid()) return false;
    state_->server = std::move(ssl);
  } else {
    state_->server = std::make_unique<httplib::Server>();
  }
  httplib::Server& server = *state_->server;
  // One request per connection, so no idle connection keeps a worker busy when the server stops.
  server.set_keep_alive_max_count(1);
  State* state = state_.get();
  auto serve = [state](const httplib::Request& req, httplib::Response& res) { state->Serve(req, res); };
  // The patterns match every path, so an unrouted request also reaches Serve and is recorded
  // before its 404.
  server.Get(".*", serve);
  server.Post(".*", serve);
  state_->port = server.bind_to_any_port("127.0.0.1");
  if (state_->port <= 0) return false;
  // The socket already listens, so connections made before the thread runs wait in its queue.
  // Stop only reaches a server that has begun serving, so Start returns once it has.
  state_->thread = std::thread([state] {
    state->server->listen_after_bind();
    state->serving = false;
    // Ends Start's wait when listening fails before the server ever runs.
    state->ended = true;
  });
  while (!server.is_running() && !state_->ended) std::this_thread::yield();
  state_->serving = !state_->ended;
  return state_->serving;
}

void LocalHttpServer::Stop() {
  if (!state_->server) return;
  {
    // Set under the lock so that an answer about to sleep cannot miss the wake-up. Waiting answers
    // must be woken before the join, which would otherwise wait for them.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopping = true;
  }
  state_->stopSignal.notify_all();
  state_->server->stop();
  if (state_->thread.joinable()) state_->thread.join();
  // Makes a further Stop a no-op and lets Start build a new server, usually on another port.
  state_->server.reset();
}

int LocalHttpServer::Port() const { return state_->port; }

// Meaningful only once Start has bound a port.
std::string LocalHttpServer::BaseUrl() const {
  return std::string(scheme_ == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(state_->port);
}

std::string LocalHttpServer::Url(std::string_view path) const { return BaseUrl() + std::string(path); }

void LocalHttpServer::Route(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Replaces an earlier handler for the same pair, from the next request on.
  state_->routes[{method, path}] = std::move(handler);
}

void LocalHttpServer::Respond(const std::string& method, const std::string& path, ScriptedResponse response) {
  Route(method, path, [response](const RecordedRequest&) { return response; });
}

void LocalHttpServer::ReleaseHeldAnswers() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    ++state_->releases;
  }
  state_->stopSignal.notify_all();
}

// Counts answers waiting for a release, not delayed ones, so a caller can see that a request has
// arrived before releasing it.
int LocalHttpServer::HeldAnswerCount() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->held;
}

std::vector<RecordedRequest> LocalHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->requests;
}

// An empty path counts all requests; otherwise the match is exact and covers both methods.
std::size_t LocalHttpServer::RequestCount(std::string_view path) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (path.empty()) return state_->requests.size();
  return static_cast<std::size_t>(std::count_if(state_->requests.begin(), state_->requests.end(),
                                                [path](const RecordedRequest& r) { return r.path == path; }));
}

}  // namespace testing_support
