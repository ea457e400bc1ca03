/*
 * Checks the simulated sign-in through the interface the game uses. The fixture's tests script the
 * simulated service where its defaults are not enough, ask for a sign-in through PlayGamesSignIn,
 * and step the headless world, since answers arrive only as frames pass. A recorder callback
 * collects the answers, which shows how many came and after which step. The last test runs without
 * a world to reach the refusing fallback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "platform/signin/PlayGamesSignIn.h"
#include "platform/signin/SimulatedPlayGamesSignIn.h"
#include "testing/HeadlessWorld.h"

namespace {

using platform::PlayGamesSignIn;
using platform::SimulatedPlayGamesSignIn;

struct Answer {
  bool success = false;
  std::int64_t frame = -1;
};

class PlayGamesSignInTest : public ::testing::Test {
 protected:
  // The callback writes into this fixture, so it must not run after the fixture is gone.
  PlayGamesSignIn::AuthenticateCallback Recorder() {
    return [this](bool success) { answers.push_back({success, engine::Time::FrameCount()}); };
  }
  void Configure(bool withCode) {
    platform::PlayGamesClientConfiguration configuration;
    configuration.requestServerAuthCode = withCode;
    configuration.requestIdToken = true;
    PlayGamesSignIn::Current().Initialize(configuration);
  }

  testing_support::HeadlessWorld world;
  std::vector<Answer> answers;
};

TEST_F(PlayGamesSignInTest, WithoutAnAccountASignInFailsInALaterFrame) {
  SimulatedPlayGamesSignIn* sim = SimulatedPlayGamesSignIn::Current();
  ASSERT_NE(sim, nullptr);
  Configure(true);
  ASSERT_TRUE(PlayGamesSignIn::Current().Authenticate(Recorder()));
  EXPECT_TRUE(answers.empty()) << "never inside the request";
  // The default delay is one frame, so a single step is enough for the answer.
  world.Step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].success);
  EXPECT_FALSE(PlayGamesSignIn::Current().IsAuthenticated());
  EXPECT_EQ(PlayGamesSignIn::Current().GetPlayerId(), "");
  // Further frames would expose an answer that stayed queued after its delivery.
  world.Step(3);
  EXPECT_EQ(answers.size(), 1u) << "answered once";
}

TEST_F(PlayGamesSignInTest, AScriptedSignInGivesItsIdAndCodeUntilTheSignOut) {
  SimulatedPlayGamesSignIn* sim = SimulatedPlayGamesSignIn::Current();
  Configure(true);
  sim->SetSignInSucceeds("g-1001", "auth-code-1");
  sim->SetAnswerDelayFrames(3);
  ASSERT_TRUE(PlayGamesSignIn::Current().Authenticate(Recorder()));
  // With a delay of 3, two steps leave the request pending and the third delivers it.
  world.Step(2);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(sim->PendingCount(), 1);
  world.Step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].success);
  EXPECT_TRUE(PlayGamesSignIn::Current().IsAuthenticated());
  EXPECT_EQ(PlayGamesSignIn::Current().GetPlayerId(), "g-1001");
  EXPECT_EQ(PlayGamesSignIn::Current().GetServerAuthCode(), "auth-code-1");
  EXPECT_TRUE(sim->Configuration().requestIdToken);

  PlayGamesSignIn::Current().SignOut();
  EXPECT_FALSE(PlayGamesSignIn::Current().IsAuthenticated());
  EXPECT_EQ(PlayGamesSignIn::Current().GetPlayerId(), "");
  EXPECT_EQ(PlayGamesSignIn::Current().GetServerAuthCode(), "");
  EXPECT_EQ(sim->SignOutCount(), 1);

  // A later failure signs the player out too.
  ASSERT_TRUE(PlayGamesSignIn::Current().Authenticate(Recorder()));
  sim->SetSignInFails();  // the script in force when the request was made answers it
  world.Step(3);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[1].success);
  // The delay is handed over with each request, so this one applies from the next request on.
  sim->SetAnswerDelayFrames(1);
  ASSERT_TRUE(PlayGamesSignIn::Current().Authenticate(Recorder()));
  world.Step();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_FALSE(answers[2].success);
  EXPECT_FALSE(PlayGamesSignIn::Current().IsAuthenticated());
}

TEST_F(PlayGamesSignInTest, TheCodeComesOnlyWhenTheConfigurationAsksForIt) {
  SimulatedPlayGamesSignIn* sim = SimulatedPlayGamesSignIn::Current();
  Configure(false);
  // The script still offers a code; delivery drops it because this configuration did not ask for
  // one.
  sim->SetSignInSucceeds("g-1", "code");
  ASSERT_TRUE(PlayGamesSignIn::Current().Authenticate(Recorder()));
  world.Step();
  EXPECT_EQ(PlayGamesSignIn::Current().GetPlayerId(), "g-1");
  EXPECT_EQ(PlayGamesSignIn::Current().GetServerAuthCode(), "");
}

TEST_F(PlayGamesSignInTest, ARefusedSignInNeverCallsBack) {
  SimulatedPlayGamesSignIn* sim = SimulatedPlayGamesSignIn::Current();
  sim->SetRefuseRequests(true);
  EXPECT_FALSE(PlayGamesSignIn::Current().Authenticate(Recorder()));
  world.Step(3);
  EXPECT_TRUE(answers.empty());
  // A refused request is counted but not queued, so stepping further cannot produce an answer.
  EXPECT_EQ(sim->AuthenticateCount(), 1);
  EXPECT_EQ(sim->PendingCount(), 0);
}

// No HeadlessWorld is built here, so Current() gives the fallback that PrepareFallback set to
// refuse; an accepted request would wait for frames that never come.
TEST(PlayGamesSignInWithoutEngineTest, EverySignInIsRefused) {
  bool called = false;
  EXPECT_FALSE(PlayGamesSignIn::Current().Authenticate([&](bool) { called = true; }));
  EXPECT_FALSE(called);
}

}  // namespace
