// The leaderboard records, their JSON mappings, the sorts and the ranking controller's answer
// steps and offline store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/storage/Preferences.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/rankings/RankingController.h"
#include "game/rankings/RankingRecords.h"
#include "testing/HeadlessWorld.h"

namespace {

using namespace orvane;
using engine::Json;

// Member names and order of every record, as written.
TEST(RankingRecords, EachRecordWritesItsMembersByNameInOrder) {
  // `written` is filled by converting a default-built record to Json, so a record needs nothing
  // but its ORVANE_JSON mapping to join the table. `members` holds the expected keys in the order
  // of that mapping.
  struct Case {
    const char* record;
    Json written;
    std::vector<std::string> members;
  };
  // Empty lists and zero numbers must still be written: AllRankingData{} holds no board, yet its
  // object has the key "leaderboards". A member added to, renamed in or moved within a record has
  // to be changed here too.
  const std::vector<Case> cases = {
      {"PlayerDTO",
       PlayerDTO{},
       {"userId", "nickname", "countryCode", "teamId", "teamName", "rank", "currentLevel", "highScore"}},
      {"TeamLeaderboardDTO",
       TeamLeaderboardDTO{},
       {"teamId", "teamName", "teamDescription", "countryCode", "teamRank", "badgeId", "totalTeamScore"}},
      {"FriendLeaderboardDTO",
       FriendLeaderboardDTO{},
       {"userId", "nickname", "countryCode", "teamId", "teamName", "currentLevel", "highScore"}},
      {"UserLeaderboardResponseDTO", UserLeaderboardResponseDTO{}, {"leaderboardType", "leaderboard"}},
      {"TeamLeaderboardResponseDTO", TeamLeaderboardResponseDTO{}, {"teamLeaderboardType", "teamLeaderboard"}},
      {"FriendLeaderboardResponseDTO",
       FriendLeaderboardResponseDTO{},
       {"salt", "serverReturnCode", "serverTimestamp", "friendLeaderboard"}},
      {"GetAllLeaderboardsResponseDTO",
       GetAllLeaderboardsResponseDTO{},
       {"salt", "serverReturnCode", "serverTimestamp", "leaderboards", "teamLeaderboards", "friendLeaderboards"}},
      {"GetAllLeaderboardsRequestDTO", GetAllLeaderboardsRequestDTO{}, {"salt", "teamId", "countryCode"}},
      {"ClaimReferralGiftsResponseDTO",
       ClaimReferralGiftsResponseDTO{},
       {"salt", "serverReturnCode", "serverTimestamp", "remainingReferralGifts"}},
      {"BaseRanking",
       BaseRanking{},
       {"UserId", "Nickname", "CountryCode", "TeamId", "CurrentLevel", "HighScore", "Rank"}},
      {"BasicRanking",
       BasicRanking{},
       {"UserId", "Nickname", "CountryCode", "TeamId", "CurrentLevel", "HighScore", "Rank"}},
      {"RankingData", RankingData{}, {"leaderboardType", "leaderboard"}},
      {"AllRankingData", AllRankingData{}, {"leaderboards"}},
      {"Friend", Friend{}, {"FacebookId", "UserId", "Nickname", "Trophy", "ProfilePicture"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Whole vectors are compared, so order counts as much as spelling. This relies on Json walking
    // its keys in the order they were written; alphabetical order would put "countryCode" before
    // "userId" and fail.
    std::vector<std::string> names;
    for (auto it = c.written.begin(); it != c.written.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, c.members);
  }
  // The names matter as much as the numbers: "global" is a board key of the answer and "Local"
  // ends a preference key, so renaming a member changes which data is found.
  EXPECT_EQ(static_cast<int>(RankingTitles::global), 1);
  EXPECT_EQ(static_cast<int>(RankingTitles::local), 2);
  EXPECT_EQ(ToString(RankingTitles::global), "global");
  EXPECT_EQ(static_cast<int>(RankingTypes::All), 10);
  EXPECT_EQ(ToString(RankingTypes::Local), "Local");
}

TEST(RankingRecords, AnswersReadNestedBoardsKeepDefaultsForAbsentMembersAndIgnoreUnknownOnes) {
  // Unknown members stand at two depths, "extra" in the answer and "odd" in a row. The text also
  // leaves out salt, serverTimestamp and teamLeaderboards, which is no error.
  const auto answer = engine::FromJson<GetAllLeaderboardsResponseDTO>(R"({
      "serverReturnCode": 0, "extra": [1, 2],
      "leaderboards": [{"leaderboardType": "global", "leaderboard": [{"userId": "a", "rank": 4, "odd": true}]}],
      "friendLeaderboards": [{"serverReturnCode": 7, "friendLeaderboard": [{"nickname": "<b>Bo</b>"}]}]})");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->serverReturnCode, 0);
  ASSERT_EQ(answer->leaderboards.size(), 1u);
  EXPECT_EQ(answer->leaderboards[0].leaderboard[0].userId, "a");
  EXPECT_EQ(answer->leaderboards[0].leaderboard[0].rank, 4);
  // The row gives only an id and a rank, so this level comes from the record's default.
  EXPECT_EQ(answer->leaderboards[0].leaderboard[0].currentLevel, 0);
  EXPECT_TRUE(answer->teamLeaderboards.empty());
  // Markup in a nickname is text as given.
  EXPECT_EQ(answer->friendLeaderboards[0].friendLeaderboard[0].nickname, "<b>Bo</b>");
  // The nested friend answer has a return code of its own, 7 beside the outer 0, and neither
  // overwrites the other.
  EXPECT_EQ(answer->friendLeaderboards[0].serverReturnCode, 7);

  // A fresh record means "no answer".
  EXPECT_EQ(GetAllLeaderboardsResponseDTO{}.serverReturnCode, -1);
  EXPECT_EQ(ClaimReferralGiftsResponseDTO{}.serverReturnCode, -1);
  EXPECT_TRUE(ClaimReferralGiftsResponseDTO{}.remainingReferralGifts.empty());

  // Wrong member types fail the whole record, naming the member.
  std::string why;
  // A number in quotes is not converted: one "12" for an int32 member, deep inside a row, leaves
  // no answer at all rather than a partly filled one.
  EXPECT_FALSE(engine::FromJson<GetAllLeaderboardsResponseDTO>(
                   R"({"leaderboards": [{"leaderboard": [{"currentLevel": "12"}]}]})", &why)
                   .has_value());
  EXPECT_NE(why.find("currentLevel"), std::string::npos);
  // A single object where a list is expected is not taken as a list of one.
  EXPECT_FALSE(
      engine::FromJson<ClaimReferralGiftsResponseDTO>(R"({"remainingReferralGifts": {"giftId": "g"}})").has_value());
}

// ---- Sorts -----------------------------------------------------------------------------------

std::vector<PlayerDTO> Players(const std::vector<std::pair<std::string, std::int32_t>>& rows) {
  // Ranks count up from 1 in the order given, whatever the levels, so a test can tell a row that
  // was moved from one that was ranked anew. {"a", 3}, {"b", 9} gives a rank 1 at level 3 and b
  // rank 2 at level 9.
  std::vector<PlayerDTO> list;
  std::int32_t rank = 1;
  for (const auto& [id, level] : rows) list.push_back(PlayerDTO{id, "", "", "", "", rank++, level, 0});
  return list;
}
std::vector<std::string> Ids(const std::vector<PlayerDTO>& list) {
  std::vector<std::string> ids;
  for (const PlayerDTO& p : list) ids.push_back(p.userId);
  return ids;
}

TEST(RankingSorts, LiveBoardsSortByLevelAsAFloatStablyAndKeepTheServersRanks) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> rows;
    std::vector<std::string> order;
  };
  // The tie cases pin both the stability and the float key. A 32-bit float has 24 significant
  // bits, so 16777217 rounds to 16777216 and b ties with a, while 16777218 is exact and goes
  // first. Compared as integers the order would be c, b, a.
  const std::vector<Case> cases = {
      {"descending", {{"a", 3}, {"b", 9}, {"c", 5}}, {"b", "c", "a"}},
      {"equal levels keep server order", {{"a", 7}, {"b", 7}, {"c", 8}, {"d", 7}}, {"c", "a", "b", "d"}},
      {"2^24 and 2^24 + 1 are equal", {{"a", 16777216}, {"b", 16777217}, {"c", 16777218}}, {"c", "a", "b"}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ids(RankingController::SortPlayerLeaderboardList(Players(c.rows))), c.order);
  }
  // Rank 5 stays 5 when the sort moves its row to the top.
  std::vector<PlayerDTO> list = Players({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 50}});
  const auto sorted = RankingController::SortPlayerLeaderboardList(list);
  EXPECT_EQ(sorted[0].userId, "e");
  EXPECT_EQ(sorted[0].rank, 5);

  // The last number of a team row is its total score, the sort key: y leads with 30, and x and z
  // tie at 10 and keep their order.
  std::vector<TeamLeaderboardDTO> teams = {
      {"x", "", "", "", 1, 0, 10}, {"y", "", "", "", 2, 0, 30}, {"z", "", "", "", 3, 0, 10}};
  const auto teamOrder = RankingController::SortTeamLeaderboardList(teams);
  EXPECT_EQ(teamOrder[0].teamId, "y");
  EXPECT_EQ(teamOrder[1].teamId, "x");
  EXPECT_EQ(teamOrder[2].teamId, "z");
  // Friend rows compare by level, here 4 before 2.
  std::vector<FriendLeaderboardDTO> friends = {{"p", "", "", "", "", 2, 0}, {"q", "", "", "", "", 4, 0}};
  EXPECT_EQ(RankingController::SortFriendLeaderboardList(friends)[0].userId, "q");
}

