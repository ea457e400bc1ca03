// The team events through the shipped start-up against the fake backend: the events report and
// its deltas, the active event answers, the event type on the server clock with the finish
// latches, and the claims of both events.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SupportLogController.h"
#include "game/menu/MenuSceneController.h"
#include "game/teams/GuildTestSupport.h"

namespace orvane {
namespace {

using engine::Json;
using testing_support::BackendScript;
using testing_support::FakeTeamEvent;
using testing_support::FakeTeamWorld;
using testing_support::TeamBody;
using testing_support::TeamGame;

// These two routes do double duty in the tests: scripted answers are queued under them, and the
// requests sent to them are counted and read back.
constexpr const char* kReport = "/app/updateEventsProgress";
constexpr const char* kActive = "/guild/getActiveGuildEvent";

// Three star counts kept side by side because one report feeds three receivers, each of which may
// take or refuse its share. The order is solo, guild chest, guild tournament, and every brace
// literal below relies on it.
struct Deltas {
  int stars, chest, tournament;
  bool operator==(const Deltas&) const = default;
};
// Lets a failed EXPECT_EQ print the three counts by value. It has to stay in the namespace of
// Deltas, since gtest finds it through argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Deltas& d) {
  return os << "{" << d.stars << ", " << d.chest << ", " << d.tournament << "}";
}
// The stars the client still holds because no answer has taken them yet.
Deltas Pending(const UserController& user) {
  return {user.GetStarAmountDelta(), user.GetGuildChestStarAmountDelta(), user.GetGuildTournamentStarAmountDelta()};
}
// The stars a request body carried. A missing field reads as -1, so it can't pass for a delta of 0
// that was really sent.
Deltas Sent(const Json& body) {
  return {body.value("starAmountDelta", -1), body.value("guildChestStarAmountDelta", -1),
          body.value("guildTournamentStarAmountDelta", -1)};
}
// Gives a test a known start, so that the totals it expects hold only the stars it reports itself.
void ZeroDeltas(UserController& user) {
  user.SetStarAmountDelta(0);
  user.SetGuildChestStarAmountDelta(0);
  user.SetGuildTournamentStarAmountDelta(0);
}

// Reports `stars` and waits for its answer; the code the callback got.
int Report(TeamGame& game, int stars) {
  // Stays empty until the callback runs, which tells "no answer yet" apart from any code, 0
  // included.
  std::optional<ReturnCodes> code;
  game.guild->UpdateEventsProgress(stars, [&](ReturnCodes c) { code = c; });
  // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns void. If
  // the wait fails, the test goes on and the function returns InternalServerError.
  EXPECT_TRUE(game.w.StepUntil([&] { return code.has_value(); }));
  return static_cast<int>(code.value_or(ReturnCodes::InternalServerError));
}

// The report as a whole is answered 0 while each event has a sub-code of its own. The 4 stars go
// out in all three deltas; the chest's sub-code 73 keeps its 4 pending, and the two zeros clear
// the others, leaving {0, 4, 0}.
TEST(GuildEventsTest, AnAcceptedReportClearsOnlyTheDeltasWhoseSubCodeIsZero) {
  TeamGame game;
  UserController& user = *game.w.user;
  ZeroDeltas(user);
  // Taken before the report, as the check below is on the growth of 4 and not on an absolute
  // total.
  const int total = user.GetTournamentStarAmount();
  game.w.backend.ScriptNext(kReport, BackendScript{.members = Json{{"updateTournamentProgressReturnCode", 0},
                                                                   {"updateGuildStarChestProgressReturnCode", 73},
                                                                   {"updateGuildTournamentProgressReturnCode", 0}}});
  EXPECT_EQ(Report(game, 4), 0);
  EXPECT_EQ(Sent(game.LastBody(kReport)), (Deltas{4, 4, 4}));
  EXPECT_EQ(Pending(user), (Deltas{0, 4, 0}));
  EXPECT_EQ(user.GetTournamentStarAmount(), total + 4);
  EXPECT_TRUE(game.w.world.HasLog("[GuildController] -> OnUpdateEventsProgressRequestFinished Code -> 0"));
}

// A delta is only cleared by an answer that takes it, so unsent success adds up over transport
// errors and refusals alike. The first report fails with HTTP 500, the second with code 5, and the
// third delivers the stars of all three.
TEST(GuildEventsTest, FailedReportsKeepTheirStarsForTheNextOne) {
  TeamGame game;
  UserController& user = *game.w.user;
  ZeroDeltas(user);
  // Scripted answers are used up one per request in the order they were queued, so these lines
  // must match the order of the reports in the loop.
  game.w.backend.ScriptNext(kReport, BackendScript{.fault = testing_support::BackendFault::Http500});
  game.w.backend.ScriptNext(kReport, BackendScript{.code = 5});
  // Every event takes its stars at the third report.
  game.w.backend.ScriptNext(kReport, BackendScript{.members = Json{{"updateGuildStarChestProgressReturnCode", 0},
                                                                   {"updateGuildTournamentProgressReturnCode", 0}}});
  std::vector<Deltas> sent;
  // Report waits for each answer before the next call, so no two reports overlap here. Its result
  // is ignored because the bodies sent are what counts.
  for (const int stars : {3, 2, 1}) {
    Report(game, stars);
    sent.push_back(Sent(game.LastBody(kReport)));
  }
  // 3 is sent and kept, 3 + 2 = 5 is sent and kept, then 5 + 1 = 6 is sent and taken.
  EXPECT_EQ(sent, (std::vector<Deltas>{{3, 3, 3}, {5, 5, 5}, {6, 6, 6}}));
  EXPECT_EQ(Pending(user), (Deltas{0, 0, 0}));
}

// A second report made during the first must neither send the same stars again nor be wiped by the
// first answer. So an answer may only take off what its own request carried, and the rest goes out
// in a follow-up request.
TEST(GuildEventsTest, AReportMadeWhileAnotherTravelsLosesNoStarAndCountsNoneTwice) {
  TeamGame game;
  game.Seed("t1", TeamBody("Ants", 1, "lead1"));
  FakeTeamEvent event;
  event.type = 1;
  // An end one hour ahead keeps the star chest running throughout, so the fake backend really
  // counts the chest stars. The tournament isn't running, which is why its stars are refused.
  event.chestEnd = game.time->GetServerUTCTimestamp() + 3600;
  game.w.backend.Teams([&](FakeTeamWorld& t) { t.SetEvent(event); });
  ASSERT_EQ(game.Join("t1"), ReturnCodes::OK);
  UserController& user = *game.w.user;
  ZeroDeltas(user);
  // Counted after the join, so earlier reports don't disturb the numbers. It also serves below as
  // the index of this test's first exchange.
  const std::size_t before = game.Requests(kReport);

  // The answer is held back until it is released, which pins the first report in flight while the
  // second call is made.
  game.w.backend.ScriptNext(kReport, BackendScript{.held = true});
  std::vector<int> codes;
  game.guild->UpdateEventsProgress(3, [&](ReturnCodes c) { codes.push_back(static_cast<int>(c)); });
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  // This call only adds to the deltas: 3 + 2 = 5 are pending, while no second request leaves until
  // the first is answered.
  game.guild->UpdateEventsProgress(2, [&](ReturnCodes c) { codes.push_back(static_cast<int>(c)); });
  game.Settle();
  EXPECT_EQ(game.Requests(kReport), before + 1) << "one report at a time";
  EXPECT_TRUE(game.guild->IsEventsProgressReportInFlight());
  EXPECT_EQ(Pending(user), (Deltas{5, 5, 5}));

  // The first answer takes 3 from the solo and chest deltas, leaving 5 - 3 = 2 in each, but
  // nothing from the tournament's 5. The waiting report then goes out with {2, 2, 5}.
  game.w.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(game.w.StepUntil([&] { return codes.size() == 2; }));
  const std::vector<testing_support::BackendExchange> reports = game.w.backend.Exchanges(kReport);
  ASSERT_EQ(reports.size(), before + 2);
  EXPECT_EQ(Sent(*engine::ParseJson(reports[before].request.body)), (Deltas{3, 3, 3}));
  EXPECT_EQ(Sent(*engine::ParseJson(reports[before + 1].request.body)), (Deltas{2, 2, 5}))
      << "the second carries what the first did not have taken";
  // Both callbacks get the overall code 0, even though the tournament refused its stars each time.
  EXPECT_EQ(codes, (std::vector<int>{0, 0}));
  // The solo and chest stars are in; the tournament (not running) keeps all of its five.
  EXPECT_EQ(Pending(user), (Deltas{0, 0, 5}));
  int chestStars = 0;
  game.w.backend.Teams([&](FakeTeamWorld& t) { chestStars = t.ChestStars("t1"); });
  EXPECT_EQ(chestStars, 5) << "every star reached the chest once";
}

// Runs one request per row and checks everything the answer leaves behind: the order of callback
// and event, the deltas, the end times, the joined state and the event type shown. No answer is
// scripted; the fake backend derives the code from the team, the event and the player set up for
// the row.
TEST(GuildEventsTest, ActiveEventAnswersByCodeAndType) {
  // The fields up to tournamentFinished set up the world; code and shown are what the client must
  // end up with. Type 0 is no event, 1 the star chest and 2 the tournament.
  struct Case {
    const char* what;
    bool inTeam;
    int type;
    bool chestCompleted;
    bool tournamentFinished;
    int code;
    GuildEventTypes shown;
  };
  const Case cases[] = {
      {"0 with the tournament joins it", true, 2, false, false, 0, GuildEventTypes::GuildTournament},
      {"0 with the chest sets its end", true, 1, false, false, 0, GuildEventTypes::GuildStarChest},
      {"0 without an event stores nothing", true, 0, false, false, 0, GuildEventTypes::None},
      {"73 names the chest from the top level", false, 1, false, false, 73, GuildEventTypes::GuildStarChest},
      {"73 names the tournament from the top level", false, 2, false, false, 73, GuildEventTypes::GuildTournament},
      {"192: the completed chest", true, 1, true, false, 192, GuildEventTypes::GuildStarChest},
      {"213: the finished tournament is joined", true, 2, false, true, 213, GuildEventTypes::GuildTournament},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each row, so subscriptions, deltas and end times don't leak from one row into
    // the next.
    TeamGame game;
    game.Seed("t1", TeamBody("Ants", 1, "lead1"));
    UserController& user = *game.w.user;
    // Membership is set directly on both the backend and the client. Going through Join would send
    // an active event request of its own and blur the order and the deltas checked here.
    if (c.inTeam) {
      game.w.backend.Teams([](FakeTeamWorld& t) { t.PutPlayerInTeam(testing_support::kToken, "t1"); });
      user.SetGuildData(GuildDataDTO{"t1"});
    }
    // The backend's clock, which its answers set on the client.
    const int now = testing_support::BackendNow();
    FakeTeamEvent event;
    event.type = c.type;
    event.chestEnd = now + 3600;
    // A finished tournament ended only a minute ago, well inside the fifteen days after its end in
    // which it is still shown.
    event.tournamentEnd = c.tournamentFinished ? now - 60 : now + 7200;
    event.tournamentFinished = c.tournamentFinished;
    // A chest that needs 0 stars counts as completed from the start, which leads to code 192.
    event.chestRequiredStars = c.chestCompleted ? 0 : 100;
    game.w.backend.Teams([&](FakeTeamWorld& t) { t.SetEvent(event); });
    // Two different amounts, so a mix-up of the two team deltas would show.
    user.SetGuildChestStarAmountDelta(4);
    user.SetGuildTournamentStarAmountDelta(6);
    // Both ends and the joined tournament are emptied, so whatever is found afterwards came from
    // the answer.
    user.SetGuildStarChestEndTimestamp(0);
    user.SetGuildTournamentEndTimestamp(0);
    user.SetDefaultGuildTournamentData();

    std::vector<std::string> order;
    game.guild->OnGuildActiveEventReceived.Subscribe(
        [&](GuildEventTypes type) { order.push_back("event " + std::to_string(static_cast<int>(type))); });
    std::optional<int> code;
    game.guild->GetActiveGuildEvent([&](ReturnCodes got, const GetActiveGuildEventResponseDTO* answer) {
      code = static_cast<int>(got);
      order.push_back(answer ? "callback answer" : "callback none");
    });
    ASSERT_TRUE(game.w.StepUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, c.code);
    // The callback runs with the record first and the event follows. The event is raised even when
    // the answer names no event, then with type 0.
    EXPECT_EQ(order, (std::vector<std::string>{"callback answer", "event " + std::to_string(c.type)}));
    // The request carried the 4 chest stars, so the clearing below happens only after they were
    // sent.
    EXPECT_EQ(Sent(game.LastBody(kActive)).chest, 4);
    const bool named = c.type != 0;
    // Both deltas are cleared whichever event is named: a chest answer also drops the 6 tournament
    // stars. Without an event, 4 and 6 stay.
    EXPECT_EQ(user.GetGuildChestStarAmountDelta(), named ? 0 : 4) << "both team deltas go with a named event";
    EXPECT_EQ(user.GetGuildTournamentStarAmountDelta(), named ? 0 : 6);
    EXPECT_EQ(user.GetGuildStarChestEndTimestamp(), c.type == 1 ? event.chestEnd : 0);
    EXPECT_EQ(user.GetGuildTournamentEndTimestamp(), c.type == 2 ? event.tournamentEnd : 0);
    // A tournament named under code 73 sets its end time but doesn't join a player who has no
    // team.
    EXPECT_EQ(game.tournament->IsUserJoinedGuildTournament(), c.type == 2 && c.inTeam);
    EXPECT_EQ(game.guild->GetCurrentGuildEventType(), c.shown);
  }
}

// Two requests in one game: a 213 that must not replace a tournament already joined, then an error
// that must leave everything alone.
TEST(GuildEventsTest, A213WhileJoinedKeepsTheReferenceAndOtherCodesStoreNothingAndRaiseNothing) {
  TeamGame game;
  game.Seed("t1", TeamBody("Ants", 1, "lead1"));
  game.w.backend.Teams([](FakeTeamWorld& t) { t.PutPlayerInTeam(testing_support::kToken, "t1"); });
  UserController& user = *game.w.user;
  user.SetGuildData(GuildDataDTO{"t1"});
  // The id and the end differ from those of the backend's event below (100 against 50 seconds
  // ago), so an overwrite would fail the comparison.
  const GuildTournamentDataDTO mine("mine", "group-a", game.time->GetServerUTCTimestamp() - 100);
  user.SetGuildTournamentData(mine);
  FakeTeamEvent event;
  event.type = 2;
  event.tournamentFinished = true;
  event.tournamentBaseId = "other";
  event.tournamentEnd = game.time->GetServerUTCTimestamp() - 50;
  game.w.backend.Teams([&](FakeTeamWorld& t) { t.SetEvent(event); });
  int events = 0;
  game.guild->OnGuildActiveEventReceived.Subscribe([&](GuildEventTypes) { ++events; });
  std::optional<int> code;
  game.guild->GetActiveGuildEvent(
      [&](ReturnCodes c, const GetActiveGuildEventResponseDTO*) { code = static_cast<int>(c); });
  ASSERT_TRUE(game.w.StepUntil([&] { return code.has_value(); }));
  EXPECT_EQ(*code, 213);
  EXPECT_EQ(*user.GetGuildTournamentData(), mine);
  // The event is still raised, although the stored tournament didn't change.
  EXPECT_EQ(events, 1);

  game.w.backend.ScriptNext(kActive, BackendScript{.code = 5});
  user.SetGuildChestStarAmountDelta(3);
  // Starts as true, so only a callback that really got a null record can turn it false.
  bool withRecord = true;
  // Without the reset, the next wait would end at once on the 213 of the first request.
  code.reset();
  game.guild->GetActiveGuildEvent([&](ReturnCodes c, const GetActiveGuildEventResponseDTO* a) {
    code = static_cast<int>(c);
    withRecord = a != nullptr;
  });
  ASSERT_TRUE(game.w.StepUntil([&] { return code.has_value(); }));
  EXPECT_EQ(*code, 5);
  EXPECT_FALSE(withRecord);
  // Still 1 from the first request: an error code raises no event, and the 3 chest stars stay
  // pending.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(user.GetGuildChestStarAmountDelta(), 3);
}

// Two requests for the same answer overlap, and the callback belongs to the first alone. A shared
// or overwritten callback would make the count 2 or 0.
TEST(GuildEventsTest, AJoinWhileAPopupWaitsForTheActiveEventLeavesThePopupItsOwnAnswerOnce) {
  TeamGame game;
  game.Seed("t1", TeamBody("Ants", 1, "lead1"));
  const std::size_t before = game.Requests(kActive);
  int answers = 0;
  // Not waited for on purpose, so the join starts before this answer has been handled.
  game.guild->GetActiveGuildEvent([&](ReturnCodes, const GetActiveGuildEventResponseDTO*) { ++answers; });
  ASSERT_EQ(game.Join("t1"), ReturnCodes::OK);
  ASSERT_TRUE(game.WaitFor(kActive, before + 2)) << "the popup's request and the join's";
  EXPECT_EQ(answers, 1);
}

// Each refusing row breaks a single condition, and the first row sits on the boundary: level 6
// asks, level 5 doesn't.
TEST(GuildEventsTest, TheActiveEventIsAskedForOnlyWhenUnlockedWithATokenAndNoEventKnown) {
  struct Case {
    const char* what;
    int level;
    bool token;
    bool chestRunning;
    bool asks;
  };
  const Case cases[] = {
      {"unlocked, token, no event", 6, true, false, true},
      {"level 5 is locked", 5, true, false, false},
      {"no token", 8, false, false, false},
      {"an event is known", 8, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TeamGame game(c.level, c.token);
    // A chest end 600 seconds ahead makes an event known. Otherwise the end is set to 0, so that
    // nothing left from the start keeps the request back.
    game.w.user->SetGuildStarChestEndTimestamp(c.chestRunning ? game.time->GetServerUTCTimestamp() + 600 : 0);
    const std::size_t before = game.Requests(kActive);
    game.guild->RequestActiveGuildEventIfNecessary();
    // Lets the game run on before counting, so that a request sent late is caught in the rows that
    // expect none.
    game.Settle();
    EXPECT_EQ(game.Requests(kActive), before + (c.asks ? 1 : 0));
  }
}

// The menu asks as it opens; the answer names the event the menu arranges its bars for: the bar of
// that event shows, the other stays hidden, and both stay hidden while teams are locked.
TEST(GuildEventsTest, TheMenuAsksForTheActiveEventWhenItOpensAndArrangesItsBarsForIt) {
  struct Case {
    const char* what;
    int level;
    int type;
    bool asks;
    GuildEventTypes shown;
  };
  // In the last row the backend does have a chest event, but at level 5 the client never asks, so
  // it shows none.
  const Case cases[] = {
      {"the star chest", 8, 1, true, GuildEventTypes::GuildStarChest},
      {"the tournament", 8, 2, true, GuildEventTypes::GuildTournament},
      {"no event", 8, 0, true, GuildEventTypes::None},
      {"teams locked", 5, 1, false, GuildEventTypes::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TeamGame game(c.level);
    FakeTeamEvent event;
    event.type = c.type;
    event.chestEnd = testing_support::BackendNow() + 3600;
    event.tournamentEnd = testing_support::BackendNow() + 7200;
    game.w.backend.Teams([&](FakeTeamWorld& t) { t.SetEvent(event); });
    std::vector<GuildEventTypes> received;
    // Subscribed before the scene opens, since the menu sends its request while opening.
    game.guild->OnGuildActiveEventReceived.Subscribe([&](GuildEventTypes type) { received.push_back(type); });
    const std::size_t before = game.Requests(kActive);
    game.w.loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), false);
    ASSERT_TRUE(game.w.StepUntil([&] { return !game.w.loader->IsChangingScene(); }));
    game.Settle();
    EXPECT_EQ(game.Requests(kActive), before + (c.asks ? 1 : 0));
    // An answer without an event still raises one, with None, so the "no event" row also expects
    // 1.
    EXPECT_EQ(received.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(game.guild->GetCurrentGuildEventType(), c.shown);
    // Looked up only after the scene change, when the menu's objects exist.
    const MenuSceneController* menu = engine::Engine::Instance().FindObjectOfType<MenuSceneController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetSceneReferences()._guildStarChestBarUI->ActiveSelf(),
              c.shown == GuildEventTypes::GuildStarChest);
    EXPECT_EQ(menu->GetSceneReferences()._guildTournamentBarUI->ActiveSelf(),
              c.shown == GuildEventTypes::GuildTournament);
  }
}

// A joined tournament stays the current event for fifteen days after its end, so its result can
// still be claimed. The end times are set to 0 first, leaving the joined tournament as the only
// thing that can name an event.
TEST(GuildEventsTest, TheTournamentExpiresFifteenDaysAfterItsEndOnTheServerClock) {
  TeamGame game;
  UserController& user = *game.w.user;
  user.SetGuildStarChestEndTimestamp(0);
  user.SetGuildTournamentEndTimestamp(0);
  // The backend's clock runs a day ahead of the device's.
  game.time->SetServerTimestamp(game.time->GetClientUTCTimestamp() + 86400);
  const int now = game.time->GetServerUTCTimestamp();
  struct Case {
    int endedSecondsAgo;
    GuildEventTypes shown;
  };
  // Exactly 15 days is already expired, while one hour less is not. The negative value means an
  // end ahead: now - (-60) is a minute from now.
  for (const Case c :
       {Case{15 * 86400, GuildEventTypes::None}, Case{15 * 86400 - 3600, GuildEventTypes::GuildTournament},
        Case{-60, GuildEventTypes::GuildTournament}}) {
    user.SetGuildTournamentData(GuildTournamentDataDTO("t", "g", now - c.endedSecondsAgo));
    EXPECT_EQ(game.guild->GetCurrentGuildEventType(), c.shown) << c.endedSecondsAgo;
  }
  user.SetDefaultGuildTournamentData();
  EXPECT_EQ(game.guild->GetCurrentGuildEventType(), GuildEventTypes::None) << "both end times in the past";
  // Without a joined tournament, an end time ahead is enough to name the event. The remaining time
  // and the finish check depend on having joined, so they give 0 and false.
  user.SetGuildTournamentEndTimestamp(now + 10);
  EXPECT_EQ(game.guild->GetCurrentGuildEventType(), GuildEventTypes::GuildTournament);
  EXPECT_EQ(game.tournament->GetRemainingTimestampToGuildTournamentFinish(), 0) << "not joined";
  EXPECT_FALSE(game.tournament->IsGuildTournamentFinished());
}

// The finish checks do more than answer: the first one to find the end passed also raises the
// finish event. They may be called repeatedly, so a latch keeps the event to one per end.
TEST(GuildEventsTest, EachFinishLatchRaisesItsEventOncePerEnd) {
  TeamGame game;
  UserController& user = *game.w.user;
  int chestEnds = 0;
  int tournamentEnds = 0;
  game.chest->OnGuildStarChestFinish.Subscribe([&] { ++chestEnds; });
  game.tournament->OnGuildTournamentFinish.Subscribe([&] { ++tournamentEnds; });
  const int now = game.time->GetServerUTCTimestamp();
  // An end of 0 counts as finished, just like the tournament's end 5 seconds ago.
  user.SetGuildStarChestEndTimestamp(0);
  user.SetGuildTournamentData(GuildTournamentDataDTO("t", "g", now - 5));
  // Three calls give the same answer three times, but one event for each controller.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(game.chest->IsGuildStarChestFinished());
    EXPECT_TRUE(game.tournament->IsGuildTournamentFinished());
  }
  EXPECT_EQ(chestEnds, 1);
  EXPECT_EQ(tournamentEnds, 1);
  // A new end ahead re-arms each latch; its end raises the event again.
  user.SetGuildStarChestEndTimestamp(now + 100);
  user.SetGuildTournamentData(GuildTournamentDataDTO("t2", "g", now + 100));
  EXPECT_FALSE(game.chest->IsGuildStarChestFinished());
  EXPECT_FALSE(game.tournament->IsGuildTournamentFinished());
  user.SetGuildStarChestEndTimestamp(now - 1);
  user.SetGuildTournamentData(GuildTournamentDataDTO("t2", "g", now - 1));
  EXPECT_TRUE(game.chest->IsGuildStarChestFinished());
  EXPECT_TRUE(game.tournament->IsGuildTournamentFinished());
  EXPECT_EQ(chestEnds, 2);
  EXPECT_EQ(tournamentEnds, 2);
}

