#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/text/DateTime.h"

namespace orvane {

// The game's clocks, all in 32-bit signed Unix seconds: the device's UTC and local time (read
// through the engine's clock), the backend clock (an offset taken from backend answers), the
// server time fetched by the registry and advanced by its one-second ticker, the once-a-day tests
// and the two short duration texts shown to the player. A component of the persistent registry.
class TimeController : public engine::Component {
 public:
  // Device UTC now.
  int GetClientUTCTimestamp() const;
  // The device's local wall-clock time read as if it were UTC (UTC seconds plus the local offset).
  int GetClientTimestamp() const;

  // Takes the backend's time from an answer; GetServerUTCTimestamp follows it from then on.
  void SetServerTimestamp(int serverTime);
  int GetServerUTCTimestamp() const;

  // The fetched server time: 0 until the first successful fetch.
  void SetServerTime(int time) { _serverTime = time; }
  int GetServerTime() const { return _serverTime; }

  // True when `timestamp` is 0 or negative, or when a new UTC day has begun since it.
  bool CheckCurrentDayFutureFromGivenUTCTimestamp(int timestamp) const;
  // Whole days from 1970-01-01 to the local wall-clock now; steps at local midnight.
  int GetPassedDaysUntilNow() const;
  // Seconds from the local wall-clock now to the next local midnight (1 to 86400).
  int GetRemainingClientTimestampUntilMidnight() const;
  int AddMinutesToCurrentTimestamp(int minutes) const;

  // Seconds between 1970-01-01 00:00 and the date and time, both read as wall-clock values (the
  // kind is not converted).
  static int DateTimeToTimeStamp(const engine::DateTime& dateTime);
  // The UTC date and time `timeStamp` seconds after the epoch. A value that is not a finite
  // number inside the calendar's range gives the epoch.
  static engine::DateTime TimeStampToUniversalDateTime(double timeStamp);

  // Short words for a duration in seconds: "3 days", "1 day", "2h 1m", "2h 1m 0s", "1h", "2m 5s",
  // "2m", "59s".
  static std::string GetPrettyTimeText(int timeStamp, bool withSec);
  // Clock style for a duration in seconds: "30:00", "01:02:05", "02:05", "02".
  static std::string GetPrettyTimeTextAlternate(int timeStamp, bool withSec);

 private:
  std::int32_t _serverDeltaTimestamp = 0;
  std::int32_t _serverTime = 0;
};

}  // namespace orvane
