/*
 * Drives the menu scene through a simulated game: each test sets up a profile, clock or snapshot,
 * opens the menu, presses its controls and then reads the scene, the logs and the simulated
 * platform. Profile changes that the menu reads at its start take effect only when the scene is
 * opened again, and reopening makes a new controller, so scene references must be fetched afresh
 * afterwards. Nothing moves on by itself: popups, purchases, scene changes and backend answers
 * advance only while the test steps the world, mostly under a step limit. The closing group shares
 * a fixture that counts entries into the level scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/MessagePopup.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoLogController.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"
#include "game/menu/LifePopup.h"
#include "game/menu/MenuPopupChoice.h"
#include "game/menu/MenuTestSupport.h"
#include "game/menu/NicknamePopup.h"
#include "game/menu/PlayButtonAnimator.h"
#include "game/monetisation/InAppOfferPopup.h"
#include "game/profile/Progress.h"
#include "game/profile/SaveProgressController.h"
#include "game/rankings/LeaderboardPopup.h"
#include "game/teams/screens/GoldHelpPopup.h"
#include "platform/device/SimulatedSystemActions.h"
#include "platform/signin/SimulatedPlayGamesSignIn.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::Find;
using testing_support::MenuGame;
using testing_support::WorldOptions;

namespace {

// Where each fragment first appears in the log from `from` on; -1 when it does not.
int IndexOf(const std::vector<testing_support::LogEntry>& log, const std::string& fragment, int from) {
  // A negative start is read as 0, so a caller may pass on an earlier -1 without indexing before
  // the log.
  for (int i = std::max(from, 0); i < static_cast<int>(log.size()); ++i) {
    if (log[static_cast<std::size_t>(i)].message.find(fragment) != std::string::npos) return i;
  }
  return -1;
}

// Logging is a static switch shared by the whole process, so the guard turns it off again even
// when an ASSERT leaves the test early. The destructor sets false rather than the former value, so
// guards must not be nested.
struct LoggingOn {
  LoggingOn() { VexoLogController::IsLoggingEnabled = true; }
  ~LoggingOn() { VexoLogController::IsLoggingEnabled = false; }
};

// ---- Start order ------------------------------------------------------------------------------

TEST(MenuSceneControllerTest, TheMenuStartsInItsFixedOrderAndAsksEveryAutomaticPopupInTurn) {
  // Building the game already opens the menu once; the visit under test is the second one, which
  // is why the visit counter is expected to be 2 below.
  MenuGame game;
  LoggingOn logging;
  game.User().SetUserLevel(10);  // teams are unlocked, so the team event is asked for
  // Drops the lines of the first visit, which hold the same step names and could otherwise satisfy
  // the search.
  game.world.ClearLog();
  // The support lines are compared with this baseline, so exactly one new line must come from the
  // reopened menu whatever was written before.
  const int supportLines = game.SupportLinesContaining("Current Game Screen -> Main Menu");
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.SupportLinesContaining("Current Game Screen -> Main Menu"), supportLines + 1);

  const std::vector<std::string> order = {
      "Menu start: offers",
      "Menu start: notifications",
      "Menu start: ad day rules",
      "Menu start: visit",
      "Menu start: arrangement",
      // The side bars, before the automatic popup.
      // The automatic popup: from level 5 the starter offer is due.
      "Automatic popup: StarterOffer",
      "Menu start: events",
      "Menu start: retention",
      // Without a session token the team event step sends nothing (GuildEventsTest).
      "Menu start: team event",
      "Menu start: gold help",
      "Menu start: lost orders",
  };
  const auto& log = game.world.Log();
  int at = 0;
  for (const std::string& fragment : order) {
    const int found = IndexOf(log, fragment, at);
    ASSERT_GE(found, 0) << "missing or out of order: " << fragment;
    // The next search starts just after this match, so a step logged too early is not found and
    // the test fails. Unrelated lines between two steps are allowed: matches at 4 and 9 pass,
    // while a second step found only at 2 does not.
    at = found + 1;
  }
  EXPECT_NE(game.ActivePopup<InAppOfferPopup>(), nullptr) << "the starter offer's popup shows";
  EXPECT_FALSE(game.world.HasLog("is not available"));
  EXPECT_EQ(game.Registry().SessionDataController->MainMenuShowAmount, 2);
  EXPECT_FALSE(game.Registry().SessionDataController->ShouldReturnMainMenuForChest);
}

// Rules are asked in list order and the asking stops at the first yes. For {false, true, true}
// rule 0 declines and rule 1 accepts, so the choice is 1 after two questions and rule 2 is never
// asked. With no yes, or no rules, the result is -1 and nothing is shown.
TEST(MenuSceneControllerTest, AChoiceShowsOnlyThePopupOfTheFirstRuleThatApplies) {
  struct Case {
    std::vector<bool> answers;
    int chosen;
    int asked;
  };
  // clang-format off
  const Case cases[] = {
      {{false, false, false}, -1, 3},
      {{true, true, false}, 0, 1},  // the daily chest wins over the lucky wheel
      {{false, true, true}, 1, 2},
      {{false, false, true}, 2, 3},
      {{}, -1, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    int asked = 0;
    // Kept as a list rather than a flag, so showing two popups, or the same one twice, fails too.
    std::vector<int> shown;
    std::vector<MenuPopupRule> rules;
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      // Copied into a local because the rule's test captures it by value and runs only after this
      // loop has ended.
      const bool answer = c.answers[i];
      rules.push_back({"rule" + std::to_string(i),
                       [&asked, answer] {
                         ++asked;
                         return answer;
                       },
                       [&shown, i] { shown.push_back(static_cast<int>(i)); }});
    }
    EXPECT_EQ(MenuPopupChoice::Choose(rules), c.chosen);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(shown, c.chosen < 0 ? std::vector<int>{} : std::vector<int>{c.chosen});
  }
  // A rule without a test never applies.
  bool shown = false;
  // A missing test counts as a no, so it must be checked before it is called: calling an empty
  // std::function would throw.
  EXPECT_EQ(MenuPopupChoice::Choose({{"empty", nullptr, [&] { shown = true; }}}), -1);
  EXPECT_FALSE(shown);
}

// ---- Level badge, bars and buttons ------------------------------------------------------------

TEST(MenuSceneControllerTest, TheLevelBadgeShowsTheLevelAndItsPlaceInTheHundred) {
  struct Case {
    int level;
    const char* text;
    float fill;
  };
  // The fill runs from 0.1 upwards within each hundred: level 99 gives 99 x 0.0082 + 0.1 = 0.9118,
  // and level 100 falls back to 0.1. The last row proves the cap: without it 10,000,001 would
  // leave a remainder of 1 and fill 0.1082, well outside the tolerance.
  const Case cases[] = {{1, "1", 0.1082f},
                        {99, "99", 0.9118f},
                        {100, "100", 0.1f},
                        {150, "150", 0.51f},
                        {10'000'000, "10000000", 0.1f},
                        {10'000'001, "10000000", 0.1f}};
  MenuGame game;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Must come before the menu is opened, since the badge is arranged during the scene's start.
    game.User().SetUserLevel(c.level);
    ASSERT_TRUE(game.OpenMenuAgain());
    // Fetched inside the loop because the controller of the previous case went away with its
    // scene.
    const auto& refs = game.Menu().GetSceneReferences();
    EXPECT_EQ(refs._levelCountText->GetText(), c.text);
    EXPECT_NEAR(refs._levelCountProgressImage->GetFillAmount(), c.fill, 1e-4f);
    EXPECT_NEAR(MenuSceneController::LevelProgressFill(c.level), c.fill, 1e-4f);
  }
}

TEST(MenuSceneControllerTest, TheBarsAndButtonsAreArrangedAtEveryStart) {
  MenuGame game;
  const auto& refs = game.Menu().GetSceneReferences();
  // These positions, the scale and the size are exact layout values, so a change to the menu's
  // layout has to be made here as well.
  EXPECT_EQ(refs._reachLevelQuestRectTransform->GetAnchoredPosition(), engine::Vec2(83, -88));
  EXPECT_EQ(refs._destroyBricksQuestRectTransform->GetAnchoredPosition(), engine::Vec2(-83, -88));
  EXPECT_EQ(refs._levelProgressContainer->GetAnchoredPosition(), engine::Vec2(0, 42.5f));
  EXPECT_EQ(refs._playButton->GetAnchoredPosition(), engine::Vec2(0, -127.5f));
  EXPECT_EQ(refs._levelProgressContainer->GetLocalScale(), engine::Vec3(1.13f));
  // Neither a piggy bank nor a team event in this build: the remove-ads holder keeps its full size.
  EXPECT_EQ(refs._removeAdsRectTransform->GetSizeDelta(), engine::Vec2(76, 72));
  for (const auto* bar :
       {&refs._inAppOfferBarUI, &refs._inAppOfferRemoveUI, &refs._specialOfferBarUI, &refs._incrementalOfferBarUI,
        &refs._guildStarChestBarUI, &refs._guildTournamentBarUI, &refs._piggyBankBarUI}) {
    EXPECT_FALSE((*bar)->ActiveSelf()) << (*bar)->GetName();
  }
  EXPECT_TRUE(refs._goldBarUI->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(refs._lifeBarUI->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(refs._shopButton->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(refs._settingsButton->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(refs._removeAdsButton->GetGameObject()->ActiveInHierarchy());
  EXPECT_EQ(refs._playButtonAnimator->CurrentState(), "PlayButtonAnim");

  // With the ads removed the remove-ads button stays hidden.
  game.User().SetAdsRemoved(true);
  // From here `refs` belongs to the closed scene; the check below therefore asks the new
  // controller for its references.
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_FALSE(game.Menu().GetSceneReferences()._removeAdsButton->GetGameObject()->ActiveSelf());
}

TEST(MenuSceneControllerTest, BuyingRemoveAdsFromItsButtonHidesTheHolder) {
  MenuGame game;
  const auto& refs = game.Menu().GetSceneReferences();
  game.Tap(refs._removeAdsButton.Get());
  // The purchase ends some frames after the tap, so the test waits for the holder to vanish and
  // only then reads the profile. The holder goes as a whole here, not just the button inside it.
  ASSERT_TRUE(game.world.StepUntil([&] { return !refs._removeAdsRectTransform->GetGameObject()->ActiveSelf(); }, 600));
  EXPECT_TRUE(game.User().IsAdsRemoved());
}

// ---- Retention milestones ---------------------------------------------------------------------

TEST(MenuSceneControllerTest, RetentionMilestonesEndAtTheHighestReached) {
  struct Case {
    int daysLater;
    int lastBefore;
    int lastAfter;
  };
  // A visit stores the highest milestone reached, skipping those missed: 20 days with 0 stored
  // goes directly to 14. Between milestones the stored day stays, so 10 days with 6 stored keeps
  // 6, and 30 days with 14 stored keeps 14.
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {3, 1, 3}, {6, 0, 6}, {20, 0, 14}, {10, 6, 6}, {14, 6, 14}, {30, 14, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.daysLater) + " days, stored " + std::to_string(c.lastBefore));
    // A new game for each case, so the days are counted from a fresh start and the clock advances
    // of earlier cases do not add up.
    MenuGame game;
    game.User().SetLastRetentionSendDay(c.lastBefore);
    game.world.Clock().AdvanceSeconds(static_cast<std::int64_t>(c.daysLater) * 86400);
    ASSERT_TRUE(game.OpenMenuAgain());
    EXPECT_EQ(game.User().GetLastRetentionSendDay(), c.lastAfter);
  }
}

// ---- Gold help --------------------------------------------------------------------------------

TEST(MenuSceneControllerTest, WaitingGoldHelpQueuesItsPopupAndItsClaimFliesTheGoldIn) {
  testing_support::FakeBackend backend(testing_support::kPepper, testing_support::kAdminKey);
  ASSERT_TRUE(backend.Start());
  // Points the game at the fake backend and clears the overrides on leaving the test, also after a
  // failed ASSERT, so later tests do not inherit them.
  struct Settings {
    explicit Settings(const testing_support::FakeBackend& b) { testing_support::UseBackend(b); }
    ~Settings() { engine::Settings::ClearOverrides(); }
  } settings(backend);
  // Declared after the backend and the settings: locals are destroyed in reverse order, so the
  // game is gone before its overrides are cleared and the backend is destroyed.
  MenuGame game;
  EXPECT_EQ(game.SupportLinesContaining("ShowGoldHelpPopup"), 0) << "no help waits";

  game.User().SetWaitingGoldHelpCount(25);
  // The waiting count is looked at when the menu starts, so setting it on an open menu is not
  // enough.
  ASSERT_TRUE(game.OpenMenuAgain());
  // The request is logged during the start, while the popup itself may become active later because
  // it is queued; hence the separate wait below.
  EXPECT_EQ(game.SupportLinesContaining("ShowGoldHelpPopup"), 1);
  ASSERT_TRUE(game.world.StepUntil([&] { return game.ActivePopup<GoldHelpPopup>() != nullptr; }, 600));
  // Closed with the back key, without a claim: the help stays for the next visit.
  game.world.Step(30);
  engine::Input::PressBack();
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(game.User().GetWaitingGoldHelpCount(), 25);

  const int gold = game.User().GetGold();
  // Calls the claim handler directly, since the popup was closed above. The waiting count and the
  // profile's gold change within this call; only the number on the bar lags behind.
  game.Menu().OnGoldHelpClaimed(25);
  EXPECT_EQ(game.User().GetWaitingGoldHelpCount(), 0);
  EXPECT_EQ(game.User().GetGold(), gold + 25);
  const auto& counter = game.GoldBar().GetSceneReferences()._goldAmountText;
  EXPECT_EQ(counter->GetText(), std::to_string(gold)) << "frozen until the coins land";
  // The bar thaws when the flight ends, and only then may the counter show the new sum.
  ASSERT_TRUE(testing_support::StepUntilAnswered(
      game.world, [&] { return !game.GoldBar().IsGoldBarFreezed(); }, 600));
  EXPECT_EQ(counter->GetText(), std::to_string(gold + 25));
  // The claim travels to the backend independently of the coin flight, so its arrival needs a wait
  // of its own.
  ASSERT_TRUE(testing_support::StepUntilAnswered(
      game.world, [&] { return backend.RequestCount("/app/claimWaitingGoldHelp") == 1; }, 600));
}

// ---- Play Games at the menu ------------------------------------------------------------------

// The first accepted upload of a menu visit signs in to Play Games two seconds later, when the
// automatic rule allows it: from level 10, once per UTC day, never with a stored Play Games id.
TEST(MenuSceneControllerTest, TheVisitsFirstAcceptedUploadSignsInToPlayGamesOncePerDay) {
  testing_support::ShippedGameWorld w;
  LoggingOn logging;  // after the start-up, which sets it from the build
  platform::SimulatedPlayGamesSignIn* signIn = platform::SimulatedPlayGamesSignIn::Current();
  ASSERT_NE(signIn, nullptr);
  // Prepares a successful answer, so a count that stays at 0 or 1 below comes from the menu's rule
  // and not from a failing sign-in.
  signIn->SetSignInSucceeds("g-own", "code");
  int accepted = 0;
  w.sync->OnSyncSuccess.Subscribe(w.sync, [&] { ++accepted; });
  // A fresh visit, and an upload accepted in it; the sign-ins asked for by then.
  auto visitAndUpload = [&] {
    w.loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), false);
    EXPECT_TRUE(w.StepUntil([&] { return !w.loader->IsChangingScene(); }));
    // Read after the scene change has finished, so the wait below ends only on an upload accepted
    // while this visit is open.
    const int before = accepted;
    w.sync->SyncNow();
    EXPECT_TRUE(w.StepUntil([&] { return accepted > before; }));
    // The total since the start, not the number for this visit. It is read right after the upload
    // is accepted, before the two-second delay has passed, so a sign-in caused by this visit is
    // not yet in it.
    return signIn->AuthenticateCount();
  };

  w.user->SetUserLevel(9);
  EXPECT_EQ(visitAndUpload(), 0);
  // Longer than the two-second delay, so a sign-in that was wrongly scheduled would have happened
  // by now.
  w.world.StepScaledSeconds(3.0);
  EXPECT_EQ(signIn->AuthenticateCount(), 0) << "below level 10";

  w.user->SetUserLevel(12);
  EXPECT_EQ(visitAndUpload(), 0);
  // The backend knows this player's profile by its Play Games id.
  w.backend.SetProfile(testing_support::kToken, engine::Json{{"currentLevel", 12}, {"googlePlayGamesId", "g-own"}});
  // Brackets the delay: nothing after 1.9 seconds, one sign-in after 1.9 + 0.2 = 2.1.
  w.world.StepScaledSeconds(1.9);
  EXPECT_EQ(signIn->AuthenticateCount(), 0) << "not before two seconds";
  w.world.StepScaledSeconds(0.2);
  EXPECT_EQ(signIn->AuthenticateCount(), 1);
  // Asking for the sign-in is only its beginning; the profile's flag is read after the connection
  // has been logged as completed.
  ASSERT_TRUE(
      w.StepUntil([&] { return w.world.HasLog("Connect To Google Play Games Automatic Completed. Status -> True"); }));
  EXPECT_TRUE(w.user->GetIsLoggedInWithGooglePlayGames());

  // A second upload of the visit, and a new visit the same day, ask for nothing.
  w.sync->SyncNow();
  // The two visits above account for two accepted uploads, so the third is the one asked for here.
  ASSERT_TRUE(w.StepUntil([&] { return accepted >= 3; }));
  // The 1 is the earlier sign-in still in the total, not a new one.
  EXPECT_EQ(visitAndUpload(), 1);
  w.world.StepScaledSeconds(3.0);
  EXPECT_EQ(signIn->AuthenticateCount(), 1) << "once per UTC day";

  // The next day: a stored Play Games id blocks it; without one it runs again.
  w.world.SetUtcSeconds(testing_support::kNow + 86400 * 2);
  // The once-per-day rule no longer blocks on this new day, so the stored id alone must keep the
  // count at 1.
  w.user->SetGooglePlayGamesId("g-own");
  visitAndUpload();
  w.world.StepScaledSeconds(3.0);
  EXPECT_EQ(signIn->AuthenticateCount(), 1) << "a stored id";
  w.user->SetGooglePlayGamesId("");
  visitAndUpload();
  w.world.StepScaledSeconds(3.0);
  // The visit blocked by the stored id came on this same day, so a blocked attempt does not use up
  // the day's sign-in.
  EXPECT_EQ(signIn->AuthenticateCount(), 2);
}

// ---- Leaderboard and the back key -------------------------------------------------------------

TEST(MenuSceneControllerTest, TwoQuickLeaderboardClicksOpenOneScreen) {
  MenuGame game;
  const auto& refs = game.Menu().GetSceneReferences();
  engine::Button* button = refs._leaderboardButton.Get();
  // Invoked twice without a step between, so both clicks fall in one frame, before any popup could
  // cover the button. The showing flag must therefore be set within the first click.
  button->OnClick().Invoke();
  button->OnClick().Invoke();
  EXPECT_EQ(game.SupportLinesContaining("ShowNicknamePopup"), 1) << "a default nickname is offered a change first";
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), 0);
  // The flag already covers the nickname popup that comes before the board, so a click during that
  // stage opens nothing either.
  EXPECT_TRUE(game.Menu().IsLeaderboardPopupShowing());
  game.world.Step(20);
  NicknamePopup* nickname = game.ActivePopup<NicknamePopup>();
  ASSERT_NE(nickname, nullptr);
  // The player keeps the name: the leaderboard follows; a click while it is up is ignored, and
  // its close button accepts the menu's button again.
  for (engine::Button* b : nickname->GetGameObject()->GetComponentsInChildren<engine::Button>()) {
    if (b->GetGameObject()->GetName() == "CloseButton") game.Tap(b);
  }
  // The board follows the closing nickname popup some frames later; the loop gives it at most 120
  // steps.
  for (int i = 0; i < 120 && game.ActivePopup<LeaderboardPopup>() == nullptr; ++i) game.world.Step();
  LeaderboardPopup* board = game.ActivePopup<LeaderboardPopup>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), 1);
  EXPECT_TRUE(game.Menu().IsLeaderboardPopupShowing());
  button->OnClick().Invoke();
  game.world.StepSeconds(0.35);  // the popup has grown in
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), 1);
  for (engine::Button* b : board->GetGameObject()->GetComponentsInChildren<engine::Button>()) {
    if (b->GetGameObject()->GetName() == "CloseButton") game.Tap(b);
  }
  EXPECT_TRUE(board->IsPopupAlreadyClosed());
  ASSERT_TRUE(game.StepUntilNoPopup(120));
  game.world.Step(4);
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), 1);
  // Cleared once the board has closed. If it stayed set, the button would remain dead for the rest
  // of the visit.
  EXPECT_FALSE(game.Menu().IsLeaderboardPopupShowing());
  EXPECT_FALSE(game.Registry().SessionDataController->ShouldLeaderboardNicknamePopupShow);

  // The nickname is offered once per run from here: the next click goes straight to the board.
  game.Tap(button);
  game.world.Step(3);
  EXPECT_EQ(game.SupportLinesContaining("ShowNicknamePopup"), 1);
  // Counts run from the start of the test: one board from the first round and one from this tap,
  // while the nickname count stays at 1.
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), 2);
}

TEST(MenuSceneControllerTest, TheBackKeySendsTheAppToTheBackgroundUnlessAPopupIsUp) {
  MenuGame game;
  auto* system = platform::SimulatedSystemActions::Current();
  ASSERT_NE(system, nullptr);
  engine::Input::PressBack();
  // The key press is handled in a frame update, so it shows an effect only after stepping.
  game.world.Step(2);
  EXPECT_EQ(system->CountOf(platform::SystemActionRequest::Kind::MoveTaskToBack), 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene") << "the game does not quit";

  // With the pre-level popup up, the key belongs to the popup: it closes, the app stays.
  game.Tap(Find<engine::Button>(testing_support::kPlayButton));
  ASSERT_NE(game.ActivePopup<PreLevelPowerUpPopup>(), nullptr);
  engine::Input::PressBack();
  game.world.Step(2);
  // Still 1, the press from before the popup. The total rises to 2 only after the popup has closed
  // and the key is the menu's again.
  EXPECT_EQ(system->CountOf(platform::SystemActionRequest::Kind::MoveTaskToBack), 1);
  ASSERT_TRUE(game.StepUntilNoPopup());
  engine::Input::PressBack();
  game.world.Step(2);
  EXPECT_EQ(system->CountOf(platform::SystemActionRequest::Kind::MoveTaskToBack), 2);
}

TEST(MenuSceneControllerTest, TheRateButtonOpensTheGamesStorePage) {
  MenuGame game;
  auto* rate = testing_support::Find<engine::Button>(
      "MenuCanvas/SafeArea/PageStrip/MainMenuPage/RightSideBars/RateButtonHolder/RateButton");
  ASSERT_NE(rate, nullptr) << "the menu places the rate button";
  game.Tap(rate);
  const auto& requests = platform::SimulatedSystemActions::Current()->Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Spelled out instead of using the controller's constant, so an accidental change of that
  // constant fails here.
  EXPECT_EQ(requests[0].url, "market://details?id=com.vexo.orvane");
}

// ---- Into a level and back --------------------------------------------------------------------

class MenuToLevel : public ::testing::Test {
 protected:
  // Counts arrivals in the level scene. A count, unlike a look at the active scene, also reveals a
  // level opened twice.
  void SetUp() override {
    game.world.Engine().ActiveSceneChanged().Subscribe([this](engine::Scene, engine::Scene to) {
      if (to.name == "GameplayScene") ++levelScenes;
    });
  }
  // `n` is the total of level entries since the test began, not a number of further ones. Waiting
  // for the end of the scene change as well keeps the next action from landing in the middle of a
  // transition.
  bool WaitForLevel(int n) {
    return game.world.StepUntil(
        [&] { return levelScenes >= n && !game.Registry().SceneLoadingController->IsChangingScene(); }, 1200);
  }
  void PressPlay() { game.Tap(Find<engine::Button>(testing_support::kPlayButton)); }
  void StoreSnapshot(int level, int secondsAgo, bool withItems) {
    Progress progress;
    progress.LevelId = level;
    // Uses the game's own clock, so the age is exact under simulated time. A negative `secondsAgo`
    // puts the stamp ahead: -600 means ten minutes in the future.
    progress.SaveTimestamp = game.Registry().TimeController->GetClientTimestamp() - secondsAgo;
    // Three items of one kind on the pile: the least a stored board may hold.
    if (withItems) {
      for (int i = 0; i < 3; ++i) {
        ProgressItem item;
        item.PairMatchItemType = PairMatchItemTypes::Acorn;
        progress.ProgressItems.push_back(item);
      }
    }
    game.Registry().SaveProgressController->SaveProgressDataToLocal(progress);
  }

  MenuGame game;
  int levelScenes = 0;
};

TEST_F(MenuToLevel, ThePlayButtonLeadsThroughThePreLevelPopupIntoALevelAndTheLevelBackToTheMenu) {
  // The second round shows that a level can be entered again after coming back, so nothing from
  // the first entry still blocks the button.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    PressPlay();
    PreLevelPowerUpPopup* popup = game.ActivePopup<PreLevelPowerUpPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Level(), game.User().GetUserLevel());
    EXPECT_EQ(popup->Location(), ShowPreLevelPowerUpLocations::MainMenu);
    game.world.StepSeconds(0.3);
    // Pressed twice: one level opens.
    engine::Button* play = popup->GetSceneReferences()._playButton.Get();
    // Two presses in the same frame. The extra steps after the level has loaded give a second,
    // unwanted entry time to show up in the count.
    play->OnClick().Invoke();
    play->OnClick().Invoke();
    ASSERT_TRUE(WaitForLevel(round));
    game.world.Step(5);
    EXPECT_EQ(levelScenes, round);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GameplayScene");
    ASSERT_TRUE(game.OpenMenuAgain());
  }
  // One opening by the game's construction plus one return in each of the two rounds.
  EXPECT_EQ(game.Registry().SessionDataController->MainMenuShowAmount, 3);
}

TEST_F(MenuToLevel, AFreshSnapshotOfTheCurrentLevelResumesAtOnce) {
  struct Case {
    const char* name;
    int levelOffset;
    int secondsAgo;
    bool withItems;
    bool resumes;
  };
  // clang-format off
  const Case cases[] = {
      {"30 minutes old", 0, 30 * 60, true, true},
      {"stamped in the future", 0, -600, true, true},
      {"61 minutes old", 0, 61 * 60, true, false},
      {"another level", -1, 60, true, false},
      {"no items", 0, 60, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.User().SetUserLevel(13);
    // The offset is relative to the player's level: -1 stores a snapshot of level 12 while the
    // player is on 13.
    StoreSnapshot(13 + c.levelOffset, c.secondsAgo, c.withItems);
    const int before = levelScenes;
    const int popups = game.SupportLinesContaining("ShowPreLevelPowerUpPopup");
    // The page's own answer is checked before the press, so a failure tells a wrong judgement of
    // the snapshot from a wrong reaction to it.
    EXPECT_EQ(game.MainPage().IsCurrentProgressDataAvailable(), c.resumes);
    PressPlay();
    // Exactly one of the two ways is taken: a resumed level adds no pre-level popup, any other
    // case adds one.
    EXPECT_EQ(game.SupportLinesContaining("ShowPreLevelPowerUpPopup"), popups + (c.resumes ? 0 : 1));
    if (c.resumes) {
      ASSERT_TRUE(WaitForLevel(before + 1));
      ASSERT_TRUE(game.OpenMenuAgain());
      // From level 5 the menu opens with the starter offer; the player closes it.
      ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
    } else {
      ASSERT_NE(game.ActivePopup<PreLevelPowerUpPopup>(), nullptr);
      game.ActivePopup<PreLevelPowerUpPopup>()->OnCloseButtonClicked();
      ASSERT_TRUE(game.StepUntilNoPopup());
      EXPECT_EQ(levelScenes, before);
    }
    // The snapshot is stored locally and would outlast the case, so it is removed before the next
    // row.
    game.Registry().SaveProgressController->DeleteProgressDataFromLocal();
  }
}

TEST_F(MenuToLevel, WithoutLivesThePlayButtonAsksForLivesEvenWithAFreshSnapshot) {
  game.SetLives(0);
  // A snapshot that would resume at once if there were lives, which shows that the check for lives
  // comes first.
  StoreSnapshot(game.User().GetUserLevel(), 60, true);
  PressPlay();
  LifePopup* popup = game.ActivePopup<LifePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Location(), ShowLifePopupLocations::StartGame);
  // A level would need some frames to open, so the zero below is read only after giving it a
  // chance.
  game.world.Step(5);
  EXPECT_EQ(levelScenes, 0);
}

TEST_F(MenuToLevel, WithEveryLevelPlayedThePlayButtonOnlySaysNewLevelsAreComing) {
  // One past the highest level shown, 10,000,000, so no level is left to open.
  game.User().SetUserLevel(10'000'001);
  PressPlay();
  EXPECT_EQ(game.SupportLinesContaining("ShowMessagePopup"), 1);
  game.world.Step(5);
  EXPECT_EQ(levelScenes, 0);
  // The cast gives null both when no popup is up and when the active one is of another type, so
  // either case fails.
  EXPECT_NE(dynamic_cast<MessagePopup*>(game.Popups().GetCurrentActivePopup()), nullptr) << "the message is on screen";
}

TEST_F(MenuToLevel, AScenePlayButtonGoesStraightIntoTheLevelWhileLivesLast) {
  // Calls the controller's handler instead of tapping the page's button. This way skips the
  // pre-level popup but still checks lives, as the second half shows with none left.
  game.Menu().OnPlayButtonClicked();
  ASSERT_TRUE(WaitForLevel(1));
  ASSERT_TRUE(game.OpenMenuAgain());
  game.SetLives(0);
  game.Menu().OnPlayButtonClicked();
  ASSERT_NE(game.ActivePopup<LifePopup>(), nullptr);
}

}  // namespace
