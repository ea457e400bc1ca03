#pragma once
#include <cstdint>

#include "engine/core/Clock.h"

namespace engine {

// The machine's clock and time zone.
class SystemClock final : public Clock {
 public:
  std::int64_t UtcNowMilliseconds() const override;
  std::int32_t LocalOffsetSeconds(std::int64_t utcSeconds) const override;
};

}  // namespace engine
