#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Json.h"

namespace orvane {

// The team tournament the player's team is in; an empty base id means none.
struct GuildTournamentDataDTO {
  GuildTournamentDataDTO() = default;
  GuildTournamentDataDTO(std::string tournamentId, std::string groupId, std::int32_t end)
      : tournamentBaseId(std::move(tournamentId)), tournamentGroupId(std::move(groupId)), endTimestamp(end) {}

  std::string tournamentBaseId;
  std::string tournamentGroupId;
  std::int32_t endTimestamp = 0;

  bool operator==(const GuildTournamentDataDTO&) const = default;
};
ORVANE_JSON(GuildTournamentDataDTO, tournamentBaseId, tournamentGroupId, endTimestamp)

}  // namespace orvane
