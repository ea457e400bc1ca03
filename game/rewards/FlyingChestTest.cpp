/*
 * Plays the flying chest through in the shipped game: placement and flight, the tap that starts a
 * rewarded video, the popup that pays out, and the rules on when the chest is offered. Each test
 * builds a ChestLevel, which starts a game at one level with scripted videos, then steps simulated
 * time and reads the controller, the ads service, the user or the popup. Flight is stepped in
 * scaled seconds, while the popup's opening, with the time scale at 0, is stepped in unscaled
 * ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/rewards/FlyingChestController.h"
#include "game/rewards/FlyingChestRewardPopup.h"
#include "testing/PopupTestSupport.h"
#include "testing/ShippedGame.h"

using namespace orvane;
using testing_support::ShippedGame;

namespace {

// A level of the shipped game with its flying chest, the channel's rewarded videos ready.
struct ChestLevel {
  explicit ChestLevel(int level) {
    EXPECT_TRUE(game.Start());
    // The fixed seed makes random start points and targets repeat from run to run.
    engine::Random::InitState(7);
    EXPECT_TRUE(game.OpenLevel(level));
    chest = game.World().Engine().FindObjectOfType<FlyingChestController>();
    // Only an EXPECT, because a constructor cannot use ASSERT; each test therefore asserts chest
    // itself before using it.
    EXPECT_NE(chest, nullptr) << "the gameplay scene carries the flying chest";
    // Videos end as rewarded after 30 s unless a test scripts them otherwise.
    testing_support::ScriptRewardedVideos(true, 30);
  }
  engine::RectTransform* ChestRect() const { return chest->GetSceneReferences()._flyingChestRectTransform.Get(); }
  engine::Vec2 ChestScreenPoint() const { return engine::RectLayout::GetScreenCenter(ChestRect()); }
  // Shows the chest and lets it scale in and start its first flight.
  void ShowAndStartFlying() {
    chest->ShowFlyingChestItem();
    // 0.7 s covers the scale-in, which the placement test finds complete after the same time.
    game.World().StepScaledSeconds(0.7);
  }
  static platform::SimulatedChannelAdService& Ads() { return *platform::SimulatedChannelAdService::Current(); }
  UserController& User() { return *ControllerManager::Instance()->UserController; }
  bool Paused() const { return engine::Time::TimeScale() == 0.0f; }

  ShippedGame game;
  FlyingChestController* chest = nullptr;
};

TEST(FlyingChestTest, ThePlacementRulesOnAPortraitCanvasWithMarginsOf100) {
  ChestLevel level(5);
  ASSERT_NE(level.chest, nullptr);
  const auto& refs = level.chest->GetSceneReferences();
  const engine::Vec2 canvas = engine::RectLayout::GetSize(refs._canvasRectTransform.Get());
  ASSERT_EQ(canvas, engine::Vec2(1080, 1920));
  const FlyingChestController::FlightArea area{canvas, refs._flyTopOffset, refs._flyBottomOffset, refs._flyRightOffset,
                                               refs._flyLeftOffset};
  ASSERT_EQ(area.top, 100);
  // The points are random, so the ranges are checked over many draws rather than one.
  for (int i = 0; i < 300; ++i) {
    const engine::Vec2 start = FlyingChestController::RandomStartPoint(area);
    // Start points keep to a box around the centre that is well inside the edges used below.
    EXPECT_TRUE(start.x >= -170 && start.x <= 170 && start.y >= -380 && start.y <= 380) << start.x << "," << start.y;
    const engine::Vec2 top = FlyingChestController::RandomEdgePoint(area, FlyingChestDirections::Top);
    // Half the canvas less the margin: 960 - 100 = 860 for top and bottom, 540 - 100 = 440 for the
    // sides.
    EXPECT_EQ(top.y, 860);
    EXPECT_TRUE(top.x >= -440 && top.x <= 440) << top.x;
    EXPECT_EQ(FlyingChestController::RandomEdgePoint(area, FlyingChestDirections::Bottom).y, -860);
    EXPECT_EQ(FlyingChestController::RandomEdgePoint(area, FlyingChestDirections::Right).x, 440);
    EXPECT_EQ(FlyingChestController::RandomEdgePoint(area, FlyingChestDirections::Left).x, -440);
  }
  // The pairs fit 50 units a second held between 4 and 12 s: 300 gives 6, while 150 would give 3
  // and is raised to 4, and 1000 would give 20 and is cut to 12.
  const struct { float distance, seconds; } legs[] = {{150, 4}, {300, 6}, {1000, 12}, {50, 4}};
  for (const auto& leg : legs) EXPECT_FLOAT_EQ(FlyingChestController::FlyDuration(leg.distance), leg.seconds);

  // Shown for real: it starts in the middle, scales in, then flies edge to edge in game time.
  EXPECT_FALSE(level.ChestRect()->GetGameObject()->ActiveSelf());
  level.chest->ShowFlyingChestItem();
  const engine::Vec2 start = level.ChestRect()->GetAnchoredPosition();
  EXPECT_TRUE(std::fabs(start.x) <= 170 && std::fabs(start.y) <= 380);
  EXPECT_TRUE(level.ChestRect()->GetGameObject()->ActiveInHierarchy());
  EXPECT_NEAR(level.ChestRect()->GetLocalScale().x, 0.3f, 1e-4);
  level.game.World().StepScaledSeconds(0.7);
  EXPECT_NEAR(level.ChestRect()->GetLocalScale().x, 1.0f, 1e-4);
  for (int leg = 0; leg < 3; ++leg) {
    SCOPED_TRACE(leg);
    // Direction and target are read before time is stepped, because both belong to the current leg
    // and change with the next.
    const FlyingChestDirections direction = level.chest->CurrentDirection();
    const engine::Vec2 target = level.chest->CurrentTarget();
    ASSERT_NE(direction, FlyingChestDirections::None);
    // A target is on an edge when either coordinate reaches its limit, whatever the sign.
    const bool onEdge = std::fabs(std::fabs(target.y) - 860) < 1e-3 || std::fabs(std::fabs(target.x) - 440) < 1e-3;
    EXPECT_TRUE(onEdge) << target.x << "," << target.y;
    const float seconds = level.chest->CurrentFlightDuration();
    EXPECT_GE(seconds, 4.0f);
    EXPECT_LE(seconds, 12.0f);
    // Steps 0.05 s past the leg's own duration, so the next leg has begun when the directions are
    // compared.
    level.game.World().StepScaledSeconds(seconds + 0.05);
    EXPECT_NE(level.chest->CurrentDirection(), direction) << "the next leg heads for another edge";
  }
}

TEST(FlyingChestTest, ATapOnTheChestStartsItsVideoOnceAndATapBesideItDoesNothing) {
  ChestLevel level(6);
  ASSERT_NE(level.chest, nullptr);
  level.ShowAndStartFlying();
  // Beside the chest: the video stays off and the chest flies on.
  engine::Vec2 beside = level.ChestScreenPoint();
  // Moves the tap 400 towards the middle, away from the nearer side, so that it misses the chest
  // but stays on the screen: x 700 becomes 300, x 200 becomes 600.
  beside.x += beside.x > 540 ? -400 : 400;
  testing_support::Tap(level.game.World(), beside);
  EXPECT_EQ(level.Ads().OpenCount("FlyingReward"), 0);
  EXPECT_FALSE(level.chest->IsTapped());

  testing_support::Tap(level.game.World(), level.ChestScreenPoint());
  EXPECT_EQ(level.Ads().OpenCount("FlyingReward"), 1);
  EXPECT_TRUE(level.chest->IsTapped());
  // Recorded while the video is still open, before anything has been paid out.
  EXPECT_EQ(level.User().GetLastFlyingChestRewardWatchedLevel(), 6);
  const engine::Vec2 stopped = level.ChestRect()->GetAnchoredPosition();
  testing_support::Tap(level.game.World(), level.ChestScreenPoint());
  EXPECT_EQ(level.Ads().OpenCount("FlyingReward"), 1) << "a second tap is ignored";
  EXPECT_EQ(level.ChestRect()->GetAnchoredPosition(), stopped) << "the flight stopped where it was";
  // One chest video per level: not offered again in this scene, nor in this level's next scene.
  EXPECT_FALSE(level.chest->IsShowFlyingRewardAvailable());
}

TEST(FlyingChestTest, WithoutAVideoTheTapSaysSoAndTheChestFliesOn) {
  ChestLevel level(6);
  ASSERT_NE(level.chest, nullptr);
  // Comes after the ChestLevel constructor, which has scripted the videos as ready.
  level.Ads().SetDefaultReady(false);
  level.ShowAndStartFlying();
  testing_support::Tap(level.game.World(), level.ChestScreenPoint());
  EXPECT_EQ(level.Ads().OpenCount("FlyingReward"), 0);
  EXPECT_FALSE(level.chest->IsTapped());
  level.game.World().Step(2);
  const engine::Text* info =
      ControllerManager::Instance()->InformationTextController->GetSceneReferences()._informationText.Get();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetText(), "No video available!");
  // A position that changes over the next second shows that the refused tap did not stop the
  // flight.
  const engine::Vec2 before = level.ChestRect()->GetAnchoredPosition();
  level.game.World().StepScaledSeconds(1);
  EXPECT_NE(level.ChestRect()->GetAnchoredPosition(), before);
}

TEST(FlyingChestTest, AfterThePayingVideoThePausedGameShowsTheRewardByLevel) {
  struct Case {
    int level;
    bool rewarded;
    double openSeconds;
    bool popup;
  };
  const Case cases[] = {
      {4, true, 5, true},     // rewarded: 10 gold below level 5
      {7, false, 25, true},   // unrewarded but up for 25 s: one Hint from level 5
      {8, false, 10, false},  // unrewarded after 10 s: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ChestLevel level(c.level);
    ASSERT_NE(level.chest, nullptr);
    // Replaces the 30 s rewarded script from ChestLevel, and has to do so before the tap opens the
    // video.
    testing_support::ScriptRewardedVideos(c.rewarded, c.openSeconds);
    level.ShowAndStartFlying();
    // Gold and hints are read before the tap, so the checks below measure what the chest itself
    // grants.
    const int gold = level.User().GetGold();
    const int hints = level.game.PowerUpStock(PowerUpTypes::Hint);
    testing_support::Tap(level.game.World(), level.ChestScreenPoint());
    ASSERT_EQ(level.Ads().OpenCount("FlyingReward"), 1);
    testing_support::LetRewardedVideoEnd(level.game.World(), c.openSeconds);
    level.game.World().Step(3);
    // An expected popup gets a generous limit; the case without one needs just enough steps to
    // show that none comes.
    auto* popup = testing_support::StepUntilPopupShown<FlyingChestRewardPopup>(level.game.World(), c.popup ? 600 : 60);
    if (!c.popup) {
      EXPECT_EQ(popup, nullptr);
      EXPECT_FALSE(level.Paused());
      level.game.World().StepScaledSeconds(0.5);
      EXPECT_FALSE(level.ChestRect()->GetGameObject()->ActiveInHierarchy()) << "hidden, no reward";
      continue;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(level.Paused());
    const auto& r = popup->GetSceneReferences();
    EXPECT_EQ(r._claimRewardText->GetText(), "打开");
    EXPECT_FALSE(r._rewardsCanvasGroup->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(testing_support::TapNamed(level.game.World(), popup->GetGameObject(), "ClaimRewardButton"));
    EXPECT_EQ(r._claimRewardText->GetText(), "领取");
    EXPECT_FALSE(r._claimRewardButton->IsInteractable());
    // 0.7 s outlasts both the 0.45 s until the button unlocks and the 0.6 s slide.
    level.game.World().StepSeconds(0.7);  // unscaled: the paused game does not hold it
    EXPECT_TRUE(r._claimRewardButton->IsInteractable());
    EXPECT_NEAR(r._chestImage->GetGameObject()->GetRectTransform()->GetAnchoredPosition().y, -350, 0.5);
    if (c.level < 5) {
      // The gold has arrived with the opening tap, while the popup is still up.
      EXPECT_EQ(level.User().GetGold(), gold + 10);
      EXPECT_EQ(r._goldRewardText->GetText(), "+10");
    } else {
      EXPECT_EQ(level.game.PowerUpStock(PowerUpTypes::Hint), hints + 1);
      EXPECT_EQ(r._powerUpRewardsText[0]->GetText(), "+1");
    }
    // The same button now closes the popup, since the chest is open.
    ASSERT_TRUE(testing_support::TapNamed(level.game.World(), popup->GetGameObject(), "ClaimRewardButton"));
    ASSERT_TRUE(level.game.World().StepUntil(
        [] { return testing_support::ActivePopup<FlyingChestRewardPopup>() == nullptr; }, 240));
    level.game.World().Step(2);
    EXPECT_FALSE(level.Paused()) << "the close resumes the game";
    level.game.World().StepScaledSeconds(0.5);
    EXPECT_FALSE(level.ChestRect()->GetGameObject()->ActiveInHierarchy());
  }
}

// Leaves the unopened chest by the close button in the first round and by the back key in the
// second; both must resume the game and leave the gold as it was.
TEST(FlyingChestTest, ThePopupClosedBeforeOpeningGrantsNothingAndTheBackKeyClosesIt) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey);
    ChestLevel level(4);
    ASSERT_NE(level.chest, nullptr);
    level.ShowAndStartFlying();
    const int gold = level.User().GetGold();
    testing_support::Tap(level.game.World(), level.ChestScreenPoint());
    testing_support::LetRewardedVideoEnd(level.game.World(), 30);
    auto* popup = testing_support::StepUntilPopupShown<FlyingChestRewardPopup>(level.game.World());
    ASSERT_NE(popup, nullptr);
    if (backKey) {
      engine::Input::PressKey(engine::KeyCode::Escape);
      // One step with the key held lets the press be seen before it is released.
      level.game.World().Step();
      engine::Input::ReleaseKey(engine::KeyCode::Escape);
    } else {
      ASSERT_TRUE(testing_support::TapNamed(level.game.World(), popup->GetGameObject(), "CloseButton"));
    }
    ASSERT_TRUE(level.game.World().StepUntil(
        [] { return testing_support::ActivePopup<FlyingChestRewardPopup>() == nullptr; }, 240));
    level.game.World().Step(2);
    EXPECT_FALSE(level.Paused());
    EXPECT_EQ(level.User().GetGold(), gold);
  }
}

TEST(FlyingChestTest, AVideoThatShowsNothingHidesTheChestAndALaterVideoNeverReachesIt) {
  ChestLevel level(6);
  ASSERT_NE(level.chest, nullptr);
  level.ShowAndStartFlying();
  // Ready at the tap, gone by the show: the request fails.
  level.Ads().SetReady("FlyingReward", false);
  testing_support::Tap(level.game.World(), level.ChestScreenPoint());
  // The tap is accepted although no video can open; the chest then hides instead of flying on,
  // unlike the case where no video is ready at the tap.
  ASSERT_TRUE(level.chest->IsTapped());
  level.game.World().StepScaledSeconds(0.5);
  EXPECT_FALSE(level.ChestRect()->GetGameObject()->ActiveInHierarchy());
  // Another screen's video: no popup from the chest.
  level.Ads().SetReady("dj_mfzs", true);
  AdvertisementController& ads = *ControllerManager::Instance()->AdvertisementController;
  // This video does pay out, so a chest still waiting on its failed request would show its popup
  // here.
  ads.ShowRewardedVideo("dj_mfzs");
  testing_support::LetRewardedVideoEnd(level.game.World(), 30);
  level.game.World().Step(5);
  EXPECT_EQ(testing_support::ActivePopup<FlyingChestRewardPopup>(), nullptr);
  EXPECT_FALSE(level.Paused());
}

// Takes one scene through the conditions in turn: the user's level, the level of the last chest
// video, and whether the chest was already shown here.
TEST(FlyingChestTest, AvailabilityFollowsTheLevelAndTheLastChestVideo) {
  ChestLevel level(3);
  ASSERT_NE(level.chest, nullptr);
  EXPECT_FALSE(level.chest->IsShowFlyingRewardAvailable()) << "level 3";
  level.User().SetUserLevel(4);
  // Level 4 is the first to offer the chest.
  EXPECT_TRUE(level.chest->IsShowFlyingRewardAvailable());
  level.User().SetLastFlyingChestRewardWatchedLevel(4);
  // The last watched level equals the current one, so there is no offer until the user moves on to
  // level 5.
  EXPECT_FALSE(level.chest->IsShowFlyingRewardAvailable());
  level.User().SetUserLevel(5);
  EXPECT_TRUE(level.chest->IsShowFlyingRewardAvailable());
  level.chest->ShowFlyingChestItem();
  EXPECT_FALSE(level.chest->IsShowFlyingRewardAvailable()) << "once per scene";
  // With true the chest is gone at once: no time is stepped before the check.
  level.chest->HideFlyingChestItem(true);
  EXPECT_FALSE(level.ChestRect()->GetGameObject()->ActiveSelf());
  // The reset lifts the once-per-scene limit, and level 5 still differs from the last watched
  // level 4.
  level.chest->ResetFlyingChestItem();
  EXPECT_TRUE(level.chest->IsShowFlyingRewardAvailable());
}

}  // namespace
