#pragma once
#include <cstdint>
#include <string>

namespace engine {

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

}  // namespace engine
