/*
 * Plays the suggestion and search pages through taps and typed text, then checks the rows, the
 * messages, the requests sent and the player's team. A test seeds its teams before opening the
 * page and scripts a reply code before the tap that triggers the request. The fixture's helpers
 * chain into one path: Search fills the list, Row finds a team in it, OpenDetails brings up its
 * popup and TapJoin presses join there. Rows are looked up by team id at each use, because a
 * rebuild replaces the row objects.
 */
#include <gtest/gtest.h>

#include "game/teams/screens/GuildAdvancedInfoPopup.h"
#include "game/teams/screens/GuildChangeTeamWarningPopup.h"
#include "game/teams/screens/TeamScreensTestSupport.h"

namespace {

using namespace orvane;
using testing_support::TeamBody;
using testing_support::TeamPageGame;

class ListPages : public ::testing::Test {
 protected:
  ListPages() : game(20) {}

  engine::InputField* SearchField() { return game.Search().SearchGuildsInputField(); }
  // The field is emptied first, so a second search does not append to the first. The message is
  // cleared after typing and before the button, so a later check sees only what the search itself
  // said.
  void Search(const std::string& text) {
    game.TapTab(3);
    SearchField()->SetText("");
    game.Type(SearchField(), text);
    game.ClearInfoText();
    game.TapPath(std::string(testing_support::kGuildActive) + "/GuildSearchPage/Header/SearchButton");
    game.Settle();
  }
  GuildSearchItem* Row(const GuildListPage& page, const std::string& id) {
    for (const auto& row : page.Rows()) {
      auto* item = row ? row->GetComponent<GuildSearchItem>() : nullptr;
      if (item != nullptr && item->GuildId == id) return item;
    }
    return nullptr;
  }
  // Taps the row's join button and waits for the loaded details popup.
  GuildAdvancedInfoPopup* OpenDetails(GuildSearchItem* row) {
    // A helper that returns a value cannot use ASSERT, so a missing row is recorded here and null
    // is passed on for the caller to test.
    EXPECT_NE(row, nullptr);
    if (row == nullptr) return nullptr;
    game.Tap(row->GetSceneReferences()._joinButton.Get());
    return game.WaitForPopup<GuildAdvancedInfoPopup>();
  }
  void TapJoin(GuildAdvancedInfoPopup* popup) {
    // ASSERT ends only this helper; the calling test goes on to its own checks.
    ASSERT_NE(popup, nullptr);
    // Clearing the old text keeps two equal messages in a row from hiding a missing second one.
    game.ClearInfoText();
    game.Tap(popup->GetSceneReferences()._joinGuildButton.Get());
    game.WaitNoPopup();
    game.Settle();
  }

