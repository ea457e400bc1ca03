/*
 * Runs the store page inside a simulated game world and checks what the player would see and own:
 * rows, labels, counter, popups and gold. A test prepares the profile, opens the page through the
 * popup controller, acts by taps or direct handler calls, steps the world and reads the scene
 * back. Payments, videos and the network are simulated services, scripted before the action that
 * uses them. The world is rebuilt for each test, but preferences, time scale and reachability are
 * reached through static calls, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/core/MessagePopup.h"
#include "game/core/TimeController.h"
#include "game/gameplay/screens/RewardedPopup.h"
#include "game/menu/MenuTestSupport.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/rewards/FreeGoldController.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "platform/channel/SimulatedChannelPaymentService.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;

namespace {

using platform::ChannelAdResult;
using platform::SimulatedPayOutcome;

// GoogleTest makes a new fixture object for each test, so the world, its profile and its popups
// start afresh every time.
class StorePageTest : public ::testing::Test {
 protected:
  explicit StorePageTest(testing_support::WorldOptions options = {}) : game(options) {}
  // A fatal failure in SetUp skips the test body, so the tests may use the controllers without
  // checking that the world started.
  void SetUp() override { ASSERT_TRUE(game.started); }

  // Returns the page only after stepping the world until it is shown. Callers check for null
  // before they use it.
  StorePage* Open(ShowStoreLocations location, std::shared_ptr<RewardedPopupProperties> rewarded = nullptr,
                  Popup::Action onClose = nullptr) {
    game.Popups().ShowStorePopup(std::make_shared<StorePopupArgs>(location, std::move(rewarded), nullptr, onClose));
    return game.StepUntilShown<StorePage>();
  }
  // Finds hidden rows as well as shown ones, which is why tests can read ActiveSelf on a row that
  // should not show.
  static engine::GameObject* Row(const StorePage* page, const std::string& name) {
    return GameWorld::Find(page->GetGameObject(), name);
  }
  // The rows shown, in list order.
  static std::vector<std::string> ShownRows(const StorePage* page) {
    std::vector<std::string> shown;
    // The rows are the direct children of the scroll content, so sibling order is list order and a
    // changed order fails a comparison as surely as a missing row.
    engine::Transform* content = page->GetSceneReferences()._rows._storeScrollRect->GetContent()->GetTransform();
    for (engine::Transform* child : content->Children()) {
      if (child->GetGameObject()->ActiveSelf()) shown.push_back(child->GetGameObject()->GetName());
    }
    return shown;
  }
  // Sibling index among all rows, hidden ones included, so it can be larger than the number of
  // rows on screen.
  static int Position(const StorePage* page, const std::string& name) {
    return Row(page, name)->GetTransform()->GetSiblingIndex();
  }
  // The group sits on the page's root object, so this tells whether the page as a whole takes
  // input, not one row's button.
  static bool Interactable(const StorePage* page) {
    return page->GetGameObject()->GetComponent<engine::CanvasGroup>()->IsInteractable();
  }
  // Scrolls the list (as a drag would) until the row's button lies inside the list, then taps it.
  bool TapRowButton(const StorePage* page, const std::string& row) {
    engine::ScrollRect* scroll = page->GetSceneReferences()._rows._storeScrollRect.Get();
    engine::GameObject* button = GameWorld::Find(Row(page, row), "BuyButton");
    if (button == nullptr) return false;
    // The check comes before the move, so a button already in view is tapped without scrolling.
    // Otherwise the list goes from the top (1) to the bottom (0) in steps of 0.05. The bound is
    // slightly below 0 because repeated float subtraction may end just under it, and the bottom
    // position would then be skipped.
    for (float v = 1.0f; v >= -0.01f; v -= 0.05f) {
      // The position set in the previous pass moves the button only once the layout is rebuilt;
      // without this the centre would be measured at the old place.
      engine::Canvas::ForceUpdateCanvases();
      const engine::Vec2 centre = engine::RectLayout::GetScreenCenter(button->GetRectTransform());
      if (engine::RectLayout::RectangleContainsScreenPoint(scroll->GetGameObject()->GetRectTransform(), centre)) break;
      scroll->SetVerticalNormalizedPosition(v);
    }
    return game.Tap(button, "BuyButton");
  }
  std::string InfoText() {
    return game.Registry().InformationTextController->GetSceneReferences()._informationText->GetText();
  }
  static platform::SimulatedChannelPaymentService& Payment() {
    return *platform::SimulatedChannelPaymentService::Current();
  }

  GameWorld game;
};

TEST_F(StorePageTest, TheLayoutsShowTheirRowsInOrder) {
  struct Case {
    const char* what;
    int descending;
    InAppOfferTypes offer;
    std::vector<std::string> basic;
  };
  // An offer takes the place of SuperBundle in the short list, in either price order. The
  // descending order also swaps the small gold packs for Gold2000 and Gold4000, and puts the video
  // row before them instead of after.
  const std::vector<Case> cases = {
      {"ascending, no offer",
       0,
       InAppOfferTypes::None,
       {"MasterBundle", "SuperBundle", "Gold150", "Gold500", "FreeGoldAd", "MoreOffer"}},
      {"ascending, starter offer",
       0,
       InAppOfferTypes::StarterOffer,
       {"MasterBundle", "Gold150", "Gold500", "FreeGoldAd", "MoreOffer"}},
      {"descending, no offer",
       1,
       InAppOfferTypes::None,
       {"MegaBundle", "SuperBundle", "FreeGoldAd", "Gold2000", "Gold4000", "MoreOffer"}},
      {"descending, remove-ads offer",
       1,
       InAppOfferTypes::RemoveAdsOffer,
       {"MegaBundle", "FreeGoldAd", "Gold2000", "Gold4000", "MoreOffer"}},
  };
  // Without a subscription the menu store shows the Subscription row, so every expected list below
  // gets it in front.
  game.User().SetSubscriptionType(SubscriptionTypes::None);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.Config().DescendingBundlePriceABStatus = c.descending;
    game.User().SetCurrentInAppOfferType(c.offer);
    StorePage* page = Open(ShowStoreLocations::MainMenu);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CurrentStoreType(), StoreTypes::Basic);
    std::vector<std::string> basic = c.basic;
    basic.insert(basic.begin(), "Subscription");
    EXPECT_EQ(ShownRows(page), basic);
    // Hidden rows count here: in the ascending case without an offer the video row is the sixth
    // one shown, yet its sibling index is 14.
    EXPECT_EQ(Position(page, "FreeGoldAd"), 14);
    EXPECT_EQ(page->GetSceneReferences()._rows._storeScrollRect->GetMovementType(),
              engine::ScrollRect::MovementType::Clamped);
    if (c.descending == 1) {
      // Only the order among the bundles matters, so the indices are taken relative to the dearest
      // one. The six must be direct neighbours, with no other row between them.
      const int p = Position(page, "LegendaryBundle");
      EXPECT_EQ(Position(page, "GiantBundle"), p + 1);
      EXPECT_EQ(Position(page, "MegaBundle"), p + 2);
      EXPECT_EQ(Position(page, "SuperBundle"), p + 3);
      EXPECT_EQ(Position(page, "MasterBundle"), p + 4);
      EXPECT_EQ(Position(page, "BeginnerBundle"), p + 5);
    }

    // The more-offers row: the whole list, the video row at 12, scrolled to the top.
    ASSERT_TRUE(game.Tap(Row(page, "MoreOffer"), "BuyButton"));
    // The tap only starts the switch; the frames let the new layout settle before positions and
    // scroll are read.
    game.world.Step(2);
    EXPECT_EQ(page->CurrentStoreType(), StoreTypes::Advanced);
    EXPECT_EQ(Position(page, "FreeGoldAd"), 12);
    const std::vector<std::string> advanced = ShownRows(page);
    for (const char* row : {"StarterOffer", "RemoveAdsOffer", "FreeGold", "MasterBundle", "SuperBundle", "MegaBundle",
                            "GiantBundle", "LegendaryBundle", "RemoveAds", "Gold150", "Gold500", "Gold1000", "Gold2000",
                            "Gold4000", "Gold8000", "FreeGoldAd"}) {
      EXPECT_NE(std::find(advanced.begin(), advanced.end(), row), advanced.end()) << row;
    }
    // The full list is not a superset of the short one: the more-offers row has done its work and
    // disappears, and BeginnerBundle and Survey stay hidden.
    for (const char* row : {"BeginnerBundle", "Survey", "MoreOffer"}) {
      EXPECT_EQ(std::find(advanced.begin(), advanced.end(), row), advanced.end()) << row;
    }
    EXPECT_EQ(page->GetSceneReferences()._rows._storeScrollRect->GetMovementType(),
              engine::ScrollRect::MovementType::Elastic);
    EXPECT_FLOAT_EQ(page->GetSceneReferences()._rows._storeScrollRect->GetVerticalNormalizedPosition(), 1.0f);

    // A second request changes nothing and does not scroll.
    page->GetSceneReferences()._rows._storeScrollRect->SetVerticalNormalizedPosition(0.4f);
    // The scroll was moved to 0.4 first because a real rearrangement goes back to the top. Still
    // finding 0.4 proves the call returned early, which equal rows alone would not.
    page->ArrangeItemsAsStoreType(StoreTypes::Advanced);
    EXPECT_EQ(ShownRows(page), advanced);
    EXPECT_NEAR(page->GetSceneReferences()._rows._storeScrollRect->GetVerticalNormalizedPosition(), 0.4f, 1e-3);
    ASSERT_TRUE(game.Tap(page, "CloseButton"));
    ASSERT_TRUE(game.StepUntilNoPopup());
  }
  game.Config().DescendingBundlePriceABStatus = 0;
}

TEST_F(StorePageTest, BoughtOffersAndRemovedAdsStayHiddenAndTheSubscriptionRowFollowsItsRule) {
  // The starter offer is remembered as bought in the preferences, while removed ads are a flag of
  // the user; the test sets one of each to show that they hide different rows.
  engine::Preferences::SetInt(PurchaseController::kStarterOfferKey, 1);
  game.User().SetAdsRemoved(true);
  game.User().SetSubscriptionType(SubscriptionTypes::None);
  StorePage* page = Open(ShowStoreLocations::LifeInGame);
  ASSERT_NE(page, nullptr);
  // The user has no subscription, which at the menu would show this row, so the location alone
  // hides it here.
  EXPECT_FALSE(Row(page, "Subscription")->ActiveSelf()) << "not at a level";
  page->ArrangeItemsAsStoreType(StoreTypes::Advanced);
  EXPECT_FALSE(Row(page, "StarterOffer")->ActiveSelf());
  // Removed ads hide the plain RemoveAds row but not the offer, which depends on its own bought
  // key.
  EXPECT_TRUE(Row(page, "RemoveAdsOffer")->ActiveSelf());
  EXPECT_FALSE(Row(page, "RemoveAds")->ActiveSelf());
  EXPECT_FALSE(Row(page, "FreeGold")->ActiveSelf()) << "no free gold at a level";
  EXPECT_FALSE(page->IsFreeGoldItemAvailable());
  EXPECT_FALSE(page->IsSubscriptionItemAvailable());
  engine::Preferences::DeleteKey(PurchaseController::kStarterOfferKey);
}

TEST_F(StorePageTest, PriceLabelsByIndexAndAMissingIdLeavesItsLabelEmpty) {
  StorePage* page = Open(ShowStoreLocations::MainMenu);
  ASSERT_NE(page, nullptr);
  const auto& labels = page->GetSceneReferences()._rows._goldPriceTextList;
  // Labels and product ids are matched by position alone, so a label added or moved in the scene
  // needs the same change in kPriceProductIds.
  ASSERT_EQ(labels.size(), 15u);
  const PurchaseController& purchases = *game.Registry().PurchaseController;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i]->GetText(), purchases.GetProductPriceString(StoreRows::kPriceProductIds[i])) << i;
    EXPECT_FALSE(labels[i]->GetText().empty()) << i;
  }
  const char* ids[] = {"orvane.gold150", "orvane.nosuchproduct"};
  // The count of 2 limits the call to the first two labels. Both held a price from the opening, so
  // an empty second label shows that an unknown id clears the old text rather than leaving it.
  StoreRowRules::UpdatePriceTexts(labels, ids, 2, purchases);
  EXPECT_EQ(labels[1]->GetText(), "");
  EXPECT_EQ(labels[0]->GetText(), purchases.GetProductPriceString("orvane.gold150"));
}

TEST(StorePageLook, TheEnergyLookPutsEnergySpritesOnTheBundleIcons) {
  for (int energy : {0, 1}) {
    // The look is chosen by a flag in the stored profile, so the flag has to be there before the
    // world starts. Each pass therefore builds its own world instead of using the fixture. The
    // profile is declared first and so outlives the world that was started from it.
    testing_support::StoredProfile stored([energy](User& u) { u.EnergyABStatus = energy; });
    GameWorld game(stored.Options());
    ASSERT_TRUE(game.started);
    game.Popups().ShowStorePopup(
        std::make_shared<StorePopupArgs>(ShowStoreLocations::MainMenu, nullptr, nullptr, nullptr));
    StorePage* page = game.StepUntilShown<StorePage>();
    ASSERT_NE(page, nullptr);
    const StoreRows& rows = page->GetSceneReferences()._rows;
    // With an empty list the sprite loop below would check nothing and still pass.
    ASSERT_FALSE(rows._goldImages.empty());
    for (const auto& icon : rows._goldImages) EXPECT_EQ(icon->GetSprite(), energy ? "EnergyIcon" : "HeartIcon");
    for (const auto& go : rows._energyParents) EXPECT_EQ(go->ActiveSelf(), energy == 1);
    for (const auto& go : rows._lifeParents) EXPECT_EQ(go->ActiveSelf(), energy == 0);
  }
}

TEST_F(StorePageTest, FromTheContinuePopupClosingQueuesTheSameContinuePopupAgain) {
  auto properties = std::make_shared<RewardedPopupProperties>();
  int watched = 0;
  int refused = 0;
  properties->OnGetMoreMoves = [&watched](std::int32_t, std::optional<PowerUpDTO>) { ++watched; };
  properties->OnNotGetMoreMoves = [&refused] { ++refused; };
  // The values differ from one another, so a field that was dropped or swapped on the way to the
  // new popup would show.
  properties->CollectedStarCount = 9;
  properties->ConsecutiveFailAmountInLevel = 3;
  properties->ProgressiveLostCountInLevel = 4;
  properties->FailType = FailTypes::TimeOver;
  bool closeCallback = false;
  StorePage* page = Open(ShowStoreLocations::EndGame, properties, [&] { closeCallback = true; });
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Row(page, "FreeGold")->ActiveSelf());
  const int banners = game.CountSupportLines("Show Banner Ad");
  ASSERT_TRUE(game.Tap(page, "CloseButton"));
  RewardedPopup* again = game.StepUntilShown<RewardedPopup>();
  ASSERT_NE(again, nullptr);
  // The dark overlay stays on because another popup follows. After a plain close, as in the banner
  // test, it is off.
  EXPECT_TRUE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
  EXPECT_EQ(again->Properties()->CollectedStarCount, 9);
  EXPECT_EQ(again->Properties()->ConsecutiveFailAmountInLevel, 3);
  EXPECT_EQ(again->Properties()->ProgressiveLostCountInLevel, 4);
  EXPECT_EQ(again->Properties()->FailType, FailTypes::TimeOver);
  EXPECT_FALSE(closeCallback) << "the caller's close does not run on this path";
  EXPECT_EQ(game.CountSupportLines("Show Banner Ad"), banners);
  // Calls through the new popup's properties into the lambda given at the start, which proves that
  // the callbacks were carried over along with the numbers.
  again->Properties()->OnNotGetMoreMoves();
  EXPECT_EQ(refused, 1);
}

TEST_F(StorePageTest, TheBannerComesBackOnlyAfterTheStoresOfALevelsLivesAndPowerUpPopups) {
  struct Case {
    ShowStoreLocations location;
    bool banner;
  };
  game.User().SetAdsRemoved(false);
  for (Case c : {Case{ShowStoreLocations::LifeInGame, true}, Case{ShowStoreLocations::PowerUpInGame, true},
                 Case{ShowStoreLocations::MainMenu, false}, Case{ShowStoreLocations::GuildCreate, false}}) {
    SCOPED_TRACE(ToString(c.location));
    bool closed = false;
    StorePage* page = Open(c.location, nullptr, [&] { closed = true; });
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(game.Ads().IsBannerShown);
    // The count is compared before and after closing, so banner lines logged earlier in the same
    // world do not matter.
    const int banners = game.CountSupportLines("Show Banner Ad");
    ASSERT_TRUE(game.Tap(page, "CloseButton"));
    ASSERT_TRUE(game.StepUntilNoPopup());
    // The banner is asked for when the page is destroyed, not when the close button is tapped, so
    // a few more frames run before the log is counted.
    game.world.Step(2);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
    EXPECT_EQ(game.CountSupportLines("Show Banner Ad"), banners + (c.banner ? 1 : 0));
  }
}

TEST_F(StorePageTest, BuyingBlocksThePageAndHidesTheRowsOfItsProduct) {
  struct Case {
    const char* row;
    ProductTypes product;
    std::vector<std::string> hidden;
  };
  // The hidden list names the rows a product takes away, shown or not. For the starter offer,
  // BeginnerBundle is not in the full list anyway, so only StarterOffer drops out. RemoveAds and
  // its offer remove each other, whichever is bought, while bundles and gold packs can be bought
  // again and keep their rows.
  const std::vector<Case> cases = {
      {"StarterOffer", ProductTypes::BeginnerBundle, {"StarterOffer", "BeginnerBundle"}},
      {"RemoveAdsOffer", ProductTypes::RemoveAdsOffer, {"RemoveAdsOffer", "RemoveAds"}},
      {"MasterBundle", ProductTypes::MasterBundle, {}},
      {"LegendaryBundle", ProductTypes::LegendaryBundle, {}},
      {"Gold8000", ProductTypes::Gold8000, {}},
      {"RemoveAds", ProductTypes::RemoveAds, {"RemoveAdsOffer", "RemoveAds"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A purchase in an earlier pass leaves its mark in the preferences and the profile. Without
    // this reset the RemoveAds pass would find its row already hidden by the offer bought before
    // it.
    engine::Preferences::DeleteKey(PurchaseController::kStarterOfferKey);
    engine::Preferences::DeleteKey(PurchaseController::kRemoveAdsOfferKey);
    game.User().SetAdsRemoved(false);
    StorePage* page = Open(ShowStoreLocations::MainMenu);
    ASSERT_NE(page, nullptr);
    page->ArrangeItemsAsStoreType(StoreTypes::Advanced);
    game.world.Step(2);
    // A pending payment keeps the page in its blocked state, so the preloader and the disabled
    // input can be checked before CompletePending delivers the result.
    Payment().ScriptNextOutcome(SimulatedPayOutcome::Pending);
    ASSERT_TRUE(TapRowButton(page, c.row));
    EXPECT_TRUE(page->GetSceneReferences()._preloader->ActiveSelf());
    EXPECT_FALSE(Interactable(page));
    const auto shownBefore = ShownRows(page);
    ASSERT_TRUE(Payment().CompletePending(platform::ChannelPayStatus::Success));
    game.world.Step(5);
    EXPECT_FALSE(page->GetSceneReferences()._preloader->ActiveSelf());
    EXPECT_TRUE(Interactable(page));
    // The expected list is the earlier one without the product's rows, so this also checks that
    // the remaining rows keep their order.
    std::vector<std::string> expected;
    for (const std::string& row : shownBefore) {
      if (std::find(c.hidden.begin(), c.hidden.end(), row) == c.hidden.end()) expected.push_back(row);
    }
    EXPECT_EQ(ShownRows(page), expected);
    ASSERT_TRUE(game.Tap(page, "CloseButton"));
    ASSERT_TRUE(game.StepUntilNoPopup());
  }
  engine::Preferences::DeleteKey(PurchaseController::kStarterOfferKey);
  engine::Preferences::DeleteKey(PurchaseController::kRemoveAdsOfferKey);
}

TEST_F(StorePageTest, AFailedPurchaseShowsItsMessageInRealTimeAndKeepsTheRows) {
  StorePage* page = Open(ShowStoreLocations::MainMenu);
  ASSERT_NE(page, nullptr);
  const auto rows = ShownRows(page);
  Payment().ScriptNextOutcome(SimulatedPayOutcome::Cancel);
  // A paused level lies under the store with time scale 0. A message or an unblocking that waited
  // for scaled time would never come.
  engine::Time::SetTimeScale(0.0f);
  ASSERT_TRUE(TapRowButton(page, "Gold150"));
  game.world.Step(5);
  EXPECT_EQ(InfoText(), "用户已取消订单。");
  EXPECT_FALSE(page->GetSceneReferences()._preloader->ActiveSelf());
  EXPECT_TRUE(Interactable(page));
  EXPECT_EQ(ShownRows(page), rows);
  // The scale belongs to the engine, not to this page, so it must go back to 1 for whatever runs
  // next.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(StorePageTest, OfflineFromTheContinuePopupTheMessageFollowsAndTheContinuePopupComesBack) {
  auto properties = std::make_shared<RewardedPopupProperties>();
  properties->FailType = FailTypes::MaxTile;
  properties->CollectedStarCount = 2;
  StorePage* page = Open(ShowStoreLocations::EndGame, properties);
  ASSERT_NE(page, nullptr);
  platform::SimulatedInternetReachability::Current()->SetInternetReachability(
      platform::NetworkReachability::NotReachable);
  ASSERT_TRUE(TapRowButton(page, "Gold500"));
  RewardedPopup* again = game.StepUntilShown<RewardedPopup>();
  // The network comes back before the null check, because a failing ASSERT_NE leaves the test at
  // once and would skip this line.
  platform::SimulatedInternetReachability::Current()->SetInternetReachability(
      platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Properties()->FailType, FailTypes::MaxTile);
  EXPECT_EQ(InfoText(), "网络未连接，请打开网络后重试。");
  // The purchase stopped before it reached the payment service: no order was placed.
  EXPECT_TRUE(Payment().OrderedPayCodes().empty());
}

// The free gold and video rows of a store opened at the menu in its full list.
class StoreRowsTest : public StorePageTest {
 protected:
  // Asks for the full list directly instead of tapping the more-offers row, and passes on a null
  // page for the caller to check.
  StorePage* OpenAdvanced() {
    StorePage* page = Open(ShowStoreLocations::MainMenu);
    if (page == nullptr) return nullptr;
    page->ArrangeItemsAsStoreType(StoreTypes::Advanced);
    game.world.Step(2);
    return page;
  }
  static std::string Text(const engine::Ref<engine::Text>& text) { return text->GetText(); }
  TimeController& Time() { return *game.Registry().TimeController; }
  // The counter's texts while it changes, until it has been still for two seconds.
  std::vector<std::string> CounterTexts(const StorePage* page) {
    std::vector<std::string> seen{Text(page->GetSceneReferences()._currentGoldText)};
    // The loop runs its full 240 frames even when the counter stops early, so the time spent here
    // is fixed and later countdown checks can allow for it. A text is recorded only when it
    // differs from the last one.
    for (int frame = 0; frame < 240; ++frame) {
      game.world.Step(1);
      const std::string now = Text(page->GetSceneReferences()._currentGoldText);
      if (now != seen.back()) seen.push_back(now);
    }
    return seen;
  }
};

TEST_F(StoreRowsTest, AFreeGoldClaimFliesInFiveCoinsAndTheBadgeShrinksAway) {
  Time().SetServerTime(0);
  // A next claim time of 0 is long past, so the claim is due as soon as the page opens.
  game.User().SetFreeGoldNextClaimTimestamp(0);
  game.User().SetGold(1250);
  StorePage* page = OpenAdvanced();
  ASSERT_NE(page, nullptr);
  const StoreRows& rows = page->GetSceneReferences()._rows;
  ASSERT_TRUE(rows._freeGoldParent->ActiveSelf());
  EXPECT_TRUE(rows._freeGoldButton->GetInteractable());
  EXPECT_TRUE(rows._freeGoldClaimText->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(rows._freeGoldTimeText->GetGameObject()->ActiveSelf());
  ASSERT_TRUE(rows._freeGoldWarning->GetGameObject()->ActiveSelf()) << "the menu was shown before";
  EXPECT_EQ(Text(page->GetSceneReferences()._currentGoldText), "1250");

  ASSERT_TRUE(TapRowButton(page, "FreeGold"));
  // The user is credited at once; only the page's own counter waits for the coins to land.
  EXPECT_EQ(game.User().GetGold(), 1350);
  EXPECT_EQ(Text(page->GetSceneReferences()._collectAmountText), "+100");
  game.world.StepSeconds(0.26);
  EXPECT_FALSE(rows._freeGoldWarning->GetGameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(rows._freeGoldWarning->GetLocalScale().x, 0.0f);
  // Five coins share the 100 gold, so each landing adds 20: 1250 + 20 = 1270 and so on up to 1350.
  // The opening text has no thousands separator, while the texts set by landing coins do.
  EXPECT_EQ(CounterTexts(page), (std::vector<std::string>{"1250", "1,270", "1,290", "1,310", "1,330", "1,350"}));
  // Now waiting: the button is off and the time counts down each real second.
  EXPECT_FALSE(rows._freeGoldButton->GetInteractable());
  EXPECT_TRUE(rows._freeGoldTimeText->GetGameObject()->ActiveSelf());
  const std::string before = Text(rows._freeGoldTimeText);
  // The next claim is six hours, or 21600 seconds, after this one. The shrink and the 240 counter
  // frames use up about four seconds, which leaves 05:59:56, and a second either way is accepted.
  EXPECT_TRUE(before == "05:59:56" || before == "05:59:55" || before == "05:59:57") << before;
  game.world.StepSeconds(1.0);
  EXPECT_NE(Text(rows._freeGoldTimeText), before);
  // Under an hour the hours go.
  game.world.Clock().AdvanceSeconds(21600 - 125 - 6);
  // The jump of 21469 seconds leaves 131 of the 21600, and the steps around it take that down to
  // about two minutes. The text changes only on a tick, so a real second must pass before it is
  // read; without hours it has the five characters of minutes and seconds.
  game.world.StepSeconds(1.0);
  EXPECT_EQ(Text(rows._freeGoldTimeText).size(), 5u) << Text(rows._freeGoldTimeText);
}

TEST_F(StoreRowsTest, AFreeGoldTapThatIsNotDueOrOfflineGrantsNothing) {
  game.User().SetGold(10);
  game.User().SetFreeGoldNextClaimTimestamp(Time().GetClientUTCTimestamp() + 600);
  Time().SetServerTime(0);
  StorePage* page = OpenAdvanced();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->GetSceneReferences()._rows._freeGoldButton->GetInteractable());
  // The button is disabled and could not be tapped, so the handler is called directly: it has to
  // refuse by itself a claim that is not due.
  page->OnFreeGoldButtonClicked();
  game.world.Step(2);
  EXPECT_EQ(game.User().GetGold(), 10);
  EXPECT_FALSE(page->GetSceneReferences()._preloader->ActiveSelf());

  // Offline the store closes keeping the overlay, then says so.
  game.User().SetFreeGoldNextClaimTimestamp(0);
  bool closed = false;
  ASSERT_TRUE(game.Tap(page, "CloseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup());
  page = Open(ShowStoreLocations::MainMenu, nullptr, [&] { closed = true; });
  ASSERT_NE(page, nullptr);
  page->ArrangeItemsAsStoreType(StoreTypes::Advanced);
  platform::SimulatedInternetReachability::Current()->SetInternetReachability(
      platform::NetworkReachability::NotReachable);
  ASSERT_TRUE(TapRowButton(page, "FreeGold"));
  MessagePopup* message = game.StepUntilShown<MessagePopup>();
  platform::SimulatedInternetReachability::Current()->SetInternetReachability(
      platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(GameWorld::FindComponent<engine::Text>(message, "MessageText")->GetText(), "无网络!");
  // Closing for the offline message skips the caller's close callback, as closing towards the
  // continue popup does.
  EXPECT_FALSE(closed);
  EXPECT_EQ(game.User().GetGold(), 10);
}

TEST_F(StoreRowsTest, AVideoPaysAHundredWhenRewardedOrOpenTwentySeconds) {
  struct Case {
    std::int32_t result;
    std::int64_t milliseconds;
    std::int32_t gold;
  };
  // Either condition pays: a failed result still earns the gold at 20 seconds but not at 19, and a
  // success pays after only 3.
  for (Case c : {Case{ChannelAdResult::Failed, 20000, 100}, Case{ChannelAdResult::Failed, 19000, 0},
                 Case{ChannelAdResult::Success, 3000, 100}}) {
    SCOPED_TRACE(std::to_string(c.milliseconds));
    game.User().SetGold(1250);
    game.User().SetRewardedVideoRemainingLimit(5);
    StorePage* page = Open(ShowStoreLocations::MainMenu);
    ASSERT_NE(page, nullptr);
    game.AdService().SetDefaultReady(true);
    game.AdService().ScriptNextResult(StorePage::kRewardedVideoPlacement, c.result);
    game.AdService().SetAdDurationMilliseconds(StorePage::kRewardedVideoPlacement, c.milliseconds);
    // Integer division drops the milliseconds and the 1 moves on to the next whole second, as from
    // 5400 ms to 6 s. The video then starts on a full second, so a leftover fraction cannot blur
    // the 19 and 20 second cases.
    game.world.Clock().SetUtcSeconds(game.world.Clock().UtcNowMilliseconds() / 1000 + 1);
    const int opens = game.AdOpens(StorePage::kRewardedVideoPlacement);
    ASSERT_TRUE(TapRowButton(page, "FreeGoldAd"));
    ASSERT_TRUE(TapRowButton(page, "FreeGoldAd"));  // a second quick tap starts nothing
    EXPECT_EQ(game.AdOpens(StorePage::kRewardedVideoPlacement), opens + 1);
    // The extra 2.5 seconds leave time for the reward and the coins to reach the counter.
    game.world.StepSeconds(static_cast<double>(c.milliseconds) / 1000.0 + 2.5);
    EXPECT_EQ(game.User().GetGold(), 1250 + c.gold);
    // The unpaid case keeps the text without a separator, so the counter was not rewritten at all.
    EXPECT_EQ(Text(page->GetSceneReferences()._currentGoldText), c.gold ? "1,350" : "1250");
    // The button works again.
    EXPECT_TRUE(page->GetSceneReferences()._rows._freeGoldAdButton->GetInteractable());
    ASSERT_TRUE(game.Tap(page, "CloseButton"));
    ASSERT_TRUE(game.StepUntilNoPopup());
  }
}

TEST_F(StoreRowsTest, WithoutAVideoTheButtonWaitsSevenChecksThenComesBack) {
  game.User().SetRewardedVideoRemainingLimit(5);
  StorePage* page = Open(ShowStoreLocations::MainMenu);
  ASSERT_NE(page, nullptr);
  // Readiness is taken away only after the page is open, so it is the tap that finds no video and
  // starts the poll.
  game.AdService().SetDefaultReady(false);
  const int opens = game.AdOpens(StorePage::kRewardedVideoPlacement);
  const StoreRows& rows = page->GetSceneReferences()._rows;
  ASSERT_TRUE(TapRowButton(page, "FreeGoldAd"));
  EXPECT_FALSE(rows._freeGoldAdButton->GetInteractable());
  EXPECT_TRUE(rows._freeGoldAdPreloader->ActiveSelf());
  engine::Time::SetTimeScale(0.0f);  // the poll counts real time
  // Six waits of about a second, as kReadinessPollWaits says, end near six seconds. The button
  // must still be off at 5.9 and on again by 6.2.
  game.world.StepSeconds(5.9);
  EXPECT_FALSE(rows._freeGoldAdButton->GetInteractable()) << "still checking after six seconds";
  game.world.StepSeconds(0.3);
  EXPECT_TRUE(rows._freeGoldAdButton->GetInteractable());
  EXPECT_FALSE(rows._freeGoldAdPreloader->ActiveSelf());
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(game.AdOpens(StorePage::kRewardedVideoPlacement), opens) << "the poll never starts a video";
  // A failed video frees the button at once.
  game.AdService().SetDefaultReady(true);
  game.AdService().ScriptNextResult(StorePage::kRewardedVideoPlacement, ChannelAdResult::Failed);
  game.AdService().SetAdDurationMilliseconds(StorePage::kRewardedVideoPlacement, 0);
  ASSERT_TRUE(TapRowButton(page, "FreeGoldAd"));
  game.world.StepSeconds(0.5);
  ASSERT_TRUE(TapRowButton(page, "FreeGoldAd"));
  // Both taps opened a video and the poll opened none, which gives two. Had the failure left the
  // button off, the second tap would not have counted.
  EXPECT_EQ(game.AdOpens(StorePage::kRewardedVideoPlacement), opens + 2);
}

TEST_F(StoreRowsTest, AUsedUpLimitCountsToLocalMidnightAndTheButtonComesBackByItself) {
  game.User().SetRewardedVideoRemainingLimit(0);
  game.Ads().ResetRewardedVideoLimitIfNecessary();
  // The reset may fill the limit up again. Running it first and setting zero afterwards keeps the
  // limit used up when the page opens.
  game.User().SetRewardedVideoRemainingLimit(0);
  StorePage* page = Open(ShowStoreLocations::MainMenu);
  ASSERT_NE(page, nullptr);
  const StoreRows& rows = page->GetSceneReferences()._rows;
  EXPECT_FALSE(rows._freeGoldAdButton->GetInteractable());
  EXPECT_TRUE(rows._freeGoldAdTimeText->GetGameObject()->ActiveSelf());
  const int remaining = game.Registry().TimeController->GetRemainingClientTimestampUntilMidnight();
  EXPECT_EQ(Text(rows._freeGoldAdTimeText), TimeController::GetPrettyTimeTextAlternate(remaining, true));
  // One second past the remaining time puts the clock just after local midnight. The page hears of
  // it only from its countdown tick, so real seconds are stepped next.
  game.world.Clock().AdvanceSeconds(remaining + 1);
  game.world.StepSeconds(2.5);
  EXPECT_TRUE(rows._freeGoldAdButton->GetInteractable());
  EXPECT_FALSE(rows._freeGoldAdTimeText->GetGameObject()->ActiveSelf());
  EXPECT_GT(game.User().GetRewardedVideoRemainingLimit(), 0);
}

TEST_F(StoreRowsTest, TheSurveyCheckOnResumeWarnsWithItsAnswer) {
  StorePage* page = OpenAdvanced();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->GetSceneReferences()._rows._surveyParent->ActiveSelf()) << "no layout shows it";
  const auto warnings = [&] {
    return game.world.CountLog(engine::LogType::Warning, "Survey Response Received -> False");
  };
  const int before = warnings();
  // The handler is called directly because the survey row is hidden. It marks the survey as
  // opened, and the next resume uses up that mark.
  page->OnSurveyButtonClicked();
  page->OnApplicationPause(true);
  page->OnApplicationPause(false);
  // No user id in this build: the check answers false at once (every store screen hears it).
  const int after = warnings();
  // More than one store screen may log the answer, so only an increase is required, not an exact
  // count.
  EXPECT_GT(after, before);
  page->OnApplicationPause(false);
  EXPECT_EQ(warnings(), after) << "only after the survey was opened";
}

}  // namespace
