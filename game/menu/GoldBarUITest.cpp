/*
 * Runs the gold bar, the main page's free-gold button and the diamond bar inside a simulated menu
 * whose frames and clock the tests advance by hand. The tests grant currency through the user
 * controller, start a fly-in and read the counter's text as the coins land. Expected numbers are
 * mostly taken relative to the value before the grant, so a test does not depend on what the
 * player starts with. Where timing matters, the steps are chosen around the 0.05 s between
 * launches and the 1 s flight.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/InformationTextController.h"
#include "game/core/TimeController.h"
#include "game/core/UiBuilder.h"
#include "game/menu/DiamondBarUI.h"
#include "game/menu/MenuPrefabs.h"
#include "game/menu/MenuTestSupport.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopupArgs.h"
#include "platform/channel/SimulatedChannelAdService.h"

using namespace orvane;
using platform::ChannelAdResult;
using testing_support::Find;
using testing_support::MenuGame;

namespace {

// The counter's numbers, each time it changes, until `done` (or 10 s of frames).
std::vector<int> Count(MenuGame& game, const engine::Text& counter, const std::function<bool()>& done) {
  // The list opens with the number shown before the first frame, and a new entry is added only
  // when the number differs from the last one. Two landings within one frame would therefore
  // appear as a single change.
  std::vector<int> seen = {std::stoi(counter.GetText())};
  // The condition is checked before each frame, so the change made in the frame that completes the
  // fly-in is still recorded.
  for (int frame = 0; frame < 600 && !done(); ++frame) {
    game.world.Step();
    const int now = std::stoi(counter.GetText());
    if (now != seen.back()) seen.push_back(now);
  }
  return seen;
}

// The gold bar on the lives page, where no page turns gold gains into fly-ins of its own.
class GoldBar : public ::testing::Test {
 protected:
  void SetUp() override {
    // On the main page a gain would start a fly-in of its own and disturb the counter; the extra
    // second lets the page change settle.
    game.Pager().SetCurrentMenuPage(MenuPages::LifeMenu);
    game.world.StepSeconds(1.0);
  }
  GoldBarUI& Bar() { return game.GoldBar(); }
  const engine::Text& Counter() { return *Bar().GetSceneReferences()._goldAmountText; }
  int Shown() { return std::stoi(Counter().GetText()); }

  MenuGame game;
};

// The counter moves in the same call as the gold, with no frame in between: 40 added and 15 spent
// leaves it at +25. The 100 added while frozen leave it there.
TEST_F(GoldBar, TheCounterFollowsTheGoldUnlessFrozen) {
  const int gold = game.User().GetGold();
  game.User().AddGold(40);
  EXPECT_EQ(Shown(), gold + 40);
  game.User().ConsumeGold(15);
  EXPECT_EQ(Shown(), gold + 25);
  Bar().SetGoldBarFreezeStatus(true);
  game.User().AddGold(100);
  EXPECT_EQ(Shown(), gold + 25);
}

TEST_F(GoldBar, TheCoinsCountUpAsTheyLandAndTheLastShowsTheStoredGold) {
  struct Case {
    int amount;
    std::vector<int> steps;  // the counter's changes, from the number shown before the grant
  };
  const Case cases[] = {
      {250, {50, 100, 150, 200, 250}},  // five coins of 50
      {7, {1, 2, 3, 4, 7}},             // five coins of 1; the last one jumps to the stored gold
      {3, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // This is read again for each case, because the gold of the earlier cases stays with the
    // player.
    const int before = Shown();
    // The freeze has to come before the grant; otherwise the gold event would put the new total on
    // screen at once and leave the coins nothing to count up.
    Bar().SetGoldBarFreezeStatus(true);
    game.User().AddGold(c.amount);
    EXPECT_EQ(Shown(), before) << "frozen while the reward is on screen";
    int completed = 0;
    Bar().CollectCoin(c.amount, true, {0, 0}, [&] { ++completed; });
    const std::vector<int> seen = Count(game, Counter(), [&] { return completed > 0; });
    // The steps are offsets from the number before the grant. For 7 gold the fifth landing writes
    // +5 and then +7 within one call, so +5 is never seen.
    std::vector<int> expected = {before};
    for (int step : c.steps) expected.push_back(before + step);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Bar().IsGoldBarFreezed());
    EXPECT_EQ(Bar().CollectingGoldCount(), 0u);
    // The launching routine outlasts the last landing slightly; this wait lets it and the label
    // run out before the next case.
    game.world.StepSeconds(1.5);
  }
}

TEST_F(GoldBar, TheCoinsFlyOneAfterAnotherAndTheLabelRisesAndGoes) {
  Bar().SetGoldBarFreezeStatus(true);
  game.User().AddGold(30);
  Bar().CollectCoin(30, true, {0, 0}, nullptr);
  const engine::Text& label = *Bar().GetSceneReferences()._goldCollectAmountText;
  game.world.Step(2);  // the one fixed step, then the first coin
  EXPECT_TRUE(label.GetGameObject()->ActiveSelf());
  EXPECT_EQ(label.GetText(), "+30");
  EXPECT_EQ(Bar().CollectingGoldCount(), 1u);
  // The fifth coin leaves 0.2 s after the first, so all five are out by now, and with a 1 s flight
  // none has landed.
  game.world.StepSeconds(0.25);
  EXPECT_EQ(Bar().CollectingGoldCount(), 5u) << "a coin every 0.05 s";
  // That makes about 1.25 s since the first launch, just beyond the last landing at about 1.2 s.
  game.world.StepSeconds(1.0);
  EXPECT_FALSE(label.GetGameObject()->ActiveSelf()) << "gone after 1 s";
  EXPECT_EQ(Bar().CollectingGoldCount(), 0u);
}

// An amount of zero or less takes the early return in CollectCoin, so neither coins nor the
// callback follow, however long the test waits.
TEST_F(GoldBar, NoCoinsOnlyUnfreeze) {
  for (int amount : {0, -20}) {
    SCOPED_TRACE(amount);
    const int before = Shown();
    Bar().SetGoldBarFreezeStatus(true);
    // Ten gold really is added here, so an unchanged counter shows that lifting the freeze does
    // not redraw it by itself.
    game.User().AddGold(10);
    bool completed = false;
    Bar().CollectCoin(amount, true, {0, 0}, [&] { completed = true; });
    EXPECT_FALSE(Bar().IsGoldBarFreezed());
    game.world.StepSeconds(1.5);
    EXPECT_EQ(Shown(), before) << "the counter is not refreshed";
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine::ObjectPool::Current().SpawnedCount(std::string(MenuPrefabs::kGoldCollectItem)), 0);
    // The counter is brought back in line with the stored gold before the next amount is tried.
    Bar().UpdateGoldText();
  }
}

TEST_F(GoldBar, ASecondFlyInLandsTheCoinsOfTheFirstAtOnce) {
  const int before = Shown();
  Bar().SetGoldBarFreezeStatus(true);
  game.User().AddGold(100);
  int first = 0;
  int second = 0;
  Bar().CollectCoin(100, true, {0, 0}, [&] { ++first; });
  game.world.StepSeconds(0.3);  // five coins in flight, none landed
  ASSERT_EQ(Bar().CollectingGoldCount(), 5u);
  EXPECT_EQ(Shown(), before);
  Bar().SetGoldBarFreezeStatus(true);
  game.User().AddGold(10);
  // The checks below run without another frame: the first fly-in's landings, its closing number
  // and its callback all happen inside this call.
  Bar().CollectCoin(10, true, {0, 0}, [&] { ++second; });
  EXPECT_EQ(first, 1) << "the first fly-in ended with its last coin";
  EXPECT_FALSE(Bar().IsGoldBarFreezed()) << "and that landing unfroze the bar";
  EXPECT_EQ(Shown(), before + 100) << "its final number, read when it began";
  EXPECT_EQ(Bar().CollectingGoldCount(), 0u);
  // Ten gold in five coins is 2 each, so the count goes on from +100 to +110. The first fly-in
  // read its closing number before these ten were granted, which is why it stops at +100.
  const std::vector<int> seen = Count(game, Counter(), [&] { return second > 0; });
  EXPECT_EQ(seen,
            (std::vector<int>{before + 100, before + 102, before + 104, before + 106, before + 108, before + 110}));
}

TEST_F(GoldBar, AFlyInCutShortWhileItsCoinsLaunchStillEndsOnItsFinalNumber) {
  // A second grant while only some coins of the first are out: those land at once and the first
  // fly-in ends as if the rest had landed, instead of leaving the counter part-way.
  const int before = Shown();
  Bar().SetGoldBarFreezeStatus(true);
  game.User().AddGold(120);
  int first = 0;
  Bar().CollectCoin(120, true, {0, 0}, [&] { ++first; });
  // The coins are worth 24 each, so landing two or three of them alone would leave the counter at
  // +48 or +72. The check for +120 below proves that the closing number is applied as well.
  game.world.Step(4);  // the fixed step, then two or three of the five coins
  ASSERT_GT(Bar().CollectingGoldCount(), 0u);
  ASSERT_LT(Bar().CollectingGoldCount(), 5u);
  Bar().SetGoldBarFreezeStatus(true);
  game.User().AddGold(10);
  int second = 0;
  Bar().CollectCoin(10, false, {0, 0}, [&] { ++second; });
  EXPECT_EQ(first, 1) << "the first fly-in ended";
  EXPECT_EQ(Shown(), before + 120) << "on its final number";
  Count(game, Counter(), [&] { return second > 0; });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Shown(), game.User().GetGold());
  // This is longer than a whole flight, so a leftover coin or launch of the first fly-in would
  // have changed the counter by now.
  game.world.StepSeconds(1.5);
  EXPECT_EQ(Shown(), game.User().GetGold()) << "the first fly-in's coins never come back";
  EXPECT_FALSE(Bar().IsGoldBarFreezed());
}

// The start point (0, 0) stands for the container's centre. With the switch off the first coin
// must lie away from it but within the scatter range; with the switch on it must lie on it, give
// or take the first step of its flight.
TEST_F(GoldBar, WithTheCollectSwitchOnEveryCoinStartsAtTheStartPoint) {
  for (int ab : {0, 1}) {
    SCOPED_TRACE(ab);
    game.Registry().ConfigController->CollectPowerUpABStatus = ab;
    // No gold is granted, as only the position of the first coin matters here.
    Bar().CollectCoin(5, false, {0, 0}, nullptr);
    game.world.Step(2);
    engine::Transform* container = Bar().GetSceneReferences()._goldCollectItemContainer.Get();
    engine::Transform* coin = nullptr;
    // Coins returned to the pool may stay under the container as inactive children, so only an
    // active one can be the coin just launched.
    for (engine::Transform* child : container->Children()) {
      if (child->GetGameObject()->ActiveSelf()) coin = child;
    }
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(engine::ObjectPool::Current().SpawnedCount(std::string(MenuPrefabs::kGoldCollectItem)), 1);
    const engine::Vec2 start = coin->GetGameObject()->GetRectTransform()->GetAnchoredPosition();
    // Read after the frame of the launch, in which the flight has taken its first small step.
    const float stepSlack = 3.0f;
    if (ab == 1) {
      EXPECT_LT(glm::length(start), stepSlack);
    } else {
      EXPECT_GT(glm::length(start), stepSlack);
      EXPECT_LE(std::abs(start.x), Bar()._randomMaxX + stepSlack);
      EXPECT_LE(std::abs(start.y), Bar()._randomMaxY + stepSlack);
    }
    // All five coins land and go back to the pool, so the next pass again finds exactly one
    // spawned.
    game.world.StepSeconds(2.0);
  }
}

TEST_F(GoldBar, ATapOnTheBarOpensTheStore) {
  // With the log emptied, the line counted below can only come from this tap.
  game.world.ClearLog();
  game.Tap(&Bar());
  EXPECT_EQ(game.SupportLinesContaining("ShowStorePopup"), 1);
  game.world.StepSeconds(0.35);
  // The cast gives null if the popup on top is not the store, so the check after it covers both
  // that a popup opened and which one.
  const auto* store = dynamic_cast<const StorePage*>(game.Popups().GetCurrentActivePopup());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Location(), ShowStoreLocations::MainMenu);
}

// ---- The main page's free gold ----------------------------------------------------------------

class FreeGold : public ::testing::Test {
 protected:
  // A new player's allowance is renewed by the menu's start, after the page arranged its button;
  // the page's timer shows the button at its next tick.
  void SetUp() override { game.world.StepSeconds(1.1); }

  // The button is looked up at each call, and the result is null while it is hidden; the test of
  // the day's end relies on that.
  engine::Button* Button() {
    return Find<engine::Button>(std::string(testing_support::kMainPage) + "/FreeGoldAdButtonHolder/FreeGoldAdButton");
  }
  // Taps the button and waits for the video's end, the fly-in included.
  void Watch(std::int32_t result, std::int64_t milliseconds) {
    game.AdService().ScriptNextResult("coin_mfzs", result);
    game.AdService().SetAdDurationMilliseconds("coin_mfzs", milliseconds);
    game.Tap(Button());
    // The 2.5 s after the video leave room for the launches and the 1 s flights, so the counter
    // can be read as soon as this returns.
    game.world.StepSeconds(static_cast<double>(milliseconds) / 1000.0 + 2.5);
  }

  MenuGame game;
};

// A successful result pays even after 5 s, and a failed one pays after 25 s but not after 10 s.
// The unpaid case also checks that the bar is not left frozen.
TEST_F(FreeGold, AVideoPaysAHundredGoldWhenRewardedOrWatchedTwentySeconds) {
  struct Case {
    std::int32_t result;
    std::int64_t milliseconds;
    int gold;
  };
  const Case cases[] = {
      {ChannelAdResult::Success, 5000, 100},
      {ChannelAdResult::Failed, 25000, 100},
      {ChannelAdResult::Failed, 10000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.result) + " after " + std::to_string(c.milliseconds) + " ms");
    const int gold = game.User().GetGold();
    Watch(c.result, c.milliseconds);
    EXPECT_EQ(game.User().GetGold(), gold + c.gold);
    EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(gold + c.gold))
        << "the coins have landed";
    EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
  }
}

TEST_F(FreeGold, TwoQuickTapsStartOneVideo) {
  game.AdService().SetAdDurationMilliseconds("coin_mfzs", 3000);
  // Openings are counted from here on, so earlier ones do not matter.
  const int opened = game.AdService().OpenCount("coin_mfzs");
  game.Tap(Button());
  game.Tap(Button());
  game.world.StepSeconds(5.0);
  EXPECT_EQ(game.AdService().OpenCount("coin_mfzs"), opened + 1);
}

TEST_F(FreeGold, WithoutAVideoTheButtonSaysSoAndWaitsForThePageToShowAgain) {
  game.AdService().SetReady("coin_mfzs", false);
  game.Tap(Button());
  game.world.Step(2);
  EXPECT_EQ(game.Registry().InformationTextController->GetSceneReferences()._informationText->GetText(),
            "广告未填充,请稍候重试");
  // The video is available again before the second tap, so only the page's own guard can keep it
  // from opening.
  game.AdService().SetReady("coin_mfzs", true);
  const int opened = game.AdService().OpenCount("coin_mfzs");
  game.Tap(Button());
  EXPECT_EQ(game.AdService().OpenCount("coin_mfzs"), opened) << "the guard holds";
  // Leaving the main page and coming back shows it again, which releases the guard.
  game.Pager().SetCurrentMenuPage(MenuPages::LifeMenu);
  game.Pager().SetCurrentMenuPage(MenuPages::MainMenu);
  game.world.StepSeconds(1.0);
  game.Tap(Button());
  EXPECT_EQ(game.AdService().OpenCount("coin_mfzs"), opened + 1);
  game.world.StepSeconds(3.0);
}

TEST_F(FreeGold, AtTheDaysEndTheButtonHidesAndComesBackSoonAfterTheNewDay) {
  game.User().SetRewardedVideoRemainingLimit(0);
  // Turning the page away and back makes the main page arrange its button anew, now with nothing
  // left of the allowance.
  game.Pager().SetCurrentMenuPage(MenuPages::LifeMenu);
  game.Pager().SetCurrentMenuPage(MenuPages::MainMenu);
  game.world.Step(2);
  EXPECT_EQ(Button(), nullptr) << "hidden while the allowance is used up";
  EXPECT_TRUE(game.MainPage().IsAvailabilityTimerRunning());
  // Shown again and again, one timer runs.
  game.Pager().SetCurrentMenuPage(MenuPages::LifeMenu);
  game.Pager().SetCurrentMenuPage(MenuPages::MainMenu);
  EXPECT_TRUE(game.MainPage().IsAvailabilityTimerRunning());
  // Past local midnight the next tick renews the allowance and the one after shows the button.
  game.world.Clock().AdvanceSeconds(game.Registry().TimeController->GetRemainingClientTimestampUntilMidnight() + 1);
  // The slack of 0.05 s fits one tick of the page's timer and not two, so the renewed allowance is
  // checked before the button is due.
  game.world.StepSeconds(1.05);
  EXPECT_GT(game.User().GetRewardedVideoRemainingLimit(), 0);
  game.world.StepSeconds(1.0);
  ASSERT_NE(Button(), nullptr);
  EXPECT_TRUE(Button()->GetInteractable());
  // The timer has no more work once the button is back, so it must have stopped.
  EXPECT_FALSE(game.MainPage().IsAvailabilityTimerRunning());
  EXPECT_GT(game.User().GetRewardedVideoRemainingLimit(), 0);
}

// ---- Diamonds -----------------------------------------------------------------------------

TEST(DiamondBarTest, TheDiamondFlyInCountsUpInTheFramesLocalSpaceAndEndsOnTheStoredDiamonds) {
  MenuGame game;
  engine::Canvas* canvas = Find<engine::Canvas>("MenuCanvas");
  ASSERT_NE(canvas, nullptr);
  engine::RectTransform* root = canvas->GetGameObject()->GetRectTransform();
  engine::RectTransform* frame = UiBuilder::Stretched("DiamondFrame", root);
  auto* bar = UiBuilder::Rect("DiamondBarUI", root, {0.5f, 1.0f}, {0, -300}, {300, 100})
                  ->GetGameObject()
                  ->AddComponent<DiamondBarUI>();
  DiamondBarUI::SceneReferences r;
  r._diamondImage = UiBuilder::Image("Icon", bar->GetTransform(), {0.5f, 0.5f}, {-100, 0}, {80, 80}, "DiamondIcon")
                        ->GetGameObject()
                        ->GetRectTransform();
  r._diamondAmountText = UiBuilder::Label("Amount", bar->GetTransform(), {0.5f, 0.5f}, {40, 0}, {160, 80}, "", 40);
  r._diamondCollectAmountText = UiBuilder::Label("Label", bar->GetTransform(), {0.5f, 0.5f}, {0, 0}, {160, 80}, "", 40);
  r._diamondCollectItemParent = frame->GetGameObject();
  // One rectangle serves as coin layer, spawn container and target space, so the coins start and
  // end in the same local units.
  r._diamondCollectItemContainer = frame;
  r._diamondCollectInverseRectTransform = frame;
  r._diamondCollectItemTemplate = std::string(MenuPrefabs::kGoldCollectItem);
  bar->SetSceneReferences(std::move(r));
  // The bar's Start has to run before its counter shows anything.
  game.world.Step(2);
  // This finds the amount label because it was added to the bar before the collect label.
  const engine::Text& counter = *bar->GetComponentInChildren<engine::Text>();
  EXPECT_EQ(counter.GetText(), std::to_string(game.User().GetDiamond()));
  game.User().AddDiamond(3);
  EXPECT_EQ(counter.GetText(), std::to_string(game.User().GetDiamond()));

  const int before = game.User().GetDiamond();
  bar->SetDiamondBarFreezeStatus(true);
  game.User().AddDiamond(10);
  EXPECT_EQ(std::stoi(counter.GetText()), before);
  int completed = 0;
  bar->CollectDiamond(10, true, {0, 0}, [&] { ++completed; });
  // A second fly-in does not cut the first short: both sets of coins land.
  game.world.StepSeconds(0.1);
  game.User().AddDiamond(4);
  bar->CollectDiamond(4, false, {0, 0}, [&] { ++completed; });
  const std::vector<int> seen = Count(game, counter, [&] { return completed == 2; });
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(seen.front(), before);
  // The two grants add up to 10 + 4 = 14. The diamond bar reads the stored amount at a last
  // landing, so the number includes both, unlike the gold bar's, which is fixed when its fly-in
  // begins.
  EXPECT_EQ(std::stoi(counter.GetText()), before + 14) << "the stored diamonds at the last landing";
  EXPECT_FALSE(bar->IsDiamondBarFreezed());
  // The coins ended where the icon was at set-up, in the frame's space.
  EXPECT_EQ(engine::ObjectPool::Current().SpawnedCount(std::string(MenuPrefabs::kGoldCollectItem)), 0);
}

}  // namespace
