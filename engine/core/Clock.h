#pragma once
#include <cstdint>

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

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day);
void CivilFromDays(std::int64_t days, int& year, unsigned& month, unsigned& day);

}  // namespace engine
