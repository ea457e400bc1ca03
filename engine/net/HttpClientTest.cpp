/*
 * Runs the client against local servers inside a headless world and checks what arrives on both
 * sides. The usual path is to script an answer, send a request, step frames until the exchange is
 * done, and then compare the response with what the server recorded. Nothing moves between frames,
 * so a test that sends without stepping sees no completion. The cases cover ordinary answers, body
 * limits, time-outs, TLS refusal, requests refused before sending, throwing completions and an
 * engine that ends early.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Json.h"
#include "engine/net/HttpClient.h"
#include "testing/HeadlessWorld.h"
#include "testing/LocalHttpServer.h"
#include "testing/StalledTcpListener.h"

using engine::HttpClient;
using engine::HttpExchangePtr;
using engine::HttpOutcome;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::HeadlessWorld;
using testing_support::LocalHttpServer;
using testing_support::RecordedRequest;
using testing_support::ScriptedResponse;

namespace {

// Gives each test its own world and its own running server, so recorded requests, log counts and
// the client's lists start afresh.
class HttpClientTest : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running without a server.
  void SetUp() override { ASSERT_TRUE(server.Start()); }

  // Steps frames until the exchange has ended; each frame may wait up to 10 ms for the network.
  bool WaitFor(const HttpExchangePtr& exchange, int maxFrames = 1000) {
    return world.StepUntil(
        [&] {
          // Waiting before looking keeps the loop from using up its frames while the network is
          // idle. With the default 1000 frames of up to 10 ms, the waits add up to about 10 s at
          // most; a refused request does not wait at all.
          client().WaitForActivity(10);
          return exchange->IsDone();
        },
        maxFrames);
  }
  // Looked up on each call instead of being stored, so the first use creates the client and hooks
  // it into the frame loop.
  HttpClient& client() { return HttpClient::Instance(); }

  HeadlessWorld world;
  LocalHttpServer server;
};

TEST_F(HttpClientTest, PostSendsHeadersCookiesAndRawBodyAndReadsTheAnswer) {
  ScriptedResponse answer;
  answer.body = "{\"ok\":true}";
  // The repeated name shows that both lines are kept in order and that a lookup returns the first,
  // here "first".
  answer.headers = {{"hash", "first"}, {"hash", "second"}, {"X-Other", "x"}};
  server.Respond("POST", "/app/updateUserData", answer);

  // The length 4 is given because the body holds a NUL and a byte that is not ASCII; without it
  // the string would stop after "a". The same four bytes must come out at the server.
  HttpRequest request = HttpRequest::Post(server.Url("/app/updateUserData"), std::string("a\0b\xff", 4));
  request.connectTimeoutSeconds = 10;
  request.timeoutSeconds = 15;
  request.SetRequestHeader("Content-Type", "application/json; charset=UTF-8");
  request.SetRequestHeader("hash", "abc");
  request.SetRequestHeader("HASH", "def");  // replaces, names ignore case
  // An empty value must still be sent, so the cookie line is "__session=; other=v1" and the server
  // counts two cookies.
  request.SetCookie("__session", "");
  request.SetCookie("other", "v1");

  std::vector<HttpResponse> delivered;
  std::thread::id deliveredOn;
  // The completion copies the response and notes its thread, so the checks below can show that it
  // ran once and on the thread that steps the frames.
  HttpExchangePtr exchange = client().Send(request, [&](const HttpResponse& r) {
    delivered.push_back(r);
    deliveredOn = std::this_thread::get_id();
  });
  EXPECT_TRUE(delivered.empty()) << "a completion never runs inside Send";
  ASSERT_TRUE(WaitFor(exchange));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());

  const HttpResponse& r = delivered[0];
  EXPECT_EQ(r.outcome, HttpOutcome::Success);
  EXPECT_EQ(r.statusCode, 200);
  EXPECT_EQ(r.body, "{\"ok\":true}");
  EXPECT_EQ(r.GetResponseHeader("Hash"), "first");
  EXPECT_EQ(r.GetResponseHeader("x-other"), "x");
  EXPECT_FALSE(r.GetResponseHeader("missing").has_value());

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& got = requests[0];
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.body, std::string("a\0b\xff", 4));
  EXPECT_EQ(got.Header("content-type"), "application/json; charset=UTF-8");
  EXPECT_EQ(got.Header("hash"), "def");
  // libcurl's own Expect header is switched off unless the caller sets one.
  EXPECT_FALSE(got.Header("Expect").has_value());
  ASSERT_EQ(got.cookies.size(), 2u);
  EXPECT_EQ(got.cookies.at("__session"), "");
  EXPECT_EQ(got.cookies.at("other"), "v1");
}

// Sends both requests before any frame is stepped, so they are in flight together. The server may
// record them in either order, which is why the checks below go by path and not by index.
TEST_F(HttpClientTest, GetAndEmptyPost) {
  server.Respond("GET", "/status", {200, "up", "text/plain", {}, 0});
  server.Respond("POST", "/common/getSystemTime", {200, "{}", "application/json", {}, 0});

  HttpRequest get = HttpRequest::Get(server.Url("/status"));
  get.SetRequestHeader("Authorization", "Bearer k");
  auto a = client().Send(get);
  auto b = client().Send(HttpRequest::Post(server.Url("/common/getSystemTime")));
  ASSERT_TRUE(WaitFor(a));
  ASSERT_TRUE(WaitFor(b));
  EXPECT_EQ(a->Response().body, "up");
  EXPECT_EQ(b->Response().statusCode, 200);

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    if (r.path == "/status") {
      EXPECT_EQ(r.method, "GET");
      EXPECT_EQ(r.Header("Authorization"), "Bearer k");
    } else {
      EXPECT_EQ(r.method, "POST");
      EXPECT_EQ(r.body, "");
      // An empty body must still be announced as a POST of length 0.
      EXPECT_EQ(r.Header("Content-Length"), "0");
    }
  }
}

// The line between the outcomes is status 400: 302 is still a success, since redirects are not
// followed, and 400 is the first error. A transport error has no status at all and reports 0.
TEST_F(HttpClientTest, StatusCodesAndTransportErrorsAreToldApart) {
  struct Case {
    int status;
    HttpOutcome outcome;
  };
  const Case cases[] = {
      {200, HttpOutcome::Success},   {204, HttpOutcome::Success},   {302, HttpOutcome::Success},
      {400, HttpOutcome::HttpError}, {404, HttpOutcome::HttpError}, {500, HttpOutcome::HttpError},
      {503, HttpOutcome::HttpError},
  };
  for (const Case& c : cases) {
    const std::string path = "/status/" + std::to_string(c.status);
    server.Respond("POST", path,
                   {c.status,
                    c.status == 204 ? "" : "body " + std::to_string(c.status),
                    "text/plain",
                    {{"X-Code", std::to_string(c.status)}},
                    0});
    auto exchange = client().Send(HttpRequest::Post(server.Url(path), "x"));
    ASSERT_TRUE(WaitFor(exchange)) << c.status;
    const HttpResponse& r = exchange->Response();
    EXPECT_EQ(r.outcome, c.outcome) << c.status;
    EXPECT_EQ(r.statusCode, c.status);
    EXPECT_EQ(r.GetResponseHeader("X-Code"), std::to_string(c.status)) << "headers kept for error statuses too";
    if (c.status != 204) {
      EXPECT_EQ(r.body, "body " + std::to_string(c.status));
    }
  }

  // Nobody listens on the port of a stopped server: the connection is refused.
  LocalHttpServer gone;
  ASSERT_TRUE(gone.Start());
  const std::string url = gone.Url("/x");
  // The address is taken while the server runs and used after it stops, so it names a port that
  // was valid a moment ago.
  gone.Stop();
  auto refused = client().Send(HttpRequest::Get(url));
  ASSERT_TRUE(WaitFor(refused));
  EXPECT_EQ(refused->Response().outcome, HttpOutcome::TransportError);
  EXPECT_EQ(refused->Response().statusCode, 0);
  EXPECT_FALSE(refused->Response().error.empty());
}

// An answer past the body limit ends the exchange as a transport error with an empty body,
// whether its length is announced or only counted as the chunks arrive; one at the limit is taken.
TEST_F(HttpClientTest, AnAnswerPastTheBodyLimitIsRefused) {
  // Each row pairs a body size with a limit and with one of the two ways the limit is enforced:
  // the announced length in OnHeader or the running count in OnBody.
  struct Case {
    const char* name;
    std::size_t bodyBytes;
    std::size_t chunkBytes;  // 0: sent whole with its Content-Length
    std::size_t limit;
    bool taken;
  };
  constexpr std::size_t kDefault = engine::JsonLimits::kDefaultMaxBytes;
  // The edge is tested from both sides: 4096 bytes against a limit of 4096 are taken, 4097 are
  // not. In chunks of 1000 the last piece has 96 bytes, just the room left after 4000.
  const Case cases[] = {
      {"exactly the limit, announced", 4096, 0, 4096, true},
      {"exactly the limit, in chunks", 4096, 1000, 4096, true},
      {"one byte past, announced", 4097, 0, 4096, false},
      {"far past, in chunks", 64 * 1024, 1024, 4096, false},
      {"past the parser's limit, by default", kDefault + 1, 256 * 1024, kDefault, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedResponse answer;
    answer.body.assign(c.bodyBytes, 'x');
    answer.chunkBytes = c.chunkBytes;
    server.Respond("GET", "/big", answer);
    HttpRequest request = HttpRequest::Get(server.Url("/big"));
    // The last row leaves the field untouched, so it also checks that a request's default limit
    // equals the JSON parser's: one byte more is refused, and the error must name that number.
    if (c.limit != kDefault) request.maxResponseBytes = c.limit;
    request.timeoutSeconds = 30;
    HttpResponse got;
    HttpExchangePtr exchange = client().Send(request, [&](const HttpResponse& r) { got = r; });
    // More frames than usual for the large body: 5000 waits of up to 10 ms allow about 50 s,
    // longer than the request's own limit of 30 s.
    ASSERT_TRUE(WaitFor(exchange, 5000));
    if (c.taken) {
      EXPECT_EQ(got.outcome, HttpOutcome::Success);
      EXPECT_EQ(got.body.size(), c.bodyBytes);
    } else {
      EXPECT_EQ(got.outcome, HttpOutcome::TransportError);
      EXPECT_TRUE(got.body.empty());
      // The exact text shows that the size limit ended the exchange and not some other transport
      // failure.
      EXPECT_EQ(got.error, "the answer is larger than " + std::to_string(c.limit) + " bytes");
    }
  }
}

TEST_F(HttpClientTest, TotalTimeoutEndsASlowAnswer) {
  // The answer is held back for 20 s while the request allows 0.3 s, which the client hands to
  // libcurl as 300 ms. The connection itself is made, so the total limit has to end the exchange.
  server.Respond("POST", "/slow", {200, "late", "text/plain", {}, 20.0});
  HttpRequest request = HttpRequest::Post(server.Url("/slow"));
  request.connectTimeoutSeconds = 10;
  request.timeoutSeconds = 0.3;
  auto exchange = client().Send(request);
  ASSERT_TRUE(WaitFor(exchange));  // at most ~10 s of waiting, well before the answer
  EXPECT_EQ(exchange->Response().outcome, HttpOutcome::Timeout);
  EXPECT_EQ(exchange->Response().statusCode, 0);
  EXPECT_TRUE(exchange->Response().body.empty());
}

TEST_F(HttpClientTest, ConnectTimeoutEndsAConnectionThatIsNeverAccepted) {
  testing_support::StalledTcpListener stalled;
  ASSERT_TRUE(stalled.IsValid());
  // Both schemes are tried because with https the connect time covers the TLS handshake as well.
  // The total limit of 60 s is beyond what WaitFor allows, so a pass means that the shorter
  // connect limit took effect.
  for (const char* scheme : {"http", "https"}) {
    HttpRequest request = HttpRequest::Get(stalled.Url(scheme) + "/x");
    request.connectTimeoutSeconds = 0.3;
    request.timeoutSeconds = 60;
    auto exchange = client().Send(request);
    ASSERT_TRUE(WaitFor(exchange)) << scheme;  // long before the 60 s limit of the whole exchange
    EXPECT_EQ(exchange->Response().outcome, HttpOutcome::Timeout) << scheme;
  }
}

// Three answers held for half a second are sent ahead of an immediate one. If exchanges ran one
// after another, "fast" would come last; side by side it comes first.
TEST_F(HttpClientTest, SeveralExchangesRunSideBySide) {
  server.Respond("POST", "/slow", {200, "slow", "text/plain", {}, 0.5});
  server.Respond("POST", "/fast", {200, "fast", "text/plain", {}, 0});

  std::vector<std::string> order;
  std::vector<HttpExchangePtr> slow;
  for (int i = 0; i < 3; ++i) {
    slow.push_back(client().Send(HttpRequest::Post(server.Url("/slow"), std::to_string(i)),
                                 [&](const HttpResponse& r) { order.push_back(r.body); }));
  }
  auto fast =
      client().Send(HttpRequest::Post(server.Url("/fast")), [&](const HttpResponse& r) { order.push_back(r.body); });
  // Nothing has been pumped yet, so all four still count, whatever the server has done meanwhile.
  EXPECT_EQ(client().InFlightCount(), 4u);
  ASSERT_TRUE(world.StepUntil(
      [&] {
        client().WaitForActivity(10);
        // Waits for the completions themselves and not for one exchange, since the slow ones may
        // end in any order.
        return order.size() == 4;
      },
      1000));
  EXPECT_EQ(order.front(), "fast") << "the quick answer does not wait behind the slow ones";
  EXPECT_EQ(server.RequestCount("/slow"), 3u);
  EXPECT_EQ(client().InFlightCount(), 0u);
  for (const auto& e : slow) EXPECT_EQ(e->Response().outcome, HttpOutcome::Success);
}

// The certificate check fails during the handshake, before any HTTP data is sent. The server must
// therefore record no request, and the client must show neither a status nor a body.
TEST_F(HttpClientTest, SelfSignedTlsServerIsRefused) {
  LocalHttpServer tls(LocalHttpServer::Scheme::Https);
  ASSERT_TRUE(tls.Start());
  tls.Respond("GET", "/secret", {200, "should not be read", "text/plain", {}, 0});
  auto exchange = client().Send(HttpRequest::Get(tls.Url("/secret")));
  ASSERT_TRUE(WaitFor(exchange));
  EXPECT_EQ(exchange->Response().outcome, HttpOutcome::TransportError);
  EXPECT_EQ(exchange->Response().statusCode, 0);
  EXPECT_TRUE(exchange->Response().body.empty());
  EXPECT_EQ(tls.RequestCount(), 0u) << "no request goes out over an unverified connection";
}

TEST_F(HttpClientTest, MalformedRequestsAreNotSent) {
  // The path has a working answer, so a bad request that slipped through would end as a success
  // and fail the checks below.
  server.Respond("GET", "/x", {200, "x", "text/plain", {}, 0});
  std::vector<HttpRequest> bad;
  HttpRequest injected = HttpRequest::Get(server.Url("/x"));
  // The line break would add a second header of the sender's choosing; HasControlBreak refuses the
  // value.
  injected.SetRequestHeader("hash", "abc\r\nX-Injected: 1");
  bad.push_back(injected);
  HttpRequest cookie = HttpRequest::Get(server.Url("/x"));
  cookie.SetCookie("__session", "token; admin=1");
  bad.push_back(cookie);
  HttpRequest badName = HttpRequest::Get(server.Url("/x"));
  // A space is character 32, just outside the range a header name may use.
  badName.SetRequestHeader("Bad Name", "v");
  bad.push_back(badName);
  bad.push_back(HttpRequest::Get("file:///etc/passwd"));
  bad.push_back(HttpRequest::Get("ftp://127.0.0.1/x"));

  int completions = 0;
  for (const auto& request : bad) {
    const int before = completions;
    auto exchange = client().Send(request, [&](const HttpResponse& r) {
      ++completions;
      EXPECT_EQ(r.outcome, HttpOutcome::TransportError);
      EXPECT_FALSE(r.error.empty());
    });
    EXPECT_EQ(completions, before) << "not even a refusal is delivered inside Send";
    // Each refusal is delivered before the next request is sent, so the count taken before Send
    // tells whether that very call ran the completion.
    ASSERT_TRUE(WaitFor(exchange));
  }
  EXPECT_EQ(completions, static_cast<int>(bad.size()));
  EXPECT_EQ(server.RequestCount(), 0u);
  // One warning for each refused request: this sets them apart from hosts that cannot be found,
  // which end with the same outcome but log nothing.
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "request not sent"), static_cast<int>(bad.size()));
}

// A host in the reserved "invalid" domain is never asked for: the exchange ends in the next frame
// as a name that cannot be found, as the network would answer it, without the warning of a request
// that is not sent. Only the host counts: an address that merely holds the word is sent.
TEST_F(HttpClientTest, AHostOfTheInvalidDomainIsAnsweredNotFoundAtOnce) {
  // The three addresses cover a subdomain, the bare domain in capitals, and mixed case with a
  // final dot followed by a path and query.
  const char* const unresolvable[] = {"https://time.orvane.invalid", "http://INVALID/x",
                                      "https://api.Example.Invalid./v1?a=1"};
  for (const char* url : unresolvable) {
    auto exchange = client().Send(HttpRequest::Get(url));
    EXPECT_FALSE(exchange->IsDone()) << url << ": not inside Send";
    // One frame is enough because the refusal already waits in the client's list and needs no
    // network; WaitFor would hide a delay.
    world.Step(1);
    ASSERT_TRUE(exchange->IsDone()) << url;
    const HttpResponse& r = exchange->Response();
    EXPECT_EQ(r.outcome, HttpOutcome::TransportError) << url;
    EXPECT_EQ(r.statusCode, 0);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The rest is the host as the caller spelled it.
    EXPECT_EQ(r.error.rfind("Could not resolve host: ", 0), 0u) << r.error;
    EXPECT_TRUE(exchange->Operation()->IsDone());
  }
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "request not sent"), 0);

  // Here the word stands in the path while the host is the local server, so the request must go
  // out and be answered.
  server.Respond("GET", "/time.invalid", {200, "sent", "text/plain", {}, 0});
  auto sent = client().Send(HttpRequest::Get(server.Url("/time.invalid")));
  ASSERT_TRUE(WaitFor(sent));
  EXPECT_EQ(sent->Response().outcome, HttpOutcome::Success);
  EXPECT_EQ(sent->Response().body, "sent");
}

// The exception is caught around the single callback, so the loop goes on to the other exchanges,
// and the operation of the one that threw still completes.
TEST_F(HttpClientTest, AThrowingCompletionIsLoggedAndTheOthersStillArrive) {
  server.Respond("GET", "/x", {200, "x", "text/plain", {}, 0});
  int delivered = 0;
  auto a =
      client().Send(HttpRequest::Get(server.Url("/x")), [](const HttpResponse&) { throw std::runtime_error("boom"); });
  auto b = client().Send(HttpRequest::Get(server.Url("/x")), [&](const HttpResponse&) { ++delivered; });
  ASSERT_TRUE(WaitFor(a));
  ASSERT_TRUE(WaitFor(b));
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(world.CountLog(engine::LogType::Exception, "boom"), 1);
  EXPECT_TRUE(a->Operation()->IsDone());
}

// Uses no fixture because the world has to end inside the test body. The server and the counter
// are declared outside the inner scope and outlive it, so a completion called during shutdown
// could be counted without touching a dead variable.
TEST(HttpClientShutdownTest, AnEngineEndingWithExchangesInFlightDropsThemQuietly) {
  LocalHttpServer server;
  ASSERT_TRUE(server.Start());
  server.Respond("GET", "/slow", {200, "late", "text/plain", {}, 5.0});
  int delivered = 0;
  {
    HeadlessWorld world;
    HttpClient::Instance().Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResponse&) { ++delivered; });
    // Two frames set the exchange going, while the answer is held back for 5 s. Leaving the scope
    // then destroys the client with a transfer still in its list.
    world.Step(2);
  }
  EXPECT_EQ(delivered, 0);
}

}  // namespace
