// The team star chest screens through the shipped game against the fake backend: the menu bar's
// countdown and its end, the chest popup's five states and its claims, and the opened chest's
// grants with their fly-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MessagePopup.h"
#include "game/core/TimeController.h"
#include "game/menu/MenuPages.h"
#include "game/menu/MenuUI.h"
#include "game/rewards/LifeController.h"
#include "game/teams/screens/GuildChestMemberItem.h"
#include "game/teams/screens/GuildJoinStarChestPopup.h"
#include "game/teams/screens/GuildStarChestPopup.h"
#include "game/teams/screens/GuildStarChestRewardPopup.h"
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

// The two paths serve both to script the fake backend's next answer and to count the requests
// sent.
constexpr const char* kActive = "/guild/getActiveGuildEvent";
constexpr const char* kClaim = "/guild/claimGuildStarChestReward";
// ChestAnswer names this id. A test makes the chest opened or unopened by setting the player's
// last claimed id to this value or to another one.
constexpr const char* kChestId = "chest-A";

FakeTeamEvent ChestEvent(int secondsLeft = 3600) {
  FakeTeamEvent event;
  event.type = 1;
  // The end is counted from the backend's clock, so the seconds left do not depend on the device's
  // clock.
  event.chestEnd = BackendNow() + secondsLeft;
  return event;
}

// An active-event answer naming the chest, with four members: the leader, the player (empty id),
// the co-leader and one more.
BackendScript ChestAnswer(bool completed, bool earned, int total = 60, int required = 100) {
  // The leader is in the list of earners in both cases. A chest the player has not earned
  // therefore has a list without the player, not an empty one, and the search through it is really
  // tested.
  Json earnedBy = Json::array();
  if (earned) earnedBy.push_back("");
  earnedBy.push_back("lead1");
  // The stars add up to 40 + 30 + 20 + 5 = 95, while the default total is 60. The progress text
  // must therefore come from the team's total and not from a sum over the members.
  Json members = Json::array({Json{{"memberId", "lead1"}, {"nickname", "Lead"}, {"collectedStarCount", 40}},
                              Json{{"memberId", ""}, {"nickname", "Me"}, {"collectedStarCount", 30}},
                              Json{{"memberId", "m2"}, {"nickname", "Co"}, {"collectedStarCount", 20}},
                              Json{{"memberId", "m3"}, {"nickname", "Fourth"}, {"collectedStarCount", 5}}});
  // The answer's end lies an hour ahead whatever end the running event was given.
  const int end = BackendNow() + 3600;
  Json chest{{"guildName", "Ants"},
             {"badgeId", 3},
             {"leaderMemberId", "lead1"},
             {"coLeaderMemberId", "m2"},
             {"starChestData",
              {{"guildStarChestId", kChestId},
               {"endTimestamp", end},
               {"requiredStarCount", required},
               {"totalCollectedStarCount", total},
               {"isCompleted", completed},
               {"earnedRewardChestMembers", earnedBy}}},
             {"members", members}};
  // Event type 1 matches the type set in ChestEvent; a different type makes the popup close, which
  // a test below uses.
  return BackendScript{.members =
                           Json{{"serverReturnCode", 0},
                                {"activeGuildEventType", 1},
                                {"guildStarChestResponse",
                                 {{"guildId", "t1"}, {"guildStarChestEndTimestamp", end}, {"guildStarChest", chest}}}}};
}

// Taps the bar and waits until the popup has its chest.
GuildStarChestPopup* OpenChestPopup(TeamEventGame& game) {
  game.Tap(game.ChestBar());
  GuildStarChestPopup* popup = game.WaitForPopup<GuildStarChestPopup>();
  // The failure is reported with the popup that is on screen instead, and null is returned, so
  // callers assert on the result before they use it.
  if (popup == nullptr) {
    ADD_FAILURE() << "shown: " << game.SupportLines("ShowGuildStarChestPopup") << " active: "
                  << (game.Popups().GetCurrentActivePopup()
                          ? game.Popups().GetCurrentActivePopup()->GetGameObject()->GetName()
                          : "none");
    return nullptr;
  }
  // The popup appears before its answer has arrived. Tests that read its parts need the stored
  // chest data, so waiting for the popup alone would be too early.
  game.w.StepUntil([&] { return popup->CurrentGuildStarChestData().has_value(); });
  game.w.world.Step(2);
  return popup;
}

