/*
 * Returns a hand-set time and a local offset that comes from the zone rule when it is valid, else
 * from the fixed offset.
 */
#include "engine/core/ScriptedClock.h"

namespace engine {

ScriptedClock::ScriptedClock(std::int64_t utcMilliseconds) : utcMs_(utcMilliseconds) {}

std::int32_t ScriptedClock::LocalOffsetSeconds(std::int64_t utcSeconds) const {
  return zone_.IsValid() ? zone_.OffsetAt(utcSeconds) : fixedOffset_;
}

void ScriptedClock::SetFixedOffset(std::int32_t seconds) {
  fixedOffset_ = seconds;
  // Without this reset a valid zone would keep hiding the new offset.
  zone_ = PosixTimeZone();
}

bool ScriptedClock::SetTimeZone(const std::string& posixRule) {
  PosixTimeZone zone = PosixTimeZone::Parse(posixRule);
  if (!zone.IsValid()) return false;
  zone_ = zone;
  return true;
}

}  // namespace engine
