/*
 * Builds the badge sprite names once and looks them up by a 1-based id, falling back to a random
 * draw.
 */
#include "game/teams/GuildBadgeController.h"

#include "engine/core/Random.h"

namespace orvane {

GuildBadgeController::GuildBadgeController() {
  _guildBadgeSprites.reserve(kBadgeCount);
  for (int n = 1; n <= kBadgeCount; ++n) _guildBadgeSprites.push_back("GuildBadge" + std::to_string(n));
}

const std::string& GuildBadgeController::GetAppropriateBadge(std::int32_t badgeId) const {
  if (badgeId >= 1 && badgeId <= GetTotalBadgeCount()) return _guildBadgeSprites[static_cast<std::size_t>(badgeId - 1)];
  return GetRandomBadgeSprite();
}

const std::string& GuildBadgeController::GetRandomBadgeSprite() const {
  return _guildBadgeSprites[static_cast<std::size_t>(engine::Random::Range(0, GetTotalBadgeCount()))];
}

std::int32_t GuildBadgeController::GetRandomBadgeId() const {
  // Range leaves out its upper bound, so the + 1 lets the last id, 80, be drawn.
  return engine::Random::Range(1, GetTotalBadgeCount() + 1);
}

}  // namespace orvane