// "HH:MM:SS" from an hour left, "MM:SS" under it.
bool IsCountdownText(const std::string& text) {
  // "01:59:59" has eight characters with colons at 2 and 5, and "59:59" has five with one at 2.
  // The check covers the layout and not the ranges, so "99:99" would pass too.
  const bool longForm = text.size() == 8 && text[2] == ':' && text[5] == ':';
  const bool shortForm = text.size() == 5 && text[2] == ':';
  return (longForm || shortForm) &&
         std::all_of(text.begin(), text.end(), [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
}

TEST(GuildStarChestPopupTest, TheBarCountsDownAndItsEndHidesTheBarAndClosesThePopup) {
  // Two hours keep the text in its long form for the whole test; with one hour, the first tick
  // would already drop it to minutes and seconds.
  TeamEventGame game(ChestEvent(7200));
  GuildStarChestBarUI* bar = game.ChestBar();
  ASSERT_TRUE(IsShown(bar));
  const auto& r = bar->GetSceneReferences();
  EXPECT_TRUE(IsShown(r._timerParent.Get()));
  // The text shows the time left at its last tick, at most a second ago.
  auto shown = [&] {
    const int left = game.chest->GetRemainingTimestampToGuildStarChestFinish();
    const std::string text = r._timerText->GetText();
    return text == TimeController::GetPrettyTimeTextAlternate(left, true) ||
           text == TimeController::GetPrettyTimeTextAlternate(left + 1, true);
  };
  EXPECT_TRUE(IsCountdownText(r._timerText->GetText())) << r._timerText->GetText();
  EXPECT_EQ(r._timerText->GetText().size(), 8u) << "two hours left: hours, minutes and seconds";
  EXPECT_TRUE(shown()) << r._timerText->GetText();
  const std::string before = r._timerText->GetText();
  // After three seconds the text must both fit the time left and differ from the earlier one, so a
  // text that was written once and never refreshed fails.
  game.w.world.StepSeconds(3.0);
  EXPECT_TRUE(shown()) << r._timerText->GetText();
  EXPECT_NE(r._timerText->GetText(), before) << "the countdown ticks in real time";

  GuildStarChestPopup* popup = OpenChestPopup(game);
  ASSERT_NE(popup, nullptr);
  // The flag is set by the popup's open event, which also shows that the bar is subscribed.
  EXPECT_TRUE(bar->IsGuildStarChestPopupShowing());
  EXPECT_TRUE(IsCountdownText(popup->GetSceneReferences()._progressText->GetText()));

  // The chest ends while its popup is up: the bar's next tick hides the bar and closes the popup.
  game.w.world.Clock().AdvanceSeconds(7200);
  // The clock has jumped to the end, and a second and a half gives the countdown time for the tick
  // that notices it.
  game.w.world.StepSeconds(1.5);
  EXPECT_FALSE(IsShown(bar->GetGameObject()));
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

// All five outcomes of ArrangeState run through one table, so texts, parts and list position are
// checked together.
TEST(GuildStarChestPopupTest, TheFiveStatesShowTheirPartsTextsAndListPositions) {
  struct Case {
    const char* what;
    bool completed, opened, earned;
    bool claimState;
    const char* progress;  // "" hidden, "time" a countdown
    const char* desc;      // "" hidden
    bool shadow;
    float listY;
  };
  // The first row is also earned, which shows that an opened chest takes precedence over a claim.
  // In the third row the chest is complete but the player did not earn it, so the claim condition
  // fails and the waiting text shows.
  const Case cases[] = {
      {"completed and opened", true, true, true, false, "Completed", "You made it! Congratulations!", true, -1286},
      {"completed, earned", true, false, true, true, "", "", false, -1030},
      {"completed, not earned", true, false, false, false, "Completed", "Wait for the next Chest!", true, -1286},
      {"running, opened", false, true, false, false, "time", "You already opened Chest!", true, -1286},
      {"running", false, false, false, false, "time", "", false, -1110},
  };
  // The cases share one game and open the popup one after another, so a state left behind by one
  // case would show up in the next.
  TeamEventGame game(ChestEvent());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The other id is not empty, so an unopened chest is recognised by comparing ids and not just
    // because no id is stored.
    game.w.user->SetLastClaimedGuildStarChestId(c.opened ? kChestId : "chest-before");
    // The answer is scripted before the tap, since opening the popup sends the request.
    game.w.backend.ScriptNext(kActive, ChestAnswer(c.completed, c.earned));
    GuildStarChestPopup* popup = OpenChestPopup(game);
    ASSERT_NE(popup, nullptr);
    const auto& r = popup->GetSceneReferences();
    EXPECT_EQ(IsShown(r._claimStateParent.Get()), c.claimState);
    // The active part and the claim part exclude each other in every state.
    EXPECT_EQ(IsShown(r._activeStateParent.Get()), !c.claimState);
    EXPECT_TRUE(IsShown(r._progressParent.Get()));
    EXPECT_EQ(IsShown(r._transparentShadow.Get()), c.shadow);
    const std::string progress = c.progress;
    EXPECT_EQ(IsShown(r._progressText.Get()), !progress.empty());
    if (progress == "time") {
      EXPECT_TRUE(IsCountdownText(r._progressText->GetText())) << r._progressText->GetText();
    } else if (!progress.empty()) {
      EXPECT_EQ(r._progressText->GetText(), progress);
    }
    const std::string desc = c.desc;
    EXPECT_EQ(IsShown(r._progressDescText.Get()), !desc.empty());
    if (!desc.empty()) {
      EXPECT_EQ(r._progressDescText->GetText(), desc);
    }
    EXPECT_EQ(r._guildChestMembersScrollRectTransform->GetAnchoredPosition(), engine::Vec2(0, c.listY));
    EXPECT_FALSE(IsShown(r._preloader.Get()));
    EXPECT_FALSE(IsShown(r._warning.Get()));
    // Total and required are the defaults 60 and 100, so the text reads "60/100" and the fill is
    // 0.6 in all five cases.
    EXPECT_EQ(r._remainingProgressText->GetText(), "60/100");
    EXPECT_FLOAT_EQ(r._remainingProgressImage->GetFillAmount(), 0.6f);
    EXPECT_EQ(popup->MemberRowCount(), 4u);
    // The popup is closed before the next case, and the bar's flag has to fall with it.
    popup->OnCloseButtonClicked();
    ASSERT_TRUE(game.StepUntilNoPopup());
    EXPECT_FALSE(game.ChestBar()->IsGuildStarChestPopupShowing());
  }
}

// A server error and a lost connection keep the popup up with a warning, while an answer about a
// different event closes it. Each way has to run the close callback once.
TEST(GuildStarChestPopupTest, AnUnusableAnswerShowsTheWarningAndAnotherEventClosesThePopup) {
  enum class Answer { ServerError, NoAnswerOffline, AnotherEvent };
  TeamEventGame game(ChestEvent());
  auto* reach = platform::SimulatedInternetReachability::Current();
  for (const Answer answer : {Answer::ServerError, Answer::NoAnswerOffline, Answer::AnotherEvent}) {
    SCOPED_TRACE(static_cast<int>(answer));
    int closes = 0;
    // The counter lives for one pass of the loop and is captured by reference, so both ways out of
    // the pass unsubscribe before it goes.
    auto subscription = game.chest->OnGuildStarChestPopupClose.Subscribe([&] { ++closes; });
    if (answer == Answer::ServerError) game.w.backend.ScriptNext(kActive, BackendScript{.code = 5});
    if (answer == Answer::NoAnswerOffline) {
      // The held answer lets the request leave while the network is still up; the test then takes
      // the connection away before the failure arrives.
      game.w.backend.ScriptNext(kActive, BackendScript{.fault = testing_support::BackendFault::Http500, .held = true});
    }
    if (answer == Answer::AnotherEvent) {
      game.w.backend.ScriptNext(kActive,
                                BackendScript{.members = Json{{"serverReturnCode", 0}, {"activeGuildEventType", 0}}});
    }
    game.Tap(game.ChestBar());
    // This popup may be gone again before a wait could see it, so the test waits for the close
    // callback instead.
    if (answer == Answer::AnotherEvent) {
      ASSERT_TRUE(game.w.StepUntil([&] { return closes == 1; })) << "closed with its close callback";
      ASSERT_TRUE(game.StepUntilNoPopup());
      game.chest->OnGuildStarChestPopupClose.Unsubscribe(subscription);
      continue;
    }
    GuildStarChestPopup* popup = game.WaitForPopup<GuildStarChestPopup>();
    ASSERT_NE(popup, nullptr);
    if (answer == Answer::NoAnswerOffline) {
      // The connection goes while the request travels, and it comes back without an answer.
      ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
      // The connection goes before the answer is released, so the failure is handled offline and
      // the warning names the connection, not the server.
      reach->SetInternetReachability(platform::NetworkReachability::NotReachable);
      game.w.backend.ReleaseHeldAnswers();
    }
    const auto& r = popup->GetSceneReferences();
    ASSERT_TRUE(game.w.StepUntil([&] { return IsShown(r._warning.Get()); }));
    EXPECT_FALSE(IsShown(r._preloader.Get()));
    EXPECT_EQ(r._warningText->GetText(),
              answer == Answer::ServerError ? "Server Error!\nTry Again Later" : "No Connection");
    // The active part was switched off by ResetView and no chest data arrived to switch it on.
    EXPECT_FALSE(IsShown(r._activeStateParent.Get()));
    // The network comes back before the next pass, which needs it to reach the backend.
    reach->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    game.PressBack();
    ASSERT_TRUE(game.StepUntilNoPopup());
    EXPECT_EQ(closes, 1);
    game.chest->OnGuildStarChestPopupClose.Unsubscribe(subscription);
  }
}

// The rows are read from the scene as built, so the test covers both the arguments the popup
// passes and what each row makes of them.
TEST(GuildStarChestPopupTest, MemberRowsShowMedalsTheOwnRowAndTheTitles) {
  TeamEventGame game(ChestEvent());
  game.w.backend.ScriptNext(kActive, ChestAnswer(false, false));
  GuildStarChestPopup* popup = OpenChestPopup(game);
  ASSERT_NE(popup, nullptr);
  std::vector<GuildChestMemberItem*> rows;
  engine::RectTransform* container = popup->GetSceneReferences()._guildChestMembersContainer.Get();
  // Children without the member component are left out; the others keep the order in which the
  // popup made them, which is the order of the answer.
  for (engine::Transform* child : container->Children()) {
    if (auto* row = child->GetGameObject()->GetComponent<GuildChestMemberItem>()) rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), 4u);
  // Rank 1 to 3 wear their medal; rank 4 shows its number.
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& r = rows[i]->GetSceneReferences();
    ASSERT_EQ(r._rankImages.size(), 3u);
    EXPECT_EQ(IsShown(r._rankText.Get()), i == 3);
    // Row 0 shows the first medal alone, row 1 the second and row 2 the third. Row 3 matches no
    // medal and shows its number.
    for (std::size_t m = 0; m < 3; ++m) EXPECT_EQ(IsShown(r._rankImages[m].Get()), m == i);
  }
  EXPECT_EQ(rows[3]->GetSceneReferences()._rankText->GetText(), "4");
  // The indexes follow ChestAnswer: leader, player, co-leader, then a member without a title.
  const auto& leader = rows[0]->GetSceneReferences();
  const auto& me = rows[1]->GetSceneReferences();
  const auto& coLeader = rows[2]->GetSceneReferences();
  // The player's own row has its own background and title colours, and the leader's row serves as
  // the ordinary one to compare with.
  EXPECT_EQ(me._backgroundImage->GetColor(), engine::Color::FromBytes(255, 186, 0)) << "the empty id is the player's";
  EXPECT_EQ(leader._backgroundImage->GetColor(), engine::Color::FromBytes(58, 58, 58));
  EXPECT_TRUE(IsShown(leader._leaderParent.Get()));
  EXPECT_FALSE(IsShown(leader._coLeaderParent.Get()));
  EXPECT_TRUE(IsShown(coLeader._coLeaderParent.Get()));
  EXPECT_EQ(leader._nicknameText->GetGameObject()->GetRectTransform()->GetAnchoredPosition(),
            engine::Vec2(279.6f, 27.0f));
  EXPECT_EQ(leader._leaderTitleText->GetColor(), engine::Color::FromBytes(153, 153, 153));
  EXPECT_EQ(me._leaderTitleText->GetColor(), engine::Color::FromBytes(161, 119, 3));
  EXPECT_EQ(me._collectedStarCountText->GetText(), "30");
}

