/*
 * Converts between a count of 100 ns ticks, calendar fields, Unix time and patterned text. The
 * constructor and the factories clamp their input, so the tick count stays between 0 and
 * kMaxTicks, and the getters can divide and take remainders without handling negatives. Calendar
 * work goes through day numbers: ticks give whole days, kEpochDays shifts them to count from 1970,
 * and CivilFromDays splits them. ToString first expands a one-letter format into a pattern, then
 * walks that pattern from left to right, appending to one string.
 */
#include "engine/text/DateTime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"

namespace engine {
namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, because it indexes the table directly; the constructor clamps
// it before calling.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Pads with zeros but never cuts: Pad(5, 2) is "05" and Pad(2026, 3) stays "2026". A minus sign
// comes on top of the width.
std::string Pad(std::int64_t value, int width) {
  std::string s = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width - static_cast<int>(s.size())), '0');
  return value < 0 ? "-" + s : s;
}

// Only a single character can name a standard pattern. Other text, and a single letter not listed
// here such as "H", comes back unchanged and is read as a custom pattern. Quotes in the results
// protect literals: the M of GMT would otherwise be written as the month.
std::string_view Expand(std::string_view format) {
  if (format.size() != 1) return format;
  switch (format[0]) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'M':
    case 'm': return "MMMM dd";
    case 'Y':
    case 'y': return "yyyy MMMM";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'R':
    case 'r': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default: return format;
  }
}

std::string Offset(std::int32_t seconds, int width) {
  const char sign = seconds < 0 ? '-' : '+';
  // The sign is taken off before dividing so that hours and minutes are both positive: -12600
  // gives 3 and 30, written "-03:30" at width 3, "-03" at width 2 and "-3" at width 1.
  const std::int32_t a = std::abs(seconds);
  const int hours = a / 3600;
  const int minutes = (a % 3600) / 60;
  if (width == 1) return sign + std::to_string(hours);
  if (width == 2) return sign + Pad(hours, 2);
  return sign + Pad(hours, 2) + ":" + Pad(minutes, 2);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  // The upper limit depends on the year and month, so both must be clamped first: 2023-02-30
  // becomes the 28th, 2024-02-30 the 29th.
  day = std::clamp(day, 1, DaysInMonth(year, month));
  hour = std::clamp(hour, 0, 23);
  minute = std::clamp(minute, 0, 59);
  second = std::clamp(second, 0, 59);
  millisecond = std::clamp(millisecond, 0, 999);
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDays;
  ticks_ = days * kTicksPerDay + (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond +
           static_cast<std::int64_t>(millisecond) * kTicksPerMillisecond;
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
  DateTime d;
  // Keeps the range that the getters depend on. The offset stays 0 here, even for a Local kind.
  d.ticks_ = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
  d.kind_ = kind;
  return d;
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
  constexpr std::int64_t kMinMs = -kUnixEpochTicks / kTicksPerMillisecond;
  constexpr std::int64_t kMaxMs = (kMaxTicks - kUnixEpochTicks) / kTicksPerMillisecond;
  // Clamping comes before the multiplication by 10,000, which could overflow for a large count.
  milliseconds = std::clamp(milliseconds, kMinMs, kMaxMs);
  return FromTicks(kUnixEpochTicks + milliseconds * kTicksPerMillisecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixSeconds(double seconds) {
  // NaN passes through std::clamp unchanged and has no meaningful integer for llround, so it is
  // read as 1970-01-01.
  if (std::isnan(seconds)) seconds = 0;
  constexpr double kMin = -static_cast<double>(kUnixEpochTicks) / kTicksPerSecond;
  constexpr double kMax = static_cast<double>(kMaxTicks - kUnixEpochTicks) / kTicksPerSecond;
  seconds = std::clamp(seconds, kMin, kMax);
  // As a double, kMax rounds up to 253402300800 seconds, one tick past the end of year 9999; the
  // clamp in FromTicks brings that back to kMaxTicks.
  return FromTicks(kUnixEpochTicks + std::llround(seconds * static_cast<double>(kTicksPerSecond)), DateTimeKind::Utc);
}

DateTime DateTime::LocalFromUnixMilliseconds(std::int64_t utcMilliseconds, std::int32_t offsetSeconds) {
  // The offset is added to the instant, so the ticks hold wall-clock time: 0 ms with an offset of
  // 3600 reads 01:00. The Utc kind set by the call is then replaced.
  DateTime d = FromUnixMilliseconds(utcMilliseconds + static_cast<std::int64_t>(offsetSeconds) * 1000);
  d.kind_ = DateTimeKind::Local;
  d.offsetSeconds_ = offsetSeconds;
  return d;
}

void DateTime::Civil(int& year, int& month, int& day) const {
  unsigned m = 1, dd = 1;
  CivilFromDays(ticks_ / kTicksPerDay - kEpochDays, year, m, dd);
  month = static_cast<int>(m);
  day = static_cast<int>(dd);
}

int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}
// Each getter drops the larger units with a remainder, then divides by its own unit; % and / have
// equal precedence and run from left to right.
int DateTime::Hour() const { return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ % kTicksPerSecond / kTicksPerMillisecond); }
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }

