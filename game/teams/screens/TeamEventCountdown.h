#pragma once
#include <functional>

#include "engine/core/Routine.h"

namespace orvane {

// The countdown of the team event screens: it first waits, in real time, the fractional part of
// the unscaled clock in seconds, so every countdown on screen ticks on the same whole second; then
// it runs `refresh` and waits one second of real time, again and again, until its owner stops it
// (the refresh may stop it itself). Start it on the screen that shows the time.
engine::Routine TeamEventCountdown(std::function<void()> refresh);

}  // namespace orvane
