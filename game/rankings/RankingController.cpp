/*
 * Serves ranking boards in two separate ways. Online, GetAllLeaderboards asks the backend, sorts
 * each board of the answer and hands the result to the caller's callback, keeping nothing here.
 * Offline, and just while _shouldWorkOffline is set, boards are loaded into three maps by ranking
 * type, from saved preferences or else from default texts with the player's row added. The update
 * methods change the player's figures in those maps, while the save methods write preferences
 * alone, so saved boards reach the maps at the next load. Start must run first, since it takes the
 * controllers and empties the maps.
 */
#include "game/rankings/RankingController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "engine/text/DateTime.h"
#include "game/core/ControllerManager.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"

namespace orvane {
namespace {

// The sort key of the live boards: the int32 value as a 32-bit float, floored (which leaves it
// unchanged), so values above 2^24 that round to the same float count as equal.
float LiveKey(std::int32_t value) { return std::floor(static_cast<float>(value)); }

// A row holds several texts, so moving rows about in the sort costs more than the sort itself:
// the keys are sorted with their places (stably, so equal keys keep the server's order), then
// each row moves once into its place.
template <class Row, class Key>
std::vector<Row> SortedDescending(std::vector<Row> list, Key key) {
  // Keys 5, 9, 5 become (5,0), (9,1), (5,2) and sort to (9,1), (5,0), (5,2): the first 5 stays
  // ahead of the second. Each place occurs once, so no row is moved from twice.
  std::vector<std::pair<float, std::size_t>> order;
  order.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) order.emplace_back(key(list[i]), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Row> sorted;
  sorted.reserve(list.size());
  for (const auto& [rowKey, place] : order) sorted.push_back(std::move(list[place]));
  return sorted;
}

// The first four arguments are all texts, so a swapped pair would still compile; their order has
// to follow the BasicRanking constructor.
BasicRanking FromPlayer(const PlayerDTO& p) {
  return BasicRanking(p.userId, p.nickname, p.countryCode, p.teamId, p.currentLevel, p.highScore, p.rank);
}

}  // namespace

// The references are taken once. Without a registry they stay as they were, and the methods that
// use them test for null and fall back on defaults. Boards loaded before this call are lost,
// because the maps are cleared.
void RankingController::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry != nullptr) {
    _userController = registry->UserController;
    _guildController = registry->GuildController;
    _networkController = registry->NetworkController;
    _timeController = registry->TimeController;
  }
  _logController.Log("Initializing Ranking Manager");
  _globalRankings.clear();
  _localRankings.clear();
  _allRankings.clear();
}

// The callback can run before this method returns, when there is no backend client, so a caller
// must have its own state ready before calling.
void RankingController::GetAllLeaderboards(LeaderboardsCallback callback) {
  const UserController* user = _userController.Get();
  const std::string countryCode = user != nullptr ? user->GetCountryCode() : std::string("unknown");
  std::string teamId;
  const GuildController* guild = _guildController.Get();
  // The team id stays empty unless the guild controller reports membership and the profile holds
  // guild data; the data is tested last because the next line reads through it.
  if (guild != nullptr && guild->IsUserJoinedGuild() && user != nullptr && user->GetGuildData()) {
    teamId = user->GetGuildData()->guildId;
  }
  NetworkController* network = _networkController.Get();
  if (network == nullptr) {
    // No backend client: the caller hears "no answer" as the client itself would say it.
    _logController.Log(VexoLogLevels::Warning, "GetAllLeaderboards: no backend client");
    VexoActionExtension::SafeInvoke(callback, ReturnCodes::InternalServerError, nullptr, nullptr, nullptr);
    return;
  }
  // The callback travels with its own request, so overlapping calls each hear their own answer.
  engine::Ref<RankingController> self(this);
  // The request holds a reference to the controller instead of a bare this, so an answer that
  // arrives after the controller is gone is dropped, and its callback is not called.
  network->GetAllLeaderboardsRequest(
      countryCode, teamId, [self, callback = std::move(callback)](const GetAllLeaderboardsResponseDTO& response) {
        if (RankingController* controller = self.Get()) controller->OnGetAllLeaderboardsComplete(response, callback);
      });
}

