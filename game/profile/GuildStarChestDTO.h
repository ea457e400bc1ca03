#pragma once
// The team star chest as the backend sends it: the chest of the player's team with its state and
// its members' stars, and the reward of an opened chest.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/profile/PowerUpDTO.h"

namespace orvane {

// The chest's state. A member may open a completed chest when listed in earnedRewardChestMembers.
struct GuildStarChestDataDTO {
  std::string guildStarChestId;
  std::int32_t endTimestamp = 0;
  std::int32_t requiredStarCount = 0;
  std::int32_t totalCollectedStarCount = 0;
  bool isCompleted = false;
  std::vector<std::string> earnedRewardChestMembers;

  bool operator==(const GuildStarChestDataDTO&) const = default;
};
ORVANE_JSON(GuildStarChestDataDTO, guildStarChestId, endTimestamp, requiredStarCount, totalCollectedStarCount,
            isCompleted, earnedRewardChestMembers)

// One member with the stars given to the chest.
struct GuildStarChestMemberDTO {
  std::string memberId;
  std::string facebookId;
  std::string nickname;
  std::string countryCode;
  std::int32_t collectedStarCount = 0;

  bool operator==(const GuildStarChestMemberDTO&) const = default;
};
ORVANE_JSON(GuildStarChestMemberDTO, memberId, facebookId, nickname, countryCode, collectedStarCount)

struct GuildStarChestDTO {
  std::string guildName;
  std::string guildDescription;
  std::string countryCode;
  std::string leaderMemberId;
  std::string coLeaderMemberId;
  std::int32_t badgeId = 0;
  GuildStarChestDataDTO starChestData;
  std::vector<GuildStarChestMemberDTO> members;

  bool operator==(const GuildStarChestDTO&) const = default;
};
ORVANE_JSON(GuildStarChestDTO, guildName, guildDescription, countryCode, leaderMemberId, coLeaderMemberId, badgeId,
            starChestData, members)

// What an opened chest gives.
struct GuildStarChestRewardDTO {
  std::int32_t lifeRewardAmount = 0;
  std::int32_t goldRewardAmount = 0;
  std::vector<PowerUpDTO> powerUpRewardList;

  bool operator==(const GuildStarChestRewardDTO&) const = default;
};
ORVANE_JSON(GuildStarChestRewardDTO, lifeRewardAmount, goldRewardAmount, powerUpRewardList)

}  // namespace orvane
