/*
 * Draws the team events in a desktop window while a fake backend gives the answers.
 * TeamEventWindow joins the player to a team whose event the test has chosen, then clears the
 * popups that came up on the way. Each test scripts the backend's next answer before it opens the
 * popup that asks for it, waits for the popup and then for its rows, and shoots. The pictures are
 * only checked for having many colours; exact values are read from the popups themselves.
 * Timestamps are taken relative to BackendNow, so the events run or have ended whenever the tests
 * are started.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildStarChestController.h"
#include "game/teams/GuildTestSupport.h"
#include "game/teams/GuildTournamentController.h"
#include "game/teams/screens/GuildStarChestPopup.h"
#include "game/teams/screens/GuildStarChestRewardPopup.h"
#include "game/teams/screens/GuildTournamentPopup.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using engine::Json;
using testing_support::BackendNow;
using testing_support::BackendScript;
using testing_support::GameWindow;
using testing_support::Screenshot;

// The window with the player in a team, the fake backend naming the team event.
struct TeamEventWindow {
  // Both members are already built when this body runs, but the game itself only starts in Start.
  // The backend and the session token are therefore in place before the game's first request.
  TeamEventWindow() {
    EXPECT_TRUE(backend.Start());
    testing_support::UseBackend(backend);
    engine::Settings::Override("testing.sessionToken", testing_support::kToken);
  }
  // Overrides are global settings, so they are cleared to keep the token out of the tests that
  // follow.
  ~TeamEventWindow() { engine::Settings::ClearOverrides(); }

  // Starts the game, puts the team and its event into the backend, and only then joins, because
  // the join needs the team to exist there. It returns false at the first stage that fails, and
  // the popups are left alone in that case.
  bool Start(const testing_support::FakeTeamEvent& event) {
    if (!w.Ok() || !w.StartGame()) return false;
    Registry().UserController->SetUserLevel(12);
    backend.Teams([&](testing_support::FakeTeamWorld& t) {
      t.AddTeam("t1", testing_support::TeamBody("Night Owls", 1, "lead1", {"m2", "m3", "m4"}, "co1"));
      t.SetEvent(event);
    });
    // The optional tells an answer that has not come from one that came with an error code; either
    // makes Start fail.
    std::optional<ReturnCodes> joined;
    Registry().GuildController->JoinGuild("t1", [&](ReturnCodes c, const GuildInfoDTO*) { joined = c; });
    if (!Answered([&] { return joined.has_value(); }) || *joined != ReturnCodes::OK) return false;
    w.World().StepSeconds(0.5);
    // Starting the game and joining a team can bring up popups of their own, so the queue and the
    // active popup are cleared to give the tests a bare menu.
    Registry().PopupController->ClearPopupQueue();
    Registry().PopupController->CloseActivePopupImmediate(nullptr);
    w.World().Step(3);
    return true;
  }
  ControllerManager& Registry() { return *ControllerManager::Instance(); }
  bool Answered(const std::function<bool()>& done) { return testing_support::StepUntilAnswered(w.World(), done); }

  // Declared before the window and so destroyed after it, which keeps the backend alive for as
  // long as the game can call it.
  testing_support::FakeBackend backend{testing_support::kPepper, testing_support::kAdminKey};
  GameWindow w;
};

// A picture of many colours, not one flat fill.
void ExpectManyColours(const Screenshot& shot) {
  std::set<std::uint32_t> colours;
  // Looks at every 61st pixel, at four bytes each, and leaves out alpha. A 540 x 960 picture gives
  // 8499 samples. As 61 does not divide 540, the samples move to other columns from row to row
  // instead of staying on a few vertical lines.
  for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 61) {
    colours.insert((std::uint32_t{shot.rgba[i]} << 16) | (std::uint32_t{shot.rgba[i + 1]} << 8) | shot.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 20u);
}

// Builds six members whose counts fall with their place: 90, 76, 62, 48, 34, 20 for the chest and
// 120, 103, 86, 69, 52, 35 for the tournament. Names and ids are paired by index, so they have to
// be reordered together. Both tests use the list, and the chest test waits for exactly six rows.
Json ChestMembers() {
  Json members = Json::array();
  const char* names[] = {"Lead", "Me", "Co", "Robin", "Kestrel", "Wren"};
  const char* ids[] = {"lead1", "", "co1", "m2", "m3", "m4"};
  for (int i = 0; i < 6; ++i) {
    members.push_back(Json{{"memberId", ids[i]},
                           {"nickname", names[i]},
                           {"collectedStarCount", 90 - 14 * i},
                           {"collectedTournamentStarCount", 120 - 17 * i}});
  }
  return members;
}

// Builds the answer for the same chest either running, at 270 of 400 stars, or completed, at 400
// of 400. The end lies 5 hours, 20 minutes and 34 seconds ahead, and it is computed once so that
// both timestamps in the answer agree.
BackendScript ChestAnswer(bool completed) {
  const int end = BackendNow() + 5 * 3600 + 1234;
  Json chest{{"guildName", "Night Owls"},
             {"badgeId", 7},
             {"leaderMemberId", "lead1"},
             {"coLeaderMemberId", "co1"},
             {"starChestData",
              {{"guildStarChestId", "chest-W"},
               {"endTimestamp", end},
               {"requiredStarCount", 400},
               {"totalCollectedStarCount", completed ? 400 : 270},
               {"isCompleted", completed},
               {"earnedRewardChestMembers", Json::array({"", "lead1"})}}},
             {"members", ChestMembers()}};
  return BackendScript{.members =
                           Json{{"serverReturnCode", 0},
                                {"activeGuildEventType", 1},
                                {"guildStarChestResponse",
                                 {{"guildId", "t1"}, {"guildStarChestEndTimestamp", end}, {"guildStarChest", chest}}}}};
}

TEST(TeamEventsWindow, TheStarChestAndItsOpenedRewardAreDrawn) {
  ORVANE_NEED_DISPLAY();
  TeamEventWindow t;
  testing_support::FakeTeamEvent event;
  event.type = 1;
  event.chestEnd = BackendNow() + 5 * 3600;
  ASSERT_TRUE(t.Start(event)) << t.w.Error();
  GuildStarChestController& chest = *t.Registry().GuildStarChestController;
  // The menu with the chest's bar and its countdown in the right column.
  t.w.World().StepSeconds(1.2);
  Screenshot menu = t.w.Shoot();
  menu.Keep("teams-chest-bar");
  ExpectManyColours(menu);

  // The answer is scripted before the popup is opened, since opening it sends the request. A
  // scripted answer serves the next call only, so the second opening below brings its own.
  t.backend.ScriptNext("/guild/getActiveGuildEvent", ChestAnswer(false));
  chest.ShowGuildStarChestPopup();
  auto* popup = testing_support::StepUntilPopupShown<GuildStarChestPopup>(t.w.World());
  ASSERT_NE(popup, nullptr);
  // The popup can be up before the backend's answer has filled it, so the rows are waited for
  // separately.
  ASSERT_TRUE(t.Answered([&] { return popup->MemberRowCount() == 6; }));
  t.w.World().StepSeconds(1.2);
  Screenshot running = t.w.Shoot();
  running.Keep("teams-chest");
  ExpectManyColours(running);
  t.Registry().PopupController->CloseActivePopupImmediate(nullptr);
  t.w.World().Step(3);

  // This id differs from the scripted chest-W, so the completed chest still counts as unclaimed
  // and its reward can be taken.
  t.Registry().UserController->SetLastClaimedGuildStarChestId("chest-before");
  t.backend.ScriptNext("/guild/getActiveGuildEvent", ChestAnswer(true));
  Json powerUps =
      Json::array({Json{{"powerUpType", 1}, {"powerUpAmount", 2}}, Json{{"powerUpType", 3}, {"powerUpAmount", 1}}});
  // The claim's answer has to be waiting before the claim button is pressed. It names chest-W as
  // the last claimed chest and gives 2 lives, 150 gold and two kinds of power-up.
  t.backend.ScriptNext(
      "/guild/claimGuildStarChestReward",
      BackendScript{.members =
                        Json{{"serverReturnCode", 0},
                             {"lastClaimedGuildStarChestId", "chest-W"},
                             {"guildStarChestReward",
                              {{"lifeRewardAmount", 2}, {"goldRewardAmount", 150}, {"powerUpRewardList", powerUps}}}}});
  chest.ShowGuildStarChestPopup();
  // Opening the chest again makes a new popup, so the pointer is fetched anew and not kept from
  // the first half.
  popup = testing_support::StepUntilPopupShown<GuildStarChestPopup>(t.w.World());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(t.Answered([&] { return popup->MemberRowCount() == 6; }));
  t.w.World().StepSeconds(0.5);
  popup->OnClaimGuildStarChestRewardButtonClicked();
  auto* reward = testing_support::StepUntilPopupShown<GuildStarChestRewardPopup>(t.w.World(), 1200);
  ASSERT_NE(reward, nullptr);
  t.w.World().StepSeconds(0.5);
  // The reward popup first shows the chest closed; this press opens it, and the wait lets the
  // opening finish before the state is checked.
  reward->OnClaimRewardButtonClicked();
  t.w.World().StepSeconds(1.2);
  ASSERT_TRUE(reward->IsChestOpened());
  Screenshot opened = t.w.Shoot();
  opened.Keep("teams-chest-reward");
  ExpectManyColours(opened);
}

// The badge follows from the rank, so each team in the list gets its own: rank 2 has badge 12.
Json TournamentTeam(const std::string& id, const std::string& name, int rank, int stars) {
  return Json{{"teamId", id}, {"teamName", name}, {"teamRank", rank}, {"badgeId", 10 + rank}, {"starAmount", stars}};
}

TEST(TeamEventsWindow, TheFinishedTournamentIsDrawnWithItsRankingAndTheShare) {
  ORVANE_NEED_DISPLAY();
  TeamEventWindow t;
  testing_support::FakeTeamEvent event;
  event.type = 2;
  event.tournamentFinished = true;
  // The end lies 10 seconds in the past, to agree with the finished flag.
  event.tournamentEnd = BackendNow() - 10;
  ASSERT_TRUE(t.Start(event)) << t.w.Error();

  const int end = BackendNow() - 10;
  // The teams are listed in the order of their ranks, with the player's team t1 second of five.
  Json ranking = Json::array({TournamentTeam("t5", "Falcons", 1, 2210), TournamentTeam("t1", "Night Owls", 2, 1980),
                              TournamentTeam("t7", "Harbour Cats", 3, 1620), TournamentTeam("t3", "Tin Drums", 4, 990),
                              TournamentTeam("t8", "Moss", 5, 410)});
  // There are four rewards for five teams, so the last team in the ranking is drawn without one.
  Json rewards = Json::array({Json{{"goldRewardAmount", 5000}}, Json{{"goldRewardAmount", 3000}},
                              Json{{"goldRewardAmount", 1500}}, Json{{"goldRewardAmount", 500}}});
  Json response{{"guildId", "t1"},
                {"guildTournamentEndTimestamp", end},
                {"isJoinedToTournament", true},
                {"isTournamentFinished", true},
                {"guildTournament",
                 {{"guildName", "Night Owls"},
                  {"leaderMemberId", "lead1"},
                  {"coLeaderMemberId", "co1"},
                  {"members", ChestMembers()}}},
                {"guildTournamentData",
                 {{"tournamentBaseId", "tour-1"}, {"tournamentGroupId", "group-1"}, {"endTimestamp", end}}},
                {"guildTournamentRewards", rewards},
                {"guildTournamentRanking", ranking}};
  // Unlike the chest's answer, this one carries a return code other than 0, and the popup is still
  // expected to open and show the ranking.
  t.backend.ScriptNext("/guild/getActiveGuildEvent",
                       BackendScript{.members = Json{{"serverReturnCode", 213},
                                                     {"activeGuildEventType", 2},
                                                     {"guildTournamentResponse", response}}});
  t.Registry().GuildTournamentController->ShowGuildTournamentPopup();
  auto* popup = testing_support::StepUntilPopupShown<GuildTournamentPopup>(t.w.World());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(t.Answered([&] { return popup->TeamRowCount() == 5; }));
  t.w.World().StepSeconds(0.8);
  // This is the player's own share, 60 gold, and not the whole team prize of 3000 that stands
  // second in the scripted rewards.
  EXPECT_EQ(popup->EarnedMemberReward().GoldRewardAmount, 60);
  Screenshot finished = t.w.Shoot();
  finished.Keep("teams-tournament");
  ExpectManyColours(finished);
}

}  // namespace
}  // namespace orvane
