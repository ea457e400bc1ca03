/*
 * Drives the pause popup through a running GameWorld, tapping its buttons and counting which level
 * callback comes back. Pause opens the popup at time scale 0 with callbacks that raise the
 * counters in Course, and the tests step the world until the hide or the next popup is through.
 * Most exits are checked from two sides: the expected counter rises and the others stay at zero.
 * Where the real pre-level or lives popup would get in the way, a RecordingPopup template takes
 * its place and exposes the record it was given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupArgs.h"
#include "game/gameplay/screens/PauseGamePopup.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/menu/LifePopup.h"
#include "game/menu/LifePopupArgs.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;
using testing_support::RecordingPopup;

namespace {

// What the level course hears from the pause popup.
struct Course {
  int resumed = 0;
  int replayed = 0;
  int home = 0;
};

// Each test gets a fresh fixture, so the world and the Course counters start anew; within one test
// the counters add up unless the test resets them.
class PauseGamePopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.started);
    ASSERT_TRUE(game.OpenScene("GameplayScene"));
    // Opening the scene may already have logged something; clearing here lets the tests assert
    // exact counts.
    game.supportLines.clear();
    game.Statistics().ClearJournal();
  }

  // The level course pauses (time scale 0) and opens the popup.
  PauseGamePopup* Pause(int stars, bool oneMoreChance = false) {
    // The flag has to be set before the popup is requested, as it decides which of the two
    // templates opens.
    game.Config().PauseOneMoreChanceABStatus = oneMoreChance ? 1 : 0;
    game.world.SetTimeScale(0.0f);
    game.Popups().ShowPauseGamePopup(std::make_shared<PausePopupArgs>([this] { ++course.replayed; },
                                                                      [this] { ++course.home; }, nullptr,
                                                                      [this] {
                                                                        // Just this close callback puts the time scale back
                                                                        // to 1. The home and replay callbacks only count, so
                                                                        // the world stays at 0 after them.
                                                                        ++course.resumed;
                                                                        engine::Time::SetTimeScale(1.0f);
                                                                      },
                                                                      stars));
    // Null when the popup does not show up, which is why the tests assert on the result before
    // tapping.
    return game.StepUntilShown<PauseGamePopup>();
  }

  // The pre-level popup of a replay: shown, grown in, then its play button.
  bool PlayThroughThePreLevelPopup() {
    PreLevelPowerUpPopup* preLevel = game.StepUntilShown<PreLevelPowerUpPopup>();
    if (preLevel == nullptr) return false;
    // Gives the grow-in time to finish before the tap.
    game.world.StepSeconds(0.5);
    return game.Tap(preLevel, "PlayButton");
  }

  GameWorld game;
  Course course;
};

// The event is there right after the tap while the resume count is still 0: reporting comes before
// the close, and the close callback waits for the hide. That the hide ends at all shows it does
// not depend on the time scale.
TEST_F(PauseGamePopupTest, ContinueAndCloseResumeTheLevelAfterTheHideWhileTheGameStandsStill) {
  game.User().SetUserLevel(9);
  PauseGamePopup* popup = Pause(4);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "ContinueButton"));
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "paused_continue", "9"), 1);
  EXPECT_EQ(course.resumed, 0);
  ASSERT_TRUE(game.StepUntilNoPopup(60));
  EXPECT_EQ(course.resumed, 1);
  EXPECT_FALSE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());

  popup = Pause(4);
  ASSERT_NE(popup, nullptr);
  // Removes the continue event of the first half, so that the empty journal below proves the close
  // button reports nothing.
  game.Statistics().ClearJournal();
  ASSERT_TRUE(game.Tap(popup, "CloseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup(60));
  // The counter was not reset: one resume from continue and one from close make 2.
  EXPECT_EQ(course.resumed, 2);
  EXPECT_TRUE(game.Statistics().Journal().empty());
  EXPECT_EQ(course.replayed + course.home, 0);
}

TEST_F(PauseGamePopupTest, HomeReportsTheExitAndReturnsHome) {
  game.User().SetUserLevel(9);
  PauseGamePopup* popup = Pause(4);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "HomeButton"));
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "paused_exit", "9"), 1);
  ASSERT_TRUE(game.StepUntilNoPopup(60));
  EXPECT_EQ(course.home, 1);
  EXPECT_EQ(course.resumed, 0);
}

// Runs the replay twice. The first run uses the real pre-level popup and proves the restart comes
// after its play button; the second uses a recording template to look at the record itself.
TEST_F(PauseGamePopupTest, ReplayWithALifeGoesThroughThePreLevelPopupToTheRestart) {
  game.User().SetUserLevel(9);
  PauseGamePopup* popup = Pause(4);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "paused_restart", "9"), 1);
  // The pre-level popup: its play button closes it, and its close restarts.
  auto* plain = game.StepUntilShown<PreLevelPowerUpPopup>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Location(), ShowPreLevelPowerUpLocations::InGame);
  game.world.StepSeconds(0.5);
  // Showing the pre-level popup must not restart the level yet.
  EXPECT_EQ(course.replayed, 0);
  ASSERT_TRUE(game.Tap(plain, "PlayButton"));
  ASSERT_TRUE(game.world.StepUntil([&] { return course.replayed == 1; }, 60));
  EXPECT_EQ(game.CountSupportLines("ShowPreLevelPowerUpPopup"), 1);
  EXPECT_EQ(course.home + course.resumed, 0);

  // With the pre-level popup: its record, and the restart when it closes after play.
  testing_support::UseRecordingTemplate(game.Popups()._preLevelPowerUpPopupAB, "Popups/TestPreLevelPopupAB");
  popup = Pause(4);
  ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
  auto* preLevel = game.StepUntilShown<RecordingPopup>();
  ASSERT_NE(preLevel, nullptr);
  auto record = std::dynamic_pointer_cast<PreLevelPowerUpPopupArgs>(preLevel->Args());
  ASSERT_NE(record, nullptr);
  // The level in the record is the one set on the user at the top, read through the popup's
  // PlayerLevel.
  EXPECT_EQ(record->Level, 9);
  EXPECT_FALSE(record->ShowCloseButton);
  EXPECT_EQ(record->ShowPreLevelPowerUpLocation, ShowPreLevelPowerUpLocations::InGame);
  // The play action is empty because the restart hangs on the close callback. Closing the
  // recording popup without any play button is therefore enough to raise the count from 1 to 2.
  EXPECT_FALSE(record->OnPlayButtonClicked);
  EXPECT_EQ(course.replayed, 1);
  preLevel->OnCloseButtonClicked();
  ASSERT_TRUE(game.StepUntilNoPopup(60));
  EXPECT_EQ(course.replayed, 2);
}

TEST_F(PauseGamePopupTest, ReplayWithoutALifeReturnsHomeWhenTheLivesPopupLeavesThemEmpty) {
  // A full-life time this far ahead (9100 past now) leaves the player without a life, which sends
  // the replay to the lives popup.
  game.User().SetFullLifeTimestamp(game.Now() + 5 * 1800 + 100);
  PauseGamePopup* popup = Pause(4);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
  // The pause popup has gone before the lives popup's close runs its close once more.
  LifePopup* lives = game.StepUntilShown<LifePopup>();
  ASSERT_NE(lives, nullptr);
  // The pause popup is already closed here, yet home must wait for the second life check when the
  // lives popup closes.
  EXPECT_EQ(course.home, 0);
  game.world.StepSeconds(0.3);
  ASSERT_TRUE(game.Tap(lives, "CloseButton"));
  ASSERT_TRUE(game.world.StepUntil([&] { return course.home == 1; }, 120));
  EXPECT_EQ(game.CountSupportLines("ShowLifePopup"), 1);
  EXPECT_EQ(course.replayed, 0);
  // The second close runs with no pause popup left, so these lines check that no popup and no dark
  // background stay behind.
  EXPECT_FALSE(game.Popups().IsPopupActive());
  EXPECT_FALSE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
}

TEST_F(PauseGamePopupTest, ReplayWithoutALifeRestartsWhenTheLivesPopupGaveOne) {
  testing_support::UseRecordingTemplate(game.Popups()._lifePopup, "Popups/TestLifePopup");
  game.User().SetFullLifeTimestamp(game.Now() + 5 * 1800 + 100);
  PauseGamePopup* popup = Pause(4);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
  auto* lives = game.StepUntilShown<RecordingPopup>();
  ASSERT_NE(lives, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<LifePopupArgs>(lives->Args())->ShowLifePopupLocation,
            ShowLifePopupLocations::InGame);
  // Full lives from now on: the second check in Replay finds a life and takes the pre-level branch
  // instead of the return home. This must happen before the close, which triggers that check.
  game.User().SetFullLifeTimestamp(game.Now());
  lives->OnCloseButtonClicked();
  ASSERT_TRUE(PlayThroughThePreLevelPopup());
  ASSERT_TRUE(game.world.StepUntil([&] { return course.replayed == 1; }, 120));
  EXPECT_EQ(course.home, 0);
}

TEST_F(PauseGamePopupTest, TheOneMoreChanceVariantWarnsAboutWhatWouldBeLost) {
  struct Case {
    int level;
    int stars;
    CrownRushTiers tier;
    bool warns;
    std::string description;
  };
  // The rows cover the edges of the choice: level 5 is under the limit of 7, level 7 is exactly on
  // it, 0 stars leave nothing to lose, and a tier warns even at level 2 with 0 stars.
  for (const Case& c :
       {Case{5, 12, CrownRushTiers::None, false, ""},
        Case{7, 12, CrownRushTiers::None, true, "You will lose your\ncollected stars!"},
        Case{7, 0, CrownRushTiers::None, false, ""},
        Case{2, 0, CrownRushTiers::Tier3, true, "If you give up now, you will\nlose level 3 UFO Rush!"}}) {
    // Names the failing row in the output: level 7 with 12 stars gives 712, level 2 with 0 stars
    // gives 200.
    SCOPED_TRACE(c.level * 100 + c.stars);
    // The rows share one world, so counters and journal are reset for each row.
    course = {};
    game.Statistics().ClearJournal();
    game.User().SetUserLevel(c.level);
    game.Session().CurrentCrownRushTier = c.tier;
    PauseGamePopup* popup = Pause(c.stars, true);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(game.Tap(popup, "HomeButton"));
    // With nothing to lose, a single tap on the guarded button already goes home.
    if (!c.warns) {
      ASSERT_TRUE(game.StepUntilNoPopup(60));
      EXPECT_EQ(course.home, 1);
      continue;
    }
    EXPECT_TRUE(popup->IsOneMoreChancePanelShown());
    EXPECT_EQ(GameWorld::FindComponent<engine::Text>(popup, "OneMoreChanceDesc")->GetText(), c.description);
    if (c.tier == CrownRushTiers::None) {
      EXPECT_TRUE(GameWorld::Find(popup->GetGameObject(), "StarGroup")->ActiveSelf());
      // The literal fits because the one row that warns about stars has 12 of them.
      EXPECT_EQ(GameWorld::FindComponent<engine::Text>(popup, "CollectedStarCount")->GetText(), "12");
    } else {
      EXPECT_TRUE(GameWorld::Find(popup->GetGameObject(), "CrownRushGroup")->ActiveSelf());
      EXPECT_TRUE(GameWorld::Find(popup->GetGameObject(), "CrownRushTier3")->ActiveSelf());
      EXPECT_FALSE(GameWorld::Find(popup->GetGameObject(), "CrownRushTier1")->ActiveSelf());
    }
    // The guarded button waits for the panel, which moves in real time at time scale 0.
    auto* home = GameWorld::FindComponent<engine::Button>(popup, "HomeButton");
    EXPECT_FALSE(home->GetInteractable());
    // Slightly longer than the 0.4 s slide. With the time scale at 0 the button would stay locked
    // if the slide ran on scaled time.
    game.world.StepSeconds(0.45);
    EXPECT_TRUE(home->GetInteractable());
    // The first tap has only warned; the second one below goes home.
    EXPECT_EQ(course.home, 0);
    ASSERT_TRUE(game.Tap(popup, "HomeButton"));
    ASSERT_TRUE(game.StepUntilNoPopup(60));
    EXPECT_EQ(course.home, 1);
    // Only the plain variant reports home and replay.
    EXPECT_TRUE(game.Statistics().Journal().empty());
  }
}

// Level 8 with 3 stars and no tier set meets the star condition, so the first tap warns and the
// second enters the same replay chain as the plain button.
TEST_F(PauseGamePopupTest, TheOneMoreChanceReplayWarnsThenReplays) {
  game.User().SetUserLevel(8);
  PauseGamePopup* popup = Pause(3, true);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
  EXPECT_TRUE(popup->IsOneMoreChancePanelShown());
  game.world.StepSeconds(0.45);
  ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
  ASSERT_TRUE(PlayThroughThePreLevelPopup());
  ASSERT_TRUE(game.world.StepUntil([&] { return course.replayed == 1; }, 60));
}

}  // namespace
