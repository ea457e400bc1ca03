/*
 * Checks TimeController's clocks, day tests, conversions and duration texts against tables of
 * worked values. Tests that need a clock use a world whose time is set by hand, so they can expect
 * exact seconds, while the static text and date functions are called without a world. One test
 * gives the clock a real time zone and walks it across both daylight saving changes. Others push
 * values to the ends of the 32-bit range and beyond the calendar.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "game/core/TimeController.h"
#include "testing/HeadlessWorld.h"

using engine::DateTime;
using engine::DateTimeKind;
using orvane::TimeController;
using testing_support::HeadlessWorld;

namespace {

// A world whose wall clock moves only when the test moves it.
testing_support::WorldOptions FrozenClock() {
  testing_support::WorldOptions options;
  options.clockFollowsFrames = false;
  return options;
}

constexpr std::int64_t kDay = 86400;
// 2026-01-01T00:00:00Z, a Thursday.
constexpr std::int64_t kNewYear2026 = 1767225600;

// Seconds since the epoch for a civil date and time read as UTC. The tests also use it to write
// down expected local wall-clock values, which the controller reports as if they were UTC.
std::int64_t Utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
  return engine::DaysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second;
}

// Holds a controller in a world with a frozen clock. The world is built before the constructor
// body runs, so the registry object has somewhere to live.
class TimeControllerTest : public ::testing::Test {
 protected:
  TimeControllerTest() { time = engine::GameObject::Create("Registry")->AddComponent<TimeController>(); }
  void SetUtc(std::int64_t seconds) { world.Clock().SetUtcSeconds(seconds); }

  HeadlessWorld world{FrozenClock()};
  TimeController* time = nullptr;
};

// The flag matters only when both hours and minutes are shown: 125 seconds read "2m 5s" either
// way, while 7260 seconds read "2h 1m" or "2h 1m 0s".
TEST(TimeTextTest, ShortWords) {
  struct Case {
    int seconds;
    bool withSec;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {0, false, "0s"},
      {59, true, "59s"},
      {60, true, "1m"},
      {125, false, "2m 5s"},
      {125, true, "2m 5s"},
      {3600, true, "1h"},                   // the seconds are dropped when the minutes are 0
      {3600 + 5, true, "1h"},
      {2 * 3600 + 60, false, "2h 1m"},
      {2 * 3600 + 60, true, "2h 1m 0s"},
      {23 * 3600 + 59 * 60 + 59, true, "23h 59m 59s"},
      {86400, false, "1 day"},
      {86400 + 3600 + 61, true, "1 day"},  // whatever the hours
      {2 * 86400 - 1, true, "1 day"},
      {2 * 86400, false, "2 days"},
      {3 * 86400 + 7200, true, "3 days"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(TimeController::GetPrettyTimeText(c.seconds, c.withSec), c.text) << c.seconds << " " << c.withSec;
  }
}

// Without seconds, anything under an hour shows its minutes alone, so 125 seconds become "02". The
// hours field grows past two digits instead of rolling over into days.
TEST(TimeTextTest, ClockStyle) {
  struct Case {
    int seconds;
    bool withSec;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {0, false, "00"},
      {0, true, "00:00"},
      {125, true, "02:05"},
      {125, false, "02"},
      {3599, true, "59:59"},
      {3600 + 2 * 60 + 5, true, "01:02:05"},
      {3600 + 2 * 60 + 5, false, "01:02"},
      {30 * 3600, false, "30:00"},
      {86400, true, "24:00:00"},           // a whole day counts as hours
      {100 * 3600, false, "100:00"},       // more than two digits of hours
      {2 * 86400 + 5 * 3600 + 7, true, "53:00:07"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(TimeController::GetPrettyTimeTextAlternate(c.seconds, c.withSec), c.text)
        << c.seconds << " " << c.withSec;
  }
}

// What counts is the UTC calendar day, not 24 hours gone by: one second across midnight is a new
// day, and 86399 seconds within the same day are not.
TEST_F(TimeControllerTest, NewUtcDayTest) {
  struct Case {
    std::int64_t now;
    std::int64_t timestamp;
    bool newDay;
  };
  // Midnight UTC on 11 January 2026, so adding or taking away a second moves to a known side of
  // the day's edge.
  const std::int64_t today = kNewYear2026 + 10 * kDay;
  // clang-format off
  const Case cases[] = {
      {today, 0, true},                         // never: always a new day
      {today, -5, true},
      {today, today - 1, true},                 // 23:59:59 yesterday, one second later
      {today + kDay - 1, today, false},         // 00:00:00 today, all day long
      {today + 12 * 3600, today + 3600, false},
      {today + kDay, today, true},
      {today, today + kDay, false},             // a stamp from the future is not a past day
  };
  // clang-format on
  for (const Case& c : cases) {
    SetUtc(c.now);
    EXPECT_EQ(time->CheckCurrentDayFutureFromGivenUTCTimestamp(static_cast<int>(c.timestamp)), c.newDay)
        << c.now << " " << c.timestamp;
  }
}

TEST_F(TimeControllerTest, LocalDaysFollowTheTimeZoneAcrossDaylightSaving) {
  // A POSIX time zone rule, in which the sign is reversed: CET-1 is one hour ahead of UTC. Summer
  // time runs from the last Sunday of March, at 02:00 by default, to the last Sunday of October at
  // 03:00 local time.
  ASSERT_TRUE(world.Clock().SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3"));
  struct Case {
    const char* what;
    std::int64_t utc;
    std::int64_t localWallClock;  // expected GetClientTimestamp
    std::int64_t days;            // expected GetPassedDaysUntilNow
    int untilMidnight;            // expected GetRemainingClientTimestampUntilMidnight
  };
  const std::int64_t jan1 = engine::DaysFromCivil(2026, 1, 1);
  const std::int64_t mar29 = engine::DaysFromCivil(2026, 3, 29);   // summer time starts at 01:00 UTC
  const std::int64_t oct25 = engine::DaysFromCivil(2026, 10, 25);  // summer time ends at 01:00 UTC
  // The time to midnight is counted on the wall clock, not in elapsed seconds. At 01:59:59 on 29
  // March it is 22 hours and 1 second, although the hour from 02:00 is skipped that night. One
  // second later the clock shows 03:00 and 21 hours are left.
  const Case cases[] = {
      {"UTC midnight is 01:00 in winter", Utc(2026, 1, 1), Utc(2026, 1, 1, 1), jan1, 23 * 3600},
      {"one second before local midnight", Utc(2026, 1, 1, 22, 59, 59), Utc(2026, 1, 1, 23, 59, 59), jan1, 1},
      {"local midnight exactly", Utc(2026, 1, 1, 23), Utc(2026, 1, 2), jan1 + 1, 86400},
      {"UTC midnight does not step the count", Utc(2026, 1, 2), Utc(2026, 1, 2, 1), jan1 + 1, 23 * 3600},
      {"last winter second", Utc(2026, 3, 29, 0, 59, 59), Utc(2026, 3, 29, 1, 59, 59), mar29, 22 * 3600 + 1},
      {"first summer second", Utc(2026, 3, 29, 1), Utc(2026, 3, 29, 3), mar29, 21 * 3600},
      {"summer local midnight is 22:00 UTC", Utc(2026, 3, 29, 22), Utc(2026, 3, 30), mar29 + 1, 86400},
      {"back to winter", Utc(2026, 10, 25, 1), Utc(2026, 10, 25, 2), oct25, 22 * 3600},
  };
  for (const Case& c : cases) {
    // The clock is set in UTC, and the local results are derived from it through the zone.
    SetUtc(c.utc);
    EXPECT_EQ(time->GetClientUTCTimestamp(), c.utc) << c.what;
    EXPECT_EQ(time->GetClientTimestamp(), c.localWallClock) << c.what;
    EXPECT_EQ(time->GetPassedDaysUntilNow(), c.days) << c.what;
    EXPECT_EQ(time->GetRemainingClientTimestampUntilMidnight(), c.untilMidnight) << c.what;
  }
}

TEST_F(TimeControllerTest, UtcSecondsAreTruncatedAndMinutesAdded) {
  // 999 milliseconds past the second must not round up to the next one.
  world.Clock().SetUtcMilliseconds(kNewYear2026 * 1000 + 999);
  EXPECT_EQ(time->GetClientUTCTimestamp(), kNewYear2026);
  EXPECT_EQ(time->AddMinutesToCurrentTimestamp(90), kNewYear2026 + 5400);
  // Negative minutes go back in time.
  EXPECT_EQ(time->AddMinutesToCurrentTimestamp(-1), kNewYear2026 - 60);
}

TEST_F(TimeControllerTest, BackendClockFollowsTheDeviceClockWithItsOffset) {
  SetUtc(kNewYear2026);
  EXPECT_EQ(time->GetServerUTCTimestamp(), kNewYear2026) << "no backend answer yet: no offset";
  time->SetServerTimestamp(static_cast<int>(kNewYear2026 + 300));
  EXPECT_EQ(time->GetServerUTCTimestamp(), kNewYear2026 + 300);
  SetUtc(kNewYear2026 + 1000);
  // The stored offset is 300 seconds, so when the device clock moves on by 1000 the backend time
  // reads 1300.
  EXPECT_EQ(time->GetServerUTCTimestamp(), kNewYear2026 + 1300);
  // The device is now at +1000 and the backend at +0, so the offset becomes -1000 and replaces the
  // old one rather than adding to it.
  time->SetServerTimestamp(static_cast<int>(kNewYear2026));  // the device runs ahead now
  EXPECT_EQ(time->GetServerUTCTimestamp(), kNewYear2026);

  // Extreme values wrap like 32-bit time does instead of overflowing.
  SetUtc(std::numeric_limits<std::int32_t>::max());
  // The smallest value minus the largest is -4294967295, which wraps to an offset of 1. Adding 1
  // to the largest value then wraps round to the smallest.
  time->SetServerTimestamp(std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(time->GetServerUTCTimestamp(), std::numeric_limits<std::int32_t>::min());

  // The fetched server time is a field of its own, untouched by the SetServerTimestamp calls
  // above.
  EXPECT_EQ(time->GetServerTime(), 0) << "the fetched server time is 0 until a fetch succeeds";
  time->SetServerTime(1234);
  EXPECT_EQ(time->GetServerTime(), 1234);
}

TEST(DateTimeConversionTest, WallClockValuesAndUtcDates) {
  struct Case {
    DateTime dateTime;
    int timestamp;
  };
  // The cases include the epoch, the second before it and 2038-01-19 03:14:07, the last second a
  // signed 32-bit value can hold.
  const Case cases[] = {
      {{1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc}, 0},
      {{2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc}, static_cast<int>(kNewYear2026)},
      {{2026, 3, 29, 2, 30, 15, 0, DateTimeKind::Utc}, static_cast<int>(Utc(2026, 3, 29, 2, 30, 15))},
      {{2038, 1, 19, 3, 14, 7, 0, DateTimeKind::Utc}, std::numeric_limits<std::int32_t>::max()},
      {{1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeController::DateTimeToTimeStamp(c.dateTime), c.timestamp);
    // Converts back as well, so each row must survive the round trip.
    EXPECT_EQ(TimeController::TimeStampToUniversalDateTime(c.timestamp), c.dateTime) << c.timestamp;
  }
  // The kind is not converted: a local date-time counts as its wall-clock value.
  DateTime local{2026, 1, 1, 12, 0, 0, 0, DateTimeKind::Local};
  // Noon gives 12 * 3600 = 43200 seconds past midnight, with no zone offset taken off.
  EXPECT_EQ(TimeController::DateTimeToTimeStamp(local), kNewYear2026 + 12 * 3600);
  // Fractions of a second are truncated toward zero.
  EXPECT_EQ(TimeController::DateTimeToTimeStamp({2026, 1, 1, 0, 0, 0, 999, DateTimeKind::Utc}), kNewYear2026);
  // This is -500 milliseconds, and -500 / 1000 is 0 rather than -1, so the half second before the
  // epoch lands on the epoch.
  EXPECT_EQ(TimeController::DateTimeToTimeStamp({1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc}), 0);
  // Going the other way the fraction is kept: 1.5 seconds are 1500 milliseconds, which is second 1
  // and 500 milliseconds.
  EXPECT_EQ(TimeController::TimeStampToUniversalDateTime(1.5).Millisecond(), 500);

  const DateTime epoch{1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc};
  EXPECT_EQ(TimeController::TimeStampToUniversalDateTime(std::nan("")), epoch);
  EXPECT_EQ(TimeController::TimeStampToUniversalDateTime(std::numeric_limits<double>::infinity()), epoch);
  // Finite, but far past the year 9999, so the range test turns it away rather than the finite
  // test.
  EXPECT_EQ(TimeController::TimeStampToUniversalDateTime(1e300), epoch);
}

}  // namespace
