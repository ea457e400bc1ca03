/*
 * Reads the engine's clock and turns it into 32-bit Unix seconds, day counts and duration texts.
 * The sums are done in 64 bits and narrowed by Wrap at the end, so extreme values wrap instead of
 * overflowing. Backend time is stored as an offset from the device clock, so it advances with that
 * clock between answers. Day arithmetic on local time rounds down, while conversions to whole
 * seconds round toward zero.
 */
#include "game/core/TimeController.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/text/NumberText.h"

namespace orvane {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMillisecondsPerDay = kSecondsPerDay * 1000;

// Unix seconds wrap around like the game's 32-bit time values do.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// Rounds toward minus infinity, where C++ division rounds toward zero. For -1 / 86400 the quotient
// is 0 with a remainder, and the signs differ, so the result is -1: the second before the epoch
// belongs to the day before it.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

const engine::Clock& TheClock() { return engine::Engine::Instance().GetClock(); }

std::int64_t LocalNowSeconds() { return FloorDiv(TheClock().LocalNowMilliseconds(), 1000); }

std::string D2(std::int64_t value) { return engine::FormatInteger(value, "D2"); }

struct Parts {
  std::int64_t days, hours, minutes, seconds;
};

// A duration split like a time span: every part truncated toward zero.
Parts Split(int timeStamp) {
  const std::int64_t t = timeStamp;
  return {t / kSecondsPerDay, (t / 3600) % 24, (t / 60) % 60, t % 60};
}

}  // namespace

int TimeController::GetClientUTCTimestamp() const {
  // Truncated toward zero, like every conversion to whole seconds here.
  return Wrap(TheClock().UtcNowMilliseconds() / 1000);
}

int TimeController::GetClientTimestamp() const {
  const engine::Clock& clock = TheClock();
  const std::int64_t utc = clock.UtcNowMilliseconds() / 1000;
  // The offset is asked for at the current UTC moment, so it follows daylight saving.
  return Wrap(utc + clock.LocalOffsetSeconds(clock.UtcNowSeconds()));
}

void TimeController::SetServerTimestamp(int serverTime) {
  // Even if the difference wraps, GetServerUTCTimestamp adds it back with the same wrapping and
  // gets serverTime again while the device clock stands still.
  _serverDeltaTimestamp = Wrap(static_cast<std::int64_t>(serverTime) - GetClientUTCTimestamp());
}

int TimeController::GetServerUTCTimestamp() const {
  return Wrap(static_cast<std::int64_t>(GetClientUTCTimestamp()) + _serverDeltaTimestamp);
}

bool TimeController::CheckCurrentDayFutureFromGivenUTCTimestamp(int timestamp) const {
  if (timestamp <= 0) return true;
  return GetClientUTCTimestamp() / kSecondsPerDay > timestamp / kSecondsPerDay;
}

int TimeController::GetPassedDaysUntilNow() const {
  return static_cast<int>(FloorDiv(LocalNowSeconds(), kSecondsPerDay));
}

int TimeController::GetRemainingClientTimestampUntilMidnight() const {
  const std::int64_t local = LocalNowSeconds();
  // Lies between 0 and 86399 because of the rounding down, so the result is 86400 at midnight
  // exactly and never 0.
  const std::int64_t intoDay = local - FloorDiv(local, kSecondsPerDay) * kSecondsPerDay;
  return static_cast<int>(kSecondsPerDay - intoDay);
}

int TimeController::AddMinutesToCurrentTimestamp(int minutes) const {
  return Wrap(static_cast<std::int64_t>(GetClientUTCTimestamp()) + static_cast<std::int64_t>(minutes) * 60);
}

int TimeController::DateTimeToTimeStamp(const engine::DateTime& dateTime) {
  // Truncated toward zero, like every conversion to whole seconds here.
  return Wrap(dateTime.ToUnixMilliseconds() / 1000);
}

engine::DateTime TimeController::TimeStampToUniversalDateTime(double timeStamp) {
  static const double kMin = static_cast<double>(engine::DaysFromCivil(1, 1, 1) * kMillisecondsPerDay);
  static const double kMax = static_cast<double>(engine::DaysFromCivil(10000, 1, 1) * kMillisecondsPerDay - 1);
  const double ms = std::round(timeStamp * 1000.0);
  // Has to come before the cast: converting a NaN or an out-of-range double to an integer is
  // undefined.
  if (!std::isfinite(ms) || ms < kMin || ms > kMax) return engine::DateTime::FromUnixMilliseconds(0);
  return engine::DateTime::FromUnixMilliseconds(static_cast<std::int64_t>(ms));
}

std::string TimeController::GetPrettyTimeText(int timeStamp, bool withSec) {
  const Parts p = Split(timeStamp);
  if (p.days > 1) return std::to_string(p.days) + " days";
  if (p.days == 1) return "1 day";
  // The one branch that looks at withSec. A whole hour with no minutes falls through to the next
  // test, which drops the seconds.
  if (p.hours >= 1 && p.minutes != 0) {
    std::string text = std::to_string(p.hours) + "h " + std::to_string(p.minutes) + "m";
    return withSec ? text + " " + std::to_string(p.seconds) + "s" : text;
  }
  if (p.hours >= 1) return std::to_string(p.hours) + "h";
  if (p.minutes >= 1 && p.seconds != 0) return std::to_string(p.minutes) + "m " + std::to_string(p.seconds) + "s";
  if (p.minutes >= 1) return std::to_string(p.minutes) + "m";
  return std::to_string(p.seconds) + "s";
}

std::string TimeController::GetPrettyTimeTextAlternate(int timeStamp, bool withSec) {
  const Parts p = Split(timeStamp);
  if (p.days > 0 || p.hours >= 1) {
    // Days are folded into the hours: 1 day and 6 hours give 30.
    const std::int64_t hours = p.days * 24 + p.hours;
    return withSec ? D2(hours) + ":" + D2(p.minutes) + ":" + D2(p.seconds) : D2(hours) + ":" + D2(p.minutes);
  }
  return withSec ? D2(p.minutes) + ":" + D2(p.seconds) : D2(p.minutes);
}

}  // namespace orvane