// Three claims in one game: without a team, with an answer of 196, and with a failure. They share
// the list of results, so each step waits for the list to grow by one.
TEST(GuildEventsTest, ChestClaims73WithoutATeamAnd196StoresTheIdAndClearsTheDelta) {
  TeamGame game;
  UserController& user = *game.w.user;
  std::vector<std::string> heard;
  // Records each result as code, id and reward, writing "none" for a null pointer. "196 chest-9
  // none" is thus an id without a reward.
  auto claim = [&] {
    game.chest->ClaimGuildStarChestReward([&](ReturnCodes c, const std::string* id, const GuildStarChestRewardDTO* r) {
      heard.push_back(std::to_string(static_cast<int>(c)) + " " + (id ? *id : "none") + (r ? " reward" : " none"));
    });
  };
  claim();
  // Checked without stepping the game: the callback ran inside the call, and no request was sent.
  ASSERT_EQ(heard.size(), 1u) << "answered at once";
  EXPECT_EQ(heard[0], "73 none none");
  EXPECT_EQ(game.Requests("/guild/claimGuildStarChestReward"), 0u);

  game.Seed("t1", TeamBody("Ants", 1, "lead1"));
  ASSERT_EQ(game.Join("t1"), ReturnCodes::OK);
  user.SetGuildChestStarAmountDelta(7);
  game.w.backend.ScriptNext(
      "/guild/claimGuildStarChestReward",
      BackendScript{.members = Json{{"serverReturnCode", 196}, {"lastClaimedGuildStarChestId", "chest-9"}}});
  claim();
  ASSERT_TRUE(game.w.StepUntil([&] { return heard.size() == 2; }));
  // 196 brings the id of the last claimed chest but no reward. The id is stored and the 7 pending
  // chest stars are dropped.
  EXPECT_EQ(heard[1], "196 chest-9 none");
  EXPECT_EQ(user.GetLastClaimedGuildStarChestId(), "chest-9");
  EXPECT_EQ(user.GetGuildChestStarAmountDelta(), 0);
  EXPECT_TRUE(game.w.world.HasLog("[GuildStarChestController] -> OnClaimGuildStarChestRewardComplete Code -> 196"));

  // A failed claim stores nothing.
  user.SetGuildChestStarAmountDelta(2);
  game.w.backend.ScriptNext("/guild/claimGuildStarChestReward", BackendScript{.code = 195});
  claim();
  ASSERT_TRUE(game.w.StepUntil([&] { return heard.size() == 3; }));
  EXPECT_EQ(heard[2], "195 none none");
  // After the 195 the 2 stars are still pending.
  EXPECT_EQ(user.GetGuildChestStarAmountDelta(), 2);
}

