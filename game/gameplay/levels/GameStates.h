#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The course of one level: being prepared (the UFO and the boosts still acting), being played
// (timers and board live), finished (or being left or replayed).
ORVANE_ENUM(GameStates, std::uint8_t, BeforeGame = 0, InGame = 1, AfterGame = 2);

}  // namespace orvane
