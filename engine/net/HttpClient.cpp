/*
 * Runs HTTP exchanges on one libcurl multi handle and hands their results over from a pump that
 * the frame loop calls. Send checks a request and puts it in one of two lists: transfers_ with a
 * configured easy handle, or rejected_ with a reason. Pump takes both lists forward: libcurl calls
 * OnHeader and OnBody to fill the response, Finish turns the result into an outcome, and the
 * completions run after that. A Transfer owns what libcurl points at, so it must stay alive until
 * its easy handle has left the multi handle.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// libcurl's global setup belongs to the process while a client belongs to an engine, so the once
// flag lets each new client call this without repeating the setup.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host of an address in the reserved "invalid" domain ("invalid", "api.example.invalid", with or
// without the final dot), which no name server may resolve; such a name is answered "not found" at
// once instead of being asked for.
std::string ReservedInvalidHost(const std::string& url) {
  std::string host;
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return host;
  char* part = nullptr;
  // libcurl's own parser picks out the host, so a port, path or query cannot be mistaken for part
  // of it. An address it cannot parse leaves host empty and goes on to the transport, which
  // reports the error.
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part != nullptr) {
    host = part;
  }
  curl_free(part);
  curl_url_cleanup(parsed);
  // Only this copy is normalised for the comparison; host keeps the caller's spelling for the
  // error message. "Example.Invalid." is compared as "example.invalid".
  std::string name = host;
  if (!name.empty() && name.back() == '.') name.pop_back();
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  constexpr std::string_view kDomain = "invalid";
  // The character before the suffix must be a dot, so that only whole labels match: "notinvalid"
  // ends with the domain, but index 10 - 7 - 1 = 2 holds 't', so it is looked up as usual.
  const bool reserved = name == kDomain || (name.size() > kDomain.size() && name.ends_with(kDomain) &&
                                            name[name.size() - kDomain.size() - 1] == '.');
  return reserved ? host : std::string();
}

// The size test comes first because std::equal reads prefix.size() characters of text. The casts
// keep bytes above 127 from reaching tolower as negative values, which is undefined.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

bool HasControlBreak(std::string_view text) {
  // The length 3 is explicit because the set contains a NUL, at which a plain literal would end. A
  // line break would start a new header line, and a NUL would cut the text short where it is
  // passed on as a C string.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsHeaderName(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    // Leaves the visible ASCII characters without the colon, which ends a header name; spaces,
    // control characters and bytes from 127 up are refused.
    return u > 32 && u < 127 && c != ':';
  });
}

bool IsCookieName(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 && c != '=' && c != ';' && c != ',';
  });
}

// Why the request cannot go out as asked; empty when it can.
std::string Validate(const HttpRequest& request) {
  if (!StartsWithIgnoringCase(request.url, "http://") && !StartsWithIgnoringCase(request.url, "https://")) {
    return "only http and https addresses are allowed";
  }
  if (HasControlBreak(request.url) || request.url.find(' ') != std::string::npos) return "malformed address";
  for (const auto& [name, value] : request.headers) {
    if (!IsHeaderName(name) || HasControlBreak(value)) return "malformed header \"" + name + "\"";
  }
  for (const auto& [name, value] : request.cookies) {
    // A semicolon in a value would end the pair and begin another: "token; admin=1" would reach
    // the server as two cookies. An empty value is accepted.
    if (!IsCookieName(name) || HasControlBreak(value) || value.find(';') != std::string::npos) {
      return "malformed cookie \"" + name + "\"";
    }
  }
  return {};
}

// Returns 0 for zero, negative and NaN input, which Send takes as "leave the option unset". A
// positive time never becomes 0: 0.0004 s is 0.4 ms and rounds up to 1. The upper clamp is needed
// because converting a double beyond the range of long is undefined.
long ToMilliseconds(double seconds) {
  if (!(seconds > 0)) return 0;
  double ms = std::ceil(seconds * 1000.0);
  if (ms >= static_cast<double>(LONG_MAX)) return LONG_MAX;
  return std::max(1L, static_cast<long>(ms));
}

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin &&
         (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n')) {
    --end;
  }
  return std::string(text.substr(begin, end - begin));
}

// Whether a Content-Length value names more than `limit` bytes; a value that is not a plain
// number is left to the body's own count.
bool AnnouncesMoreThan(const std::string& value, std::size_t limit) {
  if (value.empty()) return false;
  std::size_t length = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    // Checked before multiplying, so that length * 10 + 9 still fits in size_t; a number too long
    // for the type counts as over the limit. With a limit of 4096, "4097" goes through 4, 40 and
    // 409 and is refused at its last digit.
    if (length > (std::numeric_limits<std::size_t>::max() - 9) / 10) return true;
    length = length * 10 + static_cast<std::size_t>(c - '0');
    if (length > limit) return true;
  }
  return false;
}

}  // namespace

// Held by unique_ptr so that its address stays the same while it moves between lists: libcurl
// keeps raw pointers to the object, its error buffer and the request body inside the exchange.
struct HttpClient::Transfer {
  HttpExchangePtr exchange;
  HttpCompletion onComplete;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string cookieLine;
  std::string rejectReason;
  // A refusal that is the network's own answer (a host name that cannot be found), not a fault of
  // the request: it is delivered as the transport would, without the warning.
  bool answeredByName = false;
  std::size_t maxResponseBytes = 0;
  // Set when the answer's body passed maxResponseBytes (or its announced length did).
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still refers to the header list. It must already be out
  // of the multi handle, which Pump and the client's destructor see to.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headerList != nullptr) curl_slist_free_all(headerList);
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    std::string& body = self->exchange->response_.body;
    // Compares the new chunk with the room left instead of adding sizes, so nothing can wrap. With
    // a limit of 4096 and 4000 bytes held, 96 more are taken and 97 end the exchange.
    if (size * count > self->maxResponseBytes - std::min(body.size(), self->maxResponseBytes)) {
      self->tooLarge = true;
      return 0;  // ends the exchange here: the transport reports a write error
    }
    body.append(data, size * count);
    return size * count;
  }

  // libcurl calls this once for each header line, line end included. The blank line that closes
  // the headers has no colon and is passed over; returning anything but the full size would abort
  // the transfer.
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    auto& headers = self->exchange->response_.headers;
    if (StartsWithIgnoringCase(line, "HTTP/")) {
      headers.clear();  // an interim answer (100 Continue) or a new one: keep only the final
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
      const auto& [name, value] = headers.back();
      // The length test turns the prefix match into a whole-name match, since "content-length" has
      // 14 characters.
      if (name.size() == 14 && StartsWithIgnoringCase(name, "content-length") &&
          AnnouncesMoreThan(value, self->maxResponseBytes)) {
        self->tooLarge = true;
        return 0;  // an announced length past the limit ends the exchange before the body
      }
    }
    return size * count;
  }
};

// The transport (and the TLS library under it) is set up by the first request that goes out.
HttpClient::HttpClient() = default;

bool HttpClient::StartTransport() {
  if (multi_ != nullptr) return true;
  // A failed start is remembered, so later requests are refused without another try and the error
  // is logged once.
  if (transportFailed_) return false;
  GlobalInit();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    transportFailed_ = true;
    Debug::LogError("HttpClient: the transport could not be initialised");
  }
  return multi_ != nullptr;
}

// The order matters: first the frame loop lets go of Pump, then the easy handles leave the multi
// handle, then the transfers free them, and the multi handle goes last. Completions still waiting
// are dropped without being called.
HttpClient::~HttpClient() {
  if (engine_ != nullptr) engine_->RemoveSystem(systemId_);
  for (auto& t : transfers_) {
    if (multi_ != nullptr && t->easy != nullptr) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  }
  transfers_.clear();
  rejected_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Instance() {
  Engine& engine = Engine::Instance();
  // Looking for an existing client first means Attach runs just when one is created; attaching
  // again would register a second pump.
  if (HttpClient* existing = engine.FindService<HttpClient>()) return *existing;
  HttpClient& client = engine.Service<HttpClient>();
  client.Attach(engine);
  return client;
}

void HttpClient::Attach(Engine& engine) {
  engine_ = &engine;
  systemId_ = engine.AddSystem(FramePhase::AsyncCompletions, [this] { Pump(); });
}

HttpExchangePtr HttpClient::Send(HttpRequest request, HttpCompletion onComplete) {
  auto transfer = std::make_unique<Transfer>();
  transfer->exchange = std::make_shared<HttpExchange>();
  transfer->exchange->request_ = std::move(request);
  transfer->onComplete = std::move(onComplete);
  HttpExchangePtr exchange = transfer->exchange;
  // From here on the request is read from the exchange, since the parameter has been moved from.
  // libcurl's pointer to the body also needs this longer-lived copy.
  const HttpRequest& r = exchange->request_;

  transfer->rejectReason = Validate(r);
  if (transfer->rejectReason.empty()) {
    if (const std::string host = ReservedInvalidHost(r.url); !host.empty()) {
      transfer->rejectReason = "Could not resolve host: " + host;
      transfer->answeredByName = true;
      rejected_.push_back(std::move(transfer));
      return exchange;
    }
  }
  if (transfer->rejectReason.empty() && !StartTransport()) transfer->rejectReason = "the transport is not available";
  if (transfer->rejectReason.empty()) {
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) transfer->rejectReason = "the transport could not start a request";
  }
  if (!transfer->rejectReason.empty()) {
    rejected_.push_back(std::move(transfer));
    return exchange;
  }

  CURL* easy = transfer->easy;
  transfer->maxResponseBytes = r.maxResponseBytes;
  curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
  // Redirects are not followed, because libcurl leaves that off unless told otherwise: a 302
  // arrives as the answer itself.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its time-outs, which would be unsuitable in a program
  // with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (long ms = ToMilliseconds(r.connectTimeoutSeconds); ms > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
  if (long ms = ToMilliseconds(r.timeoutSeconds); ms > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);

  if (r.method == HttpMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The explicit size lets a body hold NUL bytes. POSTFIELDS does not copy, so the body must
    // stay unchanged until the transfer ends. For an empty body data() is still not null, which
    // gives a POST of length 0.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }

  bool hasExpect = false;
  for (const auto& [name, value] : r.headers) {
    hasExpect = hasExpect || (name.size() == 6 && StartsWithIgnoringCase(name, "expect"));
    // "Name;" is how the transport is told to send a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
  }
  // A header name with nothing after the colon removes the header libcurl would add by itself.
  // Without this a larger POST could pause for a 100 Continue; a caller who sets Expect keeps it.
  if (!hasExpect) transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

  if (!r.cookies.empty()) {
    for (const auto& [name, value] : r.cookies) {
      if (!transfer->cookieLine.empty()) transfer->cookieLine += "; ";
      transfer->cookieLine += name + "=" + value;
    }
    curl_easy_setopt(easy, CURLOPT_COOKIE, transfer->cookieLine.c_str());
  }

  CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  if (added != CURLM_OK) {
    transfer->rejectReason = curl_multi_strerror(added);
    rejected_.push_back(std::move(transfer));
    return exchange;
  }
  transfers_.push_back(std::move(transfer));
  return exchange;
}

void HttpClient::Finish(Transfer& transfer, int curlCode) {
  HttpResponse& response = transfer.exchange->response_;
  auto code = static_cast<CURLcode>(curlCode);
  long status = 0;
  if (transfer.easy != nullptr) curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  // Tested before the code, because stopping in a callback reaches libcurl as a plain write error
  // that would hide the real reason.
  if (transfer.tooLarge) {
    response.statusCode = 0;
    response.outcome = HttpOutcome::TransportError;
    response.error = "the answer is larger than " + std::to_string(transfer.maxResponseBytes) + " bytes";
    response.body.clear();
    response.headers.clear();
  } else if (code == CURLE_OK) {
    response.statusCode = static_cast<int>(status);
    // Any status below 400 counts as a success, 302 included. From 400 up the body and headers are
    // kept for the caller.
    response.outcome = status >= 400 ? HttpOutcome::HttpError : HttpOutcome::Success;
    if (status >= 400) response.error = "HTTP status " + std::to_string(status);
  } else {
    response.statusCode = 0;
    response.outcome = code == CURLE_OPERATION_TIMEDOUT ? HttpOutcome::Timeout : HttpOutcome::TransportError;
    response.error = transfer.errorBuffer[0] != '\0' ? std::string(transfer.errorBuffer) : curl_easy_strerror(code);
    // Part of an answer may have come in before the failure; it is cleared so that nobody takes it
    // for a whole one.
    response.body.clear();
    response.headers.clear();
  }
}

void HttpClient::Pump() {
  std::vector<std::unique_ptr<Transfer>> finished;
  // Swapping empties rejected_ before any completion runs, so a request refused from inside a
  // completion waits for the next pump.
  finished.swap(rejected_);
  for (auto& t : finished) {
    HttpResponse& response = t->exchange->response_;
    response.outcome = HttpOutcome::TransportError;
    response.error = t->rejectReason;
    if (!t->answeredByName) Debug::LogWarning("HttpClient: request not sent: " + t->rejectReason);
  }

  if (multi_ != nullptr && !transfers_.empty()) {
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      auto it = std::find_if(transfers_.begin(), transfers_.end(),
                             [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
      if (it == transfers_.end()) continue;
      // The result is read before the handle is removed, because libcurl's message does not
      // outlive the removal.
      Finish(**it, static_cast<int>(message->data.result));
      curl_multi_remove_handle(multi, easy);
      finished.push_back(std::move(*it));
      transfers_.erase(it);
    }
  }

  // Callbacks run last: they may send new requests.
  for (auto& t : finished) {
    // Set before the callback so that it already sees the exchange as done. The operation
    // completes after the callback, and outside the try block, so an exception cannot leave a
    // waiting routine stuck.
    t->exchange->done_ = true;
    try {
      if (t->onComplete) t->onComplete(t->exchange->response_);
    } catch (...) {
      Debug::LogCurrentException("HTTP completion");
    }
    t->exchange->operation_->Complete();
  }
}

void HttpClient::WaitForActivity(int maxMilliseconds) {
  // A refused request is work Pump can do at once, so waiting would only delay it. The poll itself
  // delivers nothing; a call to Pump has to follow.
  if (!rejected_.empty() || transfers_.empty() || multi_ == nullptr || maxMilliseconds <= 0) return;
  int ready = 0;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMilliseconds, &ready);
}

std::size_t HttpClient::InFlightCount() const { return transfers_.size() + rejected_.size(); }

}  // namespace engine
