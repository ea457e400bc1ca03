// The team tournament screens through the shipped game against the fake backend: the bar's
// captions, the popup's rank, share and claim (also after the popup went), its tabs and rows, and
// the countdown's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MessagePopup.h"
#include "game/teams/screens/GuildJoinStarTournamentPopup.h"
#include "game/teams/screens/GuildTournamentMemberItem.h"
#include "game/teams/screens/GuildTournamentPopup.h"
#include "game/teams/screens/GuildTournamentTeamItem.h"
#include "game/teams/screens/TeamEventTestSupport.h"
#include "platform/device/SimulatedInternetReachability.h"

namespace orvane {
namespace {

using engine::Json;
using testing_support::BackendNow;
using testing_support::BackendScript;
using testing_support::FakeTeamEvent;
using testing_support::IsShown;
using testing_support::TeamEventGame;

// Request paths that key both the scripted answers and the request counts. The tests script and
// count just these two: one loads the tournament, the other claims its prize.
constexpr const char* kActive = "/guild/getActiveGuildEvent";
constexpr const char* kClaim = "/guild/claimGuildTournamentReward";

// Builds the event the fake backend starts with. The end time has to agree with the flag: 10
// seconds in the past when finished, 7200 seconds ahead when running.
FakeTeamEvent TournamentEvent(bool finished) {
  FakeTeamEvent event;
  event.type = 2;
  event.tournamentFinished = finished;
  event.tournamentEnd = BackendNow() + (finished ? -10 : 7200);
  return event;
}

// One ranking entry. The badge id simply reuses the rank, so Team("t9", 1, 90) is "Team t9" on
// rank 1 with badge 1 and 90 stars.
Json Team(const std::string& id, int rank, int stars) {
  return Json{{"teamId", id}, {"teamName", "Team " + id}, {"teamRank", rank}, {"badgeId", rank}, {"starAmount", stars}};
}

// An active-event answer naming the tournament with the given ranking and prizes by rank.
BackendScript TournamentAnswer(bool finished, const Json& ranking, const std::vector<int>& rewards) {
  // Both end timestamps in the response come from this one value, so they can't disagree within an
  // answer.
  const int end = BackendNow() + (finished ? -10 : 7200);
  Json prizes = Json::array();
  // The position in the list is the prize's rank: index 0 pays rank 1 and index 49 pays rank 50.
  for (int gold : rewards) prizes.push_back(Json{{"goldRewardAmount", gold}});
  // Three members in falling star order. The first and third match leaderMemberId and
  // coLeaderMemberId below, which leaves the middle one without a role; the row checks rely on
  // this order.
  Json members = Json::array({Json{{"memberId", "lead1"}, {"nickname", "Lead"}, {"collectedTournamentStarCount", 40}},
                              Json{{"memberId", ""}, {"nickname", "Me"}, {"collectedTournamentStarCount", 30}},
                              Json{{"memberId", "m2"}, {"nickname", "Co"}, {"collectedTournamentStarCount", 20}}});
  // The guildId "t1" marks the player's own team, so a ranking lists that team only when it
  // contains an entry with the id "t1".
  Json response{
      {"guildId", "t1"},
      {"guildTournamentEndTimestamp", end},
      {"isJoinedToTournament", true},
      {"isTournamentFinished", finished},
      {"guildTournament",
       {{"guildName", "Ants"}, {"leaderMemberId", "lead1"}, {"coLeaderMemberId", "m2"}, {"members", members}}},
      {"guildTournamentData",
       {{"tournamentBaseId", "tour-1"}, {"tournamentGroupId", "group-1"}, {"endTimestamp", end}}},
      {"guildTournamentRewards", prizes},
      {"guildTournamentRanking", ranking}};
  return BackendScript{.members = Json{{"serverReturnCode", finished ? 213 : 0},
                                       {"activeGuildEventType", 2},
                                       {"guildTournamentResponse", response}}};
}

// Taps the bar and returns the popup once its ranking is in, or null when no popup came up, so
// callers have to assert on the result. A non-zero rank serves as the sign that the answer was
// processed; that also works for an unlisted team, because it gets rank 50. The two extra steps
// let the screen settle before it is read.
GuildTournamentPopup* OpenTournamentPopup(TeamEventGame& game) {
  game.Tap(game.TournamentBar());
  GuildTournamentPopup* popup = game.WaitForPopup<GuildTournamentPopup>();
  if (popup == nullptr) return nullptr;
  game.w.StepUntil([&] { return popup->GuildTournamentTeamRank() != 0; });
  game.w.world.Step(2);
  return popup;
}

// Searches depth first, the root included, for a text that equals the wanted one exactly. It
// doesn't look at whether an object is active, so a hidden text counts as found.
bool HasText(engine::Transform* root, const std::string& wanted) {
  if (auto* text = root->GetGameObject()->GetComponent<engine::Text>(); text != nullptr && text->GetText() == wanted) {
    return true;
  }
  for (engine::Transform* child : root->Children()) {
    if (HasText(child, wanted)) return true;
  }
  return false;
}

// Collects the rows in child order, which lets tests index them by place in the list. Only direct
// children are looked at, and those without a Row component are skipped.
template <class Row>
std::vector<Row*> Rows(engine::RectTransform* container) {
  std::vector<Row*> rows;
  for (engine::Transform* child : container->Children()) {
    if (auto* row = child->GetGameObject()->GetComponent<Row>()) rows.push_back(row);
  }
  return rows;
}

// Runs the whole path from bar to payout for each case. The expected shares fit a whole division
// of the team's prize by 50: 120 gives 2 and 49 gives 0. A share of 0 turns the caption into
// "Continue" but must still send the claim.
TEST(GuildTournamentPopupTest, TheRankAndTheShareOfTheTeamGoldDecideClaimOrContinueAndBothClaim) {
  // Fifty prizes of 10, except 120 at index 49. A share of 2 can therefore only come from the
  // prize of rank 50, since 10 would give 0.
  std::vector<int> fifty(50, 10);
  fifty[49] = 120;
  struct Case {
    const char* what;
    Json ranking;
    std::vector<int> rewards;
    int rank;
    int share;
  };
  // A team missing from the ranking is expected at rank 50, whatever the ranking's length. In the
  // third case only ranks 1 and 2 have prizes, so rank 50 earns nothing.
  const Case cases[] = {
      {"own team second with 120", Json::array({Team("t9", 1, 90), Team("t1", 2, 60)}), {500, 120, 30}, 2, 2},
      {"own team missing, 120 at rank 50", Json::array({Team("t9", 1, 90), Team("t8", 2, 60)}), fifty, 50, 2},
      {"own team missing, no prize at 50", Json::array({Team("t9", 1, 90)}), {500, 300}, 50, 0},
      {"own team first with 49", Json::array({Team("t1", 1, 90), Team("t9", 2, 60)}), {49, 20}, 1, 0},
  };
  // Every case starts its own game, so gold, request counts and support lines from one case can't
  // satisfy the checks of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TeamEventGame game(TournamentEvent(true));
    GuildTournamentBarUI* bar = game.TournamentBar();
    ASSERT_TRUE(IsShown(bar));
    EXPECT_EQ(bar->GetSceneReferences()._timerText->GetText(), "Finished");
    // Queued before the tap on the bar, because opening the popup asks for the active event and
    // must receive this ranking.
    game.w.backend.ScriptNext(kActive, TournamentAnswer(true, c.ranking, c.rewards));
    GuildTournamentPopup* popup = OpenTournamentPopup(game);
    ASSERT_NE(popup, nullptr);
    const auto& r = popup->GetSceneReferences();
    EXPECT_EQ(popup->GuildTournamentTeamRank(), c.rank);
    EXPECT_EQ(popup->EarnedMemberReward().GoldRewardAmount, c.share);
    EXPECT_EQ(r._tournamentRankText->GetText(), std::to_string(c.rank));
    EXPECT_EQ(r._tournamentTimerText->GetText(), "Finished");
    EXPECT_TRUE(IsShown(r._claimRewardButton.Get()));
    EXPECT_EQ(r._claimRewardButtonText->GetText(), c.share > 0 ? "Claim" : "Continue");
    // Exactly one of the two reward areas may show: the gold one for a positive share, the other
    // for 0.
    EXPECT_EQ(IsShown(r._goldRewardParent.Get()), c.share > 0);
    EXPECT_EQ(IsShown(r._noRewardParent.Get()), c.share <= 0);
    if (c.share > 0) {
      EXPECT_EQ(r._goldRewardText->GetText(), std::to_string(c.share));
    }
    // A finished tournament leaves the lists 1080 high, 240 less than the 1320 expected while it
    // runs.
    EXPECT_EQ(r._guildTournamentTeamScrollRectTransform->GetSizeDelta(), engine::Vec2(1900, 1080));
    EXPECT_EQ(r._guildTournamentMemberScrollRectTransform->GetSizeDelta(), engine::Vec2(1900, 1080));
    EXPECT_EQ(popup->CurrentGuildTournamentTab, GuildTournamentTabs::Tab1);
    EXPECT_TRUE(IsShown(r._guildTournamentTeamContentParent.Get()));
    // Rows come from the ranking alone. In the second case the popup reports rank 50, yet there
    // are still two rows and none is added for the own team.
    EXPECT_EQ(popup->TeamRowCount(), c.ranking.size());
    EXPECT_TRUE(game.w.HasSupportLine("Team Tournament Popup Opened. Rank: " + std::to_string(c.rank)));
    // In this table rank 50 occurs just where the own team isn't in the ranking, so it can stand
    // for "not listed". The support line about the own team is expected once when listed and not
    // at all otherwise.
    const bool listed = c.rank != 50;
    EXPECT_EQ(game.SupportLines("Team Tournament My Team -> User Id ->  - Guild Id -> t1 - Total Star Amount -> "),
              listed ? 1 : 0);

    // "Continue" claims as "Claim" does.
    const int gold = game.w.user->GetGold();
    // Counted before the tap, so the checks below measure only the requests this claim adds.
    const std::size_t claims = game.Requests(kClaim);
    game.Tap(r._claimRewardButton.Get());
    ASSERT_TRUE(game.WaitFor(kClaim, claims + 1));
    ASSERT_TRUE(game.StepUntilNoPopup());
    // With a share of 0 this demands that the gold stays exactly as it was.
    EXPECT_EQ(game.w.user->GetGold(), gold + c.share);
    EXPECT_TRUE(
        game.w.HasSupportLine("Team Tournament Reward Claim Response. Return Code: OK - Is Popup Closed: False"));
    EXPECT_TRUE(game.w.HasSupportLine("Team Tournament Reward Claimed. Gold: " + std::to_string(c.share)));
    // Checked after the popup has gone, so a second claim sent while closing would be caught too.
    EXPECT_EQ(game.Requests(kClaim), claims + 1) << "one claim";
  }
}

// The own team is placed second and the player is the second member, so the gold look has to
// follow identity and not the top place.
TEST(GuildTournamentPopupTest, TheRankingAndMemberTabsShowTheirRowsInTheOwnAndForeignLooks) {
  TeamEventGame game(TournamentEvent(true));
  game.w.backend.ScriptNext(kActive,
                            TournamentAnswer(true, Json::array({Team("t9", 1, 90), Team("t1", 2, 60)}), {500, 120}));
  GuildTournamentPopup* popup = OpenTournamentPopup(game);
  ASSERT_NE(popup, nullptr);
  const auto& r = popup->GetSceneReferences();
  const auto teams = Rows<GuildTournamentTeamItem>(r._guildTournamentTeamContainer.Get());
  ASSERT_EQ(teams.size(), 2u);
  // Rank 1 belongs to "t9", so the leading row wears the foreign grey while the own team's row
  // below it is gold.
  EXPECT_EQ(teams[0]->GetSceneReferences()._backgroundImage->GetColor(), engine::Color::FromBytes(58, 58, 58));
  EXPECT_EQ(teams[1]->GetSceneReferences()._backgroundImage->GetColor(), engine::Color::FromBytes(255, 186, 0));
  EXPECT_EQ(teams[1]->GetSceneReferences()._badgeShadowImage->GetColor(), engine::Color::FromBytes(160, 120, 0));
  EXPECT_EQ(teams[1]->GetSceneReferences()._guildNameText->GetColor(), engine::Color::FromBytes(125, 92, 26));
  EXPECT_EQ(teams[1]->GetSceneReferences()._rankText->GetMaterial(),
            teams[1]->GetSceneReferences()._selfRankTextMaterial);
  // The ranking row shows the team's whole prize of 500, not one member's share of it.
  EXPECT_EQ(teams[0]->GetSceneReferences()._goldRewardText->GetText(), "500");
  EXPECT_TRUE(IsShown(teams[0]->GetSceneReferences()._goldRewardParent.Get()));

  engine::Transform* tab2 = popup->GetTransform()->Find("Content/Tabs/TabButton2");
  ASSERT_NE(tab2, nullptr);
  game.Tap(tab2->GetGameObject()->GetComponent<engine::Button>());
  EXPECT_EQ(popup->CurrentGuildTournamentTab, GuildTournamentTabs::Tab2);
  EXPECT_TRUE(IsShown(r._guildTournamentMemberContentParent.Get()));
  EXPECT_FALSE(IsShown(r._guildTournamentTeamContentParent.Get()));
  // Each tab has a selected and an unselected button, held at the same index in two lists. Tab2
  // sits at index 1, so its selected button shows while tab 1 falls back to its unselected one.
  EXPECT_TRUE(IsShown(r._tabSelectButtons[1].Get()));
  EXPECT_FALSE(IsShown(r._tabUnselectButtons[1].Get()));
  EXPECT_TRUE(IsShown(r._tabUnselectButtons[0].Get()));
  // The same tab again only replays its press.
  game.Tap(tab2->GetGameObject()->GetComponent<engine::Button>());
  EXPECT_EQ(popup->CurrentGuildTournamentTab, GuildTournamentTabs::Tab2);

  const auto members = Rows<GuildTournamentMemberItem>(r._guildTournamentMemberContainer.Get());
  ASSERT_EQ(members.size(), 3u);
  const auto& leader = members[0]->GetSceneReferences();
  const auto& me = members[1]->GetSceneReferences();
  EXPECT_EQ(me._backgroundImage->GetColor(), engine::Color::FromBytes(255, 186, 0));
  EXPECT_EQ(me._nicknameText->GetColor(), engine::Color::FromBytes(125, 92, 26));
  // Texts that differ by material are compared by the material object itself, so self and foreign
  // rows must use the very instances from their references.
  EXPECT_EQ(me._collectedStarCountText->GetMaterial(), me._selfStarTextMaterial);
  EXPECT_EQ(leader._collectedStarCountText->GetMaterial(), leader._foreignStarTextMaterial);
  EXPECT_TRUE(IsShown(leader._leaderParent.Get()));
  // This is the place expected for the name in a row that also shows the leader mark.
  EXPECT_EQ(leader._nicknameText->GetGameObject()->GetRectTransform()->GetAnchoredPosition(), engine::Vec2(224, 28));
  EXPECT_TRUE(IsShown(members[2]->GetSceneReferences()._coLeaderParent.Get()));
  // No member row shows gold, even though the team's 120 for rank 2 would give the player a share
  // of 2.
  for (const auto* row : members) EXPECT_FALSE(IsShown(row->GetSceneReferences()._goldRewardParent.Get()));
}

// No answer is scripted here, so the popup works from the fake backend's own reply for the running
// event.
TEST(GuildTournamentPopupTest, ARunningTournamentCountsDownAndItsEndClosesThePopup) {
  TeamEventGame game(TournamentEvent(false));
  GuildTournamentBarUI* bar = game.TournamentBar();
  ASSERT_TRUE(IsShown(bar));
  EXPECT_TRUE(bar->IsCountdownRunning());
  // Only the length is checked, because the remaining time depends on how many steps have already
  // run. Eight characters also rule out "Finished"'s rival caption "Join".
  EXPECT_EQ(bar->GetSceneReferences()._timerText->GetText().size(), 8u)
      << bar->GetSceneReferences()._timerText->GetText();
  GuildTournamentPopup* popup = OpenTournamentPopup(game);
  ASSERT_NE(popup, nullptr);
  const auto& r = popup->GetSceneReferences();
  EXPECT_FALSE(IsShown(r._claimRewardButton.Get())) << "no claim while it runs";
  EXPECT_TRUE(IsShown(r._activeGuildTournamentDescParent.Get()));
  EXPECT_EQ(r._guildTournamentTeamScrollRectTransform->GetSizeDelta(), engine::Vec2(1900, 1320));
  EXPECT_EQ(r._tournamentTimerText->GetText().size(), 8u);
  EXPECT_TRUE(bar->IsGuildTournamentPopupShowing());

  // The end was set 7200 seconds ahead, so this jump reaches it. The clock alone moves nothing on
  // screen; the stepping afterwards gives the countdown time to notice and close the popup.
  game.w.world.Clock().AdvanceSeconds(7200);
  game.w.world.StepSeconds(1.5);
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_TRUE(IsShown(bar)) << "a finished tournament keeps its bar until it is claimed";
  EXPECT_EQ(bar->GetSceneReferences()._timerText->GetText(), "Finished");
}

// The claim's answer has to pay out even when its popup no longer exists, so the payment can't
// depend on the popup. The team's prize of 250 gives a share of 5.
TEST(GuildTournamentPopupTest, AClaimAnsweredAfterTheBackKeyClosedThePopupStillGrantsAndFliesIn) {
  TeamEventGame game(TournamentEvent(true));
  game.w.backend.ScriptNext(kActive,
                            TournamentAnswer(true, Json::array({Team("t1", 1, 90), Team("t9", 2, 60)}), {250, 120}));
  GuildTournamentPopup* popup = OpenTournamentPopup(game);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->EarnedMemberReward().GoldRewardAmount, 5);
  // Holding the answer keeps the claim open until the test releases it, which makes the order of
  // closing and answering certain.
  game.w.backend.ScriptNext(kClaim, BackendScript{.held = true});
  game.Tap(popup->GetSceneReferences()._claimRewardButton.Get());
  // One held answer proves that the claim reached the backend. Pressing back earlier could close
  // the popup before anything was sent.
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  game.PressBack();
  ASSERT_TRUE(game.StepUntilNoPopup()) << "the back key works while the claim waits";
  // Read after the popup closed and before the release, so the rise of 5 can only come from the
  // late answer.
  const int gold = game.w.user->GetGold();
  game.w.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.user->GetGold() == gold + 5; }));
  EXPECT_TRUE(game.w.HasSupportLine("Team Tournament Reward Claim Response. Return Code: OK - Is Popup Closed: True"));
  // Either state counts, because the bar may be frozen ahead of the collect animation or already
  // running it.
  EXPECT_TRUE(game.GoldBar().IsCollectRunning() || game.GoldBar().IsGoldBarFreezed()) << "the coins fly in";
  // The amount on the bar is final only after both states have ended; the two further seconds let
  // the text finish.
  ASSERT_TRUE(
      game.w.StepUntil([&] { return !game.GoldBar().IsGoldBarFreezed() && !game.GoldBar().IsCollectRunning(); }));
  game.w.world.StepSeconds(2.0);
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(gold + 5));
}

