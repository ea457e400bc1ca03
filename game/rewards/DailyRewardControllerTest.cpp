/*
 * Drives the daily chest, and the wheel's offer rule beside it, through a whole scripted game
 * rather than through mocks. The first test checks when each gift is offered: it sets the world's
 * clock, time zone, level, stamps and network, then asks both controllers. The second sends a
 * claim to the scripted backend and steps the world until the callback has run. It then compares
 * stamp, gold, power-ups and support lines with the values read before the claim. Both tests keep
 * one game for all their cases, so every case first puts back or reads again the state an earlier
 * one may have changed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/profile/UserController.h"
#include "game/rewards/DailyRewardController.h"
#include "game/rewards/GiftTestSupport.h"
#include "game/rewards/WheelOfFortuneController.h"

using namespace orvane;
using testing_support::BackendFault;
using testing_support::BackendScript;
using testing_support::GiftGame;

namespace {

// Seconds in a UTC day. A whole multiple of it is a UTC midnight, so the cases can step a minute
// or a second to either side of the day boundary.
constexpr std::int64_t kDay = 86400;
// Midnight UTC of an ordinary day.
constexpr std::int64_t kMidnight = 20815 * kDay;
// A seed of the engine's generator with which the claimed chest holds the gold.
constexpr int kGoldSeed = 174;

TEST(DailyGiftRulesTest, BothAutomaticRulesFollowNetworkSessionConfigurationLevelAndTheUtcDay) {
  GiftGame game;
  DailyRewardController& daily = *game.Registry().DailyRewardController;
  WheelOfFortuneController& wheel = *game.Registry().WheelOfFortuneController;

  // The configuration's defaults offer neither gift.
  game.User().SetUserLevel(30);
  game.world.SetUtcSeconds(kMidnight + 3600);
  ASSERT_EQ(game.Config().DailyRewardABStatus, 0);
  ASSERT_EQ(game.Config().LuckySpinMinLevel, -1);
  EXPECT_FALSE(daily.ShouldShowDailyRewardPopupAutomatic());
  EXPECT_FALSE(wheel.ShouldShowWheelOfFortunePopupAutomatic());
  game.Config().DailyRewardABStatus = 1;
  game.Config().LuckySpinMinLevel = 12;
  // Never in the first session.
  ASSERT_EQ(game.User().GetSessionCount(), 1);
  EXPECT_FALSE(daily.ShouldShowDailyRewardPopupAutomatic());
  EXPECT_FALSE(wheel.ShouldShowWheelOfFortunePopupAutomatic());
  // Leaves the first session behind, so from here on only the inputs in the table decide.
  game.User().IncreaseSessionCount();

  // One row holds all the inputs of both rules and the two expected answers. The zone changes only
  // the local calendar, and no expected answer may depend on it.
  struct Case {
    const char* name;
    bool online;
    int level;
    std::int64_t stamp;  // both gifts' last claim
    std::int64_t now;
    const char* zone;
    bool daily;
    bool wheel;
  };
  // The zone rows pull local and UTC days apart. In Tokyo (UTC+9) 00:01 UTC is 09:01 and 23:59:59
  // UTC is 08:59:59 on the next local day, yet the UTC day is the same, so nothing is due. In New
  // York (UTC-5) 23:59 and 00:01 UTC are 18:59 and 19:01 of one local day, yet the UTC day has
  // changed, so both are due.
  const Case cases[] = {
      {"due", true, 30, 0, kMidnight + 3600, "UTC0", true, true},
      {"offline", false, 30, 0, kMidnight + 3600, "UTC0", false, false},
      {"level 10", true, 10, 0, kMidnight + 3600, "UTC0", false, false},
      {"level 11, wheel from 12", true, 11, 0, kMidnight + 3600, "UTC0", true, false},
      {"level 12 is the wheel's minimum", true, 12, 0, kMidnight + 3600, "UTC0", true, true},
      {"negative stamp is never", true, 30, -5, kMidnight + 3600, "UTC0", true, true},
      {"23:59 yesterday, at midnight", true, 30, kMidnight - 60, kMidnight, "UTC0", true, true},
      {"00:01 today, at 23:59:59", true, 30, kMidnight + 60, kMidnight + kDay - 1, "UTC0", false, false},
      {"00:01 today, next midnight", true, 30, kMidnight + 60, kMidnight + kDay, "UTC0", true, true},
      {"tokyo: local next day, same utc day", true, 30, kMidnight + 60, kMidnight + kDay - 1, "JST-9", false, false},
      {"tokyo: utc midnight", true, 30, kMidnight + 60, kMidnight + kDay, "JST-9", true, true},
      {"new york: local same day, utc next", true, 30, kMidnight - 60, kMidnight + 60, "EST5", true, true},
      {"new york: stamp late local evening", true, 30, kMidnight + 3 * 3600, kMidnight + kDay - 1, "EST5", false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GiftGame::SetOnline(c.online);
    ASSERT_TRUE(game.world.Clock().SetTimeZone(c.zone));
    game.world.SetUtcSeconds(c.now);
    game.User().SetUserLevel(c.level);
    game.User().SetDailyRewardLastClaimTimestamp(static_cast<std::int32_t>(c.stamp));
    game.User().SetWheelOfFortuneLastClaimTimestamp(static_cast<std::int32_t>(c.stamp));
    EXPECT_EQ(daily.ShouldShowDailyRewardPopupAutomatic(), c.daily);
    EXPECT_EQ(wheel.ShouldShowWheelOfFortunePopupAutomatic(), c.wheel);
  }
  // The network switch is static and not part of this game, so it is put back on for whatever runs
  // next.
  GiftGame::SetOnline(true);
}

// What the claim's callback delivered. The code starts as OK, so it means something only once
// calls is above 0.
struct Claim {
  ReturnCodes code = ReturnCodes::OK;
  std::optional<DailyReward> reward;
  int calls = 0;
};

TEST(DailyRewardControllerTest, TheBackendsAnswerGrantsStampsOrChangesNothing) {
  GiftGame game;
  DailyRewardController& daily = *game.Registry().DailyRewardController;
  game.world.SetUtcSeconds(kMidnight + 5000);
  struct Case {
    const char* name;
    BackendScript script;
    ReturnCodes code;
    bool stamped;
    bool granted;
  };
  // Code 5 is the backend's AlreadyClaimed, the one refusal that still stamps the day. Code 7
  // stands for any code without special handling and must reach the callback unchanged.
  const std::vector<Case> cases = {
      {"ok", BackendScript{}, ReturnCodes::OK, true, true},
      {"already claimed", BackendScript{.code = 5}, ReturnCodes::AlreadyClaimed, true, false},
      {"another code", BackendScript{.code = 7}, static_cast<ReturnCodes>(7), false, false},
      {"not json", BackendScript{.fault = BackendFault::NotJson}, static_cast<ReturnCodes>(-1), false, false},
      {"wrong hash", BackendScript{.fault = BackendFault::WrongHash}, ReturnCodes::InvalidHash, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the stamp of the case before, or a case that must not stamp would find an old one.
    // Gold is read again below for the same reason: the first case adds 30.
    game.User().SetDailyRewardLastClaimTimestamp(0);
    const int gold = game.User().GetGold();
    const std::vector<PowerUpDTO> powerUps = game.User().GetPowerUpList();
    game.backend.ScriptNext("/app/claimDailyReward", c.script);
    Claim claim;
    engine::Random::InitState(kGoldSeed);  // the content is drawn when the answer comes
    daily.ClaimDailyReward(
        [&claim](ReturnCodes code, const ClaimDailyRewardResponseDTO&, const std::optional<DailyReward>& reward) {
          claim.code = code;
          claim.reward = reward;
          ++claim.calls;
        });
    ASSERT_TRUE(game.StepUntilAnswered([&] { return claim.calls > 0; }));
    // A few more steps give a second, unwanted callback the time to show up in the count.
    game.world.Step(3);
    EXPECT_EQ(claim.calls, 1);
    EXPECT_EQ(claim.code, c.code);
    EXPECT_EQ(game.User().GetDailyRewardLastClaimTimestamp(), c.stamped ? kMidnight + 5000 : 0);
    EXPECT_EQ(claim.reward.has_value(), c.granted);
    if (c.granted) {
      const DailyReward& reward = *claim.reward;
      EXPECT_EQ(reward.GoldRewardAmount, 30);
      EXPECT_TRUE(reward.PowerUpRewardList.empty());
      EXPECT_EQ(game.User().GetGold(), gold + 30);
      EXPECT_EQ(game.User().GetPowerUpList(), powerUps);
      EXPECT_TRUE(game.HasSupportLine("Daily Reward Claimed. Gold: 30"));
    } else {
      EXPECT_EQ(game.User().GetGold(), gold);
      EXPECT_EQ(game.User().GetPowerUpList(), powerUps);
    }
    // The controller logs the code for every outcome, refusals and faults included.
    EXPECT_TRUE(game.HasSupportLine("OnClaimDailyRewardRequestFinished. Return Code: " + ToString(c.code)));
  }
}

}  // namespace