// One tick before 1970 gives -((1 + 9999) / 10000) = -1, where plain division would give 0. The
// stored offset is not subtracted.
std::int64_t DateTime::ToUnixMilliseconds() const {
  const std::int64_t delta = ticks_ - kUnixEpochTicks;
  // Floor division, so instants before 1970 round towards the past.
  return delta >= 0 ? delta / kTicksPerMillisecond : -((-delta + kTicksPerMillisecond - 1) / kTicksPerMillisecond);
}

std::int64_t DateTime::ToUnixSeconds() const {
  const std::int64_t delta = ticks_ - kUnixEpochTicks;
  return delta >= 0 ? delta / kTicksPerSecond : -((-delta + kTicksPerSecond - 1) / kTicksPerSecond);
}

std::string DateTime::ToString(std::string_view format) const {
  if (format.empty()) format = "G";
  const std::string_view pattern = Expand(format);
  int year, month, day;
  Civil(year, month, day);
  const int hour = Hour();
  const std::int64_t fraction = ticks_ % kTicksPerSecond;  // 7 digits

  std::string out;
  std::size_t i = 0;
  // Counts how often the letter at `i` repeats without moving `i`. The count picks the form of the
  // field and, as `n`, tells the end of the loop how many pattern characters were used.
  auto run = [&](char c) {
    std::size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    return static_cast<int>(n);
  };
  while (i < pattern.size()) {
    const char c = pattern[i];
    int n = 1;
    switch (c) {
      case 'd':
        n = run(c);
        if (n == 1 || n == 2)
          out += Pad(day, n);
        else if (n == 3)
          out += kDayShort[DayOfWeek()];
        else
          out += kDayNames[DayOfWeek()];
        break;
      case 'M':
        n = run(c);
        if (n == 1 || n == 2)
          out += Pad(month, n);
        else if (n == 3)
          out += kMonthShort[month - 1];
        else
          out += kMonthNames[month - 1];
        break;
      case 'y':
        n = run(c);
        // One or two letters write the year within its century, so 2005 is "5" for "y" and "05"
        // for "yy"; longer runs pad the full year.
        out += n <= 2 ? Pad(year % 100, n) : Pad(year, n);
        break;
      case 'h':
        n = run(c);
        // Hours 0 and 12 both read as 12, and 13 reads as 1.
        out += Pad(hour % 12 == 0 ? 12 : hour % 12, std::min(n, 2));
        break;
      case 'H':
        n = run(c);
        out += Pad(hour, std::min(n, 2));
        break;
      case 'm':
        n = run(c);
        out += Pad(Minute(), std::min(n, 2));
        break;
      case 's':
        n = run(c);
        out += Pad(Second(), std::min(n, 2));
        break;
      case 'f':
      case 'F': {
        n = run(c);
        const int width = std::min(n, 7);
        // Padding to 7 digits first keeps the leading zeros of the fraction. The cut truncates
        // instead of rounding: 1,239,999 ticks under "fff" is "123", so the fraction never carries
        // into the seconds.
        std::string digits = Pad(fraction, 7).substr(0, static_cast<std::size_t>(width));
        // "F" drops trailing zeros. If none of the digits remain, the point written just before
        // goes too, so "ss.FFF" on a whole second gives "09", not "09.".
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't':
        n = run(c);
        out += hour < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM");
        break;
      case 'z':
        n = run(c);
        out += Offset(offsetSeconds_, std::min(n, 3));
        break;
      case 'K':
        // An Unspecified value writes nothing here, whereas "z" writes the stored offset whatever
        // the kind.
        if (kind_ == DateTimeKind::Utc)
          out += 'Z';
        else if (kind_ == DateTimeKind::Local)
          out += Offset(offsetSeconds_, 3);
        break;
      case ':': out += ':'; break;
      case '/': out += '/'; break;
      case '\'':
      case '"': {
        const std::size_t end = pattern.find(c, i + 1);
        // An unclosed quote takes the rest of the pattern as literal text. When closed, `n` also
        // covers both quotes: 'T' advances by 3.
        const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
        out.append(pattern.substr(i + 1, stop - i - 1));
        n = static_cast<int>(stop - i + (end == std::string_view::npos ? 0 : 1));
        break;
      }
      case '\\':
        if (i + 1 < pattern.size()) out += pattern[i + 1];
        // Skips the backslash and the character it escapes. After a trailing backslash `i` passes
        // the end, which the loop condition allows.
        n = 2;
        break;
      // Writes nothing, but makes a lone letter a custom pattern: "%d" is two characters long, so
      // Expand leaves it alone and the day number is written.
      case '%': break;
      default: out += c; break;
    }
    i += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace engine
