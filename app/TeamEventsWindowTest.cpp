#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "app/TeamWindowTestSupport.h"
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

// The player joins team "t1", for which the fake backend names `event`; what the join brings up is
// closed.
bool JoinTeamWithEvent(GameWindow& w, testing_support::FakeBackend& backend,
                       const testing_support::FakeTeamEvent& event) {
  ControllerManager& registry = *ControllerManager::Instance();
  registry.UserController->SetUserLevel(12);
  backend.Teams([&](testing_support::FakeTeamWorld& t) {
    t.AddTeam("t1", testing_support::TeamBody("Night Owls", 1, "lead1", {"m2", "m3", "m4"}, "co1"));
    t.SetEvent(event);
  });
  std::optional<ReturnCodes> joined;
  registry.GuildController->JoinGuild("t1", [&](ReturnCodes c, const GuildInfoDTO*) { joined = c; });
  if (!testing_support::StepUntilAnswered(w.World(), [&] { return joined.has_value(); }) ||
      *joined != ReturnCodes::OK) {
    return false;
  }
  w.World().StepSeconds(0.5);
  registry.PopupController->ClearPopupQueue();
  registry.PopupController->CloseActivePopupImmediate(nullptr);
  w.World().Step(3);
  return true;
}

// A picture of many colours, not one flat fill.
void ExpectManyColours(const Screenshot& shot) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 61) {
    colours.insert((std::uint32_t{shot.rgba[i]} << 16) | (std::uint32_t{shot.rgba[i + 1]} << 8) | shot.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 20u);
}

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

TEST_F(TeamWindow, TheStarChestAndItsOpenedRewardAreDrawn) {
  testing_support::FakeTeamEvent event;
  event.type = 1;
  event.chestEnd = BackendNow() + 5 * 3600;
  ASSERT_TRUE(JoinTeamWithEvent(w, backend, event));
  GuildStarChestController& chest = *Registry().GuildStarChestController;
  // The menu with the chest's bar and its countdown in the right column.
  w.World().StepSeconds(1.2);
  Screenshot menu = w.Shoot();
  menu.Keep("teams-chest-bar");
  ExpectManyColours(menu);

  backend.ScriptNext("/guild/getActiveGuildEvent", ChestAnswer(false));
  chest.ShowGuildStarChestPopup();
  auto* popup = testing_support::StepUntilPopupShown<GuildStarChestPopup>(w.World());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Answered([&] { return popup->MemberRowCount() == 6; }));
  w.World().StepSeconds(1.2);
  Screenshot running = w.Shoot();
  running.Keep("teams-chest");
  ExpectManyColours(running);
  Registry().PopupController->CloseActivePopupImmediate(nullptr);
  w.World().Step(3);

  Registry().UserController->SetLastClaimedGuildStarChestId("chest-before");
  backend.ScriptNext("/guild/getActiveGuildEvent", ChestAnswer(true));
  Json powerUps =
      Json::array({Json{{"powerUpType", 1}, {"powerUpAmount", 2}}, Json{{"powerUpType", 3}, {"powerUpAmount", 1}}});
  backend.ScriptNext(
      "/guild/claimGuildStarChestReward",
      BackendScript{.members =
                        Json{{"serverReturnCode", 0},
                             {"lastClaimedGuildStarChestId", "chest-W"},
                             {"guildStarChestReward",
                              {{"lifeRewardAmount", 2}, {"goldRewardAmount", 150}, {"powerUpRewardList", powerUps}}}}});
  chest.ShowGuildStarChestPopup();
  popup = testing_support::StepUntilPopupShown<GuildStarChestPopup>(w.World());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Answered([&] { return popup->MemberRowCount() == 6; }));
  w.World().StepSeconds(0.5);
  popup->OnClaimGuildStarChestRewardButtonClicked();
  auto* reward = testing_support::StepUntilPopupShown<GuildStarChestRewardPopup>(w.World(), 1200);
  ASSERT_NE(reward, nullptr);
  w.World().StepSeconds(0.5);
  reward->OnClaimRewardButtonClicked();
  w.World().StepSeconds(1.2);
  ASSERT_TRUE(reward->IsChestOpened());
  Screenshot opened = w.Shoot();
  opened.Keep("teams-chest-reward");
  ExpectManyColours(opened);
}

Json TournamentTeam(const std::string& id, const std::string& name, int rank, int stars) {
  return Json{{"teamId", id}, {"teamName", name}, {"teamRank", rank}, {"badgeId", 10 + rank}, {"starAmount", stars}};
}

TEST_F(TeamWindow, TheFinishedTournamentIsDrawnWithItsRankingAndTheShare) {
  testing_support::FakeTeamEvent event;
  event.type = 2;
  event.tournamentFinished = true;
  event.tournamentEnd = BackendNow() - 10;
  ASSERT_TRUE(JoinTeamWithEvent(w, backend, event));

  const int end = BackendNow() - 10;
  Json ranking = Json::array({TournamentTeam("t5", "Falcons", 1, 2210), TournamentTeam("t1", "Night Owls", 2, 1980),
                              TournamentTeam("t7", "Harbour Cats", 3, 1620), TournamentTeam("t3", "Tin Drums", 4, 990),
                              TournamentTeam("t8", "Moss", 5, 410)});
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
  backend.ScriptNext("/guild/getActiveGuildEvent",
                     BackendScript{.members = Json{{"serverReturnCode", 213},
                                                   {"activeGuildEventType", 2},
                                                   {"guildTournamentResponse", response}}});
  Registry().GuildTournamentController->ShowGuildTournamentPopup();
  auto* popup = testing_support::StepUntilPopupShown<GuildTournamentPopup>(w.World());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Answered([&] { return popup->TeamRowCount() == 5; }));
  w.World().StepSeconds(0.8);
  EXPECT_EQ(popup->EarnedMemberReward().GoldRewardAmount, 60);
  Screenshot finished = w.Shoot();
  finished.Keep("teams-tournament");
  ExpectManyColours(finished);
}

}  // namespace
}  // namespace orvane