// 0 and 218 both end the tournament for the player: it is left, its 5 pending stars are dropped
// and the next event is asked for. 217 stands for a refused claim, after which all of this stays
// as it was.
TEST(GuildEventsTest, TournamentClaims0And218LeaveTheTournamentAndAskForTheNextEvent) {
  for (const int answer : {0, 218, 217}) {
    SCOPED_TRACE(answer);
    TeamGame game;
    game.Seed("t1", TeamBody("Ants", 1, "lead1"));
    ASSERT_EQ(game.Join("t1"), ReturnCodes::OK);
    UserController& user = *game.w.user;
    const int now = game.time->GetServerUTCTimestamp();
    user.SetGuildTournamentEndTimestamp(now - 10);
    // A chest end ahead would count as a known event, for which RequestActiveGuildEventIfNecessary
    // sends nothing.
    user.SetGuildStarChestEndTimestamp(0);
    user.SetGuildTournamentData(GuildTournamentDataDTO("t", "g", now - 10));
    user.SetGuildTournamentStarAmountDelta(5);
    // Counted after the join, which asks for the active event itself.
    const std::size_t asked = game.Requests(kActive);
    game.w.backend.ScriptNext("/guild/claimGuildTournamentReward", BackendScript{.code = answer});
    std::optional<int> code;
    game.tournament->ClaimGuildTournamentReward([&](ReturnCodes c) { code = static_cast<int>(c); });
    ASSERT_TRUE(game.w.StepUntil([&] { return code.has_value(); }));
    // The request for the next event may follow the claim's callback, so the game runs on before
    // it is counted.
    game.Settle();
    EXPECT_EQ(*code, answer);
    const bool claimed = answer != 217;
    EXPECT_EQ(game.tournament->IsUserJoinedGuildTournament(), !claimed);
    EXPECT_EQ(user.GetGuildTournamentStarAmountDelta(), claimed ? 0 : 5);
    EXPECT_EQ(game.Requests(kActive), asked + (claimed ? 1 : 0));
    const std::string name = answer == 0 ? "OK" : ToString(static_cast<ReturnCodes>(answer));
    EXPECT_TRUE(game.w.HasSupportLine(
        "[GuildTournamentController] Guild Tournament Reward Claim Response. Return Code: " + name))
        << name;
  }
}

