/*
 * Computes a capped exponential delay and spreads it with one random draw; the defaults give 1, 2,
 * 4, 5, 5 seconds before the spread.
 */
#include "engine/net/ReconnectBackoff.h"

#include <algorithm>
#include <cmath>

namespace engine {

double ReconnectBackoff::Delay(int attempt, Rng& rng) const {
  double delay = initial;
  for (int i = 0; i < attempt && delay < maximum; ++i) delay *= 2.0;
  delay = std::min(delay, maximum);
  const double factor = std::clamp(randomization, 0.0, 1.0);
  if (factor > 0.0) {
    const double draw = rng.NextDouble();
    const double deviation = draw * factor * delay;
    // The draw's first decimal digit picks the direction, even for shorter: 0.25 with factor 0.5
    // turns 4 into 3.5.
    delay = (static_cast<int>(draw * 10.0) & 1) == 0 ? delay - deviation : delay + deviation;
  }
  return std::clamp(delay, 0.0, maximum);
}

}  // namespace engine
