/*
 * Runs the team popups in a started game against a fake backend and checks what the player sees,
 * which requests go out and which callbacks run. A test opens a popup through the popup
 * controller, waits until it is on screen, taps or presses back, then reads widgets and request
 * counts. Timing is checked with held answers: the answer is scripted before the tap, the state is
 * read while it is out, and then it is released. The join rules are checked without a screen, by
 * calling a static function on teams made by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/ScrollRect.h"
#include "game/core/CommonUtil.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "game/profile/SyncController.h"
#include "game/teams/GuildBadgeSelectPopupArgs.h"
#include "game/teams/GuildChangeTeamAlertPopupArgs.h"
#include "game/teams/GuildInfoAdvancedPopupArgs.h"
#include "game/teams/GuildLeaveTeamAlertPopupArgs.h"
#include "game/teams/GuildQuestionPopupArgs.h"
#include "game/teams/GuildTextRules.h"
#include "game/teams/screens/GuildAdvancedInfoPopup.h"
#include "game/teams/screens/GuildBadgeItem.h"
#include "game/teams/screens/GuildBadgeSelectPopup.h"
#include "game/teams/screens/GuildChangeTeamWarningPopup.h"
#include "game/teams/screens/GuildInfoItem.h"
#include "game/teams/screens/GuildLeaveTeamWarningPopup.h"
#include "game/teams/screens/GuildQuestionPopup.h"
#include "game/teams/screens/TeamScreensTestSupport.h"

namespace {

using namespace orvane;
using testing_support::TeamBody;
using testing_support::TeamPageGame;

// Sets just the id, the level limit, the status and the number of members; the members themselves
// stay default-made, so their count matters and not who they are. In the cases below status 1 is
// an open team and 0 a closed one.
GuildInfoDTO Team(const std::string& id, int members, int minLevel, int status) {
  GuildInfoDTO team;
  team.guildId = id;
  team.guild.minLevelRequirement = minLevel;
  team.guild.status = status;
  team.guild.members.resize(static_cast<std::size_t>(members));
  return team;
}

TEST(JoinRequirements, TheFirstFailureWinsInItsOrder) {
  struct Case {
    const char* name;
    int level;
    const char* currentGuildId;
    GuildInfoDTO team;
    std::optional<std::string> message;
  };
  // Several rows break more than one rule on purpose, so the expected text shows which rule is
  // asked first. In the second row 50 members, level 200 against 300 and a closed team would each
  // stop the join, and the full team is reported. A closed team passes for a player without a
  // team, who can still apply. The last row has 49 members and so sits one below the full team of
  // 50.
  const Case cases[] = {
      {"level 5, full team", 5, "", Team("x", 50, 0, 1), "Pass level 5 to join a\nteam!"},
      {"full before level and status", 200, "mine", Team("x", 50, 300, 0), "This team is full!"},
      {"no team, level too low", 10, "", Team("x", 3, 50, 1), "Your level is not enough\nfor this team!"},
      {"no team, closed team", 60, "", Team("x", 3, 50, 0), std::nullopt},
      {"in a team, level too low", 10, "mine", Team("x", 3, 50, 0), "Your level is not enough\nfor this team!"},
      {"in a team, own closed team", 60, "x", Team("x", 3, 0, 0),
       "You must leave your team\nbefore joining a new one!"},
      {"in a team, own open team", 60, "x", Team("x", 3, 0, 1), "You are already a member\nof this team!"},
      {"in a team, another open team", 60, "mine", Team("x", 49, 50, 1), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GuildAdvancedInfoPopup::FailedJoinRequirement(c.level, c.currentGuildId, c.team), c.message);
  }
}

class Details : public ::testing::Test {
 protected:
  // The player starts at level 20 and in no team, while c1 is closed, so the join button of its
  // popup sends an application and not a join.
  Details() : game(20) {
    game.Seed("c1", TeamBody("Quiet Closed", 0, "L1", {"m1"}));
    game.OpenTeamPage();
  }
  // Opens the popup by team id alone, so the team has to be loaded from the backend. The join and
  // apply callbacks record their codes in the fixture, which lets a test check both the code and
  // how often it came. Callers check the result for null.
  GuildAdvancedInfoPopup* Show(const std::string& id) {
    game.Popups().ShowGuildAdvancedInfoPopup(std::make_shared<GuildInfoAdvancedPopupArgs>(
        id, "", nullptr, [this](ReturnCodes c, const GuildInfoDTO&) { joined.push_back(c); },
        [this](ReturnCodes c) { applied.push_back(c); }, nullptr, nullptr, nullptr));
    return game.WaitForPopup<GuildAdvancedInfoPopup>();
  }
  TeamPageGame game;
  std::vector<ReturnCodes> joined;
  std::vector<ReturnCodes> applied;
};

TEST_F(Details, AnApplicationWaitsForThePendingUploadAndGoesAtOnceWithout) {
  GuildAdvancedInfoPopup* popup = Show("c1");
  ASSERT_NE(popup, nullptr);
  // The leader L1 and the one seeded member m1 make two rows.
  EXPECT_EQ(popup->MemberRows().size(), 2u);
  const float ratio = CommonUtil::AspectRatio();
  // The list's height is worked out from the screen's shape and replaces the one the template was
  // built with. A ratio of 0.5 would give 2000.
  EXPECT_FLOAT_EQ(popup->GetSceneReferences()._guildMembersScrollRectTransform->GetSizeDelta().y, 1000.0f / ratio);

  // A change waits for the upload: the upload first, then the application.
  game.w.user->SetUserLevel(21);
  // Guards the test itself: if the level change were not pending, the application would go at once
  // and the held upload would never be seen.
  ASSERT_FALSE(game.w.sync->IsUserFullySynced());
  const std::size_t uploads = game.Requests("/app/updateUserData");
  // Holding the upload's answer freezes the popup between its two requests, so the checks below
  // can show that no application has left yet and that the preloader is up.
  game.w.backend.ScriptNext("/app/updateUserData", {.held = true});
  game.Tap(popup->GetSceneReferences()._joinGuildButton.Get());
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  EXPECT_EQ(game.Requests("/guild/applyGuild"), 0u);
  EXPECT_TRUE(popup->GetSceneReferences()._preloader->ActiveSelf());
  game.w.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(game.WaitNoPopup());
  game.Settle();
  // Counted from the number taken before the tap, since starting the game may have uploaded
  // already.
  EXPECT_EQ(game.Requests("/app/updateUserData"), uploads + 1);
  EXPECT_EQ(game.Requests("/guild/applyGuild"), 1u);
  EXPECT_EQ(applied, std::vector<ReturnCodes>{ReturnCodes::OK});

  // Nothing pending: the application goes at once (answered 75, already applied).
  ASSERT_TRUE(game.w.sync->IsUserFullySynced());
  popup = Show("c1");
  ASSERT_NE(popup, nullptr);
  game.Tap(popup->GetSceneReferences()._joinGuildButton.Get());
  ASSERT_TRUE(game.WaitNoPopup());
  game.Settle();
  // Still one upload more than at the start, so the second tap caused none. The application count
  // is a running total over both taps.
  EXPECT_EQ(game.Requests("/app/updateUserData"), uploads + 1);
  EXPECT_EQ(game.Requests("/guild/applyGuild"), 2u);
  EXPECT_EQ(applied.back(), ReturnCodes::AlreadyAppliedToGuild);
}

TEST_F(Details, AFailedUploadKeepsThePreloaderAndAnAnswerAfterTheCloseChangesNothing) {
  GuildAdvancedInfoPopup* popup = Show("c1");
  ASSERT_NE(popup, nullptr);
  game.w.user->SetUserLevel(21);
  game.w.backend.ScriptNext("/app/updateUserData", {testing_support::BackendFault::Http500});
  game.Tap(popup->GetSceneReferences()._joinGuildButton.Get());
  game.Settle();
  EXPECT_EQ(game.InfoText(), "请稍候再试!");
  // The same popup object is still active, so the failure left it open and the player has to leave
  // it with the back key.
  EXPECT_EQ(game.ActivePopup<GuildAdvancedInfoPopup>(), popup);
  EXPECT_TRUE(popup->GetSceneReferences()._preloader->ActiveSelf());
  EXPECT_EQ(game.Requests("/guild/applyGuild"), 0u);
  game.PressBack();
  ASSERT_TRUE(game.WaitNoPopup());

  // A team load answered after the popup closed: no callback, no change.
  game.w.backend.ScriptNext("/guild/getGuild", {.code = 60, .held = true});
  int errors = 0;
  game.Popups().ShowGuildAdvancedInfoPopup(std::make_shared<GuildInfoAdvancedPopupArgs>(
      "c1", "", nullptr, nullptr, nullptr, [&](ReturnCodes) { ++errors; }, nullptr, nullptr));
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  // Gives the popup some frames on screen before the back key, while its team load is still
  // unanswered.
  game.w.world.Step(20);
  game.PressBack();
  ASSERT_TRUE(game.WaitNoPopup());
  game.w.backend.ReleaseHeldAnswers();
  game.Settle();
  EXPECT_EQ(errors, 0);
  // The popup above has no join callback, so this list speaks for the first popup: its failed
  // upload must not have led to a join.
  EXPECT_TRUE(joined.empty());
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

TEST(Warnings, TheBackKeyClosesBothWarningsAndLeavesAQuestionOpen) {
  TeamPageGame game(20);
  game.OpenTeamPage();
  auto team = std::make_shared<GuildInfoDTO>(Team("t1", 3, 0, 1));
  game.Popups().ShowGuildLeaveTeamWarningPopup(
      std::make_shared<GuildLeaveTeamAlertPopupArgs>(team, nullptr, nullptr, nullptr, nullptr));
  ASSERT_NE(game.WaitForPopup<GuildLeaveTeamWarningPopup>(), nullptr);
  game.PressBack();
  EXPECT_TRUE(game.WaitNoPopup());
  game.Popups().ShowGuildChangeTeamWarningPopup(
      std::make_shared<GuildChangeTeamAlertPopupArgs>(team, team, nullptr, nullptr, nullptr));
  ASSERT_NE(game.WaitForPopup<GuildChangeTeamWarningPopup>(), nullptr);
  game.PressBack();
  EXPECT_TRUE(game.WaitNoPopup());

  int accepted = 0;
  game.Popups().ShowGuildQuestionPopup(std::make_shared<GuildQuestionPopupArgs>(
      "Title", "Text", [&] { ++accepted; }, nullptr, nullptr, nullptr));
  auto* question = game.WaitForPopup<GuildQuestionPopup>();
  ASSERT_NE(question, nullptr);
  game.PressBack();
  // Enough frames for a close to take effect if the back key had started one; the question must
  // still be the same object after them.
  game.w.world.Step(30);
  EXPECT_EQ(game.ActivePopup<GuildQuestionPopup>(), question);
  game.TapChild(question, "AcceptButton");
  EXPECT_TRUE(game.WaitNoPopup());
  EXPECT_EQ(accepted, 1);
}

TEST(Warnings, AJoinAnsweredAfterTheBackKeyClosedTheChangeWarningStillRunsItsCallback) {
  TeamPageGame game(20);
  game.Seed("a", TeamBody("Old Team", 1, "L1"));
  game.Seed("b", TeamBody("New Team", 1, "L2"));
  game.PutPlayerIn("a");
  game.OpenTeamPage();
  auto current = std::make_shared<GuildInfoDTO>(Team("a", 2, 0, 1));
  auto next = std::make_shared<GuildInfoDTO>(Team("b", 1, 0, 1));
  std::vector<std::string> joined;
  game.Popups().ShowGuildChangeTeamWarningPopup(std::make_shared<GuildChangeTeamAlertPopupArgs>(
      current, next, [&](const GuildInfoDTO& team) { joined.push_back(team.guildId); }, nullptr, nullptr));
  auto* warning = game.WaitForPopup<GuildChangeTeamWarningPopup>();
  ASSERT_NE(warning, nullptr);
  // Held so that the popup can be closed while the join request is out. The request itself is not
  // taken back, so the backend still moves the player to team b.
  game.w.backend.ScriptNext("/guild/joinGuild", {.held = true});
  game.TapChild(warning, "JoinButton");
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  game.PressBack();  // the back key works while the preloader shows
  ASSERT_TRUE(game.WaitNoPopup());
  game.w.backend.ReleaseHeldAnswers();
  game.Settle();
  // Comparing the whole list also shows that the callback ran exactly once.
  EXPECT_EQ(joined, std::vector<std::string>{"b"});
  EXPECT_EQ(game.TeamId(), "b");
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

TEST(BadgePicker, EightyCellsFromBadgeOneRecycledWhileScrolling) {
  TeamPageGame game(20);
  game.OpenTeamPage();
  std::optional<std::int32_t> chosen;
  game.Popups().ShowGuildBadgeSelectPopup(std::make_shared<GuildBadgeSelectPopupArgs>(
      7, [&](std::int32_t id) { chosen = id; }, nullptr, nullptr));
  auto* picker = game.WaitForPopup<GuildBadgeSelectPopup>();
  ASSERT_NE(picker, nullptr);
  VexoVerticalScrollRectPoolController& list = *picker->GetSceneReferences()._selectBadgeScrollRect;
  EXPECT_EQ(list.TotalGroupSize(), 16);  // 80 badges, five a row
  auto badges = [&] {
    std::vector<std::int32_t> ids;
    // Reads the badge ids from the pool's live cells, so two calls show how the same cells were
    // refilled.
    for (engine::RectTransform* cell : list.GetPoolItems())
      ids.push_back(cell->GetGameObject()->GetComponent<GuildBadgeItem>()->BadgeId());
    return ids;
  };
  const std::vector<std::int32_t> first = badges();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), 1);
  const std::size_t cells = first.size();
  // Fewer cells than badges means the list reuses cells while scrolling.
  EXPECT_LT(cells, 80u);

  engine::ScrollRect& scroll = *list.GetSceneReferences()._scrollRect;
  // A rate of 1 keeps the fling from slowing down, and the speed is given in item heights, so the
  // list moves far enough whatever the size of a cell.
  scroll.SetDecelerationRate(1.0f);
  scroll.SetVelocity({0.0f, list.GetTotalItemHeight() * 60.0f});
  game.w.world.Step(30);
  scroll.StopMovement();
  game.w.world.Step();
  const std::vector<std::int32_t> later = badges();
  // The number of cells is unchanged while higher badge ids have appeared, so cells were refilled
  // and not added.
  EXPECT_EQ(later.size(), cells);
  EXPECT_GT(*std::max_element(later.begin(), later.end()), *std::max_element(first.begin(), first.end()));
  EXPECT_NE(later.front(), 1);
}

TEST(BadInput, TeamTextsWithMarkupShowAsTypedAndVeryLongNamesLayOut) {
  TeamPageGame game(20);
  const std::string longName(2000, 'W');
  engine::Json body = TeamBody("<color=red>Red</color> <b>Team</b>", 1, "L1", {"<size=300>big</size>"});
  body["guildDescription"] = longName;
  game.SeedLocal("t1", body);
  game.SeedLocal("t2", TeamBody(longName, 1, "L2"));
  game.OpenTeamPage();
  ASSERT_EQ(game.Suggestions().Rows().size(), 2u);
  for (const auto& row : game.Suggestions().Rows()) {
    const std::string name = row->GetComponent<GuildSearchItem>()->GetSceneReferences()._guildNameText->GetText();
    // Both names are accepted for either row, because the order of the suggestions is not what is
    // tested.
    EXPECT_TRUE(name == "<color=red>Red</color> <b>Team</b>" || name == longName) << name;
    // The stored string would match even if the markup were read, so rich text has to be checked
    // separately.
    EXPECT_FALSE(row->GetComponent<GuildSearchItem>()->GetSceneReferences()._guildNameText->GetRichText());
  }
  game.Popups().ShowGuildAdvancedInfoPopup(
      std::make_shared<GuildInfoAdvancedPopupArgs>("t1", "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  auto* popup = game.WaitForPopup<GuildAdvancedInfoPopup>();
  ASSERT_NE(popup, nullptr);
  const auto& header = popup->GetSceneReferences()._guildInfoItem->GetSceneReferences();
  EXPECT_EQ(header._guildNameText->GetText(), "<color=red>Red</color> <b>Team</b>");
  EXPECT_EQ(header._guildDescriptionText->GetText(), longName);
  EXPECT_FALSE(header._guildNameText->GetRichText());
  EXPECT_FALSE(header._guildDescriptionText->GetRichText());
  EXPECT_GT(header._guildDescriptionText->GetPreferredHeight(), 0.0f);
  // Inside a question, whose own colour spans are read, a nickname still stands as typed.
  EXPECT_EQ(GuildTextRules::AsTyped("<b>Bo</b>"), "<noparse><</noparse>b>Bo<noparse><</noparse>/b>");
  game.w.world.Step(10);
}

}  // namespace
