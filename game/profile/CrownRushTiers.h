#pragma once
#include <cstdint>
#include <string_view>

namespace orvane {

// The UFO Rush tier a player carries into the next level.
enum class CrownRushTiers : std::int32_t {
  None = 0,
  Tier1 = 1,
  Tier2 = 2,
  Tier3 = 3,
};

inline std::string_view ToString(CrownRushTiers tier) {
  switch (tier) {
    case CrownRushTiers::None: return "None";
    case CrownRushTiers::Tier1: return "Tier1";
    case CrownRushTiers::Tier2: return "Tier2";
    case CrownRushTiers::Tier3: return "Tier3";
  }
  return "Unknown";
}

}  // namespace orvane
