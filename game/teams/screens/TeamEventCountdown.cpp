/*
 * Loops as a coroutine that never ends by itself; an empty callback is skipped while the
 * one-second waits go on.
 */
#include "game/teams/screens/TeamEventCountdown.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"

namespace orvane {

engine::Routine TeamEventCountdown(std::function<void()> refresh) {
  const double now = engine::Time::UnscaledTime();
  co_await engine::WaitForSecondsRealtime{now - std::floor(now)};
  while (true) {
    if (refresh) refresh();
    co_await engine::WaitForSecondsRealtime{1.0};
  }
}

}  // namespace orvane