// The fill is a static function of the data, so no game is started.
TEST(GuildStarChestPopupTest, AFillWithNothingRequiredIsFullOnlyWhenCompleted) {
  GuildStarChestDataDTO data;
  data.requiredStarCount = 0;
  data.totalCollectedStarCount = 7;
  // Seven stars with nothing required must give 0 and not a division by zero.
  EXPECT_FLOAT_EQ(GuildStarChestPopup::ProgressFill(data), 0.0f);
  data.isCompleted = true;
  EXPECT_FLOAT_EQ(GuildStarChestPopup::ProgressFill(data), 1.0f);
  data.requiredStarCount = 10;
  data.totalCollectedStarCount = 4;
  // The chest is still marked completed, yet 4 of 10 gives 0.4: completion matters only while
  // nothing is required.
  EXPECT_FLOAT_EQ(GuildStarChestPopup::ProgressFill(data), 0.4f);
}

Json RewardJson() {
  // Type 1 comes twice, with 1 and 2, so the player must gain 3 of it; type 2 comes once with 2.
  // The list has five entries so that one goes beyond the popup's slots.
  Json powerUps =
      Json::array({Json{{"powerUpType", 1}, {"powerUpAmount", 1}}, Json{{"powerUpType", 2}, {"powerUpAmount", 2}},
                   Json{{"powerUpType", 3}, {"powerUpAmount", 1}}, Json{{"powerUpType", 4}, {"powerUpAmount", 1}},
                   Json{{"powerUpType", 1}, {"powerUpAmount", 2}}});
  return Json{{"lifeRewardAmount", 1}, {"goldRewardAmount", 50}, {"powerUpRewardList", powerUps}};
}

