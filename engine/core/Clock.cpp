/*
 * Derives whole seconds and local time from the clock's virtual reads, and converts between dates
 * and day counts in integer arithmetic.
 */
#include "engine/core/Clock.h"

namespace engine {

std::int64_t Clock::UtcNowSeconds() const {
  std::int64_t ms = UtcNowMilliseconds();
  // Rounds down before 1970 too: -1500 ms gives -2 s, where plain division would give -1.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::int64_t Clock::LocalNowMilliseconds() const {
  std::int64_t ms = UtcNowMilliseconds();
  return ms + static_cast<std::int64_t>(LocalOffsetSeconds(UtcNowSeconds())) * 1000;
}

std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  // Years start in March here, which puts the leap day last; January and February count with the
  // year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days; the adjustment rounds negative years down.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, unsigned& month, unsigned& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int y = static_cast<int>(yoe) + static_cast<int>(era) * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = y + (month <= 2);
}

}  // namespace engine
