#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Json.h"

namespace orvane {

// One player of the solo tournament's group as the backend ranks it (rank 1 is first). The list
// is shown in the order it arrives; the client never sorts or renumbers it.
struct TournamentPlayerDTO {
  std::string userId;
  std::string nickname;
  std::string countryCode;
  std::int32_t rank = 0;
  std::int32_t starAmount = 0;

  bool operator==(const TournamentPlayerDTO&) const = default;
};
ORVANE_JSON(TournamentPlayerDTO, userId, nickname, countryCode, rank, starAmount)

}  // namespace orvane
