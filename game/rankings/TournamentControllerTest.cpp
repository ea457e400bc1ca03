// The solo tournament through the shipped start-up against the fake backend: the get-data table,
// the pending stars, the end on the server clock, the claim and its support line, one answer per
// callback, the rank tables and answers of the wrong shape.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/core/TimeController.h"
#include "game/profile/PowerUpTypes.h"
#include "game/profile/UserController.h"
#include "game/rankings/TournamentController.h"
#include "game/rewards/RewardController.h"
#include "testing/BackendTestSupport.h"

namespace orvane {
namespace {

using engine::Json;
using testing_support::BackendFault;
using testing_support::BackendScript;
using testing_support::FakeSoloTournament;
using testing_support::FakeSoloTournaments;
using testing_support::ShippedGameWorld;

// The path is also the key by which the fake backend scripts an answer, keeps the last request
// body and counts requests.
constexpr const char* kGetData = "/app/getTournamentData";
constexpr const char* kClaim = "/app/claimTournamentReward";

// The fake backend's clock (the wall clock): the server time of its answers.
int BackendNow() {
  // Whole seconds since the epoch, narrowed to int because the tournament's end stamps are ints
  // too.
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// A copy of what one callback delivered. The lists come as pointers that may be null, so hadLists
// tells a missing list from an empty one.
struct DataAnswer {
  bool success = false;
  bool active = false;
  std::vector<TournamentPlayerDTO> ranking;
  std::vector<TournamentRewardDTO> rewards;
  bool hadLists = false;
};

// Builds the tournament record as the backend sends it: two ids and an end, with no counterpart
// for the third constructor argument of TournamentDataDTO.
Json DataJson(const std::string& base, const std::string& group, int end) {
  return Json{{"tournamentBaseId", base}, {"tournamentGroupId", group}, {"endTimestamp", end}};
}

// Fixture around one started game. Its event handlers capture this, so an instance has to stay
// where it was built.
class TournamentGame {
 public:
  // The handlers are added after start-up, so both counters cover just what the test itself
  // causes.
  TournamentGame() {
    tournament = w.registry->TournamentController.Get();
    time = w.registry->TimeController.Get();
    tournament->OnTournamentJoin.Subscribe(tournament, [this] { ++joins; });
    tournament->OnTournamentLeave.Subscribe(tournament, [this] { ++leaves; });
  }

  // Asks for the tournament and waits for the callback (exactly once).
  DataAnswer GetData() {
    // The lambda writes to these locals by reference, which is why the method waits for the
    // callback before it goes on.
    int calls = 0;
    DataAnswer got;
    tournament->GetTournamentData([&](bool ok, bool active, const std::vector<TournamentPlayerDTO>* ranking,
                                      const std::vector<TournamentRewardDTO>* rewards) {
      ++calls;
      got.success = ok;
      got.active = active;
      got.hadLists = ranking != nullptr && rewards != nullptr;
      if (ranking != nullptr) got.ranking = *ranking;
      if (rewards != nullptr) got.rewards = *rewards;
    });
    EXPECT_TRUE(w.StepUntil([&] { return calls > 0; }));
    // A second callback would come late, so some more frames pass before the count is compared
    // with one.
    Settle();
    EXPECT_EQ(calls, 1);
    return got;
  }
  // Three outcomes are told apart: true, false and no answer at all. A wait that runs out returns
  // an empty optional, which equals neither expected value and so fails the caller's comparison.
  std::optional<bool> Claim() {
    std::optional<bool> result;
    tournament->ClaimTournamentReward([&](bool ok) { result = ok; });
    w.StepUntil([&] { return result.has_value(); });
    return result;
  }
  void Settle() {
    int frames = 0;
    // The condition turns true on its 21st evaluation, so this wait ends by count and not by any
    // state of the game.
    w.StepUntil([&] { return ++frames > 20; });
  }
  // Opens a tournament on the backend without telling the game; a test has to ask for the data
  // before the player is in it. The end is counted from the backend's clock. The rivals' 40 and 12
  // stars decide where the player lands: with 7 stars, third.
  void Open(int endFromNow, std::vector<Json> rewards = {}) {
    w.backend.SoloTournaments([&](FakeSoloTournaments& t) {
      FakeSoloTournament solo;
      solo.endTimestamp = BackendNow() + endFromNow;
      solo.rewards = std::move(rewards);
      solo.rivals = {{"u1", "Ann", "de", 40}, {"u2", "Bo", "fr", 12}};
      t.Open(solo);
    });
  }
  // The marker keeps a missing record apart from a stored one whose id is empty, which the table
  // below expects in one case.
  std::string StoredBaseId() const {
    const auto& data = w.user->GetTournamentData();
    return data ? data->tournamentBaseId : "<none>";
  }

  ShippedGameWorld w;
  TournamentController* tournament = nullptr;
  TimeController* time = nullptr;
  int joins = 0;
  int leaves = 0;
};

// Two rules cover the accepted answers. The record is stored, and the join event raised, when the
// answer says joined or when the player was not joined here. The tournament is active when the
// answer says joined or not finished. So "not joined, finished, joined here" keeps t1, raises
// nothing and is inactive, while the same answer without a local record stores t2 and raises one
// join.
TEST(TournamentControllerTest, GetDataFollowsItsTableAndAnAcceptedAnswerTakesOnlyTheStarsItCarried) {
  struct Case {
    const char* name;
    bool locallyJoined;
    std::optional<int> code;  // a scripted failure code instead of the answer
    bool isJoined, isFinished;
    Json data;
    std::string storedAfter;
    int joinsRaised;
    bool success, active;
  } cases[] = {
      {"joined: replaced even when joined here", true, {}, true, false, DataJson("t2", "g2", 99), "t2", 1, true, true},
      {"joined and finished: still active", false, {}, true, true, DataJson("t2", "g2", 99), "t2", 1, true, true},
      {"not joined, finished, joined here: kept",
       true,
       {},
       false,
       true,
       DataJson("t2", "g2", 99),
       "t1",
       0,
       true,
       false},
      {"not joined, finished, not here: stored",
       false,
       {},
       false,
       true,
       DataJson("t2", "g2", 99),
       "t2",
       1,
       true,
       false},
      {"not joined, running, not here: empty ids stored",
       false,
       {},
       false,
       false,
       DataJson("", "", 0),
       "",
       1,
       true,
       true},
      {"not joined, running, joined here: kept", true, {}, false, false, DataJson("t2", "g2", 99), "t1", 0, true, true},
      {"refused", true, 5, false, false, Json(), "t1", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TournamentGame game;
    UserController& user = *game.w.user;
    if (c.locallyJoined) {
      // An end of 50 is long past, yet this record still counts as joined: the two ids decide
      // that, not the end.
      user.SetTournamentData(TournamentDataDTO("t1", "g1", 0, 50));
    } else {
      user.SetDefaultTournamentData();
    }
    // Sent as the pending delta. An accepted answer takes these seven off again, a refusal leaves
    // them for the next request.
    user.SetStarAmountDelta(7);
    BackendScript script;
    if (c.code) {
      script.code = c.code;
    } else {
      // The single ranking row carries rank 3 on purpose: if ranks were counted from the position
      // in the list, it would come out as 1.
      script.members = Json{{"isJoinedToTournament", c.isJoined},
                            {"isTournamentFinished", c.isFinished},
                            {"tournamentData", c.data},
                            {"tournamentRewards", Json::array({{{"goldRewardAmount", 1000}}})},
                            {"tournament", Json::array({{{"userId", "u1"}, {"rank", 3}, {"starAmount", 9}}})}};
    }
    game.w.backend.ScriptNext(kGetData, script);
    const DataAnswer got = game.GetData();
    // The fallback of -1 makes a request without the member fail here instead of passing for a
    // zero.
    EXPECT_EQ(game.w.backend.LastBody(kGetData).value("starAmountDelta", -1), 7);
    // Sent as true in all seven cases, including those where no tournament is stored locally.
    EXPECT_EQ(game.w.backend.LastBody(kGetData).value("tournamentActive", false), true);
    EXPECT_EQ(got.success, c.success);
    EXPECT_EQ(got.active, c.active);
    // A refusal hands over null lists, not empty ones.
    EXPECT_EQ(got.hadLists, c.success);
    EXPECT_EQ(game.StoredBaseId(), c.storedAfter);
    EXPECT_EQ(game.joins, c.joinsRaised);
    EXPECT_EQ(user.GetStarAmountDelta(), c.success ? 0 : 7);
    if (c.success) {
      // The size is asserted, not merely expected, because the next line indexes the list.
      ASSERT_EQ(got.ranking.size(), 1u);
      EXPECT_EQ(got.ranking[0].rank, 3) << "ranks are shown as they arrive";
      ASSERT_EQ(got.rewards.size(), 1u);
      EXPECT_EQ(got.rewards[0].goldRewardAmount, 1000);
    }
  }
}

// Pending stars are reduced by the amount the request carried and are not reset. Here 4 go out, 3
// are earned meanwhile, the total of 7 drops by 4 and 3 remain; a reset to zero would lose those
// three.
TEST(TournamentControllerTest, StarsEarnedWhileAGetDataRequestIsOutAreKept) {
  TournamentGame game;
  UserController& user = *game.w.user;
  game.Open(3600);
  user.SetStarAmountDelta(4);
  game.w.backend.ScriptNext(kGetData, BackendScript{.held = true});
  int calls = 0;
  game.tournament->GetTournamentData([&](bool, bool, auto*, auto*) { ++calls; });
  // Waiting for the held answer proves that the request has left with four stars before more are
  // added.
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() > 0; }));
  // A level ends with three stars while the request is out.
  user.AddTournamentStarAmount(3);
  // The tournament total and the pending delta are separate counters. The delta is the one the
  // request sends, so it has to be raised too.
  user.AddStarAmountDelta(3);
  game.w.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(game.w.StepUntil([&] { return calls > 0; }));
  EXPECT_EQ(user.GetStarAmountDelta(), 3) << "only the four the request carried are accepted";
  int stars = 0;
  game.w.backend.SoloTournaments([&](FakeSoloTournaments& t) { stars = t.StarsOf(testing_support::kToken); });
  // The backend adds what it receives: four from this request, then three from the next, which
  // makes the seven checked below.
  EXPECT_EQ(stars, 4);
  // The next answer carries the remaining three.
  const DataAnswer next = game.GetData();
  EXPECT_EQ(user.GetStarAmountDelta(), 0);
  game.w.backend.SoloTournaments([&](FakeSoloTournaments& t) { stars = t.StarsOf(testing_support::kToken); });
  EXPECT_EQ(stars, 7);
  ASSERT_EQ(next.ranking.size(), 3u);
  EXPECT_EQ(next.ranking[2].userId, "") << "the player's seven stars come after Ann's forty and Bo's twelve";
  EXPECT_EQ(next.ranking[2].starAmount, 7);
}

// Covers the repeated join event and the time helpers, which work on the stored record and the
// server clock and need no request.
TEST(TournamentControllerTest, JoinIsRaisedAgainOnARepeatAndTheEndCountsOnTheServerClock) {
  TournamentGame game;
  game.Open(3600);
  EXPECT_TRUE(game.GetData().active);
  EXPECT_TRUE(game.tournament->IsUserJoinedTournament());
  EXPECT_TRUE(game.GetData().active);
  // The second answer found the player already joined and still raised the event, so subscribers
  // must cope with repeats.
  EXPECT_EQ(game.joins, 2);

  UserController& user = *game.w.user;
  // The ends are offsets from one clock reading. An end at exactly now already counts as finished,
  // and one 500 seconds ago gives 0 remaining, not -500.
  const int now = game.time->GetServerUTCTimestamp();
  struct Case {
    int end;
    int remaining;
    bool finished;
  } cases[] = {{now + 90, 90, false}, {now, 0, true}, {now - 500, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end - now);
    user.SetTournamentData(TournamentDataDTO("t1", "g1", 0, c.end));
    EXPECT_EQ(game.tournament->GetRemainingTimestampToTournamentFinish(), c.remaining);
    EXPECT_EQ(game.tournament->IsTournamentFinished(), c.finished);
  }
  // No record, or one without both ids: not joined, nothing remains, never finished.
  user.SetDefaultTournamentData();
  EXPECT_FALSE(game.tournament->IsUserJoinedTournament());
  EXPECT_EQ(game.tournament->GetRemainingTimestampToTournamentFinish(), 0);
  EXPECT_FALSE(game.tournament->IsTournamentFinished());
  // The end is 90 seconds ahead, but an empty group id alone is enough to count as not joined.
  user.SetTournamentData(TournamentDataDTO("t1", "", 0, now + 90));
  EXPECT_FALSE(game.tournament->IsUserJoinedTournament());
}

// Walks one player through three claims: not joined, too early, and after the end. Just the last
// one removes the record and raises the leave event.
TEST(TournamentControllerTest, TheClaimLeavesAnEndedTournamentWithoutGrantingAndARefusalStays) {
  TournamentGame game;
  UserController& user = *game.w.user;
  // Not joined: refused at once, without a request.
  user.SetDefaultTournamentData();
  EXPECT_EQ(game.Claim(), std::optional<bool>(false));
  EXPECT_EQ(game.w.backend.RequestCount(kClaim), 0u);

  // Opening the tournament and loading it puts the player in, on the backend and in the local
  // record.
  game.Open(3600);
  game.GetData();
  ASSERT_TRUE(game.tournament->IsUserJoinedTournament());
  // Still running on the backend: refused, the player stays.
  EXPECT_EQ(game.Claim(), std::optional<bool>(false));
  EXPECT_TRUE(game.tournament->IsUserJoinedTournament());
  EXPECT_TRUE(game.w.HasSupportLine("Tournament Reward Claim Response. Return Code: InvalidTournamentID"));

  // 3700 seconds off an end 3600 ahead puts it about 100 seconds in the past. The local record
  // keeps its old end, so the claim below succeeds on the backend's word, not on the local
  // countdown.
  game.w.backend.SoloTournaments([](FakeSoloTournaments& t) { t.Current().endTimestamp -= 3700; });
  const int gold = user.GetGold();
  // These stars are still unsent. The claim must not take them off as an accepted get-data answer
  // would.
  user.SetStarAmountDelta(2);
  EXPECT_EQ(game.Claim(), std::optional<bool>(true));
  EXPECT_FALSE(game.tournament->IsUserJoinedTournament());
  // Neither of the two refused claims raised the event.
  EXPECT_EQ(game.leaves, 1);
  EXPECT_EQ(user.GetGold(), gold) << "the claim's answer grants nothing";
  EXPECT_EQ(user.GetStarAmountDelta(), 2) << "the claim carried no stars";
  EXPECT_TRUE(game.w.HasSupportLine("Tournament Reward Claim Response. Return Code: OK"));
  int claims = 0;
  game.w.backend.SoloTournaments([&](FakeSoloTournaments& t) { claims = t.Claims(testing_support::kToken); });
  // Two claim requests reached the backend; the refused one is not counted.
  EXPECT_EQ(claims, 1);
}

// Answers come back in the reverse order of the calls here, so a controller that kept a single
// callback would hand one caller the other's result.
TEST(TournamentControllerTest, EachCallGetsItsOwnAnswerOnce) {
  TournamentGame game;
  game.Open(3600);
  // The first call's answer, a refusal, is held until the second call has its own.
  game.w.backend.ScriptNext(kGetData, BackendScript{.code = 5, .held = true});
  // Each callback appends, so a second call would show as an extra element and not just overwrite
  // the first result.
  std::vector<bool> first, second;
  game.tournament->GetTournamentData([&](bool ok, bool, auto*, auto*) { first.push_back(ok); });
  // The first request has to use up the script before the second one is sent.
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  game.tournament->GetTournamentData([&](bool ok, bool, auto*, auto*) { second.push_back(ok); });
  ASSERT_TRUE(game.w.StepUntil([&] { return !second.empty(); }));
  EXPECT_TRUE(first.empty());
  game.w.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(game.w.StepUntil([&] { return !first.empty(); }));
  // Leaves time for a duplicate callback before the two lists are compared.
  game.Settle();
  EXPECT_EQ(first, std::vector<bool>{false});
  EXPECT_EQ(second, std::vector<bool>{true});
}

// A malformed answer counts as a failure as a whole: neither the record nor the pending stars may
// change, whichever part was wrong.
TEST(TournamentControllerTest, AnswersOfTheWrongShapeFailWithALogLineAndChangeNothing) {
  // The last case is well formed and merely long; it shows that size alone is no reason to refuse
  // an answer.
  Json many = Json::array();
  for (int i = 0; i < 10000; ++i) many.push_back(Json{{"userId", std::to_string(i)}, {"rank", i + 1}});
  struct Case {
    const char* name;
    BackendScript script;
    bool success;
  } cases[] = {
      {"ranking not a list", BackendScript{.members = Json{{"tournament", "many"}}}, false},
      {"rank a text", BackendScript{.members = Json{{"tournament", Json::array({{{"rank", "1"}}})}}}, false},
      {"record a number", BackendScript{.members = Json{{"isJoinedToTournament", true}, {"tournamentData", 5}}}, false},
      {"not JSON", BackendScript{.fault = BackendFault::NotJson}, false},
      {"wrong hash", BackendScript{.fault = BackendFault::WrongHash}, false},
      {"ten thousand rows", BackendScript{.members = Json{{"tournament", many}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TournamentGame game;
    // Known values to compare with: anything taken over from a bad answer would replace t1 or
    // lower the three stars.
    game.w.user->SetTournamentData(TournamentDataDTO("t1", "g1", 0, 50));
    game.w.user->SetStarAmountDelta(3);
    game.w.backend.ScriptNext(kGetData, c.script);
    const DataAnswer got = game.GetData();
    EXPECT_EQ(got.success, c.success);
    if (!c.success) {
      EXPECT_EQ(game.StoredBaseId(), "t1");
      EXPECT_EQ(game.w.user->GetStarAmountDelta(), 3);
      // Wrong types, text that is not JSON and a wrong hash end in the same log line.
      EXPECT_TRUE(game.w.world.HasLog("the answer of /app/getTournamentData is not taken"));
    } else {
      EXPECT_EQ(got.ranking.size(), 10000u);
    }
  }
}

// Tries both sides of each edge in the built-in table: 3 and 4, 10 and 11, and the ranks 0 and -1,
// which must give an empty prize instead of a bad lookup.
TEST(TournamentControllerTest, RankTablesGiveThePrizesOfTheirRanksOnly) {
  TournamentGame game;
  const TournamentReward hints(0, PowerUpDTO{PowerUpTypes::Hint, 5});
  struct Case {
    int rank;
    TournamentReward reward;
  } cases[] = {{1, {1000, PowerUpDTO()}}, {2, {500, PowerUpDTO()}}, {3, {250, PowerUpDTO()}}, {4, hints}, {10, hints},
               {11, TournamentReward()},  {0, TournamentReward()},  {-1, TournamentReward()}};
  for (const Case& c : cases) {
    EXPECT_EQ(game.tournament->GetAppropriateTournamentReward(c.rank), c.reward) << c.rank;
    // The built-in table can be reached through two controllers, and both have to give the same
    // prize.
    EXPECT_EQ(game.w.registry->RewardController->CalculateTournamentReward(c.rank), c.reward) << c.rank;
  }

  // The position in the backend's list sets the rank, starting at 1. Rank 2 reads entry 1, which
  // has 200 gold and two hints, and both parts must survive the conversion.
  const std::vector<TournamentRewardDTO> backend = {
      {300, PowerUpDTO()}, {200, PowerUpDTO{PowerUpTypes::Hint, 2}}, {0, PowerUpDTO{PowerUpTypes::Shuffle, 1}}};
  const auto table = TournamentController::ToRewardTable(backend);
  // Ranks 0 and 4 lie just outside the three entries and give the empty prize.
  for (int rank = 0; rank <= 4; ++rank) {
    const TournamentReward expected =
        rank >= 1 && rank <= 3 ? TournamentReward(backend[rank - 1].goldRewardAmount, backend[rank - 1].powerUpReward)
                               : TournamentReward();
    EXPECT_EQ(TournamentController::GetAppropriateTournamentRewardFromGivenTournamentRewards(rank, table), expected)
        << rank;
  }
}

// Reads a full answer, writes its parts back, then reads one that has almost nothing in it.
TEST(TournamentControllerTest, TheRecordsReadAndWriteTheBackendsMembersInOrder) {
  const Json player = {{"userId", "u1"}, {"nickname", "Ann"}, {"countryCode", "de"}, {"rank", 2}, {"starAmount", 40}};
  const Json reward = {{"goldRewardAmount", 500}, {"powerUpReward", {{"powerUpType", 1}, {"powerUpAmount", 5}}}};
  const Json data = DataJson("t1", "g1", 2000);
  GetTournamentResponseDTO answer;
  // Includes a member the record does not know, which must be ignored and not fail the read.
  from_json(Json{{"salt", "s"},
                 {"serverReturnCode", 0},
                 {"serverTimestamp", 9},
                 {"isJoinedToTournament", true},
                 {"isTournamentFinished", true},
                 {"tournamentData", data},
                 {"tournamentRewards", {reward}},
                 {"tournament", {player}},
                 {"unknown", 1}},
            answer);
  EXPECT_TRUE(answer.isJoinedToTournament);
  EXPECT_TRUE(answer.isTournamentFinished);
  // The JSON has no value for the third argument, 5, so this passes only if that argument plays no
  // part in the comparison.
  EXPECT_EQ(answer.tournamentData, TournamentDataDTO("t1", "g1", 5, 2000));
  ASSERT_EQ(answer.tournament.size(), 1u);
  EXPECT_EQ(answer.tournament[0], (TournamentPlayerDTO{"u1", "Ann", "de", 2, 40}));
  ASSERT_EQ(answer.tournamentRewards.size(), 1u);
  EXPECT_EQ(answer.tournamentRewards[0], (TournamentRewardDTO{500, PowerUpDTO{PowerUpTypes::Hint, 5}}));
  // Comparing the written text catches a missing or extra member and a changed order, not just a
  // changed value.
  EXPECT_EQ(Json(answer.tournament[0]).dump(), player.dump());
  EXPECT_EQ(Json(answer.tournamentRewards[0]).dump(), reward.dump());
  EXPECT_EQ(Json(answer.tournamentData).dump(), data.dump());

  // Absent members keep their defaults, unlike members of the wrong type, which make the whole
  // answer fail.
  GetTournamentResponseDTO empty;
  from_json(Json{{"serverReturnCode", 0}}, empty);
  EXPECT_EQ(empty.tournamentData, TournamentDataDTO());
  EXPECT_TRUE(empty.tournament.empty());
  EXPECT_EQ(TournamentDataDTO().endTimestamp, 0);
  EXPECT_TRUE(TournamentDataDTO().tournamentBaseId.empty());
}

}  // namespace
}  // namespace orvane
