#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Json.h"

namespace orvane {

// One member of a team, as the backend lists it and as the chat's join notice carries it.
struct GuildMemberDTO {
  std::string memberId;
  std::string facebookId;
  std::string nickname;
  std::string countryCode;
  std::int32_t currentLevel = 0;
  std::int32_t highScore = 0;
  std::int32_t guildScore = 0;
  std::int32_t weeklyHelp = 0;
  std::int32_t joinTimestamp = 0;

  bool operator==(const GuildMemberDTO&) const = default;
};
ORVANE_JSON(GuildMemberDTO, memberId, facebookId, nickname, countryCode, currentLevel, highScore, guildScore,
            weeklyHelp, joinTimestamp)

}  // namespace orvane