  TeamPageGame game;
};

TEST_F(ListPages, TheSearchTellsWhatItNeedsAndShowsWhatItFinds) {
  game.Seed("t1", TeamBody("Night Owls", 1, "L1", {"m1", "m2"}));
  game.Seed("t2", TeamBody("Owl Friends", 0, "L2"));
  game.Seed("t3", TeamBody("Larks", 1, "L3"));
  game.OpenTeamPage();
  Search("ow");
  EXPECT_EQ(game.InfoText(), "At least three characters\nneeded!");
  // Two characters are refused before any request goes out.
  EXPECT_EQ(game.Requests("/guild/searchAppropriateGuilds"), 0u);
  game.Type(SearchField(), "!");
  // The refused character is dropped and the text before it stays.
  EXPECT_EQ(SearchField()->GetText(), "ow");
  EXPECT_EQ(game.InfoText(), "This character\nis not supported!");

  Search("zzz");
  EXPECT_TRUE(game.Search().Rows().empty());
  EXPECT_TRUE(TeamPageGame::IsShown(game.Page().GetSceneReferences()._noGuildsWarning));

  Search("owl");
  // The match ignores case and position: "owl" finds "Night Owls" and "Owl Friends" but not
  // "Larks".
  EXPECT_EQ(TeamPageGame::RowIds(game.Search()), (std::vector<std::string>{"t1", "t2"}));
  EXPECT_FALSE(TeamPageGame::IsShown(game.Page().GetSceneReferences()._noGuildsWarning));
  GuildSearchItem* row = Row(game.Search(), "t1");
  ASSERT_NE(row, nullptr);
  // L1, m1 and m2 make the 3.
  EXPECT_EQ(row->GetSceneReferences()._guildMembersCountText->GetText(), "3/50");
  EXPECT_EQ(row->GetSceneReferences()._joinText->GetText(), "Join");
  EXPECT_EQ(row->GetSceneReferences()._backgroundImage->GetColor(), GuildSearchItem::kActiveButtonColor);

  // The clear button empties the text and keeps the rows; the results stay across tabs.
  game.TapPath(std::string(testing_support::kGuildActive) + "/GuildSearchPage/Header/ClearButton");
  EXPECT_EQ(SearchField()->GetText(), "");
  game.TapTab(1);
  game.TapTab(3);
  EXPECT_EQ(TeamPageGame::RowIds(game.Search()).size(), 2u);
}

TEST_F(ListPages, ApplicationsWaitAndRefusalsAreTold) {
  // The second argument decides the route: the teams seeded with 0 are applied to through
  // applyGuild, while o1, seeded with 1, is joined through joinGuild.
  game.SeedLocal("c1", TeamBody("Closed One", 0, "L1"));
  game.SeedLocal("c2", TeamBody("Closed Two", 0, "L2"));
  game.SeedLocal("c3", TeamBody("Closed Three", 0, "L3"));
  game.SeedLocal("o1", TeamBody("Open One", 1, "L4"));
  game.OpenTeamPage();
  ASSERT_EQ(game.Suggestions().Rows().size(), 4u);

  // 0 and 75 both wait for approval.
  TapJoin(OpenDetails(Row(game.Suggestions(), "c1")));
  // The {0} in the page's message comes out as the line break.
  EXPECT_EQ(game.InfoText(), "Your join request is\npending for approval.");
  EXPECT_EQ(Row(game.Suggestions(), "c1")->GetSceneReferences()._joinText->GetText(), "Waiting");
  game.w.backend.ScriptNext("/guild/applyGuild", {.code = 75});
  TapJoin(OpenDetails(Row(game.Suggestions(), "c2")));
  EXPECT_EQ(game.InfoText(), "Your join request is\npending for approval.");
  EXPECT_EQ(Row(game.Suggestions(), "c2")->GetSceneReferences()._joinText->GetText(), "Waiting");

  // 77 and 76 are told, nothing else changes.
  game.w.backend.ScriptNext("/guild/applyGuild", {.code = 77});
  TapJoin(OpenDetails(Row(game.Suggestions(), "c3")));
  EXPECT_EQ(game.InfoText(), "You were rejected from\nthis team!");
  EXPECT_EQ(Row(game.Suggestions(), "c3")->GetSceneReferences()._joinText->GetText(), "Join");
  game.w.backend.ScriptNext("/guild/joinGuild", {.code = 76});
  TapJoin(OpenDetails(Row(game.Suggestions(), "o1")));
  EXPECT_EQ(game.InfoText(), "You were kicked from\nthis team!");
  // The refused join leaves the player without a team.
  EXPECT_EQ(game.TeamId(), "");

  // A rebuilt list shows the applied teams waiting, not clickable.
  game.TapTab(2);
  game.TapTab(1);
  // The tab change rebuilt the list, so the row is fetched again. Its state now comes from the
  // user's applied teams, not from the earlier button change.
  GuildSearchItem* c1 = Row(game.Suggestions(), "c1");
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->GetSceneReferences()._joinText->GetText(), "Waiting");
  EXPECT_FALSE(c1->GetSceneReferences()._joinButton->GetInteractable());
  EXPECT_EQ(c1->GetSceneReferences()._backgroundImage->GetColor(), GuildSearchItem::kInactiveButtonColor);
  // The refused application was not kept among the applied teams, so c3 can be tried again.
  EXPECT_EQ(Row(game.Suggestions(), "c3")->GetSceneReferences()._joinText->GetText(), "Join");
}

