/*
 * Checks that the life count follows from two profile timestamps and the clock alone. The
 * LivesTest fixture starts a whole game, places the full-life time at a chosen distance from now,
 * calls LifeController and reads the timestamps, the count and the simulated phone's notices back.
 * Time moves on a scripted clock, so half an hour of refilling takes one call. EnergyLivesTest
 * reuses the fixture with a stored profile that has to be written before start-up reads it, and
 * the closing tests build their own game, the last one playing real levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/storage/Preferences.h"
#include "game/core/HashStringHelper.h"
#include "game/core/NotificationController.h"
#include "game/core/TimeController.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/profile/User.h"
#include "game/profile/UserStore.h"
#include "game/rewards/LifeController.h"
#include "platform/notifications/SimulatedLocalNotifications.h"
#include "testing/MonetisationTestSupport.h"

using namespace orvane;
using testing_support::CourseGame;
using testing_support::ScriptedPlayer;
using testing_support::StartedGame;

namespace {

// Written out here instead of read from LifeController, so a change of the controller's own
// constant shows up as a failure.
constexpr std::int32_t kUnit = 1800;
// The two extremes drive the clamping: negating the smallest 32-bit value, or adding the largest
// to a timestamp, would overflow in plain 32-bit arithmetic.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
// Notices are picked out by this exact text, including the variation selector after each heart, so
// a changed wording in the game makes the searches below come up empty.
const std::string kLifeFullText = "\u2764\uFE0F Life is Full \u2764\uFE0F";

// The game after its real start-up, with the lives and the clock at hand. Time is moved on the
// scripted clock the engine reads; nothing waits.
class LivesTest : public ::testing::Test {
 protected:
  // The hook is passed through to the game's start-up, which lets a derived fixture prepare stored
  // data before the test body runs.
  explicit LivesTest(testing_support::WorldOptions options = {},
                     const std::function<void(StartedGame&)>& atRegistry = {})
      : game(options, atRegistry) {}

  UserController& User() { return game.User(); }
  LifeController& Lives() { return *game.Registry().LifeController; }
  std::int32_t Now() { return game.Registry().TimeController->GetClientUTCTimestamp(); }
  // Writes the profile directly and bypasses ChangeLife, so a test can start from states
  // ChangeLife would not produce, such as a full-life time in the past (negative gap) or more than
  // MaxLife units away.
  void SetGap(std::int32_t seconds) { User().SetFullLifeTimestamp(Now() + seconds); }
  // Unlike CalculateTimestampToFullLife this is not cut off at 0, so it shows whether a write
  // really landed on now or left an older time standing.
  std::int32_t Gap() { return User().GetFullLifeTimestamp() - Now(); }
  void Advance(std::int32_t seconds) { game.world.Clock().AdvanceSeconds(seconds); }

  static platform::SimulatedLocalNotifications& Phone() { return *platform::SimulatedLocalNotifications::Current(); }
  // Filters by text because other notices may be waiting on the same phone; the copies stay valid
  // after the phone's own list changes.
  static std::vector<platform::ScheduledNotification> PendingLifeFull() {
    std::vector<platform::ScheduledNotification> out;
    for (const auto& p : Phone().Pending()) {
      if (p.notification.text == kLifeFullText) out.push_back(p);
    }
    return out;
  }

  StartedGame game;
};

// The rows sit on both sides of each edge. Gap 2500 is one whole unit and 700 seconds, rounded up
// to 2 missing lives: 5 - 2 = 3, with 700 seconds to the next. At 7200 exactly 4 are missing, and
// one second more makes it 5, so the count is 0 although the gap is still under 9000. Far past
// that, 20000 keeps the count at 0 while the remainder still runs: 20000 - 11 × 1800 = 200.
TEST_F(LivesTest, TheCountIsDerivedFromTheGapToFull) {
  struct Row {
    std::int32_t gap;
    std::int32_t lives;
    std::int32_t toNextLife;
  };
  // clang-format off
  const Row rows[] = {
      {-500, 5, 0}, {0, 5, 0},       {1, 4, 1},       {1799, 4, 1799}, {1800, 4, 0},
      {1801, 3, 1}, {2500, 3, 700},  {7200, 1, 0},    {7201, 0, 1},    {8999, 0, 1799},
      {9000, 0, 0}, {20000, 0, 200},
  };
  // clang-format on
  EXPECT_EQ(Lives().MaxLife(), 5);
  EXPECT_EQ(Lives().TimestampUnitFill(), kUnit);
  for (const Row& row : rows) {
    SCOPED_TRACE("gap " + std::to_string(row.gap));
    SetGap(row.gap);
    EXPECT_EQ(Lives().GetCurrentLife(), row.lives);
    // A full-life time in the past reads as 0 seconds to go, not as a negative number.
    EXPECT_EQ(Lives().CalculateTimestampToFullLife(), std::max(0, row.gap));
    EXPECT_EQ(Lives().CalculateTimestampToNextLife(), row.toNextLife);
    EXPECT_EQ(Lives().IsLifeFull(), row.lives == 5);
    EXPECT_EQ(Lives().IsLifeEmpty(), row.lives == 0);
    EXPECT_FALSE(Lives().IsLifeInfinite());
  }

  // A profile with both timestamps 0: full lives, no infinite lives.
  User().SetFullLifeTimestamp(0);
  User().SetInfiniteLifeTimestamp(0);
  EXPECT_EQ(Lives().GetCurrentLife(), 5);
  EXPECT_FALSE(Lives().IsLifeInfinite());
  EXPECT_EQ(Lives().CalculateTimestampToEndInfiniteLife(), 0);
}

TEST_F(LivesTest, ALostLifeRefillsAfterThirtyMinutesOfTheClock) {
  ASSERT_TRUE(Lives().IsLifeFull());
  // Empties the flags first, so the Life flag found below can only come from the LooseLife call.
  User().SetSyncFlagEnumList({});
  Lives().LooseLife(1);
  EXPECT_EQ(Gap(), kUnit);
  EXPECT_EQ(Lives().GetCurrentLife(), 4);
  EXPECT_EQ(Lives().CalculateTimestampToNextLife(), 0) << "a whole unit to go reads 0";
  const auto& flags = User().GetSyncFlagEnumList();
  EXPECT_NE(std::find(flags.begin(), flags.end(), SyncFlagEnum::Life), flags.end());

  Advance(1);
  EXPECT_EQ(Lives().CalculateTimestampToNextLife(), 1799);
  EXPECT_EQ(Lives().GetCurrentLife(), 4);
  // 1 + 1798 seconds leave a gap of 1, which still rounds up to one missing life; the next second
  // closes it.
  Advance(1798);
  game.world.Step();  // frames tick nothing: the count is read from the clock
  EXPECT_EQ(Lives().GetCurrentLife(), 4);
  Advance(1);
  EXPECT_EQ(Lives().GetCurrentLife(), 5);
  EXPECT_TRUE(Lives().IsLifeFull());

  // All five taken: one comes back every 30 minutes, and the count stops at the maximum.
  Lives().LooseLife(5);
  // From here the loop walks the gap down from 9000 by 1800 a round: 7200 left gives 1 life, 5400
  // gives 2, and 0 gives 5.
  EXPECT_EQ(Gap(), 5 * kUnit);
  for (std::int32_t expected = 1; expected <= 5; ++expected) {
    Advance(kUnit);
    EXPECT_EQ(Lives().GetCurrentLife(), expected);
  }
  // The full-life time is now 18000 seconds old. The next loss has to count from now, since adding
  // 1800 to the old time would leave the lives full and the loss without effect.
  Advance(10 * kUnit);
  EXPECT_EQ(Lives().GetCurrentLife(), 5);
  Lives().LooseLife(1);
  EXPECT_EQ(Gap(), kUnit) << "a gap from the past starts again from now";
}

// Each row sets a gap, makes one change and checks both the new gap and the count. Clamping comes
// before the gap moves, and the gap moves by whole units, so the remainder of the refilling life
// survives.
TEST_F(LivesTest, ChangesLandOnZeroOrTheMaximumAndKeepTheRefillingLifesProgress) {
  struct Row {
    const char* what;
    std::int32_t gapBefore;
    std::function<void(LifeController&)> change;
    std::int32_t gapAfter;
    std::int32_t livesAfter;
  };
  // Gap 5400 means 2 lives, so taking 3 is cut to 2 and the gap ends at 5400 + 3600 = 9000. Gap
  // 2500 less one unit is 700. A gap of 9500 already reads 0 lives; the change is cut to nothing
  // and the extra 500 seconds stay. The rows with the extreme values also show that a sign change
  // inside EarnLife or LooseLife keeps its direction.
  const Row rows[] = {
      {"taking at 0 changes nothing", 9000, [](LifeController& l) { l.LooseLife(1); }, 9000, 0},
      {"taking at 0, gap past the maximum", 9500, [](LifeController& l) { l.LooseLife(1); }, 9500, 0},
      {"taking 3 of 2 lands on 0", 3 * kUnit, [](LifeController& l) { l.LooseLife(3); }, 5 * kUnit, 0},
      {"taking keeps the progress", 2500, [](LifeController& l) { l.LooseLife(1); }, 2500 + kUnit, 2},
      {"earning keeps the progress", 2500, [](LifeController& l) { l.EarnLife(1); }, 700, 4},
      {"earning 3 of 4 gives 5", kUnit, [](LifeController& l) { l.EarnLife(3); }, 0, 5},
      {"earning at full writes now", -500, [](LifeController& l) { l.EarnLife(2); }, 0, 5},
      {"a full refill from 0", 9000, [](LifeController& l) { l.FullLife(); }, 0, 5},
      {"the largest earn", 9000, [](LifeController& l) { l.EarnLife(kIntMax); }, 0, 5},
      {"the largest take", 0, [](LifeController& l) { l.ChangeLife(kIntMin); }, 5 * kUnit, 0},
      {"taking the smallest amount earns", 9000, [](LifeController& l) { l.LooseLife(kIntMin); }, 0, 5},
      {"earning a negative amount takes", 0, [](LifeController& l) { l.EarnLife(-2); }, 2 * kUnit, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The gap is set anew for each row, so the rows don't depend on one another or on their order.
    SetGap(row.gapBefore);
    row.change(Lives());
    EXPECT_EQ(Gap(), row.gapAfter);
    EXPECT_EQ(Lives().GetCurrentLife(), row.livesAfter);
  }
  // With 2 lives there is room for 3 more and only 2 to take; a change that fits, such as -2,
  // comes back as it was.
  SetGap(3 * kUnit);
  EXPECT_EQ(Lives().CalculateAppropriateLifeChangeAmount(4), 3);
  EXPECT_EQ(Lives().CalculateAppropriateLifeChangeAmount(-3), -2);
  EXPECT_EQ(Lives().CalculateAppropriateLifeChangeAmount(-2), -2);
}

TEST_F(LivesTest, InfiniteLivesSuspendTheCountUntilTheirLastSecond) {
  SetGap(9000);
  // Kept as an absolute time, because the gap shrinks as the clock moves while the stored
  // timestamp must not.
  const std::int32_t fullAt = User().GetFullLifeTimestamp();
  Lives().InfiniteLifeWithoutFullLife(10);
  EXPECT_EQ(User().GetInfiniteLifeTimestamp(), Now() + 600);
  EXPECT_EQ(User().GetFullLifeTimestamp(), fullAt) << "lives are not refilled";
  EXPECT_TRUE(Lives().IsLifeInfinite());
  EXPECT_EQ(Lives().GetCurrentLife(), 5);
  EXPECT_FALSE(Lives().IsLifeEmpty());
  EXPECT_EQ(Lives().CalculateTimestampToEndInfiniteLife(), 600);

  // The phone's totals are taken before the calls: a cancel followed by an identical new notice
  // would look the same in the pending list, but not in these numbers.
  const std::size_t sent = Phone().Sent().size();
  const std::size_t cancelled = Phone().CancelledIds().size();
  Lives().EarnLife(2);
  Lives().LooseLife(1);
  Lives().FullLife();
  EXPECT_EQ(User().GetFullLifeTimestamp(), fullAt) << "nothing changes while infinite lives run";
  EXPECT_EQ(Phone().Sent().size(), sent) << "and the notice is not touched";
  EXPECT_EQ(Phone().CancelledIds().size(), cancelled);

  Advance(600);
  EXPECT_TRUE(Lives().IsLifeInfinite()) << "the end second still counts";
  EXPECT_EQ(Lives().CalculateTimestampToEndInfiniteLife(), 0);
  // 601 seconds have passed, so the gap is 9000 - 601 = 8399, still 5 units when rounded up. The
  // lives went on refilling behind the infinite period, just not far enough for the first one.
  Advance(1);
  EXPECT_FALSE(Lives().IsLifeInfinite());
  EXPECT_EQ(Lives().GetCurrentLife(), 0) << "the count goes on from the stored full-life time";
  Lives().LooseLife(1);
  EXPECT_EQ(User().GetFullLifeTimestamp(), fullAt);

  // Ended meanwhile: full.
  SetGap(1000);
  Lives().InfiniteLifeWithoutFullLife(30);
  Advance(1801);
  EXPECT_FALSE(Lives().IsLifeInfinite());
  EXPECT_TRUE(Lives().IsLifeFull());

  // Extending: running time grows, ended time restarts from now.
  Lives().InfiniteLifeWithoutFullLife(10);
  Advance(1);
  Lives().InfiniteLifeWithoutFullLife(30);
  EXPECT_EQ(Lives().CalculateTimestampToEndInfiniteLife(), 40 * 60 - 1);
  Advance(50 * 60);
  Lives().InfiniteLifeWithoutFullLife(30);
  EXPECT_EQ(Lives().CalculateTimestampToEndInfiniteLife(), 30 * 60);
}

// The order inside InfiniteLifeWithFullLife matters: the refill goes through ChangeLife, which
// does nothing once infinite lives run, so extending first would leave the 5400-second gap in
// place.
TEST_F(LivesTest, InfiniteLivesWithAFullRefillLeaveTheLivesFullWhenTheyEnd) {
  SetGap(3 * kUnit);
  Lives().InfiniteLifeWithFullLife(60);
  EXPECT_EQ(Gap(), 0);
  EXPECT_EQ(User().GetInfiniteLifeTimestamp(), Now() + 3600);

  // While they run, the refill is skipped and only the time is extended.
  SetGap(5000);
  Lives().InfiniteLifeWithFullLife(5);
  EXPECT_EQ(Gap(), 5000);
  EXPECT_EQ(Lives().CalculateTimestampToEndInfiniteLife(), 3600 + 300);

  // Minutes beyond the 32-bit second range are capped, never wrapped into the past.
  Lives().InfiniteLifeWithoutFullLife(kIntMax);
  EXPECT_EQ(User().GetInfiniteLifeTimestamp(), kIntMax);
  EXPECT_TRUE(Lives().IsLifeInfinite());
  EXPECT_TRUE(game.world.HasLog("capped"));
}

// Follows one notice through its life: sent on a loss, replaced on the next, cancelled when the
// lives are full, and fired when its time comes.
TEST_F(LivesTest, TheLivesFullNoticeFollowsEveryChange) {
  const std::string key(NotificationController::LifeFullNotificationKey);
  const auto localNow = [&] { return game.world.Engine().GetClock().LocalNowMilliseconds(); };
  ASSERT_TRUE(PendingLifeFull().empty());

  Lives().LooseLife(1);
  auto pending = PendingLifeFull();
  ASSERT_EQ(pending.size(), 1u);
  // The profile counts whole seconds and the phone milliseconds, so the fire time may differ from
  // the expected one by up to a second.
  EXPECT_NEAR(static_cast<double>(pending[0].notification.fireTimeLocalMilliseconds - localNow()), 1800e3, 1000.0);
  EXPECT_EQ(pending[0].notification.title, "Orvane");
  EXPECT_EQ(pending[0].notification.repeatIntervalMilliseconds, 0);
  // The id is kept as text in the preferences, under the controller's key for this notice.
  EXPECT_EQ(engine::Preferences::GetString(key), std::to_string(pending[0].id));

  // A second life taken replaces it.
  const int first = pending[0].id;
  Lives().LooseLife(1);
  pending = PendingLifeFull();
  ASSERT_EQ(pending.size(), 1u);
  // A new id and the cancelled old one together prove a replacement; the pending list alone would
  // also fit a notice that was moved.
  EXPECT_NE(pending[0].id, first);
  EXPECT_EQ(Phone().CancelledIds().back(), first);
  EXPECT_NEAR(static_cast<double>(pending[0].notification.fireTimeLocalMilliseconds - localNow()), 3600e3, 1000.0);

  // Back to full: cancelled, nothing new.
  const int second = pending[0].id;
  // Two lives are missing, so the gap drops to 0 and there is no future moment left to announce.
  Lives().EarnLife(2);
  EXPECT_TRUE(PendingLifeFull().empty());
  EXPECT_EQ(Phone().CancelledIds().back(), second);

  // It fires when the lives are full again, on the phone's clock.
  Lives().LooseLife(1);
  // Two seconds short of the half hour a step must not fire the notice; after the remaining two it
  // appears in the log exactly once.
  Advance(1798);
  game.world.Step();
  EXPECT_EQ(game.world.CountLog(engine::LogType::Log, "Local notification: Orvane - " + kLifeFullText), 0);
  EXPECT_EQ(Lives().GetCurrentLife(), 4);
  Advance(2);
  game.world.Step();
  EXPECT_EQ(game.world.CountLog(engine::LogType::Log, "Local notification: Orvane - " + kLifeFullText), 1);
  EXPECT_TRUE(Lives().IsLifeFull());
}

TEST_F(LivesTest, ARefillUnitBelowOneSecondIsRefused) {
  // The remainder tells whether a refused unit leaked in: 2500 modulo 1800 is 700, and a unit of 0
  // would have nothing to divide by.
  SetGap(2500);
  for (std::int32_t bad : {0, -1800, kIntMin}) Lives().SetTimestampUnitFill(bad);
  EXPECT_EQ(Lives().TimestampUnitFill(), kUnit);
  EXPECT_EQ(Lives().CalculateTimestampToNextLife(), 700);
  EXPECT_TRUE(game.world.HasLog("refill unit"));

  // The count follows a new unit at once, since nothing is stored per life: 90 seconds are two
  // units of 60, so 3 lives, but only one unit of 1800, so 4.
  Lives().SetTimestampUnitFill(60);
  SetGap(90);
  EXPECT_EQ(Lives().GetCurrentLife(), 3);
  Lives().InitializeVariables();
  EXPECT_EQ(Lives().TimestampUnitFill(), LifeController::CalculateUnitFillTimestamp());
  EXPECT_EQ(Lives().GetCurrentLife(), 4);
}

// A player of the energy group, loaded from the stored profile by the start-up.
class EnergyLivesTest : public LivesTest {
 protected:
  // The base class starts the game in its constructor, so the profile has to be stored through the
  // hook; the body of this constructor would run too late. The function is static because the
  // derived object does not exist yet at that moment.
  EnergyLivesTest() : LivesTest({}, [](StartedGame&) { StoreEnergyProfile(); }) {}

  static void StoreEnergyProfile() {
    orvane::User stored("1.0.0", "01-01-2026", 1767225600);
    stored.EnergyABStatus = 1;
    const std::string json = SerializeUser(stored);
    const std::string salt = engine::Settings::Get(std::string(UserStore::kLocalDataSaltSetting)).value_or("");
    engine::Preferences::SetString("current_user", json);
    // The hash must be taken over the very string stored above, with the salt the store is set up
    // with, so the two entries belong together and are written as a pair.
    engine::Preferences::SetString("current_user_hash", HashStringHelper::GetSha256Hash(json, salt));
  }
};

// The same rules with a maximum of 10: 16200 seconds are 9 units and leave 1 life, and one second
// more leaves none.
TEST_F(EnergyLivesTest, TheEnergyGroupHoldsTenLives) {
  ASSERT_EQ(User().GetEnergyABStatus(), 1);
  EXPECT_EQ(Lives().MaxLife(), 10);
  struct Row {
    std::int32_t gap;
    std::int32_t lives;
  };
  for (const Row& row : {Row{0, 10}, Row{1800, 9}, Row{9000, 5}, Row{16200, 1}, Row{16201, 0}, Row{18000, 0}}) {
    SetGap(row.gap);
    EXPECT_EQ(Lives().GetCurrentLife(), row.lives) << row.gap;
  }
  SetGap(0);
  Lives().LooseLife(11);
  EXPECT_EQ(Gap(), 10 * kUnit) << "ten lives to take, not eleven";
  Lives().FullLife();
  EXPECT_EQ(Gap(), 0);
  Lives().LooseLife(1);
  Advance(kUnit);
  EXPECT_EQ(Lives().GetCurrentLife(), 10);
}

// The lives rules the grants rely on.
TEST(LifeControllerTest, EarningLivesLandsOnTheMaximumAndInfiniteLivesPauseTheCount) {
  StartedGame game;
  UserController& user = game.User();
  LifeController& lives = *game.Registry().LifeController;
  const int now = game.Registry().TimeController->GetClientUTCTimestamp();
  EXPECT_EQ(lives.MaxLife(), 5);
  user.SetFullLifeTimestamp(now + 2500);
  EXPECT_EQ(lives.GetCurrentLife(), 3);
  lives.EarnLife(1);
  EXPECT_EQ(user.GetFullLifeTimestamp(), now + 700) << "the refilling life's progress carries over";
  // Only one life is missing, so 3 is cut to 1. Taking 1800 from the remaining 700 would land 1100
  // seconds in the past; the time stops at now instead.
  lives.EarnLife(3);
  EXPECT_EQ(user.GetFullLifeTimestamp(), now);
  EXPECT_EQ(lives.GetCurrentLife(), 5);

  user.SetFullLifeTimestamp(now + 9000);
  EXPECT_EQ(lives.GetCurrentLife(), 0);
  lives.InfiniteLifeWithoutFullLife(10);
  EXPECT_EQ(lives.GetCurrentLife(), 5);
  lives.EarnLife(2);
  EXPECT_EQ(user.GetFullLifeTimestamp(), now + 9000) << "nothing changes while infinite lives run";
  // One second past the ten minutes, because the end second itself still counts as infinite and
  // would make this an extension.
  game.world.Clock().AdvanceSeconds(601);
  lives.InfiniteLifeWithoutFullLife(30);
  EXPECT_EQ(user.GetInfiniteLifeTimestamp(), game.Registry().TimeController->GetClientUTCTimestamp() + 1800)
      << "an ended period starts again from now";
}

// A level played as a player plays it: the preparation takes a life, a loss keeps it, a win gives
// it back, and the refilling life keeps its progress across both.
TEST(LivesThroughTheLevelCourseTest, ALostLevelKeepsTheLifeItTookAndAWonOneGivesItBack) {
  CourseGame game;
  UserController& user = game.User();
  LifeController& lives = game.Lives();
  const auto now = [&] { return game.Registry().TimeController->GetClientUTCTimestamp(); };
  ASSERT_TRUE(lives.IsLifeFull());

  ASSERT_TRUE(game.OpenLevel(12));
  EXPECT_EQ(lives.GetCurrentLife(), 4);
  // Kept as an absolute time, since playing moves the clock and would make gaps from different
  // moments hard to compare.
  const std::int32_t fullAfterFirstStart = user.GetFullLifeTimestamp();
  EXPECT_EQ(fullAfterFirstStart - now(), kUnit);
  ASSERT_TRUE(game.LoseByTimeOver());
  EXPECT_EQ(lives.GetCurrentLife(), 4) << "a lost level keeps the life it took";
  EXPECT_EQ(user.GetFullLifeTimestamp(), fullAfterFirstStart);

  // A quarter of an hour later the next attempt takes a second life on top of the refilling one.
  game.world.Clock().AdvanceSeconds(900);
  ASSERT_TRUE(game.OpenLevel(12));
  EXPECT_EQ(lives.GetCurrentLife(), 3);
  const std::int32_t fullAfterSecondStart = user.GetFullLifeTimestamp();
  EXPECT_EQ(fullAfterSecondStart, fullAfterFirstStart + kUnit);

  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
  // Reaching the next level proves the win; without it the life check below would not say why a
  // life came back.
  ASSERT_EQ(user.GetUserLevel(), 13) << "won";
  EXPECT_EQ(user.GetFullLifeTimestamp(), fullAfterSecondStart - kUnit) << "the win gives exactly one back";
  EXPECT_EQ(lives.GetCurrentLife(), 4);
  // The win moved the full-life time back to the first attempt's, so jumping exactly there closes
  // the gap.
  game.world.Clock().AdvanceSeconds(fullAfterFirstStart - now());
  EXPECT_TRUE(lives.IsLifeFull()) << "the first attempt's life refilled on its own time";
}

}  // namespace