// The response is taken by value so that its board lists can be moved into the sorts instead of
// copied.
void RankingController::OnGetAllLeaderboardsComplete(GetAllLeaderboardsResponseDTO response,
                                                     const LeaderboardsCallback& callback) {
  const auto code = static_cast<ReturnCodes>(response.serverReturnCode);
  _logController.Log(VexoLogLevels::Warning,
                     "OnGetAllLeaderboardsComplete Code -> " + std::to_string(response.serverReturnCode));
  // On any other code the three board pointers are null, so a listener must look at the code
  // before it reads them.
  if (code != ReturnCodes::OK) {
    VexoActionExtension::SafeInvoke(callback, code, nullptr, nullptr, nullptr);
    return;
  }
  PlayerBoards players;
  for (UserLeaderboardResponseDTO& board : response.leaderboards) {
    // The test comes before the sort because building the emplace argument would already move and
    // sort the repeated board, only for the map to reject it.
    if (players.count(board.leaderboardType) != 0) {
      engine::Debug::LogWarning("RankingController: a player board repeated in one answer, first kept: " +
                                board.leaderboardType);
      continue;
    }
    players.emplace(board.leaderboardType, SortPlayerLeaderboardList(std::move(board.leaderboard)));
  }
  TeamBoards teams;
  for (TeamLeaderboardResponseDTO& board : response.teamLeaderboards) {
    if (teams.count(board.teamLeaderboardType) != 0) {
      engine::Debug::LogWarning("RankingController: a team board repeated in one answer, first kept: " +
                                board.teamLeaderboardType);
      continue;
    }
    teams.emplace(board.teamLeaderboardType, SortTeamLeaderboardList(std::move(board.teamLeaderboard)));
  }
  // Friend boards have no type key, so each list replaces the one before and the last stands. With
  // no list in the answer the listener gets an empty board, not null.
  FriendBoard friends;
  for (FriendLeaderboardResponseDTO& board : response.friendLeaderboards) {
    friends = SortFriendLeaderboardList(std::move(board.friendLeaderboard));
  }
  // The pointers lead to locals of this method, so a listener must copy what it wants to keep, as
  // RankingBoard::TakeBoards does.
  VexoActionExtension::SafeInvoke(callback, ReturnCodes::OK, &players, &teams, &friends);
}

// Only the level counts: players on the same level keep the server's order whatever their high
// scores, and the rank field of a row is left as it came.
std::vector<PlayerDTO> RankingController::SortPlayerLeaderboardList(std::vector<PlayerDTO> list) {
  return SortedDescending(std::move(list), [](const PlayerDTO& p) { return LiveKey(p.currentLevel); });
}

// Team totals can grow large enough for the float key to matter: 16,777,217 and 16,777,216 give
// the same key, so those two teams stay in the server's order.
std::vector<TeamLeaderboardDTO> RankingController::SortTeamLeaderboardList(std::vector<TeamLeaderboardDTO> list) {
  return SortedDescending(std::move(list), [](const TeamLeaderboardDTO& t) { return LiveKey(t.totalTeamScore); });
}

std::vector<FriendLeaderboardDTO> RankingController::SortFriendLeaderboardList(std::vector<FriendLeaderboardDTO> list) {
  return SortedDescending(std::move(list), [](const FriendLeaderboardDTO& f) { return LiveKey(f.currentLevel); });
}

// Live boards follow the rank already in each row, lowest first. Default boards have to be ordered
// by level and score, because the player's added row carries rank -1 and would come first in a
// sort by rank.
std::vector<BasicRanking> RankingController::SortRankingList(bool liveData, const std::vector<BasicRanking>& list) {
  std::vector<BasicRanking> sorted = list;
  if (liveData) {
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const BasicRanking& a, const BasicRanking& b) { return a.Rank < b.Rank; });
  } else {
    auto key = [](const BasicRanking& r) {
      // The weight lets the level decide first, as long as scores stay below 10,000,000: level 3
      // with score 500 gives 30,000,500 and beats level 2 with 9,000,000, which gives 29,000,000.
      return std::floor(static_cast<float>(r.CurrentLevel)) * 10000000.0f + std::floor(static_cast<float>(r.HighScore));
    };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const BasicRanking& a, const BasicRanking& b) { return key(a) > key(b); });
  }
  return sorted;
}

// ---- Offline store -------------------------------------------------------------------------------

void RankingController::LoadOfflineRankingDatas() {
  // The loaders below repeat this test because each can also be called by itself.
  if (!_shouldWorkOffline) return;
  _logController.Log("LoadOfflineRankingDatas");
  LoadOfflineGlobalRankingData(RankingTypes::Global);
  LoadOfflineLocalRankingData(RankingTypes::Local);
  LoadOfflineAllRankingData(RankingTypes::All);
}

// No value means the text did not parse, which sends LoadBoard on to the default text; a board
// that parses but has no rows is a valid, empty result.
std::optional<std::vector<BasicRanking>> RankingController::ParseBasicRankingData(const std::string& json) const {
  std::optional<RankingData> data = engine::FromJson<RankingData>(json);
  if (!data) {
    engine::Debug::LogWarning("RankingController: a ranking board that does not parse was passed over");
    return std::nullopt;
  }
  std::vector<BasicRanking> rows;
  rows.reserve(data->leaderboard.size());
  for (const PlayerDTO& p : data->leaderboard) rows.push_back(FromPlayer(p));
  return rows;
}