TEST(RankingSorts, OfflineRowsSortByRankOrByTheFloatScoreOfLevelAndHighScore) {
  // The three numbers of a row are level, high score and rank. By rank the order is d (-1), b (1),
  // c (2), a (3). The default-data scores are d 30,000,000, a 20,000,004, b 20,000,005 and c
  // 10,000,900, so a level outweighs c's high score of 900.
  const std::vector<BasicRanking> rows = {{"a", "", "", "", 2, 4, 3},
                                          {"b", "", "", "", 2, 5, 1},
                                          {"c", "", "", "", 1, 900, 2},
                                          {"d", "", "", "", 3, 0, -1}};
  auto ids = [](const std::vector<BasicRanking>& list) {
    std::string s;
    for (const BasicRanking& r : list) s += r.UserId;
    return s;
  };
  EXPECT_EQ(ids(RankingController::SortRankingList(true, rows)), "dbca");
  // At level 2 the float step (2) makes high scores 4 and 5 equal: the stored order stays.
  EXPECT_EQ(ids(RankingController::SortRankingList(false, rows)), "dabc");
}

// ---- Answer steps ----------------------------------------------------------------------------

struct Heard {
  // Copies what a callback was handed, so a test can look at the boards after the call has
  // returned. Null boards leave the copies untouched, which is why each answer below gets a fresh
  // Heard.
  int calls = 0;
  ReturnCodes code = ReturnCodes::OK;
  bool absent = false;
  RankingController::PlayerBoards players;
  RankingController::TeamBoards teams;
  RankingController::FriendBoard friends;
  RankingController::LeaderboardsCallback Callback() {
    // The callback captures this object by pointer, so the Heard must outlive every call of it.
    return [this](ReturnCodes c, const RankingController::PlayerBoards* p, const RankingController::TeamBoards* t,
                  const RankingController::FriendBoard* f) {
      ++calls;
      code = c;
      // True only when all three boards are null; an empty board does not count as absent.
      absent = p == nullptr && t == nullptr && f == nullptr;
      if (p != nullptr) players = *p;
      if (t != nullptr) teams = *t;
      if (f != nullptr) friends = *f;
    };
  }
};

