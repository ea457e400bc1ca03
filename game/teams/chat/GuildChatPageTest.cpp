/*
 * Runs the chat page inside a simulated game, with a chat peer that plays the other members and a
 * backend that answers the team requests. A typical test opens the chat, pushes messages into the
 * room or taps the page's buttons, steps the game until the effect arrives, then compares the
 * list, the online counter, the team record and the number of backend requests. Answers and echoes
 * arrive while the game is stepped, so the tests read a counter such as messages or welcomes
 * before they act and wait for it to grow. The first group covers the connection, the message
 * kinds and the keyboard; the second covers the help cards and the request button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "game/core/TimeController.h"
#include "game/menu/GoldBarUI.h"
#include "game/teams/chat/GuildChatPageTestSupport.h"
#include "game/teams/screens/GuildApplyItem.h"

using namespace orvane;
using testing_support::ChatPageGame;
using testing_support::TeamBody;
using Kind = ChatMessageTypes;

namespace {

// Builds one history entry in the form the room delivers it, with the kind as its number beside
// the body.
nlohmann::json Entry(Kind type, const nlohmann::json& body) {
  return {{"type", static_cast<int>(type)}, {"body", body}};
}

// The message goes in as it travels, so percent escapes in it are left for the page to decode.
nlohmann::json Text(const std::string& sender, const std::string& name, int sent, const std::string& message) {
  return {{"senderId", sender}, {"senderName", name}, {"sentTimestamp", sent}, {"message", message}};
}

using GuildChatPageTest = ChatPageGame;

// The history is handed over out of order to prove the sort: the sent times 0, two hours ago, one
// hour ago and ten minutes ahead must come out in that order. Only the two real past times get an
// "ago" text; 0 and the future time show none.
TEST_F(GuildChatPageTest, ThePreloaderWaitsForTheWelcomeThenTheHistoryShowsInTimeOrderWithTimesOnlyFromThePast) {
  ASSERT_TRUE(peer.started);
  const int now = game.time->GetClientUTCTimestamp();
  History({Entry(Kind::UpdateChat, Text("m1", "Mia", now - 3600, "third")),
           Entry(Kind::UpdateChat, Text("", "Player", now - 7200, "second%20one")),
           Entry(Kind::UpdateChat, Text("m2", "Max", 0, "first")),
           Entry(Kind::UpdateChat, Text("m2", "Max", now + 600, "from the future"))});
  game.Pager().OnGuildMenuPageButtonClicked();
  // Stops as soon as the socket exists, which is before the welcome, so that the connecting state
  // can be looked at. The next wait runs on to the welcome.
  ASSERT_TRUE(StepUntil([&] { return Chat().SocketManager() != nullptr; }, 3000));
  // Connecting: the page's preloader is up and the list, counter and buttons are not shown yet.
  EXPECT_TRUE(game.IsShown(game.Page().GetSceneReferences()._preloader));
  EXPECT_FALSE(Refs()._buttonsParent->ActiveInHierarchy());
  ASSERT_TRUE(StepUntil([&] { return welcomes > 0; }));
  Settle();
  EXPECT_FALSE(game.IsShown(game.Page().GetSceneReferences()._preloader));
  EXPECT_TRUE(Refs()._buttonsParent->ActiveInHierarchy());
  EXPECT_TRUE(Refs()._guildChatScrollRect->GetGameObject()->ActiveInHierarchy());
  // The mark for a fresh connection is used up by this connect, so showing the page again does not
  // force another one.
  EXPECT_FALSE(Page().IsConnectionResetPending());
  const std::vector<std::string> expected = {"Max: first", "you: second one (2h ago)", "Mia: third (1h ago)",
                                             "Max: from the future"};
  EXPECT_EQ(Lines(), expected);
  // Heights follow the measured message: 36 + 0.6 x measured, the plate 3.2333333 times that.
  for (const auto& ref : Page().ChatItems()) {
    // With a measured text height of 40, for example, the bubble is 36 + 24 = 60 high and its
    // plate 60 x 3.2333333 = 194.
    auto* bubble = ref->GetComponent<GuildUpdateChatItem>();
    const auto& r = bubble->GetSceneReferences();
    const float measured = r._guildChatMessageText->GetPreferredHeight();
    EXPECT_GT(measured, 0.0f);
    const float height = r._guildChatItemRectTransform->GetSizeDelta().y;
    EXPECT_NEAR(height, 36.0f + 0.6f * measured, 0.5f);
    EXPECT_NEAR(r._guildChatBackgroundImage->GetGameObject()->GetRectTransform()->GetSizeDelta().y, height * 3.2333333f,
                1.0f);
  }
  // The first number is the members online, here just the player, and the second is the size of
  // the team.
  EXPECT_EQ(Counter(), "1/4");
}

// Each kind from another member through the peer, in one room, with its effect on the list, on
// the team record (G) and on the redrawn page.
TEST_F(GuildChatPageTest, EveryKindFromOtherMembersChangesTheListTheTeamAndThePageAsItShould) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  // Opening the chat may already have fetched the team, so the later checks count from this number
  // and not from zero.
  const std::size_t fetchesAtStart = game.Requests("/guild/getGuild");
  // The starting score for the sums below: 44 becomes 46 when m1 goes from level 10 to 12, 53 when
  // Nia joins at level 7, and 46 again when she is kicked.
  ASSERT_EQ(Team().totalGuildScore, 44);
  ASSERT_EQ(HeaderMembers(), "4/50");
  struct Case {
    const char* what;
    Kind type;
    const char* sender;
    nlohmann::json body;
    std::function<void()> check;
  };
  // Grows with each case that should add a row, so comparing the whole list also shows that the
  // cases between added nothing.
  std::vector<std::string> lines;
  // The cases share one room and run in order, each building on the state the last one left: the
  // kick needs the newcomer, the demotion needs the promotion, and the leaving member still has a
  // help card to lose. A new case in the middle has to keep the later sums true. The leader's
  // demotion clears the co-leader even though it names someone else.
  const std::vector<Case> cases = {
      {"a member online",
       Kind::JoinChat,
       "m1",
       {{"userId", "m1"}, {"nickname", "m1"}, {"currentLevel", 12}, {"highScore", 900}},
       [&] {
         EXPECT_EQ(Counter(), "2/4");
         EXPECT_EQ(Team().totalGuildScore, 46);  // 10 -> 12
         // A JoinChat message also carries the member's current level, which replaces both the
         // stored level and the member's score; the team total moves by the difference.
         EXPECT_EQ(Member("m1")->currentLevel, 12);
         EXPECT_EQ(Member("m1")->guildScore, 12);
       }},
      {"a member offline", Kind::LeaveChat, "m1", {}, [&] { EXPECT_EQ(Counter(), "1/4"); }},
      {"a text with markup",
       Kind::UpdateChat,
       "m1",
       {{"message", "%3Cb%3Ehi%3C%2Fb%3E"}},
       [&] {
         lines.push_back("m1: <b>hi</b>");
         EXPECT_EQ(Lines(), lines);
         // Rich text has to be off on the bubble, so that decoded tags are shown as characters and
         // do not format the text.
         EXPECT_FALSE(Page()
                          .ChatItems()
                          .back()
                          ->GetComponent<GuildUpdateChatItem>()
                          ->GetSceneReferences()
                          ._guildChatMessageText->GetRichText());
       }},
      {"a newcomer",
       Kind::JoinGuild,
       "n1",
       {{"guildMember", {{"memberId", "n1"}, {"nickname", "Nia"}, {"currentLevel", 7}, {"highScore", 5000}}}},
       [&] {
         lines.push_back("[notice] Nia joined team");
         EXPECT_EQ(Lines(), lines);
         ASSERT_NE(Member("n1"), nullptr);
         // 46 + 7 = 53. The newcomer's high score of 5000 plays no part in the sum.
         EXPECT_EQ(Team().totalGuildScore, 53);  // by the level only
         EXPECT_EQ(HeaderMembers(), "5/50");
       }},
      {"a known member joins again",
       Kind::JoinGuild,
       "m2",
       {{"guildMember", {{"memberId", "m2"}, {"nickname", "m2"}, {"currentLevel", 99}}}},
       [&] {
         lines.push_back("[notice] m2 joined team");
         EXPECT_EQ(Lines(), lines);
         // The notice is shown, but the row and the score stay as they were: the level 99 in the
         // message is not taken over for a member already listed.
         EXPECT_EQ(Team().members.size(), 5u);
         EXPECT_EQ(Team().totalGuildScore, 53);
       }},
      {"settings from a plain member",
       Kind::UpdateGuild,
       "m1",
       {{"guildDescription", "hijacked"}, {"minLevelRequirement", 500}, {"status", 0}},
       [&] { EXPECT_EQ(Team().guildDescription, "we play"); }},
      {"settings from the leader",
       Kind::UpdateGuild,
       "L1",
       {{"guildDescription", "new rules"}, {"minLevelRequirement", 50}, {"status", 0}},
       [&] {
         EXPECT_EQ(Team().guildDescription, "new rules");
         EXPECT_EQ(Team().minLevelRequirement, 50);
         EXPECT_EQ(Team().status, 0);
         // The header has to be redrawn as well as the record changed, so the text on the page is
         // checked too.
         EXPECT_EQ(Refs()._guildInfoItem->GetSceneReferences()._guildDescriptionText->GetText(), "new rules");
       }},
      {"a promotion by a plain member",
       Kind::PromoteInGuild,
       "m1",
       {{"promoteUserId", "m1"}},
       [&] { EXPECT_EQ(Team().coLeaderMemberId, ""); }},
      {"a promotion by the leader",
       Kind::PromoteInGuild,
       "L1",
       {{"promoteUserId", "m2"}},
       [&] { EXPECT_EQ(Team().coLeaderMemberId, "m2"); }},
      {"a demotion by a plain member",
       Kind::DemoteInGuild,
       "m1",
       {{"demoteUserId", "m2"}},
       [&] { EXPECT_EQ(Team().coLeaderMemberId, "m2"); }},
      {"a demotion naming someone else",
       Kind::DemoteInGuild,
       "L1",
       {{"demoteUserId", "nobody"}},
       [&] { EXPECT_EQ(Team().coLeaderMemberId, ""); }},
      {"a kick by a plain member",
       Kind::KickFromGuild,
       "m1",
       {{"kickUserId", "n1"}},
       [&] { EXPECT_NE(Member("n1"), nullptr); }},
      {"a kick by the leader",
       Kind::KickFromGuild,
       "L1",
       {{"kickUserId", "n1"}},
       [&] {
         EXPECT_EQ(Member("n1"), nullptr);
         // Removing a member takes off the level that joining added: 53 - 7 = 46.
         EXPECT_EQ(Team().totalGuildScore, 46);
         EXPECT_EQ(HeaderMembers(), "4/50");
       }},
      {"an application reaching a plain member",
       Kind::ApplyGuild,
       "x9",
       {{"userId", "x9"}, {"nickname", "Xan"}},
       [&] { EXPECT_EQ(Page().ApplyItemCount(), 0u); }},
      {"a help request",
       Kind::RequestHelp,
       "m1",
       {},
       [&] {
         // A request without a body is enough, since the requester is taken from the sender.
         ASSERT_NE(Page().HelpItem("m1"), nullptr);
         EXPECT_EQ(Page().HelpItem("m1")->GetSceneReferences()._remainingText->GetText(), "0/5");
         EXPECT_EQ(Page().GetWaitingRequestHelpCount(), 1);
       }},
      {"a help sent by the leader",
       Kind::SendHelp,
       "L1",
       {{"userId", "m1"}, {"nickname", "m1"}},
       [&] {
         EXPECT_EQ(Page().HelpItem("m1")->GetSceneReferences()._remainingText->GetText(), "1/5");
         // One help counts in three places: on the card, for the member who gave it and in the
         // team's weekly total.
         EXPECT_EQ(Member("L1")->weeklyHelp, 1);
         EXPECT_EQ(Team().totalWeeklyHelp, 1);
       }},
      {"the help's new state",
       Kind::UpdateHelp,
       "server",
       {{"userId", "m1"}, {"userName", "m1"}, {"remainingCount", 2}, {"helpedMembers", {"L1", "m2"}}},
       [&] {
         const auto& card = Page().HelpItem("m1")->GetSceneReferences();
         // The progress comes from the remaining count and not from the helper list: 5 - 2 gives
         // 3/5 and a fill of 0.6, although only two helpers are named.
         EXPECT_EQ(card._remainingText->GetText(), "3/5");
         EXPECT_FLOAT_EQ(card._remainingFillImage->GetFillAmount(), 0.6f);
       }},
      {"a rejection", Kind::RejectApplyGuild, "L1", {{"userId", "x9"}}, [&] { EXPECT_EQ(Lines(), lines); }},
      {"an acceptance",
       Kind::AcceptApplyGuild,
       "L1",
       {{"userId", "x9"}},
       [&] {
         // The acceptance itself carries no member data, so the page fetches the team again. The
         // exact count afterwards would show a second fetch.
         StepUntil([&] { return game.Requests("/guild/getGuild") > fetchesAtStart; });
         EXPECT_EQ(game.Requests("/guild/getGuild"), fetchesAtStart + 1);
       }},
      {"a member leaves",
       Kind::LeaveGuild,
       "m1",
       {},
       [&] {
         lines.push_back("[notice] m1 leaved team");
         EXPECT_EQ(Lines(), lines);
         // A member who leaves takes the open help card along, and the record is fetched once more
         // after the row is removed.
         EXPECT_EQ(Page().HelpItem("m1"), nullptr);
         EXPECT_EQ(Member("m1"), nullptr);
         StepUntil([&] { return game.Requests("/guild/getGuild") > fetchesAtStart + 1; });
         EXPECT_EQ(game.Requests("/guild/getGuild"), fetchesAtStart + 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The backend knows the departure too, so the fetch that follows it agrees.
    if (c.type == Kind::LeaveGuild) {
      // Seeded before the push: if the fetch still listed the member, it would put the removed row
      // back.
      engine::Json body = TeamMembers(true);
      body["members"].erase(1);
      game.Seed(testing_support::kChatRoom, body);
    }
    // The sender's id also serves as the name, which is why the expected rows read "m1: ..." and
    // "m1 leaved team".
    ASSERT_TRUE(Push(c.type, c.sender, c.sender, c.body));
    c.check();
  }
}

TEST_F(GuildChatPageTest, TheOnlineCounterNeverDropsBelowZeroNorItsSecondNumberBelowTheFirst) {
  ASSERT_TRUE(peer.started);
  // A team of two, small enough for the online count to overtake the number of members.
  game.Seed(testing_support::kChatRoom, TeamBody("Pair", 1, "L1"));
  game.PutPlayerIn(testing_support::kChatRoom);  // two members
  ASSERT_TRUE(OpenChat());
  EXPECT_EQ(Counter(), "1/2");
  // Neither id is in the team, yet both count as online: 1 + 2 = 3. The second number is lifted
  // from 2 to 3 so that it does not fall below the first.
  for (const char* id : {"a", "b"}) ASSERT_TRUE(Push(Kind::JoinChat, id, id, {{"userId", id}, {"currentLevel", 1}}));
  EXPECT_EQ(Counter(), "3/3");
  // Five departures against three online: the count goes 2, 1, 0 and stays there, and the second
  // number returns to the team's size of 2.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Push(Kind::LeaveChat, "a", "a"));
  EXPECT_EQ(Counter(), "0/2");
  EXPECT_EQ(Page().OnlineUserCount(), 0);
}

TEST_F(GuildChatPageTest, AnApplicationReachesALeadersPageAsACardAndAcceptingSendsTheNoticeWhateverTheAnswer) {
  ASSERT_TRUE(peer.started);
  // The player has to be the leader here, because an application that reaches a plain member makes
  // no card, so the seeded team is rearranged before the chat opens.
  engine::Json body = TeamMembers(true);
  body["leaderMemberId"] = "";
  body["members"][0]["memberId"] = "";
  body["members"].erase(3);
  game.Seed(testing_support::kChatRoom, body);
  ASSERT_TRUE(OpenChat());
  ASSERT_TRUE(Push(Kind::ApplyGuild, "x9", "Xan", {{"userId", "x9"}, {"nickname", "Xan"}}));
  // The same application again must not add a second card, as cards are kept by applicant.
  ASSERT_TRUE(Push(Kind::ApplyGuild, "x9", "Xan", {{"userId", "x9"}, {"nickname", "Xan"}}));
  EXPECT_EQ(Page().ApplyItemCount(), 1u);
  GuildApplyItem* card = Page().ApplyItem("x9")->GetComponent<GuildApplyItem>();
  // The backend refuses (no such application); the notice still goes to the room.
  const int before = messages;
  game.TapChild(card, "AcceptButton");
  // The card goes with the tap itself, before the backend has answered.
  EXPECT_EQ(Page().ApplyItemCount(), 0u);
  ASSERT_TRUE(StepUntil([&] { return game.Requests("/guild/acceptApplyGuild") > 0; }));
  // The accept notice's echo comes back as the player's own AcceptApplyGuild, which re-fetches.
  EXPECT_TRUE(StepUntil([&] { return messages > before; }));
}

TEST_F(GuildChatPageTest, TypingThroughTheKeyboardSendsOnlyDoneTextWithSomethingInItLessArabicLetters) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  // The close step is a plain function pointer, so the lambdas in the table cannot capture
  // anything and get the keyboard as their argument.
  struct Case {
    const char* typed;
    void (*close)(platform::SimulatedOnScreenKeyboard&);
    const char* shown;  // the own bubble that follows, or null for none
  };
  // Blank, cancelled and abandoned input must send nothing. In the mixed text only the Arabic
  // letters go, so the spaces on both sides of the removed word remain and the bubble shows two in
  // a row. The last case proves that percent signs and markup survive the trip through the room
  // unchanged.
  const Case cases[] = {
      {"   ", [](platform::SimulatedOnScreenKeyboard& k) { k.Done(); }, nullptr},
      {"not this", [](platform::SimulatedOnScreenKeyboard& k) { k.Cancel(); }, nullptr},
      {"nor this", [](platform::SimulatedOnScreenKeyboard& k) { k.LoseFocus(); }, nullptr},
      {"hi \u0633\u0644\u0627\u0645 there\uFEFB", [](platform::SimulatedOnScreenKeyboard& k) { k.Done(); },
       "you: hi  there"},
      {"100% <i>sure</i> & more", [](platform::SimulatedOnScreenKeyboard& k) { k.Done(); },
       "you: 100% <i>sure</i> & more"},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    game.Tap(Refs()._sendChatMessageButton.Get());
    ASSERT_NE(Keyboard().OpenSession(), nullptr);
    Keyboard().Type(c.typed);
    c.close(Keyboard());
    const int before = messages;
    // A text that should arrive gets a long limit and the wait ends early once it does. For the
    // silent cases the short limit is used up in full, which gives an unwanted message time to
    // show itself.
    StepUntil([&] { return messages > before; }, c.shown != nullptr ? 900 : 40);
    Settle();
    if (c.shown != nullptr) lines.push_back(c.shown);
    EXPECT_EQ(Lines(), lines);
  }
}

TEST_F(GuildChatPageTest, TheKeyboardClosesWhenThePageHidesAndWhenThePagerStartsMoving) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  game.Tap(Refs()._sendChatMessageButton.Get());
  ASSERT_NE(Keyboard().OpenSession(), nullptr);
  game.Pager().OnScrollPageStart.Invoke();
  EXPECT_EQ(Keyboard().OpenSession(), nullptr);
  // Vertical scrolling of the list is off while the pager moves and comes back when it stops.
  EXPECT_FALSE(Refs()._guildChatScrollRect->GetVertical());
  game.Pager().OnScrollPageEnd.Invoke();
  EXPECT_TRUE(Refs()._guildChatScrollRect->GetVertical());

  // Coming back to the game (the phone's keyboard may be left behind) closes it too.
  game.Tap(Refs()._sendChatMessageButton.Get());
  // The loss of focus and its return are both needed, since the case under test is the return.
  game.w.world.Focus(false);
  game.w.world.Focus(true);
  EXPECT_EQ(Keyboard().OpenSession(), nullptr);

  game.Tap(Refs()._sendChatMessageButton.Get());
  // Text is typed before the tab changes, to prove that closing the keyboard this way drops it and
  // does not send it.
  Keyboard().Type("typed, then the tab changes");
  game.TapTab(3);
  EXPECT_EQ(Keyboard().OpenSession(), nullptr);
  // Gives a message sent by mistake the time to come back before the list is checked.
  StepFrames(30);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(GuildChatPageTest, LeavingWhileConnectedWaitsForTheEchoAndTheDisconnectAndWhileNotRunsAtOnce) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  // Puts a row in the list first, so that the empty list after leaving shows it was cleared.
  ASSERT_TRUE(Push(Kind::UpdateChat, "m1", "m1", {{"message", "bye"}}));
  ASSERT_EQ(Lines().size(), 1u);
  int done = 0;
  Page().SendChatLeaveGuildMessage([&] { ++done; });
  // While connected the callback must not run inside the call; it waits until the chat has closed.
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(StepUntil([&] { return done > 0; }));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Chat().IsConnectedToChatServer());
  // Leaving marks the page, so that its next show connects afresh.
  EXPECT_TRUE(Page().IsConnectionResetPending());
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(StepUntil([&] { return OpenConnections() == 0; }));

  // Not connected now: the callback runs at once.
  Page().SendChatLeaveGuildMessage([&] { ++done; });
  EXPECT_EQ(done, 2);
}

TEST_F(GuildChatPageTest, AKickNamingThePlayerLeavesOnlyOnceTheBackendNoLongerListsThePlayer) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  int leaves = 0;
  // Counts the leave events, which tell a confirmed kick from one that was only claimed.
  game.guild->OnGuildLeave.Subscribe([&] { ++leaves; });
  const std::size_t fetches = game.Requests("/guild/getGuild");
  // A plain member's word: the team fetch still lists the player, so nothing changes.
  ASSERT_TRUE(Push(Kind::KickFromGuild, "m1", "m1", {{"kickUserId", ""}}));
  ASSERT_TRUE(StepUntil([&] { return game.Requests("/guild/getGuild") > fetches; }));
  // The fetch has been requested but its answer still has to be applied; checking straight away
  // would pass before the page had a chance to act on it.
  Settle();
  EXPECT_EQ(leaves, 0);
  EXPECT_EQ(game.TeamId(), testing_support::kChatRoom);
  EXPECT_TRUE(Chat().IsConnectedToChatServer());
  EXPECT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildChat);

  // The leader kicks and the backend agrees.
  game.Seed(testing_support::kChatRoom, TeamMembers());
  ASSERT_TRUE(Push(Kind::KickFromGuild, "L1", "L1", {{"kickUserId", ""}}));
  ASSERT_TRUE(StepUntil([&] { return leaves > 0; }));
  // The chat may close later than the leave event, so it gets its own wait before the final state
  // is compared.
  ASSERT_TRUE(StepUntil([&] { return !Chat().IsConnectedToChatServer(); }));
  Settle();
  EXPECT_EQ(game.TeamId(), "");
  EXPECT_FALSE(game.Page().GuildInfo.has_value());
  EXPECT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildJoin);
  EXPECT_TRUE(Page().IsConnectionResetPending());
}

TEST_F(GuildChatPageTest, ALevelDisconnectsAndTheMenuOnReturnConnectsAgainWithAFreshWelcome) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  ASSERT_EQ(OpenConnections(), 1);
  // Going to a level replaces the menu scene and the page with it, which has to close the
  // connection.
  game.w.registry->SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), false);
  ASSERT_TRUE(StepUntil([&] { return !game.w.loader->IsChangingScene(); }, 3000));
  ASSERT_TRUE(StepUntil([&] { return OpenConnections() == 0; }, 3000));
  EXPECT_FALSE(Chat().IsConnectedToChatServer());
  game.ReopenMenu();
  // Read after the menu is back and before the chat opens, so that only a new welcome can satisfy
  // the check.
  const int before = welcomes;
  ASSERT_TRUE(OpenChat());
  EXPECT_GT(welcomes, before);
  EXPECT_EQ(OpenConnections(), 1);
  // The server's list keeps closed connections too: two were made in all, and one is still open.
  EXPECT_EQ(Server().State()["connections"].size(), 2u);
}

TEST_F(GuildChatPageTest, ANewMemberAnnouncesItselfOnceConnectedAndAChatLeftOpenIsReplacedByAFreshOne) {
  ASSERT_TRUE(peer.started);
  History(nlohmann::json::array({Entry(Kind::UpdateChat, Text("m1", "Mia", 0, "welcome"))}));
  // A connection left open by an earlier page: the chat page closes it and connects afresh, so the
  // welcome fills its list.
  Chat().ConnectToChatServer(testing_support::kChatRoom, "", "Player", 8, 0);
  // Waits for the old connection's own welcome, so that the one counted further down can come only
  // from the new connection.
  ASSERT_TRUE(StepUntil([&] { return Chat().IsConnectedToChatServer() && welcomes > 0; }));
  // Marks the player as having just joined, which makes the page announce it after connecting. The
  // flag is cleared again, so the announcement is made once.
  game.Page().IsJoinToNewGuild = true;
  const int before = welcomes;
  game.Pager().OnGuildMenuPageButtonClicked();
  ASSERT_TRUE(StepUntil([&] { return welcomes > before; }, 3000));
  Settle();
  EXPECT_EQ(Server().State()["connections"].size(), 2u);
  EXPECT_EQ(OpenConnections(), 1);
  EXPECT_FALSE(game.Page().IsJoinToNewGuild);
  // The player's own JoinGuild comes back as its echo: the notice, the member list unchanged.
  ASSERT_TRUE(StepUntil([&] { return Lines().size() == 2; }));
  const std::vector<std::string> expected = {"Mia: welcome", "[notice] " + game.w.user->GetNickname() + " joined team"};
  EXPECT_EQ(Lines(), expected);
  // The player is already in the team's list, so the echo of the own announcement adds a notice
  // but no row.
  EXPECT_EQ(Team().members.size(), 4u);
}

TEST_F(GuildChatPageTest, PeerTextThatIsHugeOrMalformedShowsAsItCameAndBreaksNothing) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  const std::string huge(5000, 'w');
  struct Case {
    std::string sent;
    std::string shown;
  };
  // Broken escapes such as "%zz" and "%4%" stay as typed, while well-formed ones become bytes even
  // where these are not valid UTF-8. An empty message still makes a row.
  const std::vector<Case> cases = {
      {huge, huge},
      {"%zz%4%%C3%28%FF", std::string("%zz%4%") + "\xC3\x28\xFF"},
      {"<color=red>%3Csize=400%3E</color>", "<color=red><size=400></color>"},
      {"", ""},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) {
    // The sender's name carries tags as well, to show that it is displayed as it came, like the
    // message.
    ASSERT_TRUE(Push(Kind::UpdateChat, "m1", "<b>m1</b>", {{"message", c.sent}}));
    lines.push_back("<b>m1</b>: " + c.shown);
  }
  EXPECT_EQ(Lines(), lines);
  // A text that does not decipher changes nothing.
  Server().Control("/push", {{"room", testing_support::kChatRoom}, {"raw", "not%base64"}});
  StepFrames(30);
  EXPECT_EQ(Lines(), lines);
  const auto& longest = Page().ChatItems().front()->GetComponent<GuildUpdateChatItem>()->GetSceneReferences();
  // By the height rule 36 + 0.6 x measured, more than 1000 needs a measured text above about 1607,
  // so the long message must have wrapped over many lines and not been cut.
  EXPECT_GT(longest._guildChatItemRectTransform->GetSizeDelta().y, 1000.0f);
  EXPECT_TRUE(Chat().IsConnectedToChatServer());
}

}  // namespace

namespace {

using GuildChatPageHelpTest = ChatPageGame;

// The shown name is built from the id, so a test can tell which of the two the card displays.
nlohmann::json HelpState(const std::string& id, int remaining, std::vector<std::string> helped = {}) {
  return {{"userId", id}, {"userName", id + "-name"}, {"remainingCount", remaining}, {"helpedMembers", helped}};
}

// Looks at the whole hierarchy, so an object whose parent is hidden counts as not shown, and so
// does a missing reference.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->ActiveInHierarchy(); }
template <class C>
bool Shown(const engine::Ref<C>& c) {
  return c && c->GetGameObject()->ActiveInHierarchy();
}

TEST_F(GuildChatPageHelpTest, CardsDrawTheirProgressTheirButtonAndTheirBarsPlaceForEachRequester) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  struct Case {
    const char* requester;
    int remaining;
    std::vector<std::string> helped;
    const char* progress;
    float fill;
    bool button;
    bool active;
    engine::Vec2 bar;
  };
  // Progress is 5 less the remaining count, so 2 remaining gives 3/5 and a fill of 0.6. The second
  // card keeps its button but in the inactive state, because the player is among its helpers. The
  // player's own card has no button, and its bar sits further right.
  const Case cases[] = {
      {"m1", 5, {}, "0/5", 0.0f, true, true, {-16.0f, -21.6f}},
      {"m2", 2, {"L1", "m1", ""}, "3/5", 0.6f, true, false, {-16.0f, -21.6f}},
      {"", 4, {"m1"}, "1/5", 0.2f, false, false, {15.0f, -21.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requester);
    // The state message creates the card when the requester has none yet, so no request has to be
    // pushed first.
    ASSERT_TRUE(Push(Kind::UpdateHelp, "server", "server", HelpState(c.requester, c.remaining, c.helped)));
    GuildHelpItem* card = Page().HelpItem(c.requester);
    ASSERT_NE(card, nullptr);
    const auto& r = card->GetSceneReferences();
    EXPECT_EQ(r._remainingText->GetText(), c.progress);
    EXPECT_FLOAT_EQ(r._remainingFillImage->GetFillAmount(), c.fill);
    EXPECT_EQ(Shown(r._helpButton), c.button);
    EXPECT_EQ(Shown(r._activeState), c.button && c.active);
    EXPECT_EQ(Shown(r._inactiveState), c.button && !c.active);
    EXPECT_EQ(r._sliderRectTransform->GetAnchoredPosition(), c.bar);
    EXPECT_EQ(r._senderNameText->GetText(), std::string(c.requester) + "-name");
    EXPECT_EQ(r._senderDescText->GetText(), "Requesting life!");
    EXPECT_EQ(r._senderDescText->GetColor(), engine::Color::FromBytes(240, 67, 73, 255));
    EXPECT_EQ(r._helpReceivedDescText->GetText(), "Life Received:");
    EXPECT_TRUE(Shown(r._lifeParent));
    EXPECT_FALSE(Shown(r._energyParent));
  }
  // Only m1's card waits for the player: m2's was helped by the player, the third is the player's own.
  EXPECT_EQ(Page().GetWaitingRequestHelpCount(), 1);

  // The energy variant words and colours the same card its own way.
  GuildHelpItem* card = Page().HelpItem("m1");
  // Draws the same card again directly with the energy flag set. No press follows, so the callback
  // can be left null.
  card->Init("", "m1", "m1-name", 5, card->GetHelpedMembers(), nullptr, true);
  const auto& r = card->GetSceneReferences();
  EXPECT_EQ(r._senderDescText->GetText(), "Requesting energy!");
  EXPECT_EQ(r._senderDescText->GetColor(), engine::Color::FromBytes(255, 186, 0, 255));
  EXPECT_EQ(r._helpReceivedDescText->GetText(), "Energy Received:");
  EXPECT_TRUE(Shown(r._energyParent));
  EXPECT_FALSE(Shown(r._lifeParent));
}

TEST_F(GuildChatPageHelpTest, AHelperAlreadyListedChangesNothingAndTheLastHelpRedrawsThenRemovesTheCard) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  ASSERT_TRUE(Push(Kind::UpdateHelp, "server", "server", HelpState("m1", 2, {"L1"})));
  ASSERT_TRUE(Push(Kind::SendHelp, "L1", "L1", {{"userId", "m1"}, {"nickname", "m1-name"}}));
  GuildHelpItem* card = Page().HelpItem("m1");
  // Still 3/5 with one helper: L1 was on the list already, so the second report counts for
  // nothing.
  EXPECT_EQ(card->GetSceneReferences()._remainingText->GetText(), "3/5");
  EXPECT_EQ(card->GetHelpedMembers()->size(), 1u);

  // The last help: 5/5, inactive and no button, then the card goes 0.2 s later.
  ASSERT_TRUE(Push(Kind::SendHelp, "m2", "m2", {{"userId", "m1"}, {"nickname", "m1-name"}}));
  // A help redraws the existing card and does not make a new one, so the pointer stays the same
  // and keeps its place in the list.
  ASSERT_EQ(Page().HelpItem("m1"), card);
  // A second requester's card, there to show that finishing m1's card removes only that one.
  ASSERT_TRUE(Push(Kind::UpdateHelp, "server", "server", HelpState("m2", 5)));
  // Remaining 1 after m2's help: x's is the last.
  const double at = engine::Time::TimeSinceStart();
  ASSERT_TRUE(Push(Kind::SendHelp, "x", "x", {{"userId", "m1"}, {"nickname", "m1-name"}}));
  const auto& r = card->GetSceneReferences();
  EXPECT_EQ(r._remainingText->GetText(), "5/5");
  EXPECT_FALSE(Shown(r._helpButton));
  EXPECT_TRUE(Shown(r._inactiveState));
  // Straight after the last help the card is still registered, so the player gets to see it full
  // before it goes.
  ASSERT_EQ(Page().HelpItem("m1"), card);
  ASSERT_TRUE(StepUntil([&] { return Page().HelpItem("m1") == nullptr; }));
  EXPECT_GE(engine::Time::TimeSinceStart() - at, 0.2);
  EXPECT_NE(Page().HelpItem("m2"), nullptr);
}

TEST_F(GuildChatPageHelpTest, SendingHelpPaysAGoldTellsTheRoomAndAWindowOrBackendRefusalExplainsItself) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  ASSERT_TRUE(Push(Kind::RequestHelp, "m1", "m1-name"));
  GuildHelpItem* card = Page().HelpItem("m1");
  ASSERT_NE(card, nullptr);
  UserController& user = *game.w.user;
  const int now = game.time->GetClientUTCTimestamp();

  // 15 sends, the window's end passed: allowed, and the answer 0 pays a gold with the fly-in.
  user.SetGuildSendHelpCount(15);
  user.SetGuildSendHelpNextResetTimestamp(now - 1);
  const int gold = user.GetGold();
  const int before = messages;
  game.TapChild(card, "HelpButton");
  // The press turns the button inactive at once, before the backend has answered, so it cannot be
  // used twice meanwhile.
  EXPECT_TRUE(Shown(card->GetSceneReferences()._inactiveState));
  ASSERT_TRUE(game.WaitFor("/guild/sendGuildHelp", 1));
  ASSERT_TRUE(StepUntil([&] { return user.GetGold() == gold + 1; }));
  // The bar keeps its old number while the coin flies in.
  ASSERT_NE(Refs()._goldBarUI.Get(), nullptr);
  EXPECT_TRUE(Refs()._goldBarUI->IsGoldBarFreezed());
  // The player's own SendHelp echo and the server's new state reach the page.
  ASSERT_TRUE(StepUntil([&] { return messages >= before + 2; }));
  Settle();
  // Looked up again because the server's new state may have replaced the card since the pointer
  // was taken.
  card = Page().HelpItem("m1");
  ASSERT_NE(card, nullptr);
  // The local update, the echo and the server's state all report the same help, and together they
  // must count as one.
  EXPECT_EQ(card->GetSceneReferences()._remainingText->GetText(), "1/5");
  EXPECT_TRUE(Shown(card->GetSceneReferences()._inactiveState));
  EXPECT_EQ(Page().GetWaitingRequestHelpCount(), 0);

  // Already helped: told, nothing sent.
  game.TapChild(card, "HelpButton");
  EXPECT_EQ(game.InfoText(), "You already helped this\nteammate.");
  game.ClearInfoText();

  // 15 sends inside the window: told the minutes left, nothing sent.
  ASSERT_TRUE(Push(Kind::RequestHelp, "m2", "m2-name"));
  user.SetGuildSendHelpCount(15);
  // 1530 seconds ahead, so the message reads 25 minutes. The spare 30 seconds keep a short delay
  // within that minute; a longer one gives 24, which is accepted too.
  user.SetGuildSendHelpNextResetTimestamp(now + 25 * 60 + 30);
  GuildHelpItem* other = Page().HelpItem("m2");
  game.TapChild(other, "HelpButton");
  const int minutes = (game.guild->GetRemainingTimestampToNextGuildResetSendHelp() / 60) % 60;
  EXPECT_EQ(game.InfoText(), "You must wait " + std::to_string(minutes) + " minutes\nto help!");
  EXPECT_TRUE(minutes == 25 || minutes == 24) << minutes;
  game.ClearInfoText();
  StepFrames(20);
  // Still the one request from the first help: neither the repeated press nor the press inside the
  // full window reached the backend.
  EXPECT_EQ(game.Requests("/guild/sendGuildHelp"), 1u);
  EXPECT_TRUE(Shown(other->GetSceneReferences()._inactiveState));

  // The backend refuses (8): the minutes are told and the card is active again.
  user.SetGuildSendHelpCount(0);
  // The count was set back to 0 so that the page's own check lets the press through and the
  // refusal comes from the backend. The scripted answer puts the count back to 15 with a reset 600
  // seconds ahead, which is where the minutes in the message come from.
  game.w.backend.ScriptNext("/guild/sendGuildHelp", {.code = 8,
                                                     .members = {{"guildSendHelpNextResetTimestamp", now + 600},
                                                                 {"guildSendHelpRemainingResetTimestamp", 600},
                                                                 {"guildSendHelpCount", 15},
                                                                 {"requestUserId", "m2"}}});
  game.TapChild(other, "HelpButton");
  ASSERT_TRUE(game.WaitFor("/guild/sendGuildHelp", 2));
  ASSERT_TRUE(StepUntil([&] { return Shown(other->GetSceneReferences()._activeState); }));
  EXPECT_NE(game.InfoText().find("minutes\nto help!"), std::string::npos) << game.InfoText();
  // Only the first help was paid; the refused one adds no gold.
  EXPECT_EQ(user.GetGold(), gold + 1);
}

TEST_F(GuildChatPageHelpTest, AskingWithAFullInboxSendsNothingAndAskingOtherwiseDrawsTheOwnCardAndStartsTheCountdown) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  UserController& user = *game.w.user;
  const auto& r = Refs();
  ASSERT_TRUE(Shown(r._requestHelpButton));
  EXPECT_FALSE(Shown(r._requestEnergyButton));
  EXPECT_TRUE(Shown(r._requestLiveActiveStateParent));
  EXPECT_EQ(r._requestButtonBackgroundImage->GetColor(), engine::Color::FromBytes(140, 176, 66, 255));
  // The team tab's mark says a request can be made.
  EXPECT_TRUE(game.IsShown(game.Page().GetSceneReferences()._selectHelpRequestWarningParent) ||
              game.IsShown(game.Page().GetSceneReferences()._unselectHelpRequestWarningParent));

  // Ten stored lives, exactly the limit, which already refuses. Taking one away further down lets
  // the same tap through.
  std::vector<LifeDTO> lives(10, LifeDTO{"g", LifeEarnTypes::GuildHelpRequest, "m1", "m1", 1});
  user.SetLifeInventory(lives);
  game.Tap(r._requestHelpButton.Get());
  EXPECT_EQ(game.InfoText(), "Your inbox is full!\nYou already have\nmore than 10 lives!");
  game.ClearInfoText();
  StepFrames(20);
  EXPECT_EQ(game.Requests("/guild/requestGuildHelp"), 0u);

  lives.pop_back();
  user.SetLifeInventory(lives);
  const int before = messages;
  game.Tap(r._requestHelpButton.Get());
  ASSERT_TRUE(game.WaitFor("/guild/requestGuildHelp", 1));
  // Waits for the message and the card together, since the player's card is drawn from the request
  // that comes back from the room.
  ASSERT_TRUE(StepUntil([&] { return messages > before && Page().HelpItem("") != nullptr; }));
  Settle();
  GuildHelpItem* own = Page().HelpItem("");
  EXPECT_EQ(own->GetSceneReferences()._remainingText->GetText(), "0/5");
  EXPECT_FALSE(Shown(own->GetSceneReferences()._helpButton));
  // The player's own request is not one waiting for the player's help.
  EXPECT_EQ(Page().GetWaitingRequestHelpCount(), 0);
  EXPECT_FALSE(Page().IsRequestingGuildHelp());
  // The button counts down, refreshed each second of real time.
  EXPECT_TRUE(Shown(r._requestLiveInactiveStateParent));
  EXPECT_FALSE(Shown(r._requestLiveActiveStateParent));
  EXPECT_EQ(r._requestButtonBackgroundImage->GetColor(), engine::Color::FromBytes(113, 127, 140, 255));
  EXPECT_TRUE(Page().IsRequestHelpTimerRunning());
  // Written at the last whole second: now's remaining time or a second more.
  const int remaining = game.guild->GetRemainingTimestampToNextRequestGuildHelp();
  // More than three hours remain, so the countdown cannot run out during the test.
  EXPECT_GT(remaining, 3 * 3600);
  const std::string shown = r._requestLiveRemainingTimeText->GetText();
  EXPECT_TRUE(shown == TimeController::GetPrettyTimeText(remaining, false) ||
              shown == TimeController::GetPrettyTimeText(remaining + 1, false))
      << shown;
  // A tap during the countdown explains the wait and leaves the button counting.
  game.Tap(r._requestHelpButton.Get());
  EXPECT_EQ(game.InfoText(), "You have to wait until you\ncan request lives.");

  // A team-mate's request now shows on the team tab's mark as one waiting help.
  ASSERT_TRUE(Push(Kind::RequestHelp, "m1", "m1-name"));
  // The mark shows 1 although two cards are on the page, because the player's own is left out.
  EXPECT_EQ(game.Page().GetSceneReferences()._selectHelpRequestCountText->GetText(), "1");
  EXPECT_TRUE(game.IsShown(game.Page().GetSceneReferences()._selectHelpRequestCountParent) ||
              game.IsShown(game.Page().GetSceneReferences()._unselectHelpRequestCountParent));
  // Hiding the page stops the countdown.
  game.TapTab(3);
  EXPECT_FALSE(Page().IsRequestHelpTimerRunning());
}

TEST_F(GuildChatPageHelpTest, AHelpSentToThePlayerReachesTheLivesInventory) {
  ASSERT_TRUE(peer.started);
  ASSERT_TRUE(OpenChat());
  const std::size_t before = game.w.user->GetLifeInventory().size();
  const WaitingHelpDTO help{LifeEarnTypes::GuildHelpRequest, "h-1", "m1", "m1-name", 1, 4};
  // The help is turned to JSON text and parsed again, so the message carries the record in the
  // form in which the game itself writes it.
  ASSERT_TRUE(
      Push(Kind::SendHelp, "m1", "m1-name",
           {{"userId", ""}, {"nickname", "Player"}, {"waitingHelp", nlohmann::json::parse(engine::ToJson(help))}}));
  // The life is not there the moment the message is handled; the test steps until the inventory
  // has grown by exactly one.
  EXPECT_TRUE(StepUntil([&] { return game.w.user->GetLifeInventory().size() == before + 1; }));
}

}  // namespace