std::optional<std::map<std::string, std::vector<BasicRanking>>> RankingController::ParseAllBasicRankingData(
    const std::string& json) const {
  std::optional<AllRankingData> data = engine::FromJson<AllRankingData>(json);
  if (!data) {
    engine::Debug::LogWarning("RankingController: a set of ranking boards that does not parse was passed over");
    return std::nullopt;
  }
  std::map<std::string, std::vector<BasicRanking>> boards;
  for (const RankingData& board : data->leaderboards) {
    // A type that occurs twice in the text has its rows joined into one board, in text order,
    // where an online answer keeps the first board alone.
    std::vector<BasicRanking>& rows = boards[board.leaderboardType];
    for (const PlayerDTO& p : board.leaderboard) rows.push_back(FromPlayer(p));
  }
  return boards;
}

// The name depends on the type alone, not on the preference prefix. The text for the whole set is
// read by ParseAllBasicRankingData, so it must hold a list of boards, while the others hold a
// single board.
std::optional<std::string> RankingController::GetDefaultRankingData(RankingTypes type) const {
  return engine::Resources::LoadText("Data/Ranking/" + ToString(type) + "Ranking");
}

// Rank -1 marks a row that no server has ranked. Without a profile the row is still made, with
// empty texts and zero figures, so callers can add it without a test.
BasicRanking RankingController::CreateDefaultBasicRankingDataForUser() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return BasicRanking({}, {}, {}, {}, 0, 0, -1);
  std::string teamId;
  if (user->GetGuildData()) teamId = user->GetGuildData()->guildId;
  return BasicRanking(user->GetUserId(), user->GetNickname(), user->GetCountryCode(), teamId, user->GetUserLevel(),
                      user->GetUserHighScore(), -1);
}

// A saved board wins and is used as it is, without an added row for the player. If the key is
// absent or its text does not parse, the default text is used instead.
std::vector<BasicRanking> RankingController::LoadBoard(const std::string& keyPrefix, RankingTypes type) {
  const std::string key = keyPrefix + "_" + ToString(type);
  if (engine::Preferences::HasKey(key)) {
    if (auto rows = ParseBasicRankingData(engine::Preferences::GetString(key))) return SortRankingList(true, *rows);
  }
  std::vector<BasicRanking> rows;
  if (auto text = GetDefaultRankingData(type)) {
    if (auto parsed = ParseBasicRankingData(*text)) rows = std::move(*parsed);
  }
  // Added even when the default text is missing or unreadable, so the fallback board holds at
  // least this one row.
  rows.push_back(CreateDefaultBasicRankingDataForUser());
  return SortRankingList(false, rows);
}

void RankingController::LoadOfflineGlobalRankingData(RankingTypes type) {
  if (!_shouldWorkOffline) return;
  _logController.Log(VexoLogLevels::Warning, "Loading Offline Global Ranking Data. Ranking Type > " + ToString(type));
  _globalRankings[type] = LoadBoard("GlobalRanking", type);
}

void RankingController::LoadOfflineLocalRankingData(RankingTypes type) {
  if (!_shouldWorkOffline) return;
  _logController.Log(VexoLogLevels::Warning, "Loading Offline Local Ranking Data. Ranking Type > " + ToString(type));
  _localRankings[type] = LoadBoard("LocalRanking", type);
}

// Same order of sources as LoadBoard, but one preference entry holds a whole set of named boards.
// The early return after a good parse keeps the default text from overwriting the saved set.
void RankingController::LoadOfflineAllRankingData(RankingTypes type) {
  if (!_shouldWorkOffline) return;
  _logController.Log("Loading Offline All Ranking Data. Ranking Type > " + ToString(type));
  const std::string key = "AllRanking_" + ToString(type);
  if (engine::Preferences::HasKey(key)) {
    if (auto boards = ParseAllBasicRankingData(engine::Preferences::GetString(key))) {
      for (auto& [name, rows] : *boards) rows = SortRankingList(true, rows);
      _allRankings[type] = std::move(*boards);
      return;
    }
  }
  std::map<std::string, std::vector<BasicRanking>> boards;
  if (auto text = GetDefaultRankingData(type)) {
    if (auto parsed = ParseAllBasicRankingData(*text)) boards = std::move(*parsed);
  }
  // The player is added to each named board and each is sorted on its own. If no default text
  // could be read there are no boards to add to, and the set stays empty.
  for (auto& [name, rows] : boards) {
    rows.push_back(CreateDefaultBasicRankingDataForUser());
    rows = SortRankingList(false, rows);
  }
  _allRankings[type] = std::move(boards);
}

