#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/profile/ApplyGuildUserDTO.h"
#include "game/profile/GuildMemberDTO.h"

namespace orvane {

// The body of one team as the backend sends it. `status` 1 is open (a player who meets the level
// joins at once), 0 closed (players apply and wait); an empty `coLeaderMemberId` means no co-leader.
struct GuildDTO {
  std::string guildName;
  std::string guildDescription;
  std::string countryCode;
  std::string leaderMemberId;
  std::string coLeaderMemberId;
  std::int32_t minLevelRequirement = 0;  // a multiple of 50
  std::int32_t badgeId = 0;              // 1 to 80
  std::int32_t status = 0;
  std::int32_t totalGuildScore = 0;
  std::int32_t totalWeeklyHelp = 0;
  std::vector<GuildMemberDTO> members;  // at most 50
  std::vector<ApplyGuildUserDTO> appliedUsers;

  bool operator==(const GuildDTO&) const = default;
};
ORVANE_JSON(GuildDTO, guildName, guildDescription, countryCode, leaderMemberId, coLeaderMemberId, minLevelRequirement,
            badgeId, status, totalGuildScore, totalWeeklyHelp, members, appliedUsers)

}  // namespace orvane