TEST(RankingAnswer, TheLastFriendListWinsNoneGivesAnEmptyListAndARepeatedKeyKeepsTheFirstBoard) {
  testing_support::HeadlessWorld world;
  RankingController controller;
  GetAllLeaderboardsResponseDTO answer;
  answer.serverReturnCode = 0;
  // The second "global" board holds a level 9 row that would lead the list if the two boards were
  // merged or the later one won.
  answer.leaderboards = {{"global", Players({{"a", 1}, {"b", 5}})}, {"global", Players({{"z", 9}})}, {"local", {}}};
  FriendLeaderboardResponseDTO first;
  first.friendLeaderboard = {{"f1", "", "", "", "", 1, 0}};
  FriendLeaderboardResponseDTO second;
  second.friendLeaderboard = {{"s1", "", "", "", "", 1, 0}, {"s2", "", "", "", "", 3, 0}};
  answer.friendLeaderboards = {first, second};
  Heard heard;
  // The answer is passed by value, so the rows moved into the boards come from a copy and `answer`
  // can be used again below.
  controller.OnGetAllLeaderboardsComplete(answer, heard.Callback());
  EXPECT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.code, ReturnCodes::OK);
  EXPECT_EQ(Ids(heard.players["global"]), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(heard.players["local"].empty());
  EXPECT_TRUE(heard.teams.empty());
  ASSERT_EQ(heard.friends.size(), 2u);
  // The winning list is sorted too: s2 at level 3 moves ahead of s1 at level 1, and nothing of the
  // first list is left.
  EXPECT_EQ(heard.friends[0].userId, "s2");
  EXPECT_TRUE(world.HasLog("first kept: global"));

  Heard none;
  // With code OK and no friend list, the caller gets a pointer to an empty board, not null.
  answer.friendLeaderboards.clear();
  controller.OnGetAllLeaderboardsComplete(answer, none.Callback());
  EXPECT_FALSE(none.absent);
  EXPECT_TRUE(none.friends.empty());

  // The refused answers still carry the player rows, so the null boards follow from the code
  // alone. The code reaches the caller with its number unchanged.
  for (int code : {-10, -1, 12}) {
    Heard failed;
    GetAllLeaderboardsResponseDTO refused = answer;
    refused.serverReturnCode = code;
    controller.OnGetAllLeaderboardsComplete(refused, failed.Callback());
    EXPECT_EQ(static_cast<int>(failed.code), code);
    EXPECT_TRUE(failed.absent);
  }
  // No callback is no error.
  controller.OnGetAllLeaderboardsComplete(answer, nullptr);
}