// The four outcomes of a claim run in one game, each from a freshly opened chest that can be
// claimed.
TEST(GuildStarChestPopupTest, ClaimsAnswered0And196AndOtherCodesAndWithoutNetwork) {
  enum class Answer { Ok, AlreadyOpened, Other, NoNetwork };
  const Answer answers[] = {Answer::Ok, Answer::AlreadyOpened, Answer::Other, Answer::NoNetwork};
  TeamEventGame game(ChestEvent());
  auto* reach = platform::SimulatedInternetReachability::Current();
  for (const Answer answer : answers) {
    SCOPED_TRACE(static_cast<int>(answer));
    // The first two answers carry this chest's id as the last claimed one. Without this reset the
    // next pass would open in the opened state and have no claim to tap.
    game.w.user->SetLastClaimedGuildStarChestId("chest-before");
    game.w.backend.ScriptNext(kActive, ChestAnswer(true, true, 100, 100));
    GuildStarChestPopup* popup = OpenChestPopup(game);
    ASSERT_NE(popup, nullptr);
    const auto& r = popup->GetSceneReferences();
    ASSERT_TRUE(IsShown(r._claimStateParent.Get()));
    // Requests add up over the passes, so each pass compares with the count before its own tap.
    const std::size_t claims = game.Requests(kClaim);
    switch (answer) {
      case Answer::Ok:
        game.w.backend.ScriptNext(kClaim, BackendScript{.members = Json{{"serverReturnCode", 0},
                                                                        {"lastClaimedGuildStarChestId", kChestId},
                                                                        {"guildStarChestReward", RewardJson()}}});
        break;
      case Answer::AlreadyOpened:
        // The answer with 196 also carries the chest id, which is what makes the arranged state
        // come out as opened.
        game.w.backend.ScriptNext(kClaim, BackendScript{.members = Json{{"serverReturnCode", 196},
                                                                        {"lastClaimedGuildStarChestId", kChestId}}});
        break;
      // This code is neither 0 nor 196, so it takes the path that only asks the player to try
      // again.
      case Answer::Other: game.w.backend.ScriptNext(kClaim, BackendScript{.code = 195}); break;
      // The network goes after the popup has loaded, so it is the claim that meets the missing
      // connection and not the opening.
      case Answer::NoNetwork: reach->SetInternetReachability(platform::NetworkReachability::NotReachable); break;
    }
    game.Tap(r._claimGuildChestRewardButton.Get());
    if (answer == Answer::NoNetwork) {
      auto* message = game.WaitForPopup<MessagePopup>();
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(game.Requests(kClaim), claims) << "nothing is sent";
      EXPECT_TRUE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveInHierarchy());
      // The close callback must also run on this way out, or the bar would go on believing that
      // its popup is up.
      EXPECT_FALSE(game.ChestBar()->IsGuildStarChestPopupShowing()) << "the flag goes with the popup";
      // The connection is restored before the next use, and the pass ends early because it has no
      // request to wait for.
      reach->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
      message->OnCloseButtonClicked();
      ASSERT_TRUE(game.StepUntilNoPopup());
      continue;
    }
    ASSERT_TRUE(game.WaitFor(kClaim, claims + 1));
    switch (answer) {
      case Answer::Ok: {
        auto* reward = game.WaitForPopup<GuildStarChestRewardPopup>();
        ASSERT_NE(reward, nullptr) << "the reward popup follows the closed chest popup";
        EXPECT_TRUE(game.w.HasSupportLine("Guild Star Chest Reward Claimed. Gold: 50"));
        // The id is stored with the successful claim, so the chest would count as opened the next
        // time.
        EXPECT_EQ(game.w.user->GetLastClaimedGuildStarChestId(), kChestId);
        reward->Close();
        ASSERT_TRUE(game.StepUntilNoPopup());
        break;
      }
      case Answer::AlreadyOpened:
        EXPECT_EQ(game.InfoText(), "宝箱已经打开!");
        // The same popup is still up: this answer changes its state in place.
        EXPECT_EQ(game.ActivePopup<GuildStarChestPopup>(), popup);
        EXPECT_FALSE(IsShown(r._claimStateParent.Get()));
        EXPECT_EQ(r._progressDescText->GetText(), "You made it! Congratulations!");
        // The list has moved from the claim position to the opened one, which shows that the state
        // was arranged again after the claim part was hidden.
        EXPECT_EQ(r._guildChestMembersScrollRectTransform->GetAnchoredPosition(), engine::Vec2(0, -1286));
        popup->OnCloseButtonClicked();
        ASSERT_TRUE(game.StepUntilNoPopup());
        break;
      case Answer::Other:
        EXPECT_EQ(game.InfoText(), "请稍候重试!");
        EXPECT_EQ(game.ActivePopup<GuildStarChestPopup>(), popup);
        EXPECT_TRUE(IsShown(r._claimStateParent.Get()));
        // The preloader locked the button at the tap, and the answer has to unlock it even though
        // the claim failed.
        EXPECT_TRUE(r._claimGuildChestRewardButton->IsInteractable());
        popup->OnCloseButtonClicked();
        ASSERT_TRUE(game.StepUntilNoPopup());
        break;
      case Answer::NoNetwork: break;
    }
  }
}