// A refusal must leave the popup usable: same popup, no preloader, controls active, gold
// unchanged. A second tap then has to send a fresh claim.
TEST(GuildTournamentPopupTest, ARefusedClaimOnlyLiftsThePreloaderAndKeepsTheButton) {
  TeamEventGame game(TournamentEvent(true));
  game.w.backend.ScriptNext(kActive, TournamentAnswer(true, Json::array({Team("t1", 1, 90)}), {250}));
  GuildTournamentPopup* popup = OpenTournamentPopup(game);
  ASSERT_NE(popup, nullptr);
  const auto& r = popup->GetSceneReferences();
  const int gold = game.w.user->GetGold();
  const std::size_t claims = game.Requests(kClaim);
  // The code is set for the next claim only, so the second tap below gets the backend's normal
  // answer.
  game.w.backend.ScriptNext(kClaim, BackendScript{.code = 217});
  game.Tap(r._claimRewardButton.Get());
  ASSERT_TRUE(game.WaitFor(kClaim, claims + 1));
  EXPECT_EQ(game.ActivePopup<GuildTournamentPopup>(), popup);
  EXPECT_FALSE(IsShown(r._preloader.Get()));
  EXPECT_TRUE(IsShown(r._claimRewardButton.Get()));
  EXPECT_TRUE(popup->GetGameObject()->GetComponent<engine::CanvasGroup>()->IsInteractable());
  EXPECT_EQ(game.w.user->GetGold(), gold);
  // The name is taken from ToString, so the expected line matches however this code is spelled
  // out.
  EXPECT_TRUE(game.w.HasSupportLine("Team Tournament Reward Claim Response. Return Code: " +
                                    ToString(static_cast<ReturnCodes>(217)) + " - Is Popup Closed: False"));
  // The player may try again; this time the backend pays.
  game.Tap(r._claimRewardButton.Get());
  ASSERT_TRUE(game.WaitFor(kClaim, claims + 2));
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(game.w.user->GetGold(), gold + 5);
}

