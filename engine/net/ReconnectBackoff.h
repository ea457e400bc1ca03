#pragma once

#include "engine/core/Random.h"

namespace engine {

// The delay before a reconnection attempt: `initial` doubled per earlier attempt, at most
// `maximum`, then moved by up to `randomization` of itself, down or up as a draw of `rng` says,
// and kept within `maximum`. Attempt 0 is the first retry. Seconds.
struct ReconnectBackoff {
  double initial = 1.0;
  double maximum = 5.0;
  double randomization = 0.5;

  double Delay(int attempt, Rng& rng) const;
};

}  // namespace engine