std::int32_t PowerUps(const UserController& user, PowerUpTypes type) {
  std::int32_t total = 0;
  // The player's list may hold several entries of one type, so the amounts are summed over all of
  // them.
  for (const PowerUpDTO& p : user.GetPowerUpList()) total += p.powerUpType == type ? p.powerUpAmount : 0;
  return total;
}

// The reward belongs to the player once it is claimed, so opening the chest, closing it unopened
// and pressing the back key must all grant the same amounts.
TEST(GuildStarChestPopupTest, OpeningTheChestGrantsWithFlyInsAndClosingItUnopenedGrantsToo) {
  enum class Way { OpenThenClaim, CloseUnopened, BackKeyUnopened };
  for (const Way way : {Way::OpenThenClaim, Way::CloseUnopened, Way::BackKeyUnopened}) {
    SCOPED_TRACE(static_cast<int>(way));
    // A new game for each way keeps gold, lives and log lines apart, so the exact counts below
    // hold.
    TeamEventGame game(ChestEvent());
    UserController& user = *game.w.user;
    LifeController& lives = *game.w.registry->LifeController;
    // Full lives lie two fill units ahead, which leaves room for the life the chest gives.
    user.SetFullLifeTimestamp(game.time->GetClientUTCTimestamp() + 2 * LifeController::kUnitFillSeconds);
    user.SetLastClaimedGuildStarChestId("chest-before");
    game.w.backend.ScriptNext(kActive, ChestAnswer(true, true, 100, 100));
    GuildStarChestPopup* popup = OpenChestPopup(game);
    ASSERT_NE(popup, nullptr);
    game.w.backend.ScriptNext(kClaim, BackendScript{.members = Json{{"serverReturnCode", 0},
                                                                    {"lastClaimedGuildStarChestId", kChestId},
                                                                    {"guildStarChestReward", RewardJson()}}});
    game.Tap(popup->GetSceneReferences()._claimGuildChestRewardButton.Get());
    GuildStarChestRewardPopup* reward = game.WaitForPopup<GuildStarChestRewardPopup>();
    ASSERT_NE(reward, nullptr);
    const auto& r = reward->GetSceneReferences();
    EXPECT_EQ(r._claimRewardText->GetText(), "Open");
    EXPECT_FALSE(IsShown(r._rewardsCanvasGroup.Get()));

    // The amounts are read after the claim was answered but before the chest is opened or closed.
    // The gains expected below therefore come from the reward popup and not from the claim answer.
    const int gold = user.GetGold();
    const int life = lives.GetCurrentLife();
    const int hints = PowerUps(user, PowerUpTypes::Hint);
    const int shuffles = PowerUps(user, PowerUpTypes::Shuffle);
    // The shown text is kept apart from the player's gold, because a frozen bar must lag behind
    // it.
    const std::string shownGold = game.GoldBar().GetSceneReferences()._goldAmountText->GetText();
    if (way == Way::OpenThenClaim) {
      // The first tap opens the chest and shows the content; the same button then reads "Claim"
      // and takes a second tap to close the popup.
      game.Tap(r._claimRewardButton.Get());
      EXPECT_TRUE(reward->IsChestOpened());
      EXPECT_EQ(r._claimRewardText->GetText(), "Claim");
      EXPECT_FALSE(r._claimRewardButton->IsInteractable()) << "until the content has faded in";
      EXPECT_EQ(r._goldRewardText->GetText(), "+50");
      EXPECT_EQ(r._lifeRewardText->GetText(), "+1");
      for (std::size_t j = 0; j < GuildStarChestRewardPopup::kPowerUpSlotCount; ++j) {
        EXPECT_TRUE(IsShown(r._powerUpRewardsRectTransform[j].Get())) << j;
      }
      // Index 1 is the second entry of the reward, whose amount is 2.
      EXPECT_EQ(r._powerUpRewardsText[1]->GetText(), "+2");
      EXPECT_EQ(r._chestImage->GetSprite(), r._guildChestOpenSprite);
      // The reward holds gold and a life, so the menu bar's handler for the opened chest freezes
      // both status bars.
      EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
      EXPECT_TRUE(game.LifeBar().IsLifeBarFreezed());
      // After this time the chest has reached its place and the button is enabled, while the gold
      // text must still read as before.
      game.w.world.StepSeconds(0.7);
      EXPECT_FLOAT_EQ(r._chestImage->GetGameObject()->GetRectTransform()->GetAnchoredPosition().y, -350.0f);
      EXPECT_TRUE(r._claimRewardButton->IsInteractable());
      EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), shownGold) << "frozen until the fly-in";
      game.Tap(r._claimRewardButton.Get());
    } else if (way == Way::CloseUnopened) {
      reward->OnCloseButtonClicked();
    } else {
      game.PressBack();
    }
    ASSERT_TRUE(game.StepUntilNoPopup());
    // The player's amounts are checked as soon as the popup is gone, before the fly-in has to
    // finish, because the grant does not wait for the animation.
    EXPECT_EQ(user.GetGold(), gold + 50);
    EXPECT_EQ(lives.GetCurrentLife(), life + 1);
    EXPECT_EQ(PowerUps(user, PowerUpTypes::Hint), hints + 3) << "the fifth entry is granted without a slot";
    EXPECT_EQ(PowerUps(user, PowerUpTypes::Shuffle), shuffles + 2);
    // Exactly one line shows that opening and then claiming does not grant the reward twice.
    EXPECT_EQ(game.SupportLines("Team Chest Opened. Gold: 50"), 1);
    // The bars thaw after the popup has gone. Both freezes and the running collection have to end
    // before the text is compared.
    ASSERT_TRUE(game.w.StepUntil(
        [&] {
          return !game.GoldBar().IsGoldBarFreezed() && !game.GoldBar().IsCollectRunning() &&
                 !game.LifeBar().IsLifeBarFreezed();
        },
        1200));
    game.w.world.StepSeconds(2.0);
    // In the end the shown gold must match the player's gold in all three ways, including those
    // where the chest was never opened.
    EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(user.GetGold()))
        << "started at " << gold;
  }
}