TEST(RankingOffline, TheStoreIsOffUnlessAskedAndABoardThatDoesNotParseFallsBackToTheShippedOne) {
  testing_support::HeadlessWorld world;
  // The logging switch is static and so outlives this test; it is on for the log checks and turned
  // off again in the last line.
  VexoLogController::IsLoggingEnabled = true;
  RankingController controller;
  controller.LoadOfflineRankingDatas();
  EXPECT_TRUE(controller.GlobalRankings().empty());
  // The load returns before it writes its own log line, so switched off it leaves no trace.
  EXPECT_FALSE(world.HasLog("LoadOfflineRankingDatas"));

  controller._shouldWorkOffline = true;
  // The key is the board's prefix followed by the RankingTypes member name.
  engine::Preferences::SetString("GlobalRanking_Global", "{not json");
  controller.LoadOfflineGlobalRankingData(RankingTypes::Global);
  // This refers to the list inside the controller's own map, so the shipped rows are checked
  // before the next load changes the board.
  const std::vector<BasicRanking>& shipped = controller.GlobalRankings().at(RankingTypes::Global);
  // The player's own row alone would make one, so more than one proves that the shipped rows were
  // read.
  ASSERT_GT(shipped.size(), 1u);
  EXPECT_TRUE(world.HasLog("does not parse"));
  // The player's own row, at rank -1, is among the shipped rows.
  EXPECT_TRUE(std::any_of(shipped.begin(), shipped.end(), [](const BasicRanking& r) { return r.Rank == -1; }));

  // The stored text uses the member names of PlayerDTO, such as "userId", while the loaded rows
  // are BasicRanking. The rows are stored out of rank order to show that loading sorts them.
  controller.SaveGlobalRankingData(
      RankingTypes::Global,
      R"({"leaderboardType":"global","leaderboard":[{"userId":"b","rank":2},{"userId":"a","rank":1}]})");
  EXPECT_TRUE(engine::Preferences::HasKey("GlobalRanking_LastShowTime_Global"));
  controller.LoadOfflineGlobalRankingData(RankingTypes::Global);
  const std::vector<BasicRanking>& stored = controller.GlobalRankings().at(RankingTypes::Global);
  // Exactly two rows: the player's own row is added to a shipped board, not to a stored one.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].UserId, "a");
  controller.UpdateUserInGlobalRankings("b", 40, 0);
  // Row b is found by its id and keeps index 1, since a stored board is ordered by rank and not by
  // level.
  EXPECT_EQ(controller.GlobalRankings().at(RankingTypes::Global)[1].CurrentLevel, 40);
  EXPECT_TRUE(world.HasLog("Saving Global Ranking. Ranking Type > Global"));
  EXPECT_TRUE(world.HasLog("Loading Offline Global Ranking Data. Ranking Type > Global"));

  // This load fills a map of boards by key for its type, and the test saves no text for it
  // beforehand.
  controller.LoadOfflineAllRankingData(RankingTypes::All);
  EXPECT_FALSE(controller.AllRankings().at(RankingTypes::All).empty());
  VexoLogController::IsLoggingEnabled = false;
}

}  // namespace