TEST(GuildTournamentPopupTest, AClaimWithoutNetworkClosesThePopupForAMessageAndSendsNothing) {
  TeamEventGame game(TournamentEvent(true));
  game.w.backend.ScriptNext(kActive, TournamentAnswer(true, Json::array({Team("t1", 1, 90)}), {250}));
  GuildTournamentPopup* popup = OpenTournamentPopup(game);
  ASSERT_NE(popup, nullptr);
  const std::size_t claims = game.Requests(kClaim);
  const int gold = game.w.user->GetGold();
  auto* reach = platform::SimulatedInternetReachability::Current();
  // Switched off only after the popup has opened, since loading the ranking needs the network.
  reach->SetInternetReachability(platform::NetworkReachability::NotReachable);
  game.Tap(popup->GetSceneReferences()._claimRewardButton.Get());
  auto* message = game.WaitForPopup<MessagePopup>();
  // Restored before the assertion, because a failing ASSERT leaves the test at once and would skip
  // the reset.
  reach->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(HasText(message->GetTransform(), "网络未连接!"));
  EXPECT_FALSE(game.TournamentBar()->IsGuildTournamentPopupShowing()) << "the flag goes with the popup";
  // Gives a delayed claim time to appear, so the unchanged request count below means that none was
  // sent.
  game.Settle();
  EXPECT_EQ(game.Requests(kClaim), claims);
  EXPECT_EQ(game.w.user->GetGold(), gold);
}

// The tournament is running here, so the missing countdown comes from having no team and not from
// the end time. The same tap on the bar must lead to the invitation instead of the ranking popup.
TEST(GuildTournamentPopupTest, WithoutATeamTheBarSaysJoinAndOpensTheInvitation) {
  FakeTeamEvent event = TournamentEvent(false);
  TeamEventGame game(event, /*inTeam=*/false);
  GuildTournamentBarUI* bar = game.TournamentBar();
  ASSERT_TRUE(IsShown(bar));
  EXPECT_EQ(bar->GetSceneReferences()._timerText->GetText(), "Join");
  EXPECT_FALSE(bar->IsCountdownRunning());
  game.Tap(bar);
  ASSERT_NE(game.WaitForPopup<GuildJoinStarTournamentPopup>(), nullptr);
}

}  // namespace
}  // namespace orvane
