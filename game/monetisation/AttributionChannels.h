#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "game/core/TrackerTypes.h"

namespace orvane {

// The attribution channel ids the AppsFlyer and Tenjin wrappers know, searched in this order; a
// text matches only when it is equal (case-sensitive). No match means an organic install.
inline constexpr std::array<std::pair<TrackerTypes, std::string_view>, 2> kAttributionChannelIds{{
    {TrackerTypes::Google, "google"},
    {TrackerTypes::Facebook, "facebook"},
}};

inline TrackerTypes TrackerTypeFromChannelId(std::string_view channelId) {
  for (const auto& [type, id] : kAttributionChannelIds) {
    if (id == channelId) return type;
  }
  return TrackerTypes::Organic;
}

// The revenue text of attribution events: the amount with two decimals ("2.00").
std::string RevenueText(double amount);

}  // namespace orvane