TEST_F(ListPages, ARowOfATeamThatIsGoneIsRemovedAndADragOpensNothing) {
  game.SeedLocal("t1", TeamBody("Gone Soon", 1, "L1"));
  game.SeedLocal("t2", TeamBody("Staying", 1, "L2"));
  game.OpenTeamPage();
  // Code 60 takes the MissingGuild branch of the page, which removes the row.
  game.w.backend.ScriptNext("/guild/getGuild", {.code = 60});
  // Tapped directly, because OpenDetails would wait for a loaded popup and this one goes away
  // without loading.
  game.Tap(Row(game.Suggestions(), "t1")->GetSceneReferences()._joinButton.Get());
  game.WaitNoPopup();
  game.Settle();
  EXPECT_EQ(TeamPageGame::RowIds(game.Suggestions()), std::vector<std::string>{"t2"});

  // While the pager is dragged a row's button opens nothing.
  const engine::Vec2 start =
      engine::RectLayout::GetScreenCenter(game.Page().GetSceneReferences()._page._rectTransform.Get());
  engine::Input::PressFinger(0, start);
  game.w.world.Step();
  // Six moves of 40 reach 240 to the right, with a world step after each so the pager sees a drag
  // in progress and not one jump.
  for (int i = 1; i <= 6; ++i) {
    engine::Input::MoveFinger(0, start + engine::Vec2(40.0f * static_cast<float>(i), 0.0f));
    game.w.world.Step();
  }
  ASSERT_TRUE(game.Pager().IsDraging());
  // Called directly, since the only finger is busy with the drag. The page returns at its
  // IsDraging test.
  Row(game.Suggestions(), "t2")->OnJoinGuildButtonClicked();
  game.w.world.Step(5);
  EXPECT_FALSE(game.Popups().IsPopupActive());
  // The finger lifts where the last move left it, and the further steps give the pager time to
  // come to rest.
  engine::Input::ReleaseFinger(0, start + engine::Vec2(240.0f, 0.0f));
  game.w.world.Step(60);
}

TEST_F(ListPages, JoiningAnOpenTeamFromTheSearchClearsItAndEndsOnTheChat) {
  game.Seed("t1", TeamBody("Night Owls", 1, "L1"));
  game.OpenTeamPage();
  Search("night");
  ASSERT_EQ(game.Search().Rows().size(), 1u);
  TapJoin(OpenDetails(Row(game.Search(), "t1")));
  EXPECT_EQ(game.TeamId(), "t1");
  // JoinGuild sets this flag, so it shows that the menu went through the switch and did not merely
  // receive a team.
  EXPECT_TRUE(game.Page().IsJoinToNewGuild);
  EXPECT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildChat);
  EXPECT_EQ(game.TabText(1), "Chat");
  EXPECT_EQ(SearchField()->GetText(), "");
  EXPECT_TRUE(game.Search().Rows().empty());
}

TEST_F(ListPages, ChangingTeamGoesThroughTheWarningAndDecliningSendsNothing) {
  game.Seed("a", TeamBody("Old Team", 1, "L1", {""}));
  game.Seed("b", TeamBody("New Team", 1, "L2"));
  game.PutPlayerIn("a");
  game.OpenTeamPage();
  ASSERT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildChat);

  // Declined: nothing is sent, the player stays.
  Search("new");
  TapJoin(OpenDetails(Row(game.Search(), "b")));
  auto* warning = game.WaitForPopup<GuildChangeTeamWarningPopup>();
  ASSERT_NE(warning, nullptr);
  game.TapChild(warning, "NotJoinButton");
  game.WaitNoPopup();
  game.Settle();
  // A count of 0 here lets the count of 1 below stand for the confirmed join alone.
  EXPECT_EQ(game.Requests("/guild/joinGuild"), 0u);
  EXPECT_EQ(game.TeamId(), "a");

  // Confirmed: the join goes out and the menu follows into the new team.
  TapJoin(OpenDetails(Row(game.Search(), "b")));
  warning = game.WaitForPopup<GuildChangeTeamWarningPopup>();
  ASSERT_NE(warning, nullptr);
  game.TapChild(warning, "JoinButton");
  game.WaitNoPopup();
  game.Settle();
  EXPECT_EQ(game.Requests("/guild/joinGuild"), 1u);
  EXPECT_EQ(game.TeamId(), "b");
  // Tested first, because reading an empty optional in the next line would be undefined.
  ASSERT_TRUE(game.Page().GuildInfo.has_value());
  EXPECT_EQ(game.Page().GuildInfo->guildId, "b");
  EXPECT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildChat);
}

}  // namespace
