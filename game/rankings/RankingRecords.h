#pragma once
// The leaderboards' own records: the board scopes, the offline boards' rows and stored sets, and
// the old friend record. The wire records of the leaderboard answer live with the backend client
// (game/profile/FeatureBackendRecords.h).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/Json.h"
#include "game/profile/FeatureBackendRecords.h"

namespace orvane {

// The scope of the players and teams tabs. The member names are the board keys of the answer.
ORVANE_ENUM(RankingTitles, std::uint8_t, global = 1, local = 2);

// The offline boards; keys and resource names use the member name.
ORVANE_ENUM(RankingTypes, std::int32_t, None = 0, Global = 1, Local = 2, All = 10);

// One row of an offline board.
struct BaseRanking {
  BaseRanking() = default;
  BaseRanking(std::string userId, std::string nickname, std::string countryCode, std::string teamId,
              std::int32_t currentLevel, std::int32_t highScore, std::int32_t rank)
      : UserId(std::move(userId)),
        Nickname(std::move(nickname)),
        CountryCode(std::move(countryCode)),
        TeamId(std::move(teamId)),
        CurrentLevel(currentLevel),
        HighScore(highScore),
        Rank(rank) {}

  std::string UserId;
  std::string Nickname;
  std::string CountryCode;
  std::string TeamId;
  std::int32_t CurrentLevel = 0;
  std::int32_t HighScore = 0;
  std::int32_t Rank = 0;
};
ORVANE_JSON(BaseRanking, UserId, Nickname, CountryCode, TeamId, CurrentLevel, HighScore, Rank)

// The row type of the offline boards.
struct BasicRanking : BaseRanking {
  using BaseRanking::BaseRanking;
};
ORVANE_JSON(BasicRanking, UserId, Nickname, CountryCode, TeamId, CurrentLevel, HighScore, Rank)

// One stored board.
struct RankingData {
  std::string leaderboardType;
  std::vector<PlayerDTO> leaderboard;
};
ORVANE_JSON(RankingData, leaderboardType, leaderboard)

// A stored set of boards.
struct AllRankingData {
  std::vector<RankingData> leaderboards;
};
ORVANE_JSON(AllRankingData, leaderboards)

// The friend record of an older friend list; the leaderboards read none of it. The picture is
// the sprite name of the friend's picture.
struct Friend {
  std::string FacebookId;
  std::string UserId;
  std::string Nickname;
  std::int32_t Trophy = 0;
  std::string ProfilePicture;
};
ORVANE_JSON(Friend, FacebookId, UserId, Nickname, Trophy, ProfilePicture)

}  // namespace orvane
