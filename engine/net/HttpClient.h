#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class Engine;

// One request on its way and, once it has ended, its response. A routine can wait for it with
// `co_await exchange->Operation();` and then read Response().
class HttpExchange {
 public:
  const HttpRequest& Request() const { return request_; }
  bool IsDone() const { return done_; }
  // The response; meaningful once IsDone() is true.
  const HttpResponse& Response() const { return response_; }
  const AsyncOperationPtr& Operation() const { return operation_; }

 private:
  friend class HttpClient;
  HttpRequest request_;
  HttpResponse response_;
  AsyncOperationPtr operation_ = std::make_shared<AsyncOperation>();
  bool done_ = false;
};

using HttpExchangePtr = std::shared_ptr<HttpExchange>;
using HttpCompletion = std::function<void(const HttpResponse&)>;

// The engine's HTTP client. Exchanges run side by side without threads of our own: the client is
// pumped once per frame in the asynchronous-completions phase, so every completion callback runs
// on the main thread inside the frame loop, never inside Send. TLS peer and host verification are
// always on, and only http and https addresses are followed.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The current engine's client, hooked into its frame loop on first use.
  static HttpClient& Instance();

  // Starts an exchange. `onComplete` (may be empty) runs once, in a later frame, with the response.
  // An exception escaping it is logged. A request that cannot be sent (a malformed header, an
  // address that is not http or https) ends as a TransportError in the next pump. So does one to a
  // host in the reserved "invalid" domain, which no name server may resolve: it is not looked up.
  HttpExchangePtr Send(HttpRequest request, HttpCompletion onComplete = {});

  // Moves every exchange on as far as it goes without blocking and delivers the completions of
  // those that ended. The frame loop calls it; tests that run without frames may call it too.
  void Pump();

  // Blocks until one of the exchanges has network activity, its time-out is due, or
  // `maxMilliseconds` have passed; returns at once when nothing is in flight. For hosts and tests
  // that wait for a real peer between frames.
  void WaitForActivity(int maxMilliseconds);

  // Exchanges sent and not yet delivered.
  std::size_t InFlightCount() const;

 private:
  struct Transfer;
  void Attach(Engine& engine);
  void Finish(Transfer& transfer, int curlCode);
  // Sets the transport up on first need; false when it cannot be had.
  bool StartTransport();

  void* multi_ = nullptr;
  bool transportFailed_ = false;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<std::unique_ptr<Transfer>> rejected_;
  Engine* engine_ = nullptr;
  int systemId_ = 0;
};

}  // namespace engine