// This covers the part of the claim callback that runs although its popup is closed.
TEST(GuildStarChestPopupTest, AClaimAnsweredAfterThePopupClosedStillQueuesTheRewardPopup) {
  TeamEventGame game(ChestEvent());
  game.w.user->SetLastClaimedGuildStarChestId("chest-before");
  game.w.backend.ScriptNext(kActive, ChestAnswer(true, true, 100, 100));
  GuildStarChestPopup* popup = OpenChestPopup(game);
  ASSERT_NE(popup, nullptr);
  game.w.backend.ScriptNext(kClaim, BackendScript{.members = Json{{"serverReturnCode", 0},
                                                                  {"lastClaimedGuildStarChestId", kChestId},
                                                                  {"guildStarChestReward", RewardJson()}},
                                                  .held = true});
  game.Tap(popup->GetSceneReferences()._claimGuildChestRewardButton.Get());
  // The claim must have reached the backend before the popup closes, or the test would not cover a
  // late answer.
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  popup->OnCloseButtonClicked();
  ASSERT_TRUE(game.StepUntilNoPopup());
  // The gold is read while the claim is still unanswered, so the gain at the end covers both the
  // answer and the grant.
  const int gold = game.w.user->GetGold();
  game.w.backend.ReleaseHeldAnswers();
  // The reward popup can come only from the copied claim callback, as the chest popup closed
  // earlier.
  GuildStarChestRewardPopup* reward = game.WaitForPopup<GuildStarChestRewardPopup>();
  ASSERT_NE(reward, nullptr);
  // Closing the chest unopened is enough to grant the 50 gold.
  reward->OnCloseButtonClicked();
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(game.w.user->GetGold(), gold + 50);
}

