/*
 * Runs the gold store popup in a simulated game world and checks its height and row places, the
 * gold paid for a video, and the timing of the readiness watch. Each test sets up the user or the
 * ads first, then calls Open, which queues the popup's record and steps the world until the popup
 * shows. The checks read the popup's scene references, the same objects that its template built.
 * Tests that loop call CloseAll between cases, because one world serves the whole test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/screens/RewardedPopupProperties.h"
#include "game/monetisation/StorePopup.h"
#include "game/monetisation/StorePopupArgs.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;

namespace {

using platform::ChannelAdResult;

// The gold store popup, opened directly: no show operation of the popup controller uses it.
class StorePopupTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can take a started game
  // for granted.
  void SetUp() override { ASSERT_TRUE(game.started); }
  // Takes the place of a show operation: it fills the record, names the prefab and queues it by
  // hand. Callers check the result for null before using it.
  StorePopup* Open(ShowStoreLocations location, std::shared_ptr<RewardedPopupProperties> rewarded = nullptr) {
    auto args = std::make_shared<StorePopupArgs>(location, std::move(rewarded), nullptr, nullptr);
    args->PopupPrefab = game.Popups()._storePopup;
    args->ShowWithoutScale = true;
    game.Popups().AddPopupToQueue(args);
    return game.StepUntilShown<StorePopup>();
  }
  // The queue is emptied before the active popup closes, so that no waiting popup follows it; the
  // extra steps let the close finish before the next case.
  void CloseAll() {
    game.Popups().ClearPopupQueue();
    game.Popups().CloseActivePopupImmediate(nullptr);
    game.world.Step(3);
  }
  GameWorld game;
};

TEST_F(StorePopupTest, ItsHeightFollowsTheRowsItShows) {
  struct Case {
    const char* what;
    ShowStoreLocations location;
    bool continuePopup;
    SubscriptionTypes subscription;
    float height;
    bool subscriptionRow;
    bool freeGoldRow;
  };
  const SubscriptionTypes member = SubscriptionTypes::SubscriptionWeeklyCheap;
  // Each expected height is 2780 less 315 for every hidden row: 2465 with one hidden, 2150 with
  // both. A subscriber loses just the subscription row.
  const Case cases[] = {
      {"from the continue popup", ShowStoreLocations::EndGame, true, SubscriptionTypes::None, 2150, false, false},
      {"at the menu", ShowStoreLocations::MainMenu, false, SubscriptionTypes::None, 2780, true, true},
      {"at the menu with a subscription", ShowStoreLocations::MainMenu, false, member, 2465, false, true},
      {"at a level's lives popup", ShowStoreLocations::LifeInGame, false, SubscriptionTypes::None, 2150, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.User().SetSubscriptionType(c.subscription);
    StorePopup* popup = Open(c.location, c.continuePopup ? std::make_shared<RewardedPopupProperties>() : nullptr);
    ASSERT_NE(popup, nullptr);
    const auto& r = popup->GetSceneReferences();
    EXPECT_EQ(r._popupBackgroundTransform->GetSizeDelta(), engine::Vec2(1890, c.height));
    EXPECT_EQ(r._shodowTransform->GetSizeDelta(), engine::Vec2(1890, c.height));
    EXPECT_EQ(r._subscriptionParent->GetGameObject()->ActiveSelf(), c.subscriptionRow);
    EXPECT_EQ(r._freeGoldParent->GetGameObject()->ActiveSelf(), c.freeGoldRow);
    // The video row sits right under the last row shown.
    const float videoY = r._videoGoldParent->GetAnchoredPosition().y;
    // The video row rises by as much as the popup shrinks: at 2465 it moves from -2450 to -2135,
    // where the free gold row would stand, and at 2150 to -1820.
    EXPECT_FLOAT_EQ(videoY, -2450.0f + (2780.0f - c.height));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(r._rows._goldPriceTextList[i]->GetText().empty()) << i;
    CloseAll();
  }
  game.User().SetSubscriptionType(SubscriptionTypes::None);
}

TEST_F(StorePopupTest, EveryRewardedCloseWhileItExistsPaysTwentyFiveWithTheLocationAsPlacement) {
  for (ShowStoreLocations location : {ShowStoreLocations::MainMenu, ShowStoreLocations::EndGame}) {
    SCOPED_TRACE(ToString(location));
    const std::string placement = ToString(location);
    game.User().SetGold(100);
    game.User().SetRewardedVideoRemainingLimit(5);
    game.AdService().SetDefaultReady(true);
    StorePopup* popup = Open(location);
    ASSERT_NE(popup, nullptr);
    // The result carries no reward, so the gold can come just from the rule about 20 seconds of
    // open time, which the duration on the next line meets exactly. Both are set before the tap
    // that opens the video.
    game.AdService().ScriptNextResult(placement, ChannelAdResult::Failed);
    game.AdService().SetAdDurationMilliseconds(placement, 20000);
    const int opens = game.AdOpens(placement);
    ASSERT_TRUE(game.Tap(popup->GetSceneReferences()._videoGoldParent->GetGameObject(), "BuyButton"));
    EXPECT_EQ(game.AdOpens(placement), opens + 1);
    // Two seconds more than the video lasts, to leave time for its close to be handled.
    game.world.StepSeconds(22.0);
    EXPECT_EQ(game.User().GetGold(), 125) << "open 20 s without the reward signal";
    CloseAll();
  }
}

TEST_F(StorePopupTest, TheReadinessWatchRunsInGameTimeAndStopsAtTimeScaleZero) {
  // Set before Open so that the popup starts in its state without a video: a faded button, the
  // spinner shown and the icon hidden.
  game.AdService().SetDefaultReady(false);
  StorePopup* popup = Open(ShowStoreLocations::MainMenu);
  ASSERT_NE(popup, nullptr);
  const auto& r = popup->GetSceneReferences();
  EXPECT_FALSE(r._rewardedButton->GetInteractable());
  EXPECT_NEAR(r._rewardedImage->GetColor().a, 160.0f / 255.0f, 1e-4f);
  EXPECT_TRUE(r._rewardedPreloader->ActiveSelf());
  EXPECT_FALSE(r._rewardedIcon->ActiveSelf());
  engine::Time::SetTimeScale(0.0f);
  game.AdService().SetDefaultReady(true);
  // Three seconds would cover several checks of a watch running in real time, so a button still
  // disabled shows that the watch follows game time.
  game.world.StepSeconds(3.0);
  EXPECT_FALSE(r._rewardedButton->GetInteractable()) << "the watch waits for game time";
  // The time scale is static and would outlast this test. The EXPECT above does not end the test
  // when it fails, so this line is still reached.
  engine::Time::SetTimeScale(1.0f);
  // Just over the watch's period of one second, enough for one check to see the ready video.
  game.world.StepSeconds(1.1);
  EXPECT_TRUE(r._rewardedButton->GetInteractable());
  EXPECT_FLOAT_EQ(r._rewardedImage->GetColor().a, 1.0f);
  EXPECT_TRUE(r._rewardedIcon->ActiveSelf());
  EXPECT_FALSE(r._rewardedPreloader->ActiveSelf());
}

}  // namespace
