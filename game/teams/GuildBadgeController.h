#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace orvane {

// The team badges: 80 pictures in badge id order (badge id n is picture n - 1), named sprites of
// the UI sheet ("GuildBadge1" .. "GuildBadge80"). An id outside 1..80 draws a random picture, so a
// bad id shows a different picture each time. Random draws come from the engine's Random. A
// long-lived controller of the registry.
class GuildBadgeController : public engine::Component {
 public:
  static constexpr int kBadgeCount = 80;

  GuildBadgeController();

  // The sprite of `badgeId`, or a random one for an id outside 1..GetTotalBadgeCount().
  const std::string& GetAppropriateBadge(std::int32_t badgeId) const;
  const std::string& GetRandomBadgeSprite() const;
  // Uniform in 1..80; the creation page preselects it for a new team.
  std::int32_t GetRandomBadgeId() const;
  // The badge picker shows this many, position i standing for badge id i + 1.
  std::int32_t GetTotalBadgeCount() const { return static_cast<std::int32_t>(_guildBadgeSprites.size()); }

 private:
  std::vector<std::string> _guildBadgeSprites;
};

}  // namespace orvane
