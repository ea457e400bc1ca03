#pragma once
#include <cstdint>
#include <string_view>

namespace orvane {

// The four power-ups; 0 is no power-up.
enum class PowerUpTypes : std::uint8_t {
  None = 0,
  Hint = 1,
  Shuffle = 2,
  Magnet = 3,
  ExtraTime = 4,
};

// The member's name ("Hint"); "Unknown" for a value that is not a member.
inline std::string_view ToString(PowerUpTypes type) {
  switch (type) {
    case PowerUpTypes::None: return "None";
    case PowerUpTypes::Hint: return "Hint";
    case PowerUpTypes::Shuffle: return "Shuffle";
    case PowerUpTypes::Magnet: return "Magnet";
    case PowerUpTypes::ExtraTime: return "ExtraTime";
  }
  return "Unknown";
}

}  // namespace orvane
