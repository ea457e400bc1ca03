#pragma once
#include <string>

#include "engine/core/Json.h"

namespace orvane {

// The player's team; an empty id means no team.
struct GuildDataDTO {
  std::string guildId;

  bool operator==(const GuildDataDTO&) const = default;
};
ORVANE_JSON(GuildDataDTO, guildId)

}  // namespace orvane