// The bar must not close a popup that merely took the chest popup's place.
TEST(GuildStarChestPopupTest, AfterAClaimWithoutNetworkTheChestsEndLeavesTheMessagePopupUp) {
  TeamEventGame game(ChestEvent(7200));
  game.w.user->SetLastClaimedGuildStarChestId("chest-before");
  game.w.backend.ScriptNext(kActive, ChestAnswer(true, true, 100, 100));
  GuildStarChestPopup* popup = OpenChestPopup(game);
  ASSERT_NE(popup, nullptr);
  auto* reach = platform::SimulatedInternetReachability::Current();
  reach->SetInternetReachability(platform::NetworkReachability::NotReachable);
  game.Tap(popup->GetSceneReferences()._claimGuildChestRewardButton.Get());
  auto* message = game.WaitForPopup<MessagePopup>();
  reach->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_NE(message, nullptr);
  // The flag has already fallen, so the bar's last tick has no popup to close. Its check of the
  // popup's type would spare the message as well.
  EXPECT_FALSE(game.ChestBar()->IsGuildStarChestPopupShowing());

  // The jump passes the event's end at two hours and also the end in the answer, which lies one
  // hour ahead.
  game.w.world.Clock().AdvanceSeconds(7200);
  game.w.world.StepSeconds(2.0);
  EXPECT_FALSE(IsShown(game.ChestBar()->GetGameObject())) << "the chest has ended";
  EXPECT_EQ(game.ActivePopup<MessagePopup>(), message) << "the bar's end closes no other popup";
}

