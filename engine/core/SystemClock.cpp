/*
 * Reads UTC from the system clock and gets the local offset from the C library for the instant
 * asked about, so daylight saving follows that instant, not the present. A failed conversion gives
 * 0.
 */
#include "engine/core/SystemClock.h"

#include <chrono>
#include <ctime>

namespace engine {

std::int64_t SystemClock::UtcNowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t SystemClock::LocalOffsetSeconds(std::int64_t utcSeconds) const {
  std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace engine
