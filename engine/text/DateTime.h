#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Whether a date and time is UTC, local wall-clock time, or neither said.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time of day (proleptic Gregorian, years 1 to 9999) in ticks of 100 ns since
// 0001-01-01 00:00, with its kind. A local value also carries its offset from UTC, which the "z"
// and "K" patterns write. Values outside the range are clamped to it.
class DateTime {
 public:
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  DateTime() = default;
  // Out-of-range fields are clamped (month 13 is December, day 31 of April is the 30th).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // The instant `milliseconds` after 1970-01-01 00:00 UTC, as a UTC value.
  static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
  static DateTime FromUnixSeconds(double seconds);
  // A local wall-clock value for a UTC instant and the local offset at that instant.
  static DateTime LocalFromUnixMilliseconds(std::int64_t utcMilliseconds, std::int32_t offsetSeconds);

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  std::int32_t OffsetSeconds() const { return offsetSeconds_; }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // 0 for Sunday to 6 for Saturday.
  int DayOfWeek() const;

  // The wall-clock fields read as if they were UTC, as seconds or milliseconds since 1970-01-01.
  std::int64_t ToUnixSeconds() const;
  std::int64_t ToUnixMilliseconds() const;

  // The text in the invariant culture. Standard patterns: "d" 01/31/2026, "D" Saturday, 31 January
  // 2026, "t" 14:05, "T" 14:05:09, "f", "F", "g", "G" 01/31/2026 14:05:09 (the default), "M",
  // "Y", "s", "u", "o", "R". Anything longer is a custom pattern: d dd ddd dddd M MM MMM MMMM y yy
  // yyy yyyy h hh H HH m mm s ss f..fffffff F..FFFFFFF t tt z zz zzz K : / with quoted or escaped
  // literals ("dd-MM-yyyy" gives 31-01-2026).
  std::string ToString(std::string_view format = "G") const;

  bool operator==(const DateTime& other) const { return ticks_ == other.ticks_ && kind_ == other.kind_; }

 private:
  void Civil(int& year, int& month, int& day) const;

  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
  std::int32_t offsetSeconds_ = 0;
};

}  // namespace engine