// The chest is running, so the bar shows even without a team; team membership decides which popup
// a tap opens.
TEST(GuildStarChestPopupTest, WithoutATeamTheBarInvitesToJoinAndTheJoinButtonOpensTheTeamPage) {
  TeamEventGame game(ChestEvent(), /*inTeam=*/false);
  GuildStarChestBarUI* bar = game.ChestBar();
  ASSERT_TRUE(IsShown(bar));
  game.Tap(bar);
  auto* join = game.WaitForPopup<GuildJoinStarChestPopup>();
  ASSERT_NE(join, nullptr);
  game.PressBack();
  // The steps give a closing popup time to go, so finding it still there means that the back key
  // was ignored.
  game.w.world.Step(30);
  EXPECT_EQ(game.ActivePopup<GuildJoinStarChestPopup>(), join) << "the back key leaves it open";
  engine::Transform* button = join->GetTransform()->Find("JoinButton");
  ASSERT_NE(button, nullptr);
  game.Tap(button->GetGameObject()->GetComponent<engine::Button>());
  ASSERT_TRUE(game.StepUntilNoPopup());
  // The join button's event reaches the bar, whose handler makes the team page the current one.
  EXPECT_EQ(game.Menu().GetSceneReferences()._menuUI->CurrentMenuPage(), MenuPages::GuildMenu);
}

}  // namespace
}  // namespace orvane
