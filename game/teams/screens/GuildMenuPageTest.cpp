/*
 * Drives the team page through a game fixture with a scripted backend and checks what the player
 * would see. Each test builds its own fixture with a player level, seeds teams or scripts an
 * answer, opens the page and steps the world until the replies are in. The checks then compare the
 * page state, the open tab and the visible objects, and in some tests the number of requests sent,
 * which shows whether the page fetched again.
 */
#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "game/profile/SyncController.h"
#include "game/teams/screens/TeamScreensTestSupport.h"

namespace {

using namespace orvane;
using testing_support::TeamBody;
using testing_support::TeamPageGame;

TEST(TeamPage, TheStateFollowsTheLevelAndTheNetwork) {
  TeamPageGame game(5);
  game.OpenTeamPage();
  GuildMenuPage& page = game.Page();
  const auto& r = page.GetSceneReferences();
  // Level 5 is still below the level the page needs, and level 6, set further down, is enough.
  EXPECT_EQ(page.CurrentGuildMenuState, GuildMenuStates::Inactive);
  EXPECT_TRUE(TeamPageGame::IsShown(r._inactiveStateParent));
  EXPECT_FALSE(TeamPageGame::IsShown(r._tabsParent));

  // Level 6 counts at the next arrange; losing the network makes one.
  game.w.user->SetUserLevel(6);
  TeamPageGame::SetOnline(false);
  game.w.world.Step();
  // The missing connection wins over the level: the player has level 6 by now, yet neither the
  // inactive nor the active state is chosen.
  EXPECT_EQ(page.CurrentGuildMenuState, GuildMenuStates::NoInternet);
  EXPECT_TRUE(TeamPageGame::IsShown(r._noConnectionState));
  EXPECT_FALSE(TeamPageGame::IsShown(r._inactiveStateParent));

  // The network's return arranges again and, the team page being on screen, shows it.
  TeamPageGame::SetOnline(true);
  game.Settle();
  EXPECT_EQ(page.CurrentGuildMenuState, GuildMenuStates::Active);
  EXPECT_TRUE(TeamPageGame::IsShown(r._activeStateParent));
  EXPECT_FALSE(TeamPageGame::IsShown(r._noConnectionState));
  EXPECT_TRUE(TeamPageGame::IsShown(r._tabsParent));
  EXPECT_EQ(page.CurrentGuildPage, GuildPages::GuildJoin);
  EXPECT_EQ(game.TabText(1), "Teams");
  // Not in a team, teams open: the "!" mark on both looks of the menu's team tab.
  EXPECT_EQ(r._selectHelpRequestCountText->GetText(), "!");
  EXPECT_EQ(r._unselectHelpRequestCountText->GetText(), "!");
  EXPECT_TRUE(r._unselectHelpRequestCountParent->ActiveSelf());
}

TEST(TeamPage, AFailedFirstUploadShowsTheWarningAndTheNextShowTriesAgain) {
  TeamPageGame game(8);
  game.w.user->SetUserLevel(9);  // a change waiting for the upload
  // Guards the setup: without an unsynced change there would be no upload for the scripted failure
  // to hit.
  ASSERT_FALSE(game.w.sync->IsUserFullySynced());
  // The fault is used up by one request, so the upload on the second visit gets a normal answer.
  game.w.backend.ScriptNext("/app/updateUserData", {testing_support::BackendFault::Http500});
  game.OpenTeamPage();
  GuildMenuPage& page = game.Page();
  const auto& r = page.GetSceneReferences();
  EXPECT_TRUE(TeamPageGame::IsShown(r._warning));
  EXPECT_EQ(r._warningText->GetText(), "Server Error!\nTry Again Later");
  EXPECT_FALSE(TeamPageGame::IsShown(r._tabsParent));
  EXPECT_FALSE(page.IsSyncCompleted());
  // Suggestions are fetched only after a completed sync, so a failed one must leave this count at
  // zero; the second visit raises it to one.
  EXPECT_EQ(game.Requests("/guild/getSuggestedGuilds"), 0u);

  // Away and back, after the upload lock-out: the sync runs again and the tabs come.
  game.Pager().OnMainMenuPageButtonClicked();
  game.w.world.Step(90);
  game.OpenTeamPage();
  EXPECT_TRUE(page.IsSyncCompleted());
  EXPECT_FALSE(TeamPageGame::IsShown(r._warning));
  EXPECT_TRUE(TeamPageGame::IsShown(r._tabsParent));
  EXPECT_EQ(game.Requests("/guild/getSuggestedGuilds"), 1u);
}

TEST(TeamPage, AnAcceptedApplicationJoinsAndOpensTheChat) {
  TeamPageGame game(8);
  game.Seed("t1", TeamBody("Closed Crew", 0, "L1", {"m1"}));
  std::optional<ReturnCodes> code;
  game.guild->ApplyGuild("t1", [&](ReturnCodes c, const ApplyGuildResponseDTO*) { code = c; });
  // The application has to be answered before the backend can accept it, and the profile must list
  // it as pending.
  ASSERT_TRUE(game.w.StepUntil([&] { return code.has_value(); }));
  ASSERT_EQ(game.w.user->GetAppliedGuilds(), std::vector<std::string>{"t1"});
  // The acceptance happens on the backend alone; the player's own data learns of it when the page
  // opens.
  game.w.backend.Teams(
      [](testing_support::FakeTeamWorld& t) { t.AcceptPlayerApplication(testing_support::kToken, "t1"); });

  game.OpenTeamPage();
  GuildMenuPage& page = game.Page();
  EXPECT_EQ(game.TeamId(), "t1");
  EXPECT_EQ(page.CurrentGuildPage, GuildPages::GuildChat);
  EXPECT_EQ(game.TabText(1), "Chat");
  EXPECT_EQ(game.TabText(2), "My Team");
  // An assert rather than an expect, because the next line reads the optional's content.
  ASSERT_TRUE(page.GuildInfo.has_value());
  EXPECT_EQ(page.GuildInfo->guild.guildName, "Closed Crew");
  EXPECT_TRUE(TeamPageGame::IsShown(page.GetSceneReferences()._tabsParent));
}

TEST(TeamPage, ASuggestionAnswerAfterTheSwitchToCreateIsDropped) {
  TeamPageGame game(8);
  game.Seed("t1", TeamBody("Open One", 1, "L1"));
  // Holding the answer keeps the request open, so the tab can change between request and reply.
  game.w.backend.ScriptNext("/guild/getSuggestedGuilds", {.held = true});
  game.Pager().OnGuildMenuPageButtonClicked();
  // Steps only until the answer is waiting, which proves the request was really sent before the
  // switch.
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  GuildMenuPage& page = game.Page();
  // The preloader keeps touches off the page; the switch comes from the page's own tab operation.
  EXPECT_TRUE(TeamPageGame::IsShown(page.GetSceneReferences()._preloader));
  page.OnGuildTabButtonClicked(2);
  EXPECT_EQ(page.CurrentGuildPage, GuildPages::GuildCreate);
  game.w.backend.ReleaseHeldAnswers();
  game.Settle();
  // The late reply must leave no trace: no stored list, no rows, no empty-list warning and no jump
  // back to the join page.
  EXPECT_FALSE(page.SuggestedGuilds.has_value());
  EXPECT_TRUE(game.Suggestions().Rows().empty());
  EXPECT_FALSE(TeamPageGame::IsShown(page.GetSceneReferences()._noGuildsWarning));
  EXPECT_EQ(page.CurrentGuildPage, GuildPages::GuildCreate);
}

TEST(TeamPage, ATeamAnswerWithoutTheOwnRowLeavesTheTeamAndShowsTheSuggestions) {
  TeamPageGame game(8);
  // The member list holds m1 but not the player, which is what makes the page treat the membership
  // as lost.
  game.SeedLocal("t1", TeamBody("Gone", 1, "L1", {"m1"}));
  game.SeedLocal("t2", TeamBody("Other", 1, "L2"));
  game.w.user->SetGuildData(GuildDataDTO{"t1"});  // the profile still names a team that dropped us
  int leaves = 0;
  game.guild->OnGuildLeave.Subscribe([&] { ++leaves; });
  game.OpenTeamPage();
  GuildMenuPage& page = game.Page();
  // Exactly one leave event, so listeners do not react twice to the same loss.
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(game.TeamId(), "");
  EXPECT_FALSE(page.GuildInfo.has_value());
  EXPECT_EQ(page.CurrentGuildPage, GuildPages::GuildJoin);
  EXPECT_EQ(game.TabText(1), "Teams");
  // The team just left is offered again like any other.
  EXPECT_EQ(TeamPageGame::RowIds(game.Suggestions()), (std::vector<std::string>{"t1", "t2"}));
  EXPECT_TRUE(page.GetSceneReferences().GuildChatPage->IsConnectionResetPending());
}

TEST(TeamPage, TheCurrentTabPressedAgainOnlyPlaysPressed) {
  TeamPageGame game(8);
  game.OpenTeamPage();
  GuildMenuPage& page = game.Page();
  const auto& r = page.GetSceneReferences();
  // Opening the page has already fetched once, so the later check compares with this count instead
  // of zero.
  const std::size_t fetches = game.Requests("/guild/getSuggestedGuilds");
  game.TapTab(1);
  EXPECT_TRUE(r._tabSelectAnimators[0]->GetCurrentAnimatorStateInfo().IsName("Pressed"));
  EXPECT_EQ(page.CurrentGuildPage, GuildPages::GuildJoin);
  EXPECT_EQ(game.Requests("/guild/getSuggestedGuilds"), fetches);

  // Another tab opens its page, then presses after the next physics step.
  game.TapTab(3);
  // Tabs count from 1 and the reference arrays from 0, so tab 3 is index 2 below.
  EXPECT_EQ(page.CurrentGuildTab, GuildTabs::Tab3);
  EXPECT_EQ(page.CurrentGuildPage, GuildPages::GuildSearch);
  EXPECT_TRUE(r._tabSelectAnimators[2]->GetCurrentAnimatorStateInfo().IsName("Pressed"));
  EXPECT_TRUE(TeamPageGame::IsShown(r._tabSelectButtons[2]));
  EXPECT_FALSE(TeamPageGame::IsShown(r._tabUnselectButtons[2]));
  EXPECT_TRUE(TeamPageGame::IsShown(r._tabUnselectButtons[0]));
}

}  // namespace
