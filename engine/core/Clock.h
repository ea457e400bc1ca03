#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// The wall clock: UTC now and the local offset (with daylight saving) at any UTC instant. Game code
// reads the time only through the engine's Clock so tests can script it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t UtcNowMilliseconds() const = 0;
  // Seconds to add to a UTC instant to get the local wall time at that instant.
  virtual std::int32_t LocalOffsetSeconds(std::int64_t utcSeconds) const = 0;

  std::int64_t UtcNowSeconds() const;
  // The local wall time now, as milliseconds of a UTC-style timeline.
  std::int64_t LocalNowMilliseconds() const;
};

// The machine's clock and time zone.
class SystemClock final : public Clock {
 public:
  std::int64_t UtcNowMilliseconds() const override;
  std::int32_t LocalOffsetSeconds(std::int64_t utcSeconds) const override;
};

// A time zone given by a POSIX TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3" or "UTC0".
// Supports the "Mm.w.d[/time]" transition form, which every current zone rule uses.
class PosixTimeZone {
 public:
  // Returns an empty optional-like zone (IsValid false) when the text is not understood.
  static PosixTimeZone Parse(const std::string& rule);
  bool IsValid() const { return valid_; }
  std::int32_t OffsetAt(std::int64_t utcSeconds) const;

 private:
  struct Transition {
    int month = 0, week = 0, weekday = 0;
    int secondsOfDay = 7200;
  };
  bool valid_ = false;
  bool hasDst_ = false;
  std::int32_t standardOffset_ = 0;  // seconds east of UTC
  std::int32_t dstOffset_ = 0;
  Transition start_, end_;
  static std::int64_t TransitionUtc(int year, const Transition& t, std::int32_t offsetBefore);
};

// A clock that tests and the headless host move by hand.
class ScriptedClock final : public Clock {
 public:
  explicit ScriptedClock(std::int64_t utcMilliseconds = 1767225600000LL /* 2026-01-01 */);
  std::int64_t UtcNowMilliseconds() const override { return utcMs_; }
  std::int32_t LocalOffsetSeconds(std::int64_t utcSeconds) const override;

  void SetUtcMilliseconds(std::int64_t ms) { utcMs_ = ms; }
  void SetUtcSeconds(std::int64_t s) { utcMs_ = s * 1000; }
  void AdvanceMilliseconds(std::int64_t ms) { utcMs_ += ms; }
  void AdvanceSeconds(double s) { utcMs_ += static_cast<std::int64_t>(s * 1000.0); }
  void SetFixedOffset(std::int32_t seconds);
  // Uses a POSIX TZ rule; returns false (and keeps the old zone) when it is not understood.
  bool SetTimeZone(const std::string& posixRule);

 private:
  std::int64_t utcMs_;
  std::int32_t fixedOffset_ = 0;
  PosixTimeZone zone_;
};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day);
void CivilFromDays(std::int64_t days, int& year, unsigned& month, unsigned& day);

}  // namespace engine
