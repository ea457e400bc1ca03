/*
 * Drives the registry's server-time fetch against an HTTP server on the loopback while the frames
 * are stepped by the test. A fetch is a coroutine that posts a request, takes the timestamp from
 * the JSON answer, gives the time to the TimeController and leaves a ticker running that moves it
 * with scaled time. The tests vary the scripted answer, the focus or the time scale, then compare
 * the ticker and the time with what they were before. Answers arrive in real time and frames do
 * not, so waiting means stepping until a condition holds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "game/core/ControllerManager.h"
#include "game/core/RegistryTestSupport.h"
#include "game/core/TimeController.h"
#include "testing/HeadlessWorld.h"
#include "testing/LocalHttpServer.h"

using orvane::ControllerManager;
using orvane::TimeController;
using testing_support::HeadlessWorld;
using testing_support::LocalHttpServer;
using testing_support::RecordedRequest;
using testing_support::ScriptedResponse;

namespace {

constexpr const char* kPath = "/common/getSystemTime";
constexpr int kServerNow = 1767225600;

// Puts the timestamp between quotes, because the fetch accepts it only as a string; the same
// digits as a bare number are among the refused answers below.
ScriptedResponse TimeAnswer(const std::string& timestamp) {
  return {200, "{\"timestamp\":\"" + timestamp + "\",\"zone\":\"UTC\"}", "application/json", {}, 0};
}

// Holds the world, the server and a registry with its TimeController. The two raw pointers refer
// to components and are not deleted here.
class ServerTimeFetchTest : public ::testing::Test {
 protected:
  // The server has to run before its address can be read, and the address has to be overridden
  // before the first fetch. If the server does not start, the assertion ends the set-up and the
  // test body is not run.
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    server.Respond("POST", kPath, TimeAnswer(std::to_string(kServerNow)));
    // The address ends in a slash and kPath begins with one; the requests are still expected at
    // exactly kPath, so the two must be joined without doubling it.
    engine::Settings::Override("time.serverUrl", server.BaseUrl() + "/");
    registry = testing_support::CreateRegistry();
    time = registry->GetGameObject()->AddComponent<TimeController>();
    registry->TimeController = time;
  }
  // The overrides are global and outlive the fixture; left in place, they would point later tests
  // at a server that is gone.
  void TearDown() override { engine::Settings::ClearOverrides(); }

  // Runs one fetch to its end; each frame may wait up to 10 ms for the loopback answer.
  void Fetch() {
    engine::Coroutine fetch = registry->StartCoroutine(registry->GetServerTime());
    ASSERT_TRUE(StepUntilDone(fetch));
  }
  bool StepUntilDone(const engine::Coroutine& fetch) {
    // The bound of 1000 makes a fetch that never ends fail the test instead of hanging it. The
    // short wait in each round gives the loopback real time to answer; without it the simulated
    // frames could run out first.
    return world.StepUntil(
        [&] {
          engine::HttpClient::Instance().WaitForActivity(10);
          return !fetch.IsRunning();
        },
        1000);
  }
  // How far the server time moves over `seconds` of scaled time.
  int AdvanceOver(double seconds) {
    const int before = time->GetServerTime();
    world.StepScaledSeconds(seconds);
    return time->GetServerTime() - before;
  }

  HeadlessWorld world;
  LocalHttpServer server;
  ControllerManager* registry = nullptr;
  TimeController* time = nullptr;
};

TEST_F(ServerTimeFetchTest, ASuccessfulFetchStartsOneTicker) {
  EXPECT_EQ(time->GetServerTime(), 0);
  Fetch();
  EXPECT_EQ(time->GetServerTime(), kServerNow);
  EXPECT_TRUE(registry->updateServertime.IsRunning());
  world.StepSeconds(1.5);  // past the alignment to the next whole second
  // The tolerance of 1 covers where within a tick the window begins. Two tickers would show up as
  // about 20.
  EXPECT_NEAR(AdvanceOver(10), 10, 1);

  auto requests = server.Requests();
  // Fatal on a mismatch, since the lines below index the first element.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, kPath);
  EXPECT_EQ(requests[0].body, "");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(ServerTimeFetchTest, FocusGainsFetchAgainAndLeaveOneTicker) {
  Fetch();
  world.Focus(false);
  EXPECT_FALSE(registry->updateServertime.IsRunning()) << "focus loss stops the ticker";
  const int stopped = time->GetServerTime();
  world.StepSeconds(5);
  EXPECT_EQ(time->GetServerTime(), stopped);

  // The later timestamp tells a fresh answer from the old time: the ticker alone could not have
  // moved 100 seconds by now.
  server.Respond("POST", kPath, TimeAnswer(std::to_string(kServerNow + 100)));
  // Two gains in a row: two fetches in flight, both answered.
  world.Focus(true);
  world.Focus(true);
  ASSERT_TRUE(world.StepUntil(
      [&] {
        engine::HttpClient::Instance().WaitForActivity(10);
        // Three requests are the first fetch plus one for each focus gain. The count shows only
        // that the server received them; nothing in flight shows that the client is done with them
        // too.
        return server.RequestCount(kPath) == 3 && engine::HttpClient::Instance().InFlightCount() == 0;
      },
      1000));
  // Leaves the waiting coroutines frames in which to take up their finished answers.
  world.Step(2);
  EXPECT_GE(time->GetServerTime(), kServerNow + 100);
  world.StepSeconds(1.5);
  EXPECT_NEAR(AdvanceOver(10), 10, 1) << "one ticker: one second per second, not two";
}

TEST_F(ServerTimeFetchTest, TheTickerStandsStillAtTimeScaleZero) {
  Fetch();
  world.StepSeconds(1.5);
  // StepSeconds goes on running frames while scaled time stands still. AdvanceOver measures scaled
  // seconds, so the scale is set back to 1 before it is used again.
  world.SetTimeScale(0);
  const int paused = time->GetServerTime();
  world.StepSeconds(5);
  EXPECT_EQ(time->GetServerTime(), paused);
  world.SetTimeScale(1);
  EXPECT_NEAR(AdvanceOver(3), 3, 1) << "it resumes from where it stood";
}

TEST_F(ServerTimeFetchTest, FailedOrMalformedAnswersChangeNothing) {
  struct Case {
    const char* what;
    ScriptedResponse answer;
  };
  // Several rows carry an otherwise usable timestamp so that only one thing can reject them: the
  // status in HTTP 500, the 6 second delay in the time-out, the missing quotes in the number.
  // "12ab" would pass as 12 if parsing stopped at the first letter, and 99999999999 exceeds the
  // 32-bit maximum of 2147483647.
  const Case cases[] = {
      {"HTTP 500", {500, "{\"timestamp\":\"1\"}", "application/json", {}, 0}},
      {"HTTP 404", {404, "", "text/plain", {}, 0}},
      {"time-out after 3 s", {200, "{\"timestamp\":\"1\"}", "application/json", {}, 6.0}},
      {"not JSON", {200, "<html>", "text/html", {}, 0}},
      {"empty body", {200, "", "application/json", {}, 0}},
      {"a JSON array", {200, "[1]", "application/json", {}, 0}},
      {"no timestamp", {200, "{}", "application/json", {}, 0}},
      {"timestamp as a number", {200, "{\"timestamp\":1767225600}", "application/json", {}, 0}},
      {"timestamp not decimal", {200, "{\"timestamp\":\"12ab\"}", "application/json", {}, 0}},
      {"timestamp beyond 32 bits", {200, "{\"timestamp\":\"99999999999\"}", "application/json", {}, 0}},
  };

  // Before any success: the server time stays 0 and no ticker starts.
  server.Respond("POST", kPath, cases[0].answer);
  Fetch();
  EXPECT_EQ(time->GetServerTime(), 0);
  EXPECT_FALSE(registry->updateServertime.IsRunning());

  // After a success: the running ticker and its time go on untouched.
  server.Respond("POST", kPath, TimeAnswer(std::to_string(kServerNow)));
  Fetch();
  world.StepSeconds(1.5);
  for (const Case& c : cases) {
    server.Respond("POST", kPath, c.answer);
    // The state identifies this very coroutine. IsRunning alone would also be true if the fetch
    // had stopped the ticker and started another.
    auto ticker = registry->updateServertime.State();
    const int before = time->GetServerTime();
    const double scaledBefore = world.Engine().GetTime().time;
    Fetch();
    // A fetch takes time, most of all the timed-out one, and the ticker runs on meanwhile. The
    // server time is therefore compared with the scaled time that passed, not with its old value.
    const double elapsed = world.Engine().GetTime().time - scaledBefore;
    EXPECT_EQ(registry->updateServertime.State(), ticker) << c.what;
    EXPECT_TRUE(registry->updateServertime.IsRunning()) << c.what;
    EXPECT_NEAR(time->GetServerTime() - before, elapsed, 1.5) << c.what << ": only the ticker moved it";
  }
  // At least one warning per row; the failed fetch before the first success adds its own, hence no
  // exact count.
  EXPECT_GE(world.CountLog(engine::LogType::Warning, "Server time"), static_cast<int>(std::size(cases)));
}

TEST_F(ServerTimeFetchTest, AnUnreachableServiceChangesNothing) {
  server.Stop();
  Fetch();
  EXPECT_EQ(time->GetServerTime(), 0);
  EXPECT_FALSE(registry->updateServertime.IsRunning());
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "Server time could not be fetched: TransportError"), 1);
}

TEST_F(ServerTimeFetchTest, AFetchWithoutTimeControllerOnlyLogs) {
  // Clears only the registry's pointer. The component itself lives on, so its time can still be
  // read below.
  registry->TimeController = nullptr;
  Fetch();
  EXPECT_FALSE(registry->updateServertime.IsRunning());
  EXPECT_EQ(time->GetServerTime(), 0);
}

}  // namespace