TEST(GuildEventsTest, ARankMissingFromTheRewardsGivesNoGoldAndTheClaimCallbackGrantsTheGold) {
  const std::map<std::int32_t, GuildTournamentReward> rewards = {{1, GuildTournamentReward(500)},
                                                                 {2, GuildTournamentReward(300)}};
  // Rank 2 finds its 300 in the map; rank 7 has no entry and gives a reward of 0 gold instead of
  // failing.
  EXPECT_EQ(GuildTournamentController::GetAppropriateGuildTournamentRewardFromGivenGuildTournamentRewards(2, rewards)
                .GoldRewardAmount,
            300);
  EXPECT_EQ(GuildTournamentController::GetAppropriateGuildTournamentRewardFromGivenGuildTournamentRewards(7, rewards)
                .GoldRewardAmount,
            0);
  TeamGame game;
  const int gold = game.w.user->GetGold();
  int raised = 0;
  // The gold is compared inside the handler, as that is the only moment at which the order of
  // event and grant can be seen.
  game.tournament->OnGuildTournamentRewardClaim.Subscribe([&](const GuildTournamentReward& r) {
    raised = r.GoldRewardAmount;
    EXPECT_EQ(game.w.user->GetGold(), gold) << "the event comes before the grant";
  });
  // Despite the star chest in its name, this takes a tournament reward, raises the tournament's
  // claim event and adds the 300 gold.
  game.tournament->OnGuildStarChestRewardClaimCallback(GuildTournamentReward(300));
  EXPECT_EQ(raised, 300);
  EXPECT_EQ(game.w.user->GetGold(), gold + 300);
}