// Changes the player's figures in each board that has a row for them; boards without one are left
// alone, and no row is added.
void RankingController::UpdateUser(std::map<RankingTypes, std::vector<BasicRanking>>& boards,
                                   const std::string& keyPrefix, const std::string& userId, std::int32_t currentLevel,
                                   std::int32_t highScore) {
  for (auto& [type, rows] : boards) {
    auto row = std::find_if(rows.begin(), rows.end(), [&](const BasicRanking& r) { return r.UserId == userId; });
    if (row == rows.end()) continue;
    row->CurrentLevel = currentLevel;
    row->HighScore = highScore;
    // A saved key selects the sort by rank. Rank is not changed here, so the row keeps its place
    // and just shows the new figures; on a default board the row moves to where its new level and
    // score put it. The assignment replaces the rows, so the found iterator must not be used
    // afterwards.
    rows = SortRankingList(engine::Preferences::HasKey(keyPrefix + "_" + ToString(type)), rows);
  }
}

void RankingController::UpdateUserInGlobalRankings(const std::string& userId, std::int32_t currentLevel,
                                                   std::int32_t highScore) {
  if (!_shouldWorkOffline) return;
  UpdateUser(_globalRankings, "GlobalRanking", userId, currentLevel, highScore);
}

void RankingController::UpdateUserInLocalRankings(const std::string& userId, std::int32_t currentLevel,
                                                  std::int32_t highScore) {
  if (!_shouldWorkOffline) return;
  UpdateUser(_localRankings, "LocalRanking", userId, currentLevel, highScore);
}

void RankingController::UpdateUserInAllRankings(const std::string& userId, std::int32_t currentLevel,
                                                std::int32_t highScore) {
  if (!_shouldWorkOffline) return;
  for (auto& [type, boards] : _allRankings) {
    // Asked once per type, since all named boards of a set are saved under one key and so share
    // the same kind of sort.
    const bool live = engine::Preferences::HasKey("AllRanking_" + ToString(type));
    for (auto& [name, rows] : boards) {
      auto row = std::find_if(rows.begin(), rows.end(), [&](const BasicRanking& r) { return r.UserId == userId; });
      // The player may stand in some boards of the set and not in others, so a miss skips this
      // board and the search goes on with the next.
      if (row == rows.end()) continue;
      row->CurrentLevel = currentLevel;
      row->HighScore = highScore;
      rows = SortRankingList(live, rows);
    }
  }
}

// The text is stored unparsed; whether it can be read shows at the next load. The key is put
// together as in LoadBoard, prefix, underscore and type, and the two must stay alike or a saved
// board would not be found.
void RankingController::SaveBoard(const char* logText, const std::string& keyPrefix, RankingTypes type,
                                  const std::string& json) {
  _logController.Log(std::string(logText) + ToString(type));
  engine::Preferences::SetString(keyPrefix + "_" + ToString(type), json);
  const TimeController* time = _timeController.Get();
  // Without a time controller the stamp is 0, which is stored as the start of the Unix epoch, 1
  // January 1970.
  const std::int64_t local = time != nullptr ? time->GetClientTimestamp() : 0;
  engine::Preferences::SetString(keyPrefix + "_LastShowTime_" + ToString(type),
                                 engine::DateTime::FromUnixSeconds(static_cast<double>(local)).ToString());
}

// The prefix must be the one that LoadOfflineGlobalRankingData and UpdateUserInGlobalRankings
// pass, since all three meet at the same preference key.
void RankingController::SaveGlobalRankingData(RankingTypes type, const std::string& json) {
  if (!_shouldWorkOffline) return;
  SaveBoard("Saving Global Ranking. Ranking Type > ", "GlobalRanking", type, json);
}

void RankingController::SaveLocalRankingData(RankingTypes type, const std::string& json) {
  if (!_shouldWorkOffline) return;
  SaveBoard("Saving Local Ranking. Ranking Type > ", "LocalRanking", type, json);
}

// The text must hold a set of boards, not a single one, because LoadOfflineAllRankingData reads
// this key with the set parser. That loader and UpdateUserInAllRankings spell the key out
// themselves, so a new prefix has to be changed there too.
void RankingController::SaveAllRankingData(RankingTypes type, const std::string& json) {
  if (!_shouldWorkOffline) return;
  SaveBoard("Saving All Ranking. Ranking Type > ", "AllRanking", type, json);
}

}  // namespace orvane
