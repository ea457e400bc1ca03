#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/PosixTimeZone.h"

namespace engine {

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

}  // namespace engine
