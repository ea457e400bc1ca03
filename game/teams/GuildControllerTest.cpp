// The team controller through the shipped start-up against the fake backend: joining, creating
// and leaving, applications, roles, the cheat verdict and help.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/profile/LifeDTO.h"
#include "game/profile/SyncController.h"
#include "game/teams/GuildTestSupport.h"

namespace orvane {
namespace {

using engine::Json;
using testing_support::BackendScript;
using testing_support::FakeTeamWorld;
using testing_support::TeamBody;
using testing_support::TeamGame;

// The gold hangs on the joined mark, not on current membership. The mark is false at the start,
// the first join sets it, and leaving does not reset it, so the later join of t2 pays nothing.
TEST(GuildControllerTest, TheFirstJoinEverGivesGoldOnceAndTheLeaveStepsRunInOrder) {
  TeamGame game;
  game.Seed("t1", TeamBody("Ants", 1, "lead1", {"m1"}));
  game.Seed("t2", TeamBody("Bees", 1, "lead2"));
  UserController& user = *game.w.user;
  user.SetIsJoinedAnyGuild(false);
  // The chest delta of 9 and the application to t9 are planted so the join steps have something to
  // clear. Without them, chest=0 and applied=0 in the recorded line would hold even if those steps
  // never ran.
  user.SetGuildChestStarAmountDelta(9);
  user.AddGuildToAppliedGuilds("t9");
  std::vector<std::string> order;
  // The subscriber writes down the profile as it stands while the event is being raised. Checking
  // the same values after the test has waited would not show whether the steps came before or
  // after OnGuildJoin.
  game.guild->OnGuildJoin.Subscribe([&] {
    order.push_back("join gold=" + std::to_string(user.GetGold()) + " team=" + game.TeamId() +
                    " chest=" + std::to_string(user.GetGuildChestStarAmountDelta()) +
                    " applied=" + std::to_string(user.GetAppliedGuilds().size()) +
                    " asking=" + std::to_string(game.guild->IsActiveGuildEventRequestPending()));
  });
  game.guild->OnGuildLeave.Subscribe([&] {
    order.push_back(
        "leave team=" + game.TeamId() + " waiting=" + std::to_string(user.GetIsWaitingHelp()) + " tournament=" +
        (user.GetGuildTournamentData() ? user.GetGuildTournamentData()->tournamentBaseId : std::string("none")) +
        " chest=" + std::to_string(user.GetGuildChestStarAmountDelta()));
  });
  const int gold = user.GetGold();
  // Counted before the join so that the later wait for asked + 1 needs a new request and is not
  // met by one sent earlier.
  const std::size_t asked = game.Requests("/guild/getActiveGuildEvent");

  std::vector<std::string> callbacks;
  // The record pointer is valid during the call only, so the name is copied into a string here.
  // The gold is read at the same moment, which is how the test sees that the profile changed
  // first.
  game.guild->JoinGuild("t1", [&](ReturnCodes code, const GuildInfoDTO* info) {
    callbacks.push_back(std::to_string(static_cast<int>(code)) + (info ? " " + info->guild.guildName : " none") +
                        " gold=" + std::to_string(user.GetGold()));
  });
  ASSERT_TRUE(game.w.StepUntil([&] { return !callbacks.empty(); }));
  game.Settle();
  EXPECT_EQ(callbacks, (std::vector<std::string>{"0 Ants gold=" + std::to_string(gold + 100)}))
      << "the profile is changed before the callback";
  ASSERT_EQ(order.size(), 1u);
  // asking=1 is a bool turned into text: the active-event request had been sent and its answer was
  // not in yet when OnGuildJoin was raised.
  EXPECT_EQ(order[0], "join gold=" + std::to_string(gold + 100) + " team=t1 chest=0 applied=0 asking=1")
      << "gold, mark, applications, team, chest delta and the active event come before OnGuildJoin";
  EXPECT_TRUE(game.WaitFor("/guild/getActiveGuildEvent", asked + 1));
  EXPECT_TRUE(user.GetIsJoinedAnyGuild());
  EXPECT_TRUE(game.guild->IsUserJoinedGuild());
  EXPECT_TRUE(game.w.world.HasLog("[GuildController] -> OnJoinGuildRequestFinished Code -> 0"));

  // These three values give the leave steps something to undo. The chest delta is set again
  // because the join has already brought it to 0.
  user.SetIsWaitingHelp(true);
  user.SetGuildTournamentData(GuildTournamentDataDTO("tour", "group", 5));
  user.SetGuildChestStarAmountDelta(4);
  EXPECT_EQ(game.Leave("t1"), ReturnCodes::OK);
  ASSERT_EQ(order.size(), 2u);
  // An empty tournament id differs from "none" here: the tournament data is still present but its
  // reference is emptied. "none" would mean that the profile holds no tournament data at all.
  EXPECT_EQ(order[1], "leave team= waiting=0 tournament= chest=0");
  EXPECT_FALSE(game.guild->IsUserJoinedGuild());

  // Joining again, here or elsewhere, gives nothing.
  EXPECT_EQ(game.Join("t2"), ReturnCodes::OK);
  EXPECT_EQ(user.GetGold(), gold + 100);
  EXPECT_EQ(game.TeamId(), "t2");

  // A leave the backend refuses keeps the team and raises nothing.
  game.w.backend.ScriptNext("/guild/leaveGuild", BackendScript{.code = 73});
  EXPECT_EQ(game.Leave("t2"), static_cast<ReturnCodes>(73));
  EXPECT_EQ(game.TeamId(), "t2");
  // The three entries are the join of t1, the leave of t1 and the join of t2. A fourth would mean
  // that the refused leave had raised OnGuildLeave.
  EXPECT_EQ(order.size(), 3u);
}

TEST(GuildControllerTest, CreatingGivesNoGoldAndLeavesTheFirstJoinsGoldForLater) {
  TeamGame game;
  game.Seed("t1", TeamBody("Ants", 1, "lead1"));
  UserController& user = *game.w.user;
  user.SetIsJoinedAnyGuild(false);
  const int gold = user.GetGold();
  int joins = 0;
  game.guild->OnGuildJoin.Subscribe([&] { ++joins; });
  std::optional<ReturnCodes> created;
  std::string createdId;
  // The new team's id is taken from the record inside the callback, since the pointer does not
  // outlive the call. The id is needed below to compare with the profile and to leave the team.
  game.guild->CreateGuild("Own Team", "ours", 0, 5, 1, [&](ReturnCodes code, const GuildInfoDTO* info) {
    created = code;
    if (info) createdId = info->guildId;
  });
  ASSERT_TRUE(game.w.StepUntil([&] { return created.has_value(); }));
  EXPECT_EQ(*created, ReturnCodes::OK);
  EXPECT_FALSE(createdId.empty());
  EXPECT_EQ(game.TeamId(), createdId);
  EXPECT_EQ(user.GetGold(), gold) << "creating gives no gold (the page takes the 200)";
  EXPECT_FALSE(user.GetIsJoinedAnyGuild()) << "a team of one's own is not a join";
  // Creating raises OnGuildJoin like a join does, although it neither pays nor sets the joined
  // mark. Subscribers therefore cannot take this event as proof that the join gold was given.
  EXPECT_EQ(joins, 1);
  EXPECT_EQ(game.LastBody("/guild/createGuild")["guildName"], "Own Team");

  // The player leaves the created team before joining t1. The joined mark is still false after
  // both steps, so the join that follows counts as the first one and pays 100.
  EXPECT_EQ(game.Leave(createdId), ReturnCodes::OK);
  EXPECT_EQ(game.Join("t1"), ReturnCodes::OK);
  EXPECT_EQ(user.GetGold(), gold + 100) << "the first join after a team of one's own pays";
}

TEST(GuildControllerTest, ApplicationsAreRecordedOnZeroAnd75AndTheirCheckJoinsOn72OrReplacesTheListOnZero) {
  TeamGame game;
  game.Seed("closed1", TeamBody("Owls", 0, "lead1"));
  game.Seed("closed2", TeamBody("Eels", 0, "lead2"));
  UserController& user = *game.w.user;
  user.SetIsJoinedAnyGuild(false);
  // Sends one application, waits for its answer and returns the code paired with whether a record
  // came with it. EXPECT_TRUE is used because a fatal ASSERT cannot stand in a lambda that returns
  // a value; without an answer the pair carries InternalServerError and fails the comparison.
  auto apply = [&](const std::string& id) {
    std::optional<ReturnCodes> code;
    bool record = false;
    game.guild->ApplyGuild(id, [&](ReturnCodes c, const ApplyGuildResponseDTO* r) {
      code = c;
      record = r != nullptr;
    });
    EXPECT_TRUE(game.w.StepUntil([&] { return code.has_value(); }));
    return std::make_pair(code.value_or(ReturnCodes::InternalServerError), record);
  };
  EXPECT_EQ(apply("closed1"), std::make_pair(ReturnCodes::OK, true));
  // 75 still records the team in the profile, but it is a non-zero code, so the callback gets a
  // null record.
  EXPECT_EQ(apply("closed1"), std::make_pair(static_cast<ReturnCodes>(75), false));
  EXPECT_EQ(apply("closed2"), std::make_pair(ReturnCodes::OK, true));
  EXPECT_EQ(user.GetAppliedGuilds(), (std::vector<std::string>{"closed1", "closed2"})) << "75 records it, once";

  // The second team turns the player down: the check answers 0 with the list that is left.
  game.w.backend.Teams([](FakeTeamWorld& t) { t.RejectPlayerApplication(testing_support::kToken, "closed2"); });
  std::vector<std::string> heard;
  game.guild->CheckAppliedGuilds(user.GetAppliedGuilds(), [&](ReturnCodes c, const CheckAppliedGuildsResponseDTO* r) {
    heard.push_back(std::to_string(static_cast<int>(c)) + (r ? " record" : " none"));
  });
  ASSERT_TRUE(game.w.StepUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard.back(), "0 record");
  // The stored list is replaced by the answer's list: closed1 and closed2 were sent, closed1 came
  // back as pending, and closed2 is dropped.
  EXPECT_EQ(user.GetAppliedGuilds(), (std::vector<std::string>{"closed1"}));

  // The first accepts: 72 joins it with the join steps; the callback gets no record.
  game.w.backend.Teams([](FakeTeamWorld& t) { t.AcceptPlayerApplication(testing_support::kToken, "closed1"); });
  const int gold = user.GetGold();
  int joins = 0;
  game.guild->OnGuildJoin.Subscribe([&] { ++joins; });
  const std::size_t asked = game.Requests("/guild/getActiveGuildEvent");
  // The join count is written into the entry inside the callback, so "joins=1" proves that
  // OnGuildJoin was raised before the callback ran.
  game.guild->CheckAppliedGuilds(user.GetAppliedGuilds(), [&](ReturnCodes c, const CheckAppliedGuildsResponseDTO* r) {
    heard.push_back(std::to_string(static_cast<int>(c)) + (r ? " record" : " none") +
                    " joins=" + std::to_string(joins));
  });
  // The entry of the first check is still in the list, so the second answer is in when the size
  // reaches 2.
  ASSERT_TRUE(game.w.StepUntil([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard.back(), "72 none joins=1");
  EXPECT_EQ(game.TeamId(), "closed1");
  // The joined mark was set to false at the start and applying does not change it, so being
  // accepted counts as the first join and pays the 100 gold.
  EXPECT_EQ(user.GetGold(), gold + 100);
  EXPECT_TRUE(user.GetAppliedGuilds().empty());
  EXPECT_TRUE(game.WaitFor("/guild/getActiveGuildEvent", asked + 1));
}

TEST(GuildControllerTest, AnUpdateRaisesItsEventBeforeItsCallbackAndMemberOperationsAnswerByCode) {
  TeamGame game;
  // The player leads a team of its own with two members.
  game.Seed("mine", TeamBody("Mine", 1, FakeTeamWorld::kPlayerId, {"m1", "m2"}));
  // The membership is set up on both sides by hand, at the backend and in the profile. No join
  // request is sent, so the join steps do not run and the test starts with the player as leader.
  game.w.backend.Teams([](FakeTeamWorld& t) { t.PutPlayerInTeam(testing_support::kToken, "mine"); });
  game.w.user->SetGuildData(GuildDataDTO{"mine"});

  std::vector<std::string> order;
  game.guild->OnGuildUpdate.Subscribe([&] { order.push_back("event"); });
  game.guild->UpdateGuild("mine", "new words", 50, 0,
                          [&](ReturnCodes c) { order.push_back("callback " + std::to_string(static_cast<int>(c))); });
  // Waiting for two entries lets both the event and the callback arrive, so that their order can
  // be compared.
  ASSERT_TRUE(game.w.StepUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"event", "callback 0"}));
  std::optional<Json> team;
  game.w.backend.Teams([&](FakeTeamWorld& t) { team = t.Team("mine"); });
  EXPECT_EQ((*team)["guildDescription"], "new words");

  using Operation = void (GuildController::*)(const std::string&, const std::string&, GuildController::CodeCallback);
  // One member operation with the code it should answer. The operations share one signature, user
  // id before team id, so a member pointer can drive them from a single table.
  struct Case {
    const char* what;
    Operation operation;
    const char* user;
    const char* team;
    int code;
  };
  // The rows build on one another and must keep their order. m1 becomes co-leader, m2 is promoted
  // while m1 holds the role, and m2 is demoted, which leaves no co-leader. Kicking m1 then takes
  // the team from three members to two, and the last two rows are refused and change nothing.
  const Case cases[] = {
      {"promote m1", &GuildController::PromoteGuildMember, "m1", "mine", 0},
      {"promote m2 while m1 is co-leader", &GuildController::PromoteGuildMember, "m2", "mine", 0},
      {"demote the co-leader", &GuildController::DemoteGuildMember, "m2", "mine", 0},
      {"kick m1", &GuildController::KickGuildMember, "m1", "mine", 0},
      {"kick someone not in the team", &GuildController::KickGuildMember, "ghost", "mine", 73},
      {"kick in a team that is gone", &GuildController::KickGuildMember, "m2", "nowhere", 60},
  };
  for (const Case& c : cases) {
    std::optional<ReturnCodes> code;
    (game.guild->*c.operation)(c.user, c.team, [&](ReturnCodes got) { code = got; });
    // Each answer is awaited before the next row is sent, because the next row relies on the state
    // this one leaves at the backend.
    ASSERT_TRUE(game.w.StepUntil([&] { return code.has_value(); })) << c.what;
    EXPECT_EQ(static_cast<int>(*code), c.code) << c.what;
  }
  game.w.backend.Teams([&](FakeTeamWorld& t) { team = t.Team("mine"); });
  EXPECT_EQ((*team)["coLeaderMemberId"], "");
  EXPECT_EQ((*team)["members"].size(), 2u) << "the player and m2 are left";
  EXPECT_TRUE(game.w.world.HasLog("[GuildController] -> OnKickGuildMemberRequestFinished Code -> 73"));
}

TEST(GuildControllerTest, TheCheatVerdictLeavesTheTeamAndWithoutATeamSendsNothing) {
  // Both cases build a new game, so the request counts start afresh and the leave of the first
  // pass cannot show up in the second.
  for (const bool inTeam : {true, false}) {
    SCOPED_TRACE(inTeam ? "in a team" : "without a team");
    TeamGame game;
    game.Seed("t1", TeamBody("Ants", 1, "lead1"));
    if (inTeam) {
      ASSERT_EQ(game.Join("t1"), ReturnCodes::OK);
    }
    int leaves = 0;
    game.guild->OnGuildLeave.Subscribe([&] { ++leaves; });
    // The cheat verdict comes as code 2 in the answer to a profile upload. It is scripted before
    // the sync runs so that the next upload receives it.
    game.w.backend.ScriptNext("/app/updateUserData", BackendScript{.code = 2});
    const std::size_t uploads = game.Requests("/app/updateUserData");
    game.w.user->SetUserLevel(9);
    game.w.sync->SyncNow();
    ASSERT_TRUE(game.WaitFor("/app/updateUserData", uploads + 1));
    if (inTeam) {
      ASSERT_TRUE(game.WaitFor("/guild/leaveGuild", 1));
      EXPECT_EQ(game.LastBody("/guild/leaveGuild")["guildId"], "t1");
      EXPECT_EQ(leaves, 1);
      EXPECT_FALSE(game.guild->IsUserJoinedGuild());
    } else {
      // That nothing was sent can be checked only after the game has had time to react. Without
      // this wait the zero counts could hold simply because the check came too early.
      game.Settle();
      EXPECT_EQ(game.Requests("/guild/leaveGuild"), 0u);
      EXPECT_EQ(leaves, 0);
    }
  }
}

TEST(GuildControllerTest, AHelpRequestOpensForItsIntervalAndIsNotSentWhileItRuns) {
  TeamGame game;
  game.Seed("t1", TeamBody("Ants", 1, "lead1"));
  ASSERT_EQ(game.Join("t1"), ReturnCodes::OK);
  UserController& user = *game.w.user;
  std::vector<int> heard;
  int events = 0;
  game.guild->OnGuildRequestHelp.Subscribe([&] { ++events; });
  // Adds one code to the list per answer, so the size of the list tells how many callbacks have
  // run, including none for a request that was held back.
  auto request = [&] { game.guild->RequestGuildHelp([&](ReturnCodes c) { heard.push_back(static_cast<int>(c)); }); };

  request();
  ASSERT_TRUE(game.w.StepUntil([&] { return heard.size() == 1; }));
  EXPECT_EQ(heard[0], 0);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(user.GetIsWaitingHelp());
  const int now = game.time->GetClientUTCTimestamp();
  // 240 minutes are 14400 seconds on the device clock. The tolerance of 2 covers the time that
  // passes between storing the value and reading the clock here.
  EXPECT_NEAR(user.GetGuildHelpNextRequestTimestamp(), now + 240 * 60, 2);
  EXPECT_FALSE(game.guild->IsRequestGuildHelpAvailable());

  // While the timer runs: no request and no callback at all.
  request();
  game.Settle();
  EXPECT_EQ(game.Requests("/guild/requestGuildHelp"), 1u);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(events, 1);

  // The timer over, the backend still holds a request: 7 opens it for the seconds it names.
  user.SetGuildHelpNextRequestTimestamp(0);
  // The waiting mark is cleared along with the timer, so that finding it true afterwards can only
  // come from the answer with code 7.
  user.SetIsWaitingHelp(false);
  // The two times differ on purpose. The stored value must be the device clock plus the 600
  // remaining seconds; taking over the answer's next-request time of 1 would fail the check below.
  game.w.backend.ScriptNext("/guild/requestGuildHelp",
                            BackendScript{.members = Json{{"serverReturnCode", 7},
                                                          {"guildHelpRemainingRequestTimestamp", 600},
                                                          {"guildHelpNextRequestTimestamp", 1}}});
  request();
  ASSERT_TRUE(game.w.StepUntil([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard[1], 7);
  EXPECT_TRUE(user.GetIsWaitingHelp());
  EXPECT_NEAR(user.GetGuildHelpNextRequestTimestamp(), game.time->GetClientUTCTimestamp() + 600, 2);
  EXPECT_TRUE(game.w.world.HasLog("[GuildController] -> OnRequestGuildHelpRequestComplete Code -> 7"));
}

TEST(GuildControllerTest, SendAnswersSetTheResetOn8StoreTheCountAndAMissingAnswerKeepsIt) {
  TeamGame game;
  game.Seed("t1", TeamBody("Ants", 1, "lead1", {"m1"}));
  ASSERT_EQ(game.Join("t1"), ReturnCodes::OK);
  UserController& user = *game.w.user;
  std::vector<std::string> sent;
  // SendGuildHelp takes no callback, so this event is how the test learns of an answer. The help
  // record comes with code 0 and is null for the other codes tried here.
  game.guild->OnGuildHelpSend.Subscribe([&](ReturnCodes c, const std::string& requestUserId, const WaitingHelpDTO* h) {
    sent.push_back(std::to_string(static_cast<int>(c)) + " " + requestUserId + (h ? " help" : " none"));
  });
  using testing_support::BackendFault;
  // One scripted answer to a send, the event text it should produce and the send count the profile
  // should hold afterwards.
  struct Case {
    const char* what;
    BackendFault fault;
    Json members;  // laid over the answer (null: none)
    std::string heard;
    int count;  // the stored count after the answer
  };
  // 6 differs from the 1 and the 15 expected later, so a count that was never written is noticed.
  user.SetGuildSendHelpCount(6);
  // The order matters because the count carries over. It goes from 6 to 1 with the first answer
  // and to 15 with the second, and the two failed answers must leave that 15 alone. The double
  // space in "-1  none" is an empty user id, while the answer with the bad hash still names m1.
  const std::vector<Case> cases = {
      {"a 0 answer stores its count", BackendFault::None, Json(nullptr), "0 m1 help", 1},
      {"8 sets the reset and keeps the answer's count", BackendFault::None,
       Json{{"serverReturnCode", 8},
            {"guildSendHelpRemainingResetTimestamp", 1800},
            {"guildSendHelpCount", 15},
            {"requestUserId", "m1"}},
       "8 m1 none", 15},
      {"no answer keeps the count", BackendFault::Http500, Json(nullptr), "-1  none", 15},
      {"an answer failing its check keeps the count", BackendFault::WrongHash, Json(nullptr), "-10 m1 none", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before each send, so a reset time stored by the row with code 8 cannot pass for one
    // set by a later row.
    user.SetGuildSendHelpNextResetTimestamp(0);
    BackendScript script;
    script.fault = c.fault;
    script.members = c.members;
    game.w.backend.ScriptNext("/guild/sendGuildHelp", script);
    const std::size_t before = sent.size();
    game.guild->SendGuildHelp("m1", 3);
    ASSERT_TRUE(game.w.StepUntil([&] { return sent.size() == before + 1; }));
    EXPECT_EQ(sent.back(), c.heard);
    EXPECT_EQ(user.GetGuildSendHelpCount(), c.count);
    // The row with code 8 is the one with scripted members, so this test also picks out the row
    // that must set a reset time: the device clock plus 1800 seconds. The others must leave it at
    // 0.
    if (c.members.is_object()) {
      EXPECT_NEAR(user.GetGuildSendHelpNextResetTimestamp(), game.time->GetClientUTCTimestamp() + 1800, 2);
    } else {
      EXPECT_EQ(user.GetGuildSendHelpNextResetTimestamp(), 0);
    }
  }
  EXPECT_EQ(game.LastBody("/guild/sendGuildHelp")["remainingHelpCount"], 3);
  EXPECT_TRUE(game.w.world.HasLog("[GuildController] -> OnSendGuildHelpRequestComplete Code -> 8"));
}

TEST(GuildControllerTest, BadTeamAnswersAreLoggedAndReachTheCallerAsNoAnswerWithoutChangingTheProfile) {
  TeamGame game;
  game.Seed("t1", TeamBody("Ants", 1, "lead1"));
  // Built once, ahead of the loops, and used at the end as an oversized list of suggestions whose
  // team bodies are empty objects.
  Json many = Json::array();
  for (int i = 0; i < 10000; ++i) many.push_back(Json{{"guildId", "x" + std::to_string(i)}, {"guild", Json::object()}});
  struct Case {
    const char* what;
    Json members;
  };
  const Case cases[] = {
      {"a member of the wrong type", Json{{"guildId", 7}}},
      {"a team body that is a list", Json{{"guild", Json::array()}}},
      {"members that are not records", Json{{"guild", {{"members", {1, 2, 3}}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The three rows expect the same log text, so the log is emptied first. Otherwise the line
    // from the first row would satisfy the check in the later ones.
    game.w.world.ClearLog();
    game.w.backend.ScriptNext("/guild/joinGuild", BackendScript{.members = c.members});
    std::optional<ReturnCodes> code;
    // Starts as true so that the false expected below has to come from the callback having
    // received a null record.
    bool record = true;
    game.guild->JoinGuild("t1", [&](ReturnCodes got, const GuildInfoDTO* info) {
      code = got;
      record = info != nullptr;
    });
    ASSERT_TRUE(game.w.StepUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, ReturnCodes::InternalServerError);
    EXPECT_FALSE(record);
    EXPECT_FALSE(game.guild->IsUserJoinedGuild()) << "the backend joined, the answer was unreadable";
    EXPECT_TRUE(game.w.world.HasLog("the answer of /guild/joinGuild is not taken"));
  }
  // Ten thousand suggestions, or none at all: an answer either way, and no crash.
  for (const Json& guilds : {many, Json(nullptr)}) {
    game.w.backend.ScriptNext("/guild/getSuggestedGuilds", BackendScript{.members = Json{{"guilds", guilds}}});
    std::optional<ReturnCodes> code;
    std::size_t count = 0;
    game.guild->GetSuggestedGuilds([&](ReturnCodes got, const std::vector<GuildInfoDTO>* list) {
      code = got;
      // A null list counts as 0 here, so a refused answer and an empty list look the same to the
      // checks below.
      count = list ? list->size() : 0;
    });
    ASSERT_TRUE(game.w.StepUntil([&] { return code.has_value(); }));
    EXPECT_TRUE(*code == ReturnCodes::OK || *code == ReturnCodes::InternalServerError);
    // Either the whole list arrives or nothing does. A count in between would mean that a partly
    // read list had reached the caller.
    EXPECT_TRUE(count == 0 || count == 10000u) << count;
  }
}

TEST(GuildControllerTest, TheLivesPageTurnsAHelpAnotherMemberSentIntoOneLifeAndClearsItAtTheBackend) {
  TeamGame game;
  game.Seed("t1", TeamBody("Ants", 1, "lead1", {"m1"}));
  ASSERT_EQ(game.Join("t1"), ReturnCodes::OK);
  // The help is placed at the backend alone, under the player's token. The profile is not touched,
  // so the life gained below has to come from the game fetching it.
  game.w.backend.Teams([](FakeTeamWorld& t) {
    t.AddWaitingHelp(testing_support::kToken, Json{{"helpEarnType", 30},
                                                   {"helpId", "help-from-m1"},
                                                   {"senderId", "m1"},
                                                   {"senderName", "Mia"},
                                                   {"helpCount", 1},
                                                   {"remainingHelpCount", 3}});
  });
  UserController& user = *game.w.user;
  user.SetIsWaitingHelp(true);
  const std::size_t lives = user.GetLifeInventory().size();
  // Opening the menu scene is what sets the exchange going; the test calls no help method itself.
  // The number of lives is read beforehand so that the gain can be measured.
  game.w.loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), false);
  ASSERT_TRUE(game.WaitFor("/app/clearWaitingHelps", 1));
  // This has to be a fatal check, because back() on an empty inventory would be undefined
  // behaviour.
  ASSERT_EQ(user.GetLifeInventory().size(), lives + 1);
  const LifeDTO& life = user.GetLifeInventory().back();
  EXPECT_EQ(life.id, "help-from-m1");
  EXPECT_EQ(life.senderName, "Mia");
  EXPECT_TRUE(user.GetIsWaitingHelp()) << "the request can still take helps";
  Json left;
  // Reads the backend's own list, since the clear request having been sent does not yet show that
  // the help was removed there.
  game.w.backend.Teams([&](FakeTeamWorld& t) { left = t.WaitingHelps(testing_support::kToken); });
  EXPECT_TRUE(left.empty()) << left.dump();
}

}  // namespace
}  // namespace orvane
