/*
 * Tests the SDKManager facade against the simulated channel services: first the native rectangle,
 * the ads, the channel pages, the exit dialog and the level gate, then the delivery of lost
 * orders. The facade tests build a HeadlessWorld, call the static methods directly and read back
 * what the simulated services recorded. The lost-order tests use StartedGame, whose set-up
 * callback runs before the first menu start and can therefore fill the channel's list in time.
 * Where a restart matters, two games run one after the other over the same data directory, the
 * first destroyed at the end of its block.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/AtomicFile.h"
#include "game/monetisation/SDKManager.h"
#include "platform/channel/LostOrderFile.h"
#include "platform/channel/SimulatedChannelCoreService.h"
#include "testing/FileEventCounter.h"
#include "testing/MonetisationTestSupport.h"
#include "testing/TempDir.h"

using namespace orvane;
using platform::SimulatedPayOutcome;
using testing_support::HeadlessWorld;
using testing_support::StartedGame;
using testing_support::WorldOptions;

namespace {

// Each case needs a world of its own: the rectangle is computed once per running engine, so in a
// shared world the second case would read the first one's rectangle.
TEST(SDKManagerTest, TheNativeRectangleFollowsTheScreenAtFirstUseAndIsKept) {
  struct Case {
    int width, height;
    std::array<std::int32_t, 4> rect;  // width, height, x, y
  };
  // For 1080 x 2340 the width is 108 x 9 = 972, the height 972 x 0.56 = 544.32, cut to 544, x is
  // (1080 - 972) / 2 = 54 and y is 2340 - 234 - 544 = 1562. A width of 1081 gives the same row
  // because 1081 / 10 is cut to 108. For 720 x 1280 the height 362.88 is cut to 362.
  const Case cases[] = {
      {1080, 2340, {972, 544, 54, 1562}}, {1081, 2340, {972, 544, 54, 1562}}, {720, 1280, {648, 362, 36, 790}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    HeadlessWorld world;
    engine::Screen::SetSize(c.width, c.height);
    EXPECT_EQ(SDKManager::GetNativeAdPosAndSize(), c.rect);
    engine::Screen::SetSize(1440, 3120);  // not seen again: the rectangle is kept
    EXPECT_EQ(SDKManager::GetNativeAdPosAndSize(), c.rect);
    // The logged texts mean "screen width" and "screen height"; each is expected once, with the
    // size the rectangle was computed from.
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "屏幕宽度:" + std::to_string(c.width)), 1);
    EXPECT_EQ(world.CountLog(engine::LogType::Log, "屏幕高度:" + std::to_string(c.height)), 1);
  }
}

TEST(SDKManagerTest, TheNativeAdOpensAtTheRectangleAndClosesByItsPlacement) {
  HeadlessWorld world;
  // The size has to be set before ShowNative, whose first use of the rectangle fixes it for this
  // world.
  engine::Screen::SetSize(1080, 2340);
  SDKManager::ShowNative();
  auto* ads = platform::SimulatedChannelAdService::Current();
  // An assertion that ends the test, because the next line takes a reference to the first request.
  ASSERT_EQ(ads->Requests().size(), 1u);
  const auto& open = ads->Requests()[0];
  EXPECT_EQ(open.kind, platform::SimulatedChannelAdService::RequestKind::OpenNative);
  EXPECT_EQ(open.placement, "load_msg");
  // The outer parentheses keep the commas inside the braces from being read as separators of the
  // macro's arguments.
  EXPECT_EQ((std::array<std::int32_t, 4>{open.width, open.height, open.x, open.y}),
            (std::array<std::int32_t, 4>{972, 544, 54, 1562}));
  EXPECT_TRUE(world.HasLog("打开信息流,宽：972高544X坐标54Y坐标1562"));
  SDKManager::CloseNative();
  EXPECT_FALSE(ads->IsShowing("load_msg"));
}

// Covers the three ways a video can end: refused at once, failed after it was shown, and
// completed.
TEST(SDKManagerTest, AVideoAnswersWhetherTheChannelReportedSuccess) {
  HeadlessWorld world;
  auto* ads = platform::SimulatedChannelAdService::Current();
  ads->SetAdDurationMilliseconds(5000);
  ads->SetReady("x", false);
  std::vector<bool> answers;
  SDKManager::ShowVideo("x", nullptr);  // not ready, no action: nothing happens
  SDKManager::ShowVideo("x", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{false})) << "a placement that is not ready answers at once";
  EXPECT_TRUE(ads->Requests().empty());

  // The scripted failure applies to the next result, which is why coin_mfzs must be opened before
  // level_win_mfzs; the second video then ends with the normal success.
  ads->ScriptNextResult("coin_mfzs", platform::ChannelAdResult::Failed);
  SDKManager::ShowVideo("coin_mfzs", [&](bool ok) { answers.push_back(ok); });
  SDKManager::ShowVideo("level_win_mfzs", [&](bool ok) { answers.push_back(ok); });
  // At 4.9 s the 5 s ads are still running and the immediate false is the sole answer. At 5.1 s
  // both have ended and answered in the order in which they were opened.
  world.StepSeconds(4.9);
  EXPECT_EQ(answers.size(), 1u);
  world.StepSeconds(0.2);
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

TEST(SDKManagerTest, ChannelPagesExitDialogAndLevelGate) {
  HeadlessWorld world;
  auto* core = platform::SimulatedChannelCoreService::Current();
  SDKManager::ShowPrivacy();
  // Opened twice so that the two pages have different counts, 1 and 2; swapped counters would
  // otherwise pass.
  SDKManager::ShowUserAgree();
  SDKManager::ShowUserAgree();
  EXPECT_EQ(core->PrivacyPolicyOpenCount(), 1);
  EXPECT_EQ(core->UserAgreementOpenCount(), 2);

  int callbacks = 0;
  SDKManager::ShowExitGame([&] { ++callbacks; });
  EXPECT_EQ(callbacks, 1) << "without an exit dialog the callback runs";
  // With a dialog available the callback must not run as well, so the counter stays at 1 while the
  // dialog count rises.
  platform::SimulatedChannelPaymentService::Current()->SetSupportsExitDialog(true);
  SDKManager::ShowExitGame([&] { ++callbacks; });
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(platform::SimulatedChannelPaymentService::Current()->ExitDialogOpenCount(), 1);

  // The gate includes its own level: 9 is refused and 10 passes. A placement without a gate passes
  // even at level 1.
  platform::SimulatedChannelAdService::Current()->SetLevelGate("level_win", 10);
  EXPECT_FALSE(SDKManager::CheckInterstitial("level_win", 9));
  EXPECT_TRUE(SDKManager::CheckInterstitial("level_win", 10));
  EXPECT_TRUE(SDKManager::CheckInterstitial("other", 1));
}

TEST(SDKManagerTest, APayResultWithoutAPurchaseServiceIsLoggedAndDropped) {
  // A bare HeadlessWorld is used here instead of a StartedGame, so no purchase service is there to
  // take the result.
  HeadlessWorld world;
  SDKManager::OnPaySuccess(1, 10, "");
  EXPECT_EQ(world.CountLog(engine::LogType::Error, "with no purchase service"), 1);
}

// ---- Lost orders -------------------------------------------------------------------------------

TEST(LostOrderTest, ThreeMenuStartsAskTheChannelOnce) {
  // The start of the game already enters the menu once, so the two reopenings make three. The
  // channel's list is empty, yet one look at it is enough to count the lost orders as handled.
  StartedGame game;
  ASSERT_TRUE(game.OpenMenuAgain());
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.menuScenesEntered, 3);
  EXPECT_EQ(game.Payment().LostPayCodesRequestCount(), 1);
  EXPECT_TRUE(SDKManager::LostOrderDealed());
  EXPECT_EQ(game.SupportLinesContaining("Current Game Screen -> Main Menu"), 3);
}

// A payment whose answer was lost (the run ended first) is delivered at the first menu start of
// the next run: the reward, the payer totals and "shop_finish", but no "shop_click" and no start.
TEST(LostOrderTest, ALostPaymentIsDeliveredAtTheFirstMenuStartOfTheNextRun) {
  // Declared outside both runs, so the second one starts from the profile and the lost-order list
  // that the first one left on disk.
  testing_support::TempDir data("orvane-lost-order");
  int goldAfterFirstRun = 0;
  {
    StartedGame game(WorldOptions{.dataDir = data.Path().string()});
    game.Payment().ScriptNextOutcome(SimulatedPayOutcome::Lost);
    game.Purchases().BuyProduct(ProductTypes::Gold500);
    game.world.Step(10);
    // The delivery is measured against this value, so the test does not depend on how much gold a
    // new profile holds.
    goldAfterFirstRun = game.User().GetGold();
    EXPECT_TRUE(game.Purchases().IsOrderOutstanding()) << "the answer never came";
    EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_finish", "500 Gold"), 0);
  }
  // Both variables are declared before the game because its handlers write to them through
  // references while it is still being constructed. The -1 would show that no delivery took place.
  std::vector<std::string> told;
  int menuStartsAtDelivery = -1;
  StartedGame game(WorldOptions{.dataDir = data.Path().string(), .startUtcMs = 1767312000000LL}, [&](StartedGame& g) {
    // Subscribed in the set-up callback; after the constructor returns, the first menu start and
    // its delivery are already over.
    PurchaseController& purchases = *ControllerManager::Instance()->PurchaseController;
    purchases.OnPurchaseItemStarted.Subscribe([&](ProductTypes) { told.push_back("started"); });
    purchases.OnPurchaseItemSucceed.Subscribe([&](ProductTypes type, const std::string&, const std::string&,
                                                  const std::string&, const std::string&, double, float, bool) {
      told.push_back("succeed " + ToString(type));
      menuStartsAtDelivery = g.menuScenesEntered;
    });
  });
  EXPECT_EQ(told, (std::vector<std::string>{"succeed Gold500"}));
  EXPECT_EQ(menuStartsAtDelivery, 1);
  EXPECT_EQ(game.User().GetGold(), goldAfterFirstRun + 500);
  EXPECT_FLOAT_EQ(game.User().GetTotalPaymentAmount(), 18.0f);
  EXPECT_TRUE(game.User().GetIsPayer());
  EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_finish", "500 Gold"), 1);
  EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_click", "500 Gold"), 0);
  // 15 is the pay code of Gold500. It must be cleared once and be gone from the list.
  EXPECT_EQ(game.Payment().ClearedPayCodes(), (std::vector<std::int32_t>{15}));
  EXPECT_EQ(game.Payment().LostPayCodes(), std::vector<std::int32_t>{});
  // Delivered once: later menu starts and runs find nothing left.
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.User().GetGold(), goldAfterFirstRun + 500);
}

// The delivery and its record are one save of the profile; the channel forgetting the order comes
// after it. When that second step is lost (the lost-order file cannot be written, which leaves the
// disk as a kill between the two would), the next start clears the order without delivering it
// again, and a later payment of the same product is still delivered.
TEST(LostOrderTest, AnOrderIsDeliveredOnceEvenWhenTheChannelDoesNotKeepItsClearing) {
  testing_support::TempDir data("orvane-lost-record");
  // A non-empty directory under this name takes the place of the temporary file, so the list can
  // no longer be written.
  const std::filesystem::path blocker = data.Path() / ".channel_lost_orders.json.tmp";
  {
    StartedGame game(WorldOptions{.dataDir = data.Path().string()}, [&](StartedGame& g) {
      // The order is added before the blocker is created, so it still reaches the disk and it is
      // the later clearing that fails.
      g.Payment().AddLostOrder(10);
      // The lost-order file can no longer be replaced.
      std::filesystem::create_directories(blocker / "in-the-way");
    });
    EXPECT_EQ(game.User().GetPurchasedTotalGoldCount(), 150);
    EXPECT_EQ(game.User().GetDeliveredPayCodes(), (std::vector<std::int32_t>{10}));
    EXPECT_EQ(game.world.CountLog(engine::LogType::Error, "did not keep the clearing"), 1);
  }
  // Read from disk after the first run has ended, so this is the list that the next run will find.
  const auto listed = platform::LostOrderFile::Parse(
      engine::ReadWholeFile(data.Path() / platform::LostOrderFile::kFileName).value_or(""));
  EXPECT_EQ(listed, (std::vector<std::int32_t>{10})) << "the channel still lists the order";
  // The blocker has to go before the second run, whose own clearing must succeed.
  std::filesystem::remove_all(blocker);

  // The list now holds code 10 twice, and the profile records one of them as delivered. That one
  // is cleared without a reward and the other pays 150, giving 150 + 150 = 300 and not 450.
  StartedGame game(WorldOptions{.dataDir = data.Path().string()}, [](StartedGame& g) { g.Payment().AddLostOrder(10); });
  EXPECT_EQ(game.User().GetPurchasedTotalGoldCount(), 300) << "the new payment only";
  EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_finish", "150 Gold"), 1);
  EXPECT_EQ(game.Payment().LostPayCodes(), std::vector<std::int32_t>{});
  // The record is emptied once the channel has kept the clearing; a leftover 10 would swallow the
  // next real payment with that code.
  EXPECT_TRUE(game.User().GetDeliveredPayCodes().empty());
  EXPECT_EQ(game.world.CountLog(engine::LogType::Log, "were delivered before"), 1);
}

// However many lost orders wait, their delivery writes the profile and the channel's list a fixed
// number of times, so the menu's first frame does not grow with them.
TEST(LostOrderTest, ManyLostOrdersAreDeliveredWithAFixedNumberOfWrites) {
  constexpr int kOrders = 300;
  std::unique_ptr<testing_support::FileEventCounter> files;
  StartedGame game({}, [&](StartedGame& g) {
    for (int i = 0; i < kOrders; ++i) g.Payment().AddLostOrder(10);
    // Created after the orders are added, so the writes that add them are not counted.
    files = std::make_unique<testing_support::FileEventCounter>(g.world.DataDir());
  });
  ASSERT_TRUE(files->Watching());
  EXPECT_EQ(game.User().GetPurchasedTotalGoldCount(), kOrders * 150);
  EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_finish", "150 Gold"), kOrders);
  EXPECT_EQ(game.Payment().LostPayCodes(), std::vector<std::int32_t>{});
  // One write per order would mean 300 here and far more than 12 below, so both bounds catch a
  // delivery that saves inside its loop.
  EXPECT_EQ(files->Writes(platform::LostOrderFile::kFileName), 1);
  EXPECT_LE(files->Writes("current_user"), 12) << "the start-up's own saves, and one for the whole delivery";
}

TEST(LostOrderTest, EachLostPaymentIsDeliveredAndACodeOfNoProductStaysWithTheChannel) {
  StartedGame game({}, [](StartedGame& g) {
    // The code without a product stands first, which shows that it does not stop the orders after
    // it.
    g.Payment().AddLostOrder(999);
    g.Payment().AddLostOrder(10);
    // The same code twice means two payments, so equal codes must not be merged.
    g.Payment().AddLostOrder(10);
  });
  EXPECT_EQ(game.User().GetPurchasedTotalGoldCount(), 300) << "two payments of 150 gold";
  EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_finish", "150 Gold"), 2);
  EXPECT_EQ(game.Payment().ClearedPayCodes(), (std::vector<std::int32_t>{10, 10}));
  EXPECT_EQ(game.Payment().LostPayCodes(), (std::vector<std::int32_t>{999}));
  EXPECT_EQ(game.world.CountLog(engine::LogType::Error, "the lost pay code 999 names no product"), 1);
}

TEST(LostOrderTest, LostOrdersWaitWhileAnOrderIsInProgress) {
  StartedGame game({}, [](StartedGame& g) {
    g.Payment().AddLostOrder(20);
    // An order placed as the menu opens, before its start delivers the lost orders.
    g.world.Engine().ActiveSceneChanged().Subscribe([&g](engine::Scene, engine::Scene to) {
      // Limits the purchase to the first menu entry; otherwise the menu opened again below would
      // place another order and block the delivery once more.
      if (to.name != GameConstants::TOKEN_SCENE_NAME_MENU || g.menuScenesEntered != 1) return;
      g.Payment().ScriptNextOutcome(SimulatedPayOutcome::Pending);
      ControllerManager::Instance()->PurchaseController->BuyProduct(ProductTypes::Gold150);
    });
  });
  // The waiting start neither asks the channel nor marks the lost orders as handled, so a later
  // menu start can still deliver them.
  EXPECT_FALSE(SDKManager::LostOrderDealed());
  EXPECT_EQ(game.Payment().LostPayCodesRequestCount(), 0);
  EXPECT_EQ(game.User().GetPurchasedTotalGoldCount(), 0);

  // Cancelling ends the blocking order without a reward, so the 1000 gold checked below comes from
  // the lost order with code 20 alone.
  ASSERT_TRUE(game.Payment().CompletePending(platform::ChannelPayStatus::Cancel));
  game.world.Step(1);
  ASSERT_FALSE(game.Purchases().IsOrderOutstanding());
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_TRUE(SDKManager::LostOrderDealed());
  EXPECT_EQ(game.User().GetPurchasedTotalGoldCount(), 1000);
  EXPECT_EQ(game.Payment().LostPayCodes(), std::vector<std::int32_t>{});
}

}  // namespace
