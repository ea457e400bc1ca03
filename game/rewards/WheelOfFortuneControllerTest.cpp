/*
 * Runs the registry's wheel controller in a GiftGame and checks three things: the pick list with
 * its odds, the direct grant of each slice, and the free claim against scripted backend answers.
 * The grant tests read the user's balances before and after, so they do not depend on the starting
 * profile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "game/rewards/GiftTestSupport.h"
#include "game/rewards/WheelOfFortuneController.h"

using namespace orvane;
using testing_support::BackendFault;
using testing_support::BackendScript;
using testing_support::GiftGame;

namespace {

TEST(WheelOfFortuneControllerTest, ThePickListHoldsCeilOfEachWeightInSliceOrderAndPicksComeInItsRatio) {
  GiftGame game;
  const WheelOfFortuneController& wheel = *game.Registry().WheelOfFortuneController;
  std::vector<std::int32_t> expected;
  for (auto [slice, entries] :
       std::vector<std::pair<int, int>>{{1, 15}, {2, 15}, {3, 15}, {4, 1}, {5, 15}, {6, 20}, {7, 15}, {8, 5}}) {
    // Repeats each slice key by its entry count, in key order, which gives the 101 entries
    // expected.
    expected.insert(expected.end(), static_cast<std::size_t>(entries), slice);
  }
  EXPECT_EQ(wheel.GetWeightedChances(), expected);
  EXPECT_FLOAT_EQ(wheel.GetWheelOfFortuneRewardAnglePerItem(), 45.0f);

  // A fixed seed makes the sample the same on every run, so the tolerance below cannot fail by
  // chance now and then.
  engine::Random::InitState(20261228);
  // 202000 is 2000 x 101, so the expected counts are whole: 2000 for slice 4 and 40000 for slice
  // 6.
  constexpr int kPicks = 202000;
  std::map<int, int> counts;
  for (int i = 0; i < kPicks; ++i) ++counts[wheel.GetRandomWheelOfFortuneRewardIndex()];
  const std::map<int, int> weights = {{1, 15}, {2, 15}, {3, 15}, {4, 1}, {5, 15}, {6, 20}, {7, 15}, {8, 5}};
  // Catches a slice that never came up or a key outside the table, which the loop below would not
  // look for.
  ASSERT_EQ(counts.size(), weights.size());
  for (auto [slice, weight] : weights) {
    const double p = weight / 101.0;
    const double mean = kPicks * p;
    const double sigma = std::sqrt(kPicks * p * (1 - p));
    // For slice 4, sigma is about 44.5, so the count may differ from 2000 by about 178.
    EXPECT_NEAR(counts[slice], mean, 4 * sigma) << "slice " << slice;
  }
}

TEST(WheelOfFortuneControllerTest, EachSliceGrantsItsRewardAndAnIndexOutsideTheTableGrantsNothing) {
  GiftGame game;
  WheelOfFortuneController& wheel = *game.Registry().WheelOfFortuneController;
  struct Case {
    int index;
    int gold;
    int minutes;
    PowerUpTypes type;
    int amount;
  };
  for (const Case& c : {Case{1, 0, 0, PowerUpTypes::Hint, 2}, Case{2, 0, 30, PowerUpTypes::None, 0},
                        Case{3, 0, 0, PowerUpTypes::ExtraTime, 1}, Case{4, 1000, 0, PowerUpTypes::None, 0},
                        Case{5, 0, 0, PowerUpTypes::Magnet, 1}, Case{6, 50, 0, PowerUpTypes::None, 0},
                        Case{7, 0, 0, PowerUpTypes::Shuffle, 2}, Case{8, 100, 0, PowerUpTypes::None, 0},
                        Case{9, 0, 0, PowerUpTypes::None, 0}, Case{0, 0, 0, PowerUpTypes::None, 0}}) {
    SCOPED_TRACE(c.index);
    const WheelOfFortuneReward reward = wheel.GetAppropriateWheelOfFortuneReward(c.index);
    EXPECT_EQ(reward, WheelOfFortuneReward(c.gold, c.minutes, PowerUpDTO{c.type, c.amount}));
    // A spin paid with a video: granted at once, the day never stamped.
    const int gold = game.User().GetGold();
    const int infinite = game.User().GetInfiniteLifeTimestamp();
    // Slices without a power-up carry the type None, for which no count is read.
    const int powerUps = c.amount > 0 ? game.PowerUps(c.type) : 0;
    // Set to 0 so that any stamp made by the claim would show.
    game.User().SetWheelOfFortuneLastClaimTimestamp(0);
    wheel.ClaimWheelOfFortuneReward(reward);
    game.world.Step(2);
    EXPECT_EQ(game.User().GetGold(), gold + c.gold);
    // Only whether the timestamp grew is compared, because its exact value depends on the clock.
    EXPECT_EQ(game.User().GetInfiniteLifeTimestamp() > infinite, c.minutes > 0);
    if (c.amount > 0) {
      EXPECT_EQ(game.PowerUps(c.type), powerUps + c.amount);
    }
    EXPECT_EQ(game.User().GetWheelOfFortuneLastClaimTimestamp(), 0);
  }
}

TEST(WheelOfFortuneControllerTest, TheFreeSpinsAnswerGrantsTheKeptSliceStampsOrChangesNothing) {
  GiftGame game;
  WheelOfFortuneController& wheel = *game.Registry().WheelOfFortuneController;
  const std::int32_t now = game.Now();
  struct Case {
    const char* name;
    BackendScript script;
    bool stamped;
    bool granted;
  };
  const std::vector<Case> cases = {
      {"ok", BackendScript{}, true, true},
      {"already claimed", BackendScript{.code = 5}, true, false},
      {"another code", BackendScript{.code = 3}, false, false},
      {"not json", BackendScript{.fault = BackendFault::NotJson}, false, false},
      {"no hash", BackendScript{.fault = BackendFault::NoHash}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset in each case, or the stamp from an earlier one would pass for a new one.
    game.User().SetWheelOfFortuneLastClaimTimestamp(0);
    const int gold = game.User().GetGold();
    game.backend.ScriptNext("/app/claimWheelOfFortune", c.script);
    int calls = 0;
    // Slice 8 is worth 100 gold, the amount the granted case expects below.
    wheel.ClaimWheelOfFortune(wheel.GetAppropriateWheelOfFortuneReward(8),
                              [&calls](ReturnCodes, const ClaimWheelOfFortuneResponseDTO&) { ++calls; });
    ASSERT_TRUE(game.StepUntilAnswered([&] { return calls > 0; }));
    // Stepping on after the answer gives a second callback or a late grant the time to show up.
    game.world.Step(3);
    EXPECT_EQ(calls, 1);
    // `now` is read once before the loop, so a stamp may be up to 5 seconds off; without a stamp
    // the tolerance is 0 and the value must be exactly 0.
    EXPECT_NEAR(game.User().GetWheelOfFortuneLastClaimTimestamp(), c.stamped ? now : 0, c.stamped ? 5 : 0);
    EXPECT_EQ(game.User().GetGold(), gold + (c.granted ? 100 : 0));
  }
  EXPECT_TRUE(game.HasSupportLine("Wheel Of Fortune Claimed. Gold: 100"));
}

}  // namespace
