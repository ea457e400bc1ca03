#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Json.h"

namespace orvane {

// The solo tournament the player is in; an empty base id means none.
struct TournamentDataDTO {
  TournamentDataDTO() = default;
  // The start time is not kept.
  TournamentDataDTO(std::string tournamentId, std::string groupId, std::int32_t /*startTimestamp*/, std::int32_t end)
      : tournamentBaseId(std::move(tournamentId)), tournamentGroupId(std::move(groupId)), endTimestamp(end) {}

  std::string tournamentBaseId;
  std::string tournamentGroupId;
  std::int32_t endTimestamp = 0;

  bool operator==(const TournamentDataDTO&) const = default;
};
ORVANE_JSON(TournamentDataDTO, tournamentBaseId, tournamentGroupId, endTimestamp)

}  // namespace orvane
