#pragma once
#include <cstdint>

namespace orvane {

// Spray colours of the arcade prototypes.
enum class SprayPaletteColors : std::uint8_t {
  None = 0,
  Orange = 1,
  Yellow = 2,
  Green = 3,
  Grey = 4,
  Pink = 5,
  Red = 6,
  Blue = 7,
  Black = 8,
};

}  // namespace orvane
