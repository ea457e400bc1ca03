/*
 * Drives the own team page against a fake backend, from the rights rule alone up to whole flows of
 * taps, popups, requests and chat messages. The OwnTeam fixture seeds a team, puts the player into
 * it and opens the My Team tab; derived fixtures change the player's level, the required level or
 * the roles through its constructor. Tests act by tapping rows, bubble buttons and popup buttons,
 * then compare what the page shows with what the backend holds. Answers arrive over later steps,
 * so each flow waits for its request, popup or message before it checks the result.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/teams/chat/ChatMessageBodies.h"
#include "game/teams/chat/ChatTestSupport.h"
#include "game/teams/screens/GuildBasicInfoPopup.h"
#include "game/teams/screens/GuildInfoItem.h"
#include "game/teams/screens/GuildLeaveTeamWarningPopup.h"
#include "game/teams/screens/GuildMemberItem.h"
#include "game/teams/screens/GuildMemberOperationsItem.h"
#include "game/teams/screens/GuildMemberOperationsRule.h"
#include "game/teams/screens/GuildQuestionPopup.h"
#include "game/teams/screens/GuildUpdatePopup.h"
#include "game/teams/screens/TeamScreensTestSupport.h"

namespace {

using namespace orvane;
using testing_support::TeamBody;
using testing_support::TeamPageGame;
using Type = std::optional<GuildMemberOperationTypes>;

// Checks the rule without any screen: the leader may act on everyone else, the co-leader on plain
// members, plain members on nobody. Dragging takes away rights that would otherwise hold.
TEST(MemberOperationsRule, TheRightsMatrix) {
  GuildDTO team;
  team.leaderMemberId = "lead";
  team.coLeaderMemberId = "co";
  struct Case {
    const char* actor;
    const char* target;
    bool dragging;
    Type type;
  };
  const Case cases[] = {
      {"lead", "lead", false, std::nullopt},
      {"lead", "co", false, GuildMemberOperationTypes::KickDemote},
      {"lead", "m1", false, GuildMemberOperationTypes::KickPromote},
      {"lead", "m1", true, std::nullopt},
      {"co", "co", false, std::nullopt},
      {"co", "lead", false, std::nullopt},
      {"co", "m1", false, GuildMemberOperationTypes::Kick},
      {"co", "m1", true, std::nullopt},
      {"m1", "m1", false, std::nullopt},
      {"m1", "lead", false, std::nullopt},
      {"m1", "co", false, std::nullopt},
      {"m1", "m2", false, std::nullopt},
  };
  for (const Case& c : cases) {
    // Names the pair in the failure output, as a table loop would otherwise report the same line
    // for each case.
    SCOPED_TRACE(std::string(c.actor) + " on " + c.target + (c.dragging ? " (dragging)" : ""));
    EXPECT_EQ(GuildMemberOperationsRule::For(team, c.actor, c.target, c.dragging), c.type);
  }
  // Without a co-leader the leader still promotes (the question then names no one replaced).
  team.coLeaderMemberId.clear();
  EXPECT_EQ(GuildMemberOperationsRule::For(team, "lead", "m1", false), GuildMemberOperationTypes::KickPromote);
}

// The player ("", the fake backend's own id) leads "t1": a co-leader "co" and members m1, m2.
class OwnTeam : public ::testing::Test {
 protected:
  // An empty leader id makes the player the leader, because the player's id is empty too. By
  // default the members are "", m1, m2 and co.
  explicit OwnTeam(int level = 20, int minLevel = 0, const std::string& leader = "", const std::string& coLeader = "co")
      : game(level) {
    engine::Json body = TeamBody("Home Team", 1, leader, {"m1", "m2", ""}, coLeader);
    // TeamBody adds the leader itself, so the player's empty id is listed among the plain members
    // only when someone else leads; otherwise the player would be in the team twice.
    if (leader.empty()) body = TeamBody("Home Team", 1, leader, {"m1", "m2"}, coLeader);
    body["minLevelRequirement"] = minLevel;
    game.Seed("t1", body);
    // The team must exist and hold the player before the page opens, since the My Team tab tapped
    // below needs a team to show.
    game.PutPlayerIn("t1");
    game.OpenTeamPage();
    game.TapTab(2);
  }
  // Finds a row by member id. Call it again after the list may have been rebuilt, because the
  // earlier pointer then refers to a destroyed row.
  GuildMemberItem* Row(const std::string& id) {
    for (const auto& row : game.Info().MemberRows()) {
      auto* item = row ? row->GetComponent<GuildMemberItem>() : nullptr;
      if (item != nullptr && item->UserId == id) return item;
    }
    return nullptr;
  }
  GuildMemberOperationsItem& Bubble() { return *game.Info().GetSceneReferences()._guildMemberOperationsItem; }
  // Looks at the whole hierarchy, so a button that is active itself counts as not shown while its
  // bubble is hidden.
  bool Shown(const engine::Ref<engine::Button>& b) { return b && b->GetGameObject()->ActiveInHierarchy(); }
  void TapRow(const std::string& id) {
    GuildMemberItem* row = Row(id);
    // A failed ASSERT leaves this helper only, not the test that called it; the id in the message
    // tells which row was missing.
    ASSERT_NE(row, nullptr) << id;
    game.Tap(row);
    // Gives the bubble time to finish its scaling before the next check or tap.
    game.w.world.Step(30);
  }
  // Taps a bubble button and answers yes to the question that follows; the question's texts.
  std::pair<std::string, std::string> AcceptQuestion() {
    auto* question = game.WaitForPopup<GuildQuestionPopup>();
    EXPECT_NE(question, nullptr);
    // ASSERT cannot be used in a function that returns a value, so a missing question is reported
    // above and empty texts go back, which then fail the caller's comparison too.
    if (question == nullptr) return {};
    // Texts are read before the tap, because accepting closes the popup they belong to.
    std::pair<std::string, std::string> texts{question->GetSceneReferences()._titleText->GetText(),
                                              question->GetSceneReferences()._descriptionText->GetText()};
    game.TapChild(question, "AcceptButton");
    game.w.world.Step(30);
    return texts;
  }
  // Reads the team as the backend holds it, independent of what the page shows. A team that does
  // not exist gives an empty value.
  engine::Json BackendTeam() {
    engine::Json team;
    game.w.backend.Teams([&](testing_support::FakeTeamWorld& t) { team = t.Team("t1").value_or(engine::Json()); });
    return team;
  }

  TeamPageGame game;
};

TEST_F(OwnTeam, TheLeadersBubbleFollowsTheTappedRow) {
  ASSERT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildInfo);
  // The player, m1, m2 and co.
  ASSERT_EQ(game.Info().MemberRows().size(), 4u);
  // The player's own row offers nothing, not even to the leader.
  TapRow("");
  EXPECT_FALSE(Bubble().IsShown());
  TapRow("co");
  EXPECT_TRUE(Bubble().IsShown());
  const auto& r = Bubble().GetSceneReferences();
  EXPECT_TRUE(Shown(r._kickButton));
  EXPECT_TRUE(Shown(r._demoteButton));
  EXPECT_FALSE(Shown(r._promoteButton));
  EXPECT_EQ(r._backgroundRectTransform->GetSizeDelta(), GuildMemberOperationsItem::kBackgroundTwoButtonSize);
  EXPECT_FLOAT_EQ(r._contentRectTransform->GetLocalScale().x, 1.0f);  // scaled in within 0.32 s

  // The bubble is still open from "co" here, so this also checks that the demote button is taken
  // away again when the next row offers a promote.
  TapRow("m1");
  EXPECT_TRUE(Shown(r._promoteButton));
  EXPECT_FALSE(Shown(r._demoteButton));

  // A touch that begins outside the bubble hides it.
  game.TapScreen(engine::RectLayout::GetScreenCenter(
      game.Info().GetSceneReferences()._guildInfoItem->GetGameObject()->GetRectTransform()));
  EXPECT_FALSE(Bubble().IsShown());
}

TEST_F(OwnTeam, RowsShowRankPicturesOwnColoursAndOneRoleBadge) {
  // Rows in the backend's order: the player (leader) first, m1, m2, then the co-leader.
  const auto look = [&](const std::string& id) -> const GuildMemberRowLook& {
    // Returns a reference into the live row, so the lambda must not be used after a rebuild of the
    // list.
    return Row(id)->GetSceneReferences()._look;
  };
  EXPECT_EQ(Row("")->Rank, 1);
  // The first rank is shown by a picture in place of the number, while rank 4 below is shown as
  // text.
  EXPECT_FALSE(look("")._rankText->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(look("")._rankImages[0]->ActiveSelf());
  EXPECT_EQ(look("")._backgroundImage->GetColor(), GuildMemberRowLook::kSelfBackgroundColor);
  EXPECT_EQ(look("")._currentLevelTitleText->GetColor(), GuildMemberRowLook::kSelfTitleColor);
  EXPECT_TRUE(look("")._leaderParent->ActiveSelf());
  EXPECT_FALSE(look("")._coLeaderParent->ActiveSelf());
  EXPECT_EQ(look("m1")._backgroundImage->GetColor(), GuildMemberRowLook::kForeignBackgroundColor);
  EXPECT_EQ(look("m1")._currentLevelTitleText->GetColor(), GuildMemberRowLook::kForeignTitleColor);
  EXPECT_FALSE(look("m1")._leaderParent->ActiveSelf());
  EXPECT_FALSE(look("m1")._coLeaderParent->ActiveSelf());
  EXPECT_EQ(Row("co")->Rank, 4);
  EXPECT_TRUE(look("co")._rankText->GetGameObject()->ActiveSelf());
  EXPECT_EQ(look("co")._rankText->GetText(), "4");
  EXPECT_TRUE(look("co")._coLeaderParent->ActiveSelf());
  // The co-leader's nickname sits at the same place as the leader's, to make room for the role
  // badge.
  EXPECT_EQ(look("co")._nicknameText->GetGameObject()->GetRectTransform()->GetAnchoredPosition(),
            GuildMemberItem::kLeaderNicknameTextPos);
}

// Runs the three actions in a row without a chat connection. No echo refreshes the page in
// between, so its record keeps naming "co" as co-leader while the backend moves on.
TEST_F(OwnTeam, KickPromoteAndDemoteAskFirstThenReachTheBackend) {
  // Promote with a co-leader in place: the question names both.
  TapRow("m1");
  game.Tap(Bubble().GetSceneReferences()._promoteButton.Get());
  auto texts = AcceptQuestion();
  EXPECT_EQ(texts.first, "Co-leader Change");
  // "Co" is the nickname that belongs to the id "co"; the page looked it up in its record.
  EXPECT_EQ(texts.second, "Change Co-leader\nfrom <color=red>Co</color> to\n<color=red>m1</color>?");
  ASSERT_TRUE(game.WaitFor("/guild/promoteGuildMember", 1));
  EXPECT_EQ(BackendTeam()["coLeaderMemberId"], "m1");

  // Kick: two questions, the second queued behind the first.
  TapRow("m2");
  game.Tap(Bubble().GetSceneReferences()._kickButton.Get());
  texts = AcceptQuestion();
  EXPECT_EQ(texts.first, "Kick Member?");
  EXPECT_EQ(texts.second, "Do you want to kick\n<color=red>m2</color> out of\nyour team?");
  // Checked between the two questions: the first yes alone must not reach the backend.
  EXPECT_EQ(game.Requests("/guild/kickGuildMember"), 0u);
  texts = AcceptQuestion();
  EXPECT_EQ(texts.first, "Warning!");
  EXPECT_EQ(texts.second, "<color=red>m2</color> won't\nbe able to <color=red>rejoin</color> your\nteam. Continue?");
  ASSERT_TRUE(game.WaitFor("/guild/kickGuildMember", 1));
  EXPECT_EQ(game.LastBody("/guild/kickGuildMember")["kickUserId"], "m2");
  // Four members less m2 leaves three.
  EXPECT_EQ(BackendTeam()["members"].size(), 3u);

  // Demote the old co-leader row (the list follows the chat's echo, so it still shows "co" as one;
  // the backend's co-leader is m1 now and refuses).
  TapRow("co");
  game.Tap(Bubble().GetSceneReferences()._demoteButton.Get());
  texts = AcceptQuestion();
  EXPECT_EQ(texts.first, "Demote Member");
  EXPECT_EQ(texts.second, "Demote\n<color=red>Co</color> from\nco-leader?");
  ASSERT_TRUE(game.WaitFor("/guild/demoteGuildMember", 1));
  EXPECT_EQ(game.LastBody("/guild/demoteGuildMember")["demoteUserId"], "co");
}

// The chat peer comes up before the game, whose chat client reads its address when it wakes.
struct WithChatPeer {
  testing_support::ChatPeer peer;
};

// Bases are built in the order listed and torn down in reverse, so the peer also outlives the
// game. Swapping the two would break this.
class OwnTeamWithChat : public WithChatPeer, public OwnTeam {};

TEST_F(OwnTeamWithChat, EachAcceptedActionIsToldToTheTeamsChatWhileConnected) {
  ASSERT_TRUE(peer.started);
  ChatController& chat = *game.w.registry->ChatController;
  chat.ConnectToChatServer("t1", "", "Player", 20, 0);
  // Messages are dropped while the chat is disconnected, so acting before this point would leave
  // the test waiting for them in vain.
  ASSERT_TRUE(game.w.StepUntil([&] { return chat.IsConnectedToChatServer(); }));
  std::vector<std::pair<ChatMessageTypes, std::string>> heard;
  // Bodies are told apart by their type; messages of other kinds leave the list untouched and
  // cannot upset the counts below.
  chat.OnChatMessageReceive.Subscribe([&](ChatMessageTypes type, const BaseChatMessageDTO& body) {
    if (auto* kick = dynamic_cast<const KickGuildMemberMessageDTO*>(&body)) heard.emplace_back(type, kick->kickUserId);
    if (auto* up = dynamic_cast<const PromoteGuildMemberMessageDTO*>(&body))
      heard.emplace_back(type, up->promoteUserId);
    if (auto* down = dynamic_cast<const DemoteGuildMemberMessageDTO*>(&body))
      heard.emplace_back(type, down->demoteUserId);
  });
  // Steps the game until n actions have been heard. The socket is given a moment in each round
  // because its traffic does not depend on game steps alone.
  auto waitHeard = [&](std::size_t n) {
    return game.w.StepUntil([&] {
      if (engine::SocketIoClient* client = chat.SocketManager()) client->WaitForActivity(5);
      return heard.size() >= n;
    });
  };

  TapRow("co");
  game.Tap(Bubble().GetSceneReferences()._demoteButton.Get());
  AcceptQuestion();
  // Each message is awaited before the next action starts, which makes the order in the expected
  // list certain.
  ASSERT_TRUE(waitHeard(1));
  TapRow("m1");
  game.Tap(Bubble().GetSceneReferences()._promoteButton.Get());
  AcceptQuestion();  // the shown record still names "co" until the chat page applies the echo
  ASSERT_TRUE(waitHeard(2));
  TapRow("m2");
  game.Tap(Bubble().GetSceneReferences()._kickButton.Get());
  // Two yeses, as a kick asks twice.
  AcceptQuestion();
  AcceptQuestion();
  ASSERT_TRUE(waitHeard(3));
  const std::vector<std::pair<ChatMessageTypes, std::string>> expected = {{ChatMessageTypes::DemoteInGuild, "co"},
                                                                          {ChatMessageTypes::PromoteInGuild, "m1"},
                                                                          {ChatMessageTypes::KickFromGuild, "m2"}};
  EXPECT_EQ(heard, expected);
  // The numbers are pinned as well, so inserting or reordering a message type fails here.
  EXPECT_EQ(static_cast<int>(ChatMessageTypes::KickFromGuild), 8);
  EXPECT_EQ(static_cast<int>(ChatMessageTypes::PromoteInGuild), 9);
  EXPECT_EQ(static_cast<int>(ChatMessageTypes::DemoteInGuild), 10);

  // A refused action tells nothing.
  game.w.backend.ScriptNext("/guild/kickGuildMember", {.code = 73});
  TapRow("m1");
  game.Tap(Bubble().GetSceneReferences()._kickButton.Get());
  AcceptQuestion();
  AcceptQuestion();
  // A message that must not come cannot be waited for, so the game runs on for a while before the
  // count is checked to be still three.
  game.Settle();
  game.w.world.Step(30);
  EXPECT_EQ(heard.size(), 3u);
}

// The player leads and the co-leader id is empty, which is the one setup that reaches the plain
// promote question.
class OwnTeamWithoutCoLeader : public OwnTeam {
 protected:
  OwnTeamWithoutCoLeader() : OwnTeam(20, 0, "", "") {}
};

TEST_F(OwnTeamWithoutCoLeader, APromoteAsksPromoteMember) {
  TapRow("m1");
  game.Tap(Bubble().GetSceneReferences()._promoteButton.Get());
  const auto texts = AcceptQuestion();
  EXPECT_EQ(texts.first, "Promote Member");
  EXPECT_EQ(texts.second, "Promote\n<color=red>m1</color> to\nco-leader?");
  ASSERT_TRUE(game.WaitFor("/guild/promoteGuildMember", 1));
  // The role was empty before and is filled by the request, with no one replaced.
  EXPECT_EQ(BackendTeam()["coLeaderMemberId"], "m1");
}

// "L1" leads, "co" is co-leader and the player is one of the plain members.
class OwnTeamAsMember : public OwnTeam {
 protected:
  OwnTeamAsMember() : OwnTeam(20, 0, "L1", "co") {}
};

TEST_F(OwnTeamAsMember, APlainMemberGetsNoBubbleAndOnlyTheLeaveButton) {
  // Covers each kind of row: the leader, the co-leader, another plain member and the player's own.
  for (const char* id : {"L1", "co", "m1", ""}) {
    TapRow(id);
    EXPECT_FALSE(Bubble().IsShown()) << id;
  }
  game.TapChild(&game.Info(), "GuildInfoButton");
  auto* popup = game.WaitForPopup<GuildBasicInfoPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->GetSceneReferences()._leaveGuildButton->GetGameObject()->ActiveInHierarchy());
  EXPECT_FALSE(popup->GetSceneReferences()._updateGuildButton->GetGameObject()->ActiveInHierarchy());
}

// The player is at level 80 in a team that requires 100, so the required level can be lowered but
// not raised back.
class OwnTeamSettings : public OwnTeam {
 protected:
  OwnTeamSettings() : OwnTeam(80, 100) {}
  GuildBasicInfoPopup* OpenInfo() {
    game.TapChild(&game.Info(), "GuildInfoButton");
    return game.WaitForPopup<GuildBasicInfoPopup>();
  }
};

TEST_F(OwnTeamSettings, TheRecordChangesOnlyOnTheBackendsYes) {
  int updates = 0;
  game.guild->OnGuildUpdate.Subscribe([&] { ++updates; });
  GuildBasicInfoPopup* info = OpenInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->GetSceneReferences()._updateGuildButton->GetGameObject()->ActiveInHierarchy());
  game.Tap(info->GetSceneReferences()._updateGuildButton.Get());
  auto* settings = game.WaitForPopup<GuildUpdatePopup>();
  ASSERT_NE(settings, nullptr);
  const auto& r = settings->GetSceneReferences();
  // One step to the left goes from 100 to 50.
  game.Tap(r._updateGuildMinLevelRequirementLeftButton.Get());
  EXPECT_EQ(r._updateGuildMinLevelRequirementText->GetText(), "50");
  // Cleared so that the text checked below can come only from the next tap.
  game.ClearInfoText();
  // One step to the right would be 100, above the player's level 80, so the value stays at 50 and
  // the message explains why.
  game.Tap(r._updateGuildMinLevelRequirementRightButton.Get());
  EXPECT_EQ(r._updateGuildMinLevelRequirementText->GetText(), "50");
  EXPECT_EQ(game.InfoText(), "You have to reach level\n100 to increase required\nlevel limit.");

  // The refused answer must leave the popup open, the page's record at 100 and the update event
  // silent.
  game.w.backend.ScriptNext("/guild/updateGuild", {.code = 73});
  game.Tap(r._updateGuildButton.Get());
  game.Settle();
  EXPECT_EQ(game.ActivePopup<GuildUpdatePopup>(), settings);
  EXPECT_EQ(game.Page().GuildInfo->guild.minLevelRequirement, 100);
  EXPECT_EQ(updates, 0);

  // The same popup is used again and still holds the chosen 50; this time the backend accepts, and
  // event, page and backend all follow.
  game.Tap(r._updateGuildButton.Get());
  ASSERT_TRUE(game.WaitNoPopup());
  game.Settle();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(game.Page().GuildInfo->guild.minLevelRequirement, 50);
  EXPECT_EQ(BackendTeam()["minLevelRequirement"], 50);
}

TEST_F(OwnTeamSettings, AnErrorKeepsTheLeaveWarningAndTheTeam) {
  game.Tap(OpenInfo()->GetSceneReferences()._leaveGuildButton.Get());
  auto* warning = game.WaitForPopup<GuildLeaveTeamWarningPopup>();
  ASSERT_NE(warning, nullptr);
  // The script covers one answer, so the first leave is refused and the second tap further down
  // goes through.
  game.w.backend.ScriptNext("/guild/leaveGuild", {.code = 73});
  game.TapChild(warning, "LeaveButton");
  game.Settle();
  // The same popup object must still be active, not a new one opened in its place.
  EXPECT_EQ(game.ActivePopup<GuildLeaveTeamWarningPopup>(), warning);
  EXPECT_EQ(game.TeamId(), "t1");

  game.TapChild(warning, "LeaveButton");
  ASSERT_TRUE(game.WaitNoPopup());
  game.Settle();
  EXPECT_EQ(game.TeamId(), "");
  // The leave callback has cleared the menu's record and opened its first tab, which is the join
  // page for a player without a team.
  EXPECT_FALSE(game.Page().GuildInfo.has_value());
  EXPECT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildJoin);
  EXPECT_FALSE(game.Page().IsJoinToNewGuild);
}

TEST_F(OwnTeamSettings, ALeaveAnsweredAfterTheBackKeyClosedTheWarningStillLeavesTheMenuToo) {
  game.Tap(OpenInfo()->GetSceneReferences()._leaveGuildButton.Get());
  auto* warning = game.WaitForPopup<GuildLeaveTeamWarningPopup>();
  ASSERT_NE(warning, nullptr);
  // The answer is held back so that the popup can be closed while the request is still under way.
  game.w.backend.ScriptNext("/guild/leaveGuild", {.held = true});
  game.TapChild(warning, "LeaveButton");
  // Waits until the request has reached the backend; pressing back earlier could close the warning
  // before anything was sent.
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  game.PressBack();
  ASSERT_TRUE(game.WaitNoPopup());
  // The answer now arrives with its popup gone, and the menu must still drop the team and switch
  // to the join page.
  game.w.backend.ReleaseHeldAnswers();
  game.Settle();
  EXPECT_EQ(game.TeamId(), "");
  EXPECT_FALSE(game.Page().GuildInfo.has_value());
  EXPECT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildJoin);
  EXPECT_EQ(game.TabText(1), "Teams");
}

}  // namespace
