/*
 * Opens real levels, presses the HUD's hint and shuffle buttons by touch and reads the result from
 * the board, the user's stock and usage counts, and the button's own parts. A press with stock
 * spends one and applies the hint; with no stock it goes through a rewarded video, which pauses
 * the game and applies the hint only if the reward came. Stock is written to the user before a
 * level is opened, because the tests expect the button to show it from the start. Waits on a video
 * use real seconds, since game time stands still during the pause, and waits on the board use
 * scaled ones.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/RectLayout.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/powerups/PowerUpItemUI.h"
#include "platform/channel/ChannelAdService.h"

namespace orvane {
namespace {

using testing_support::CourseGame;
using testing_support::PowerUpStock;
using testing_support::PowerUpUsage;
using testing_support::ScriptedPlayer;

// The HUD's power-up buttons in a level, pressed through the touch path.
class PowerUpButtonsTest : public ::testing::Test {
 protected:
  // A failed assertion here ends only this helper, not the calling test, but the failure is still
  // recorded.
  void Open(int level) {
    ASSERT_TRUE(game.OpenLevel(level));
    game.world.StepSeconds(1.0);  // the scene change's fade ends
  }
  PowerUpItemUI& Hint() { return *game.Course()->GetSceneReferences()._hintPowerUpItemUI; }
  // The shuffle button is held in the field named for freezing time.
  PowerUpItemUI& Shuffle() { return *game.Course()->GetSceneReferences()._freezeTimePowerUpItemUI; }
  // Goes through the input path at the button's centre, so a disabled button can refuse it. Press
  // and release are a frame apart so that the game sees both states.
  void Press(PowerUpItemUI& button) {
    const engine::Vec2 point = engine::RectLayout::GetScreenCenter(button.GetGameObject()->GetRectTransform());
    testing_support::TouchInjector touch(game.Camera());
    touch.PressScreen(point);
    game.world.Step(1);
    engine::Input::ReleaseFinger(0, point);
    game.world.Step(1);
  }
  bool Interactable(PowerUpItemUI& button) { return button.GetSceneReferences()._usePowerUpButton->GetInteractable(); }
  bool Shown(const engine::Ref<engine::Transform>& part) { return part->GetGameObject()->ActiveSelf(); }
  // Taps visible pile items of types not yet tapped until `count` types are in the row; false when
  // not enough types are visible.
  bool TapDistinctTypes(ScriptedPlayer& player, int count, std::set<PairMatchItemTypes>& tapped) {
    // `tapped` carries over between calls, so asking for 5 and then for 6 adds a single tile.
    // Distinct types never form a triple, which keeps the row at one tile per tap.
    while (static_cast<int>(tapped.size()) < count) {
      PairMatchItem* next = nullptr;
      for (PairMatchItem* item : player.PileItems()) {
        if (tapped.count(item->PairMatchItemType) == 0 && player.IsReachable(*item)) {
          next = item;
          break;
        }
      }
      if (next == nullptr) return false;
      // Read before the tap, so the record does not depend on what the tap does to the item.
      const PairMatchItemTypes type = next->PairMatchItemType;
      if (!player.TapItem(next)) return false;
      tapped.insert(type);
    }
    return true;
  }

  CourseGame game;
};

TEST_F(PowerUpButtonsTest, TheHintIsEnabledExactlyWhileTheBoardCanUseOne) {
  game.User().SetPowerUpList({{PowerUpTypes::Hint, 2}});
  Open(12);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  std::set<PairMatchItemTypes> tapped;
  ASSERT_TRUE(TapDistinctTypes(player, 5, tapped));
  EXPECT_TRUE(Interactable(Hint())) << "two tiles empty";
  ASSERT_TRUE(TapDistinctTypes(player, 6, tapped));
  // Shows that the row is not full: the hint is refused because the one free tile cannot complete
  // a triple of six different types.
  ASSERT_TRUE(game.Board()->IsThereAnyEmptyMatchTile());
  EXPECT_FALSE(game.Board()->IsHintAvailableForUse());
  EXPECT_FALSE(Interactable(Hint())) << "one tile empty and no pair in the row";
  EXPECT_TRUE(Interactable(Shuffle())) << "only the hint follows the board";
  Press(Hint());
  EXPECT_EQ(PowerUpStock(game.User(), PowerUpTypes::Hint), 2) << "a disabled button does nothing";

  // The same moment with a pair in the row: enabled.
  Open(12);
  ScriptedPlayer again(game.world, *game.Board(), testing_support::QuickPlay());
  // The reopened level starts with an empty row, so types remembered from the first run would be
  // skipped wrongly.
  tapped.clear();
  ASSERT_TRUE(TapDistinctTypes(again, 5, tapped));
  PairMatchItem* pairing = nullptr;
  for (PairMatchItem* item : again.PileItems()) {
    // The sixth tile repeats a type already in the row. As before, six tiles are taken and one is
    // free, but now a single tile completes a triple, so only the pair explains the different
    // result.
    if (item->PairMatchItemType == *tapped.begin() && again.IsReachable(*item)) pairing = item;
  }
  ASSERT_NE(pairing, nullptr);
  ASSERT_TRUE(again.TapItem(pairing));
  EXPECT_TRUE(game.Board()->IsHintAvailableForUse());
  EXPECT_TRUE(Interactable(Hint()));
}

TEST_F(PowerUpButtonsTest, APressWithStockAppliesTheHintAndTakesOneFromTheStock) {
  game.User().SetPowerUpList({{PowerUpTypes::Hint, 2}});
  Open(12);
  const int pairs = game.Board()->GetRemainingPairCountOnMatchStart();
  Press(Hint());
  // Gives the hint time to bring its items into the row and merge them before the count is read.
  game.world.StepScaledSeconds(2.0);
  EXPECT_EQ(PowerUpStock(game.User(), PowerUpTypes::Hint), 1);
  EXPECT_EQ(PowerUpUsage(game.User(), PowerUpTypes::Hint), 1);
  EXPECT_EQ(game.Board()->GetRemainingPairCountOnMatchStart(), pairs - 1) << "the hint merged a triple";
  EXPECT_EQ(Hint().GetSceneReferences()._powerUpAmountText->GetText(), "1");
}

TEST_F(PowerUpButtonsTest, AnEmptyStockOffersAVideoThatResumesOnEveryOutcomeAndAppliesOnlyAfterTheReward) {
  // One way the offer can end: whether a video is ready, the result it reports, and whether the
  // hint must then be applied.
  struct Case {
    const char* outcome;
    bool ready;
    std::int32_t result;
    bool applied;
  };
  for (const Case c : {Case{"rewarded", true, platform::ChannelAdResult::Success, true},
                       Case{"closed without the reward", true, platform::ChannelAdResult::Failed, false},
                       Case{"not ready", false, platform::ChannelAdResult::Success, false}}) {
    SCOPED_TRACE(c.outcome);
    game.User().SetPowerUpList({{PowerUpTypes::Hint, 0}});
    Open(12);
    auto& ads = game.AdService();
    ads.SetReady(PowerUpItemUI::kRewardedVideoPlacement, c.ready);
    ads.SetAdDurationMilliseconds(PowerUpItemUI::kRewardedVideoPlacement, 2000);
    // The case without a ready video also scripts a success, so a hint applied there would mean
    // that the reward was granted with no video shown.
    ads.ScriptNextResult(PowerUpItemUI::kRewardedVideoPlacement, c.result);
    EXPECT_TRUE(Shown(Hint().GetSceneReferences()._powerUpADTransform));
    const int opened = ads.OpenCount(PowerUpItemUI::kRewardedVideoPlacement);
    // The same game runs through all three cases, so usage is compared with its value at the start
    // of the case.
    const int usage = PowerUpUsage(game.User(), PowerUpTypes::Hint);
    const int pairs = game.Board()->GetRemainingPairCountOnMatchStart();
    Press(Hint());
    if (c.ready) {
      EXPECT_EQ(ads.OpenCount(PowerUpItemUI::kRewardedVideoPlacement), opened + 1);
      EXPECT_TRUE(game.Course()->IsGamePaused());
      EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    }
    // Real time, because scaled time stands at zero while the video plays; 3 s outlasts its 2 s.
    game.world.StepSeconds(3.0);
    EXPECT_FALSE(game.Course()->IsGamePaused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Hint().IsWaitingForRewardedVideo());
    // Only now can an applied hint play out on the board, as game time is running again.
    game.world.StepScaledSeconds(2.0);
    EXPECT_EQ(PowerUpUsage(game.User(), PowerUpTypes::Hint), usage + (c.applied ? 1 : 0));
    EXPECT_EQ(game.Board()->GetRemainingPairCountOnMatchStart(), pairs - (c.applied ? 1 : 0));
    EXPECT_EQ(PowerUpStock(game.User(), PowerUpTypes::Hint), 0) << "a free use leaves the stock";

    // A later video of another screen does not reach the button.
    game.Ads().TriggerOnRewardedAdRewarded();
    // The ad events are raised directly while the button is no longer waiting, so usage must stay
    // where the case left it.
    game.Ads().TriggerOnRewardedAdClosed();
    game.world.StepScaledSeconds(2.0);
    EXPECT_EQ(PowerUpUsage(game.User(), PowerUpTypes::Hint), usage + (c.applied ? 1 : 0));
    ads.SetReady(PowerUpItemUI::kRewardedVideoPlacement, true);
  }
}

TEST_F(PowerUpButtonsTest, LocksUnlockLevelsAndTheHandOnTheUnlockLevel) {
  Open(4);
  EXPECT_FALSE(Hint().IsPowerUpUnlocked());
  EXPECT_TRUE(Shown(Hint().GetSceneReferences()._lockImage));
  EXPECT_FALSE(Shown(Hint().GetSceneReferences()._powerUpImageTransform));
  EXPECT_EQ(Hint().GetSceneReferences()._powerUpRequiredLevelText->GetText(), "关卡5");
  EXPECT_FALSE(Interactable(Hint()));
  // The call is made on purpose while locked; the button has to refuse it itself.
  Hint().StartShowOffSequence();
  EXPECT_FALSE(Hint().IsShowOffRunning()) << "a locked button does not pulse";

  game.User().SetPowerUpList({{PowerUpTypes::Hint, 3}});
  Open(5);
  EXPECT_TRUE(Hint().IsPowerUpUnlocked());
  EXPECT_EQ(Hint().GetSceneReferences()._powerUpAmountText->GetText(), "3");
  EXPECT_TRUE(Hint().IsTutorialPulsing()) << "the unlock level";
  EXPECT_TRUE(Shown(Hint().GetSceneReferences()._tutorialHand));
  // The two buttons unlock at different levels, so reaching the hint's level must leave the
  // shuffle locked and still.
  EXPECT_FALSE(Shuffle().IsPowerUpUnlocked());
  EXPECT_FALSE(Shuffle().IsTutorialPulsing());
  Press(Hint());
  EXPECT_FALSE(Hint().IsTutorialPulsing());
  EXPECT_FALSE(Shown(Hint().GetSceneReferences()._tutorialHand));

  Open(6);
  EXPECT_FALSE(Hint().IsTutorialPulsing()) << "only on the unlock level";
}

TEST_F(PowerUpButtonsTest, TheShowOffPulsesTwiceThenRestsFiveSecondsAndPressesOutsidePlayDoNothing) {
  game.User().SetPowerUpList({{PowerUpTypes::Hint, 3}});
  Open(12);
  engine::Transform& icon = *Hint().GetSceneReferences()._powerUpImageTransform;
  Hint().StartShowOffSequence();
  float largest = 0.0f;
  // Sixty steps make one second. The scale is sampled in every frame because a single reading
  // could miss the top of a pulse.
  for (int i = 0; i < 60; ++i) {
    game.world.Step(1);
    largest = std::max(largest, icon.GetLocalScale().x);
  }
  EXPECT_NEAR(largest, 1.12f, 0.01f);
  game.world.StepScaledSeconds(0.3);  // 1.3 s in: two pulses are over
  EXPECT_NEAR(icon.GetLocalScale().x, 1.0f, 0.01f);
  // 6.1 s in, still inside the rest; the next 0.4 s leads to 6.5 s, by when a new pulse has begun.
  game.world.StepScaledSeconds(4.8);
  EXPECT_NEAR(icon.GetLocalScale().x, 1.0f, 0.01f) << "resting";
  game.world.StepScaledSeconds(0.4);
  EXPECT_GT(icon.GetLocalScale().x, 1.02f) << "pulsing again after 5 s";
  // Stopped in the middle of a pulse, with the icon above 1.02, so the scale of 1 below shows that
  // stopping resets it.
  Hint().StopShowOffSequence();
  EXPECT_FALSE(Hint().IsShowOffRunning());
  EXPECT_NEAR(icon.GetLocalScale().x, 1.0f, 0.01f);

  // After the level ended a press does nothing.
  ASSERT_TRUE(game.LoseByTimeOver());
  const int usage = PowerUpUsage(game.User(), PowerUpTypes::Hint);
  // Calls the handler itself instead of touching the screen, so the check does not rest on the
  // button being covered or disabled once the level is lost.
  Hint().OnPowerUpButtonClicked();
  game.world.Step(5);
  EXPECT_EQ(PowerUpUsage(game.User(), PowerUpTypes::Hint), usage);
}

}  // namespace
}  // namespace orvane
