#pragma once
// The team tournament as the backend sends it: the player's own team with its members' stars, the
// prize of each team rank and the ranking of the group's teams.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace orvane {

struct GuildTournamentMemberDTO {
  std::string memberId;
  std::string facebookId;
  std::string nickname;
  std::string countryCode;
  std::int32_t collectedTournamentStarCount = 0;

  bool operator==(const GuildTournamentMemberDTO&) const = default;
};
ORVANE_JSON(GuildTournamentMemberDTO, memberId, facebookId, nickname, countryCode, collectedTournamentStarCount)

struct GuildTournamentDTO {
  std::string guildName;
  std::string guildDescription;
  std::string countryCode;
  std::string leaderMemberId;
  std::string coLeaderMemberId;
  std::int32_t badgeId = 0;
  std::vector<GuildTournamentMemberDTO> members;

  bool operator==(const GuildTournamentDTO&) const = default;
};
ORVANE_JSON(GuildTournamentDTO, guildName, guildDescription, countryCode, leaderMemberId, coLeaderMemberId, badgeId,
            members)

// The gold of one team rank: the element at list position i belongs to rank i + 1.
struct GuildTournamentRewardDTO {
  std::int32_t goldRewardAmount = 0;

  bool operator==(const GuildTournamentRewardDTO&) const = default;
};
ORVANE_JSON(GuildTournamentRewardDTO, goldRewardAmount)

// One team of the tournament's group.
struct GuildTournamentTeamDTO {
  std::string teamId;
  std::string teamName;
  std::string teamDescription;
  std::string countryCode;
  std::int32_t teamRank = 0;  // from 1
  std::int32_t badgeId = 0;
  std::int32_t starAmount = 0;

  bool operator==(const GuildTournamentTeamDTO&) const = default;
};
ORVANE_JSON(GuildTournamentTeamDTO, teamId, teamName, teamDescription, countryCode, teamRank, badgeId, starAmount)

}  // namespace orvane