// Opening the popups must have no effect on rewards: no claim event and no gold until the player
// claims.
TEST(GuildEventsTest, TheEventPopupsQueueAndGrantNothingBeforeAClaim) {
  TeamGame game;
  const int gold = game.w.user->GetGold();
  int claims = 0;
  int opened = 0;
  game.chest->OnGuildStarChestRewardClaim.Subscribe([&](const GuildStarChestReward&) { ++claims; });
  game.tournament->OnGuildTournamentRewardClaim.Subscribe([&](const GuildTournamentReward&) { ++claims; });
  game.chest->OnGuildStarChestPopupOpen.Subscribe([&] { ++opened; });
  // The order matters: the first popup shown takes the screen and the other two queue behind it.
  game.chest->ShowGuildStarChestPopup();
  game.tournament->ShowGuildTournamentPopup();
  game.chest->ShowGuildJoinStarChestPopup();
  game.Settle();
  // One of these lines in the log would mean a popup couldn't be provided, which the counts below
  // wouldn't reveal for the two that wait.
  for (const char* line : {"GuildStarChestPopup is not available", "GuildTournamentPopup is not available",
                           "GuildJoinStarChestPopup is not available"}) {
    EXPECT_FALSE(game.w.world.HasLog(line)) << line;
  }
  EXPECT_EQ(opened, 1) << "the chest popup is up, the others wait behind it";
  EXPECT_EQ(claims, 0);
  EXPECT_EQ(game.w.user->GetGold(), gold);
}

}  // namespace
}  // namespace orvane
