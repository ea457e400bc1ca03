/*
 * Turns a POSIX TZ string into UTC offsets and two yearly transition rules, then answers which
 * offset holds at a given UTC second. Parsing runs left to right on one shared cursor, so the
 * steps must keep the order of the text, and a failed step returns the zone with valid_ still
 * false. For a zone with daylight time, OffsetAt works out both transitions anew for the year of
 * the instant it is given.
 */
#include "engine/core/PosixTimeZone.h"

#include <cctype>

#include "engine/core/Clock.h"

namespace engine {

namespace {

struct Cursor {
  const std::string& s;
  std::size_t i = 0;
  bool AtEnd() const { return i >= s.size(); }
  // Gives '\0' at the end, which matches no digit, sign or separator, so the parsers need no
  // bounds check of their own.
  char Peek() const { return AtEnd() ? '\0' : s[i]; }
};

bool ParseName(Cursor& c) {
  // The quoted form lets a name hold digits and signs, as in "<+03>-3".
  if (c.Peek() == '<') {
    while (!c.AtEnd() && c.Peek() != '>') ++c.i;
    if (c.AtEnd()) return false;
    ++c.i;
    return true;
  }
  std::size_t start = c.i;
  while (!c.AtEnd() && std::isalpha(static_cast<unsigned char>(c.Peek()))) ++c.i;
  return c.i - start >= 3;
}

bool ParseNumber(Cursor& c, int& out) {
  if (!std::isdigit(static_cast<unsigned char>(c.Peek()))) return false;
  out = 0;
  while (std::isdigit(static_cast<unsigned char>(c.Peek()))) {
    out = out * 10 + (c.Peek() - '0');
    // Stops long before out can overflow, and keeps hours * 3600 in ParseTime within an int.
    if (out > 100000) return false;
    ++c.i;
  }
  return true;
}

// [+-]hh[:mm[:ss]] in seconds.
bool ParseTime(Cursor& c, int& seconds) {
  int sign = 1;
  if (c.Peek() == '+' || c.Peek() == '-') {
    sign = c.Peek() == '-' ? -1 : 1;
    ++c.i;
  }
  int h = 0, m = 0, s = 0;
  if (!ParseNumber(c, h)) return false;
  if (c.Peek() == ':') {
    ++c.i;
    if (!ParseNumber(c, m)) return false;
    if (c.Peek() == ':') {
      ++c.i;
      if (!ParseNumber(c, s)) return false;
    }
  }
  // The sign covers the minutes and seconds too: "-1:30" gives -5400.
  seconds = sign * (h * 3600 + m * 60 + s);
  return true;
}

}  // namespace

PosixTimeZone PosixTimeZone::Parse(const std::string& rule) {
  PosixTimeZone zone;
  Cursor c{rule};
  int offset = 0;
  if (!ParseName(c) || !ParseTime(c, offset)) return zone;
  zone.standardOffset_ = -offset;  // POSIX counts west of UTC as positive
  if (c.AtEnd()) {
    zone.valid_ = true;
    return zone;
  }
  if (!ParseName(c)) return zone;
  // Daylight time is one hour ahead unless the text gives its own offset: "CET-1CEST" yields 3600
  // and 7200.
  zone.dstOffset_ = zone.standardOffset_ + 3600;
  if (c.Peek() != ',' && !c.AtEnd()) {
    int dst = 0;
    if (!ParseTime(c, dst)) return zone;
    zone.dstOffset_ = -dst;
  }
  auto parseTransition = [&](Transition& t) {
    if (c.Peek() != ',') return false;
    ++c.i;
    if (c.Peek() != 'M') return false;
    ++c.i;
    if (!ParseNumber(c, t.month) || c.Peek() != '.') return false;
    ++c.i;
    if (!ParseNumber(c, t.week) || c.Peek() != '.') return false;
    ++c.i;
    if (!ParseNumber(c, t.weekday)) return false;
    if (c.Peek() == '/') {
      ++c.i;
      if (!ParseTime(c, t.secondsOfDay)) return false;
    }
    return t.month >= 1 && t.month <= 12 && t.week >= 1 && t.week <= 5 && t.weekday >= 0 && t.weekday <= 6;
  };
  // A daylight name needs both transitions and nothing after them; otherwise hasDst_ stays false
  // too.
  if (!parseTransition(zone.start_) || !parseTransition(zone.end_) || !c.AtEnd()) return zone;
  zone.hasDst_ = true;
  zone.valid_ = true;
  return zone;
}

std::int64_t PosixTimeZone::TransitionUtc(int year, const Transition& t, std::int32_t offsetBefore) {
  std::int64_t first = DaysFromCivil(year, static_cast<unsigned>(t.month), 1);
  // 1970-01-01 was a Thursday (weekday 4).
  int firstWeekday = static_cast<int>(((first % 7) + 7 + 4) % 7);
  // Week 5 means the last such weekday, so the day may overshoot and is pulled back by weeks
  // below. For M10.5.0 in 2024, 1 October is a Tuesday (2): 1 + 5 + 28 = 34, which becomes 27.
  int day = 1 + (t.weekday - firstWeekday + 7) % 7 + (t.week - 1) * 7;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int monthDays = kDays[t.month - 1];
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (t.month == 2 && leap) monthDays = 29;
  while (day > monthDays) day -= 7;
  std::int64_t localSeconds = (first + day - 1) * 86400 + t.secondsOfDay;
  return localSeconds - offsetBefore;
}

std::int32_t PosixTimeZone::OffsetAt(std::int64_t utcSeconds) const {
  if (!hasDst_) return standardOffset_;
  // Rounds down, so second -1 falls on day -1 and not on day 0.
  std::int64_t days = utcSeconds >= 0 ? utcSeconds / 86400 : -((-utcSeconds + 86399) / 86400);
  int year;
  unsigned m, d;
  CivilFromDays(days, year, m, d);
  std::int64_t start = TransitionUtc(year, start_, standardOffset_);
  // Each transition's local time is read in the offset in force just before it, hence daylight
  // time for the end.
  std::int64_t end = TransitionUtc(year, end_, dstOffset_);
  bool inDst = start < end ? (utcSeconds >= start && utcSeconds < end)
                           : (utcSeconds >= start || utcSeconds < end);  // southern hemisphere
  return inDst ? dstOffset_ : standardOffset_;
}

}  // namespace engine
