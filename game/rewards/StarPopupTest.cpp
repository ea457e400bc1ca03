/*
 * Drives the star popup inside a running GameWorld, after one table test of the static zone
 * lookup. The fixture's Show passes the popup callbacks that record into `multipliers` and
 * `closed`, SwingTo steps time until the wanted multiplier is on show, and FlyIn follows the star
 * count until the popup closes. Video tests keep a fixed order: script the video, show the popup,
 * stop the indicator with the claim, finish the video, then read what the callbacks recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/rewards/StarPopup.h"
#include "game/rewards/StarPopupArgs.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;

namespace {

// Values just above and exactly on each boundary pin the side that owns it: 555.01 still gives 2
// while 555 gives 3. The zones are not mirrored around zero, since x5 runs from 138 down to just
// above -142.
TEST(StarPopupZonesTest, TheIndicatorPositionGivesTheMultiplierWithBoundariesInTheZoneBelow) {
  struct Case {
    float x;
    int multiplier;
  };
  for (Case c : {Case{630, 2}, Case{555.01f, 2}, Case{555, 3}, Case{368.01f, 3}, Case{368, 4}, Case{138.01f, 4},
                 Case{138, 5}, Case{0, 5}, Case{-141.99f, 5}, Case{-142, 4}, Case{-371.99f, 4}, Case{-372, 3},
                 Case{-554.99f, 3}, Case{-555, 2}, Case{-630, 2}}) {
    EXPECT_EQ(StarPopup::ClaimMultiplierAt(c.x), c.multiplier) << c.x;
  }
}

class StarPopupTest : public ::testing::Test {
 protected:
  // The journal and support lines are emptied after the scene opens, so later counts and searches
  // see only what the test itself caused.
  void SetUp() override {
    ASSERT_TRUE(game.started);
    ASSERT_TRUE(game.OpenScene("GameplayScene"));
    game.Statistics().ClearJournal();
    game.supportLines.clear();
  }

  // The level course's star popup: no x1 callback, the multiplier handler, the close.
  StarPopup* Show(int stars) {
    // The null x1 callback means a single claim must work without a handler and leaves
    // `multipliers` empty; only the multiplier claim writes there.
    game.Popups().ShowStarPopup(std::make_shared<StarPopupArgs>(
        stars, nullptr, [this](std::int32_t m) { multipliers.push_back(m); }, nullptr, [this] { ++closed; }));
    return game.StepUntilShown<StarPopup>();
  }
  // Steps until the swinging indicator shows `multiplier`.
  void SwingTo(StarPopup* popup, int multiplier) {
    // Small steps keep a zone from being jumped over: a leg of 1260 units in 0.8 s averages about
    // 6.6 units per step of 1/240 s. A timeout fails the test but returns only from this helper,
    // so the caller runs on.
    ASSERT_TRUE(game.world.StepUntil([&] { return popup->GetClaimMultiplier() == multiplier; }, 300, 1.0 / 240.0));
  }
  std::string Text(const StarPopup* popup, const std::string& name) {
    return GameWorld::FindComponent<engine::Text>(popup, name)->GetText();
  }
  // True only when all three buttons are usable, so a false result proves that at least one is
  // locked, not that all are.
  bool ButtonsUsable(const StarPopup* popup) {
    return GameWorld::FindComponent<engine::Button>(popup, "ClaimX1Button")->GetInteractable() &&
           GameWorld::FindComponent<engine::Button>(popup, "ClaimX3Button")->GetInteractable() &&
           GameWorld::FindComponent<engine::Button>(popup, "ContinueButton")->GetInteractable();
  }
  // The star texts shown while the stars fly in, until the popup closes.
  std::vector<int> FlyIn(StarPopup* popup) {
    // The count at the call is the first entry, so call this after the video has finished and
    // before the stars are stepped.
    std::vector<int> shown{popup->GetShownStarCount()};
    game.world.StepUntil(
        [&] {
          // This test comes first because `popup` must not be read once it is no longer the active
          // popup.
          if (game.Active<StarPopup>() == nullptr) return true;
          // Only changes seen during the flight are recorded, so frames with an unchanged number
          // add no entry.
          if (popup->IsCollectingStars() && shown.back() != popup->GetShownStarCount()) {
            shown.push_back(popup->GetShownStarCount());
          }
          return closed > 0;
        },
        600);
    return shown;
  }

  GameWorld game;
  // Each multiplier reported by the x3 callback, in order; comparing the whole vector also catches
  // a claim reported twice.
  std::vector<int> multipliers;
  int closed = 0;
};

TEST_F(StarPopupTest, TheIndicatorSwingsInGameTimeOverTheZones) {
  StarPopup* popup = Show(10);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup, "StarCountText"), "10");
  // Half a leg of 0.8 s from the right end: the middle.
  game.Popups().CloseActivePopupImmediate(nullptr);
  game.Popups().ShowStarPopup(std::make_shared<StarPopupArgs>(10, nullptr, nullptr, nullptr, nullptr));
  // Taken without stepping the world, so the 0.4 s below count from the right end of the swing.
  popup = game.Active<StarPopup>();
  EXPECT_EQ(Text(popup, "ClaimMultiplierText"), "x2");
  game.world.StepScaledSeconds(0.4);
  EXPECT_EQ(popup->GetClaimMultiplier(), 5);
  EXPECT_EQ(Text(popup, "ClaimMultiplierText"), "x5");
  // The second 0.4 s completes the leg at -630, which is the x2 zone again.
  game.world.StepScaledSeconds(0.4);
  EXPECT_EQ(popup->GetClaimMultiplier(), 2);
  // Paused, it stands still.
  game.world.SetTimeScale(0.0f);
  game.world.StepSeconds(0.4);
  EXPECT_EQ(popup->GetClaimMultiplier(), 2);
  game.world.SetTimeScale(1.0f);

  // The slow variant takes 2 s a leg: 0.4 s in, it is still in the x3 zone.
  game.Popups().CloseActivePopupImmediate(nullptr);
  game.Config().SlowStarGamificationABStatus = 1;
  game.Popups().ShowStarPopup(std::make_shared<StarPopupArgs>(10, nullptr, nullptr, nullptr, nullptr));
  popup = game.Active<StarPopup>();
  // At an even speed 0.4 s of a 2 s leg covers 252 of 1260 units, from 630 to 378, just above the
  // x4 boundary at 368.
  game.world.StepScaledSeconds(0.4);
  EXPECT_EQ(popup->GetClaimMultiplier(), 3);
}

TEST_F(StarPopupTest, TheSingleClaimRaisesTheMultiplierTierClosesAndAsksForTheInterstitial) {
  game.User().SetUserLevel(12);
  game.User().SetStarClaimMultiplierTier(6);
  // The counter is read beforehand and compared by difference, so ads opened earlier do not
  // matter.
  const int interstitials = GameWorld::AdOpens(StarPopup::kInterstitialPlacement);
  StarPopup* popup = Show(8);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "ClaimX1Button"));
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "claim", "12"), 1);
  EXPECT_EQ(game.User().GetStarClaimMultiplierTier(), 7);
  EXPECT_EQ(GameWorld::AdOpens(StarPopup::kInterstitialPlacement), interstitials + 1);
  EXPECT_FALSE(popup->IsIndicatorSwinging());
  ASSERT_TRUE(game.StepUntilNoPopup(60));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(multipliers.empty());

  // The eighth single claim in a row leaves the tier at 7.
  popup = Show(8);
  ASSERT_TRUE(game.Tap(popup, "ClaimX1Button"));
  EXPECT_EQ(game.User().GetStarClaimMultiplierTier(), 7);
}

TEST_F(StarPopupTest, WithoutAVideoTheMultiplierStopsAndTheButtonsStayUsable) {
  game.SetRewardedVideoReady(false);
  StarPopup* popup = Show(6);
  ASSERT_NE(popup, nullptr);
  SwingTo(popup, 4);
  // With no video ready the click still stops the swing, and the second click below depends on
  // that stop to claim the same x4.
  popup->OnClaimX3StarButtonClicked();
  EXPECT_EQ(game.Registry().InformationTextController->GetSceneReferences()._informationText->GetText(),
            "广告未填充,请稍候重试");
  EXPECT_TRUE(game.HasSupportLine("OnClaimX3StarButtonClicked"));
  EXPECT_FALSE(popup->IsIndicatorSwinging());
  EXPECT_TRUE(ButtonsUsable(popup));
  game.world.StepSeconds(1.0);
  EXPECT_EQ(popup->GetClaimMultiplier(), 4);
  // A video becomes ready: the same multiplier is claimed.
  game.ScriptRewardedVideo(true, 30);
  popup->OnClaimX3StarButtonClicked();
  EXPECT_EQ(GameWorld::LastVideoPlacement(), "level_win_mfzs");
  EXPECT_FALSE(ButtonsUsable(popup));
  game.FinishRewardedVideo();
  // The multiplier is reported only after the flight, so the stars must be stepped before
  // `multipliers` is compared.
  FlyIn(popup);
  EXPECT_EQ(multipliers, (std::vector<int>{4}));
}

TEST_F(StarPopupTest, AWatchedVideoFliesTheExtraStarsAndReportsTheMultiplier) {
  struct Case {
    int stars;
    int multiplier;
    std::vector<int> shown;
  };
  // In the first case 6 x 3 = 18 leaves 12 extra stars, shown in steps of 1. In the second, 20 x 5
  // = 100 leaves 80, shown in 15 steps of 5, so the recorded list ends at 95.
  const std::vector<Case> cases = {
      {6, 3, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
      {20, 5, {20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    multipliers.clear();
    // Without this reset, FlyIn would stop at its first check in the second case, as `closed`
    // would still be 1.
    closed = 0;
    game.ScriptRewardedVideo(true, 3);
    StarPopup* popup = Show(c.stars);
    ASSERT_NE(popup, nullptr);
    SwingTo(popup, c.multiplier);
    popup->OnClaimX3StarButtonClicked();
    game.Statistics().ClearJournal();
    game.FinishRewardedVideo();
    EXPECT_TRUE(popup->IsCollectingStars());
    EXPECT_EQ(FlyIn(popup), c.shown);
    EXPECT_EQ(multipliers, (std::vector<int>{c.multiplier}));
    EXPECT_EQ(closed, 1);
    game.StepUntilNoPopup(60);
  }
}

TEST_F(StarPopupTest, ZeroStarsFlyNoIconAndCompleteAfterAPause) {
  game.ScriptRewardedVideo(true, 3);
  StarPopup* popup = Show(0);
  ASSERT_NE(popup, nullptr);
  SwingTo(popup, 5);
  popup->OnClaimX3StarButtonClicked();
  game.FinishRewardedVideo();
  EXPECT_EQ(Text(popup, "StarCountText"), "0");
  // The report falls between 0.2 s and 0.4 s after the video: still nothing here, done after the
  // next step.
  game.world.StepSeconds(0.2);
  EXPECT_TRUE(multipliers.empty());
  game.world.StepSeconds(0.2);
  EXPECT_EQ(multipliers, (std::vector<int>{5}));
  EXPECT_EQ(Text(popup, "StarCountText"), "0");
}

TEST_F(StarPopupTest, AnEarlyUnrewardedCloseLetsThePlayerTryAgainALateOneStillGrants) {
  // The video ends unrewarded after 10, which grants nothing; the same unrewarded end after 25
  // further down counts as watched.
  game.ScriptRewardedVideo(false, 10);
  StarPopup* popup = Show(6);
  ASSERT_NE(popup, nullptr);
  SwingTo(popup, 3);
  popup->OnClaimX3StarButtonClicked();
  game.FinishRewardedVideo();
  EXPECT_TRUE(multipliers.empty());
  EXPECT_TRUE(ButtonsUsable(popup));
  EXPECT_TRUE(popup->IsIndicatorSwinging());
  // The swing starts afresh from the right end, so the stopped x3 is lost and the player must aim
  // again.
  EXPECT_EQ(popup->GetClaimMultiplier(), 2);

  SwingTo(popup, 4);
  game.ScriptRewardedVideo(false, 25);
  popup->OnClaimX3StarButtonClicked();
  game.FinishRewardedVideo();
  FlyIn(popup);
  EXPECT_EQ(multipliers, (std::vector<int>{4}));
}

TEST_F(StarPopupTest, AFailedVideoReleasesTheButtonsWithTheIndicatorStopped) {
  game.SetRewardedVideoReady(true);
  StarPopup* popup = Show(6);
  ASSERT_NE(popup, nullptr);
  SwingTo(popup, 5);
  popup->OnClaimX3StarButtonClicked();
  // Raised directly on the ad controller while the popup waits for its video. Unlike an early
  // close, a failure does not restart the swing.
  game.Ads().OnRewardedAdFailedToDisplay.Invoke();
  EXPECT_TRUE(ButtonsUsable(popup));
  EXPECT_FALSE(popup->IsIndicatorSwinging());
  // A later close of some other video is not this popup's any more.
  game.Ads().OnRewardedAdClosed.Invoke();
  game.world.StepSeconds(1.0);
  EXPECT_TRUE(multipliers.empty());
  EXPECT_EQ(game.Active<StarPopup>(), popup);
}

TEST_F(StarPopupTest, TheBackKeyDoesNothing) {
  StarPopup* popup = Show(6);
  ASSERT_NE(popup, nullptr);
  engine::Input::PressKey(engine::KeyCode::Escape);
  // One frame passes with the key held, so the popup has the chance to see the press before it is
  // released.
  game.world.Step();
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  game.world.StepSeconds(0.5);
  EXPECT_EQ(game.Active<StarPopup>(), popup);
  EXPECT_EQ(closed, 0);
}

}  // namespace
