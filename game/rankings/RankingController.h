#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/ReturnCodes.h"
#include "game/rankings/RankingRecords.h"

namespace orvane {

class UserController;
class GuildController;
class NetworkController;
class TimeController;

// Every leaderboard of the game with one backend request: the player boards and the team boards
// (each by key, "global" and "local") and the friend board (the players this player referred),
// handed to the caller sorted. The controller keeps no copy of the live boards.
//
// Each GetAllLeaderboards call's callback gets the answer of its own request, exactly once, also
// when calls overlap. On any code but OK the three boards are null; a missing list in an OK answer
// is an empty board; of several friend lists the last one wins; a board key repeated in one answer
// keeps its first board and logs the repeat. The sorts are stable and never rewrite the server's
// ranks.
//
// It also carries an offline store of boards (the preference store, or the shipped boards of
// "Data/Ranking/{type}Ranking" with the player's own row added), switched off unless
// _shouldWorkOffline is set; stored text that does not parse is logged and the shipped board is
// used instead. A long-lived controller of the registry.
class RankingController : public engine::Component {
 public:
  using PlayerBoards = std::map<std::string, std::vector<PlayerDTO>>;
  using TeamBoards = std::map<std::string, std::vector<TeamLeaderboardDTO>>;
  using FriendBoard = std::vector<FriendLeaderboardDTO>;
  // (code, player boards, team boards, friend board); the boards are null unless the code is OK.
  using LeaderboardsCallback =
      std::function<void(ReturnCodes, const PlayerBoards*, const TeamBoards*, const FriendBoard*)>;

  // Asks for every board: the profile's country code ("unknown" without one) and, in a team, its
  // id (else the empty string).
  void GetAllLeaderboards(LeaderboardsCallback callback);
  // The answer steps; public so a bench or a test can hand in an answer. The boards take the
  // answer's rows by moving them.
  void OnGetAllLeaderboardsComplete(GetAllLeaderboardsResponseDTO response, const LeaderboardsCallback& callback);

  // The lists, largest key first (the key is the int32 value as a 32-bit float); stable.
  static std::vector<PlayerDTO> SortPlayerLeaderboardList(std::vector<PlayerDTO> list);
  static std::vector<TeamLeaderboardDTO> SortTeamLeaderboardList(std::vector<TeamLeaderboardDTO> list);
  static std::vector<FriendLeaderboardDTO> SortFriendLeaderboardList(std::vector<FriendLeaderboardDTO> list);
  // Live data by Rank ascending; default data by floor(level) x 10,000,000 + floor(high score),
  // in 32-bit float arithmetic, descending. Stable.
  static std::vector<BasicRanking> SortRankingList(bool liveData, const std::vector<BasicRanking>& list);

  // ---- Offline store (every operation returns at once unless _shouldWorkOffline) --------------
  bool _shouldWorkOffline = false;

  void LoadOfflineRankingDatas();
  void LoadOfflineGlobalRankingData(RankingTypes type);
  void LoadOfflineLocalRankingData(RankingTypes type);
  void LoadOfflineAllRankingData(RankingTypes type);
  void UpdateUserInGlobalRankings(const std::string& userId, std::int32_t currentLevel, std::int32_t highScore);
  void UpdateUserInLocalRankings(const std::string& userId, std::int32_t currentLevel, std::int32_t highScore);
  void UpdateUserInAllRankings(const std::string& userId, std::int32_t currentLevel, std::int32_t highScore);
  void SaveGlobalRankingData(RankingTypes type, const std::string& json);
  void SaveLocalRankingData(RankingTypes type, const std::string& json);
  void SaveAllRankingData(RankingTypes type, const std::string& json);
  // Null when the text is no such record (logged).
  std::optional<std::vector<BasicRanking>> ParseBasicRankingData(const std::string& json) const;
  std::optional<std::map<std::string, std::vector<BasicRanking>>> ParseAllBasicRankingData(
      const std::string& json) const;
  // The shipped board's text, or none.
  std::optional<std::string> GetDefaultRankingData(RankingTypes type) const;
  BasicRanking CreateDefaultBasicRankingDataForUser() const;

  const std::map<RankingTypes, std::vector<BasicRanking>>& GlobalRankings() const { return _globalRankings; }
  const std::map<RankingTypes, std::vector<BasicRanking>>& LocalRankings() const { return _localRankings; }
  const std::map<RankingTypes, std::map<std::string, std::vector<BasicRanking>>>& AllRankings() const {
    return _allRankings;
  }

  void Start() override;

 private:
  // A board list from the stored key or the shipped resource, each sorted in its own way: a
  // stored list as live data, a shipped one (with the own row) as default data.
  std::vector<BasicRanking> LoadBoard(const std::string& keyPrefix, RankingTypes type);
  void SaveBoard(const char* logText, const std::string& keyPrefix, RankingTypes type, const std::string& json);
  void UpdateUser(std::map<RankingTypes, std::vector<BasicRanking>>& boards, const std::string& keyPrefix,
                  const std::string& userId, std::int32_t currentLevel, std::int32_t highScore);

  engine::Ref<UserController> _userController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<TimeController> _timeController;
  std::map<RankingTypes, std::vector<BasicRanking>> _globalRankings;
  std::map<RankingTypes, std::vector<BasicRanking>> _localRankings;
  std::map<RankingTypes, std::map<std::string, std::vector<BasicRanking>>> _allRankings;
  VexoLogController _logController{VexoLogLevels::Log, "RankingController"};
};

}  // namespace orvane
