/*
 * Drives PlayTimeController with a hand-moved clock and focus events, and checks which seconds
 * reach the profile's stored total. The fixture adds the component to the registry's object and
 * runs one step, so that its start time is set before a test advances the clock. The last test
 * runs the component without a profile.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/profile/PlayTimeController.h"
#include "game/profile/ProfileTestSupport.h"
#include "testing/HeadlessWorld.h"

using orvane::PlayTimeController;

namespace {

// A world whose wall clock moves only when the test moves it.
testing_support::WorldOptions FrozenClock() {
  testing_support::WorldOptions options;
  options.clockFollowsFrames = false;
  return options;
}

class PlayTimeControllerTest : public ::testing::Test {
 protected:
  PlayTimeControllerTest() : profile(FrozenClock()) {
    profile.Start();
    playTime = profile.registry->GetGameObject()->AddComponent<PlayTimeController>();
    profile.registry->PlayTimeController = playTime;
    profile.world.Step();  // the stretch starts before the first frame
  }
  // The long long factor keeps the product from overflowing int; negative seconds set the clock
  // back.
  void Advance(int seconds) { profile.world.Clock().AdvanceMilliseconds(seconds * 1000LL); }
  // Lags behind GetCurrentTotalPlayTime during a stretch, since only a focus loss writes it.
  int Stored() const { return profile.user->GetTotalPlayTime(); }

  testing_support::ProfileWorld profile;
  PlayTimeController* playTime = nullptr;
};

TEST_F(PlayTimeControllerTest, AForegroundStretchReachesTheProfileOnFocusLoss) {
  Advance(90);
  EXPECT_EQ(playTime->GetCurrentSessionPlayTime(), 90);
  EXPECT_EQ(playTime->GetCurrentTotalPlayTime(), 90);
  EXPECT_EQ(Stored(), 0);
  profile.world.Focus(false);
  EXPECT_EQ(Stored(), 90);

  Advance(600);  // in the background: not counted
  profile.world.Focus(true);
  Advance(30);
  // The stretch restarted at second 690, so this is 90 stored plus 30 running.
  EXPECT_EQ(playTime->GetCurrentTotalPlayTime(), 120);
  profile.world.Focus(false);
  EXPECT_EQ(Stored(), 120);
}

TEST_F(PlayTimeControllerTest, RepeatedFocusEventsCountEachStretchOnce) {
  Advance(50);
  profile.world.Focus(false);
  Advance(20);
  profile.world.Focus(false);  // a second loss in a row adds nothing
  EXPECT_EQ(Stored(), 50);
  EXPECT_EQ(playTime->GetCurrentSessionPlayTime(), 0) << "nothing runs in the background";
  EXPECT_EQ(playTime->GetCurrentTotalPlayTime(), 50);

  profile.world.Focus(true);
  Advance(10);
  profile.world.Focus(true);  // a second gain keeps the stretch that runs
  Advance(5);
  profile.world.Focus(false);
  // 50 + 10 + 5; a restart at the second gain would give 55.
  EXPECT_EQ(Stored(), 65);
}

TEST_F(PlayTimeControllerTest, AClockSetBackTakesNothingOff) {
  Advance(40);
  profile.world.Focus(false);
  profile.world.Focus(true);
  // The clock now stands 3600 seconds before the stretch began; the negative difference counts as
  // 0.
  Advance(-3600);
  EXPECT_EQ(playTime->GetCurrentSessionPlayTime(), 0);
  profile.world.Focus(false);
  EXPECT_EQ(Stored(), 40);
}

TEST(PlayTimeWithoutProfileTest, CountsTheStretchAlone) {
  testing_support::HeadlessWorld world(FrozenClock());
  auto* playTime = engine::GameObject::Create("PlayTime")->AddComponent<PlayTimeController>();
  world.Step();
  world.Clock().AdvanceMilliseconds(7000);
  // Without a user the stored part is 0, leaving the 7 seconds of the stretch.
  EXPECT_EQ(playTime->GetCurrentTotalPlayTime(), 7);
  world.Focus(false);  // no profile to write to: nothing breaks
}

}  // namespace
