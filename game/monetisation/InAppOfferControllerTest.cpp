/*
 * Plays the starter and remove-ads offers through a simulated menu: the walk from one offer to the
 * next, the current offer across sessions, the side buttons, the automatic popup, and purchases
 * that succeed, are declined or find no network. Every test builds its own game, so nothing
 * carries over between tests. The menu tests first write the profile and then call
 * OpenMenuAgain(), because the offers and buttons are arranged when the menu opens. After that,
 * taps and stepped time drive the controllers, and the checks read the scene, the preferences and
 * the profile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/core/MessagePopup.h"
#include "game/menu/MenuTestSupport.h"
#include "game/monetisation/InAppOfferBarUI.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/InAppOfferPopup.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "testing/PopupTestSupport.h"

namespace {

using namespace orvane;
using testing_support::MenuGame;
using Types = std::vector<InAppOfferTypes>;

constexpr InAppOfferTypes kNone = InAppOfferTypes::None;
constexpr InAppOfferTypes kStarter = InAppOfferTypes::StarterOffer;
constexpr InAppOfferTypes kRemoveAds = InAppOfferTypes::RemoveAdsOffer;

InAppOfferController& Offers(MenuGame& game) { return *game.Registry().InAppOfferController; }
// The bar is looked up through the menu on each call, so a test gets the bar of the menu now open
// and keeps no pointer across OpenMenuAgain().
InAppOfferBarUI* StarterBar(MenuGame& game) {
  return game.Menu().GetSceneReferences()._inAppOfferBarUI->GetComponent<InAppOfferBarUI>();
}
InAppOfferBarUI* RemoveAdsBar(MenuGame& game) {
  return game.Menu().GetSceneReferences()._inAppOfferRemoveUI->GetComponent<InAppOfferBarUI>();
}
// A missing bar counts as hidden, so EXPECT_FALSE(Shown(...)) also passes when there is no bar at
// all.
bool Shown(const InAppOfferBarUI* bar) { return bar != nullptr && bar->GetGameObject()->ActiveSelf(); }
// The popup P once it has grown in, ready for taps.
template <class P>
P* ShownPopup(MenuGame& game) {
  return testing_support::StepUntilPopupShown<P>(game.world);
}
// A null component gives false, so a popup that never appeared fails the caller's ASSERT_TRUE
// instead of crashing the test.
bool TapNamed(MenuGame& game, const engine::Component* on, const std::string& name) {
  return on != nullptr && testing_support::TapNamed(game.world, on->GetGameObject(), name);
}
bool OverlayOn(MenuGame& game) { return game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf(); }

TEST(InAppOfferControllerTest, TheWalkToTheNextOfferSkipsWhatIsPointlessAndEnds) {
  // One profile and what the walk must make of it: the offer to start from, what is bought, the
  // listed offers before and after, and the offer returned. The lists are compared as vectors, so
  // their order counts too.
  struct Case {
    InAppOfferTypes current;
    bool bundleBought;
    bool adsRemoved;
    Types before;
    InAppOfferTypes next;
    Types after;
  };
  // clang-format off
  const Case cases[] = {
      {kNone,      false, false, {},                     kStarter,   {}},
      {kNone,      false, true,  {kRemoveAds},           kStarter,   {kRemoveAds}},
      {kNone,      true,  false, {},                     kRemoveAds, {kStarter}},
      {kNone,      true,  true,  {},                     kNone,      {kStarter, kRemoveAds}},
      {kStarter,   false, false, {kStarter},             kRemoveAds, {kStarter}},
      {kStarter,   true,  true,  {kStarter},             kNone,      {kStarter, kRemoveAds}},
      {kRemoveAds, false, false, {kStarter},             kRemoveAds, {kStarter}},
      {kRemoveAds, true,  true,  {kStarter, kRemoveAds}, kNone,      {kStarter, kRemoveAds}},
      {kNone,      false, false, {kRemoveAds, kStarter}, kNone,      {kRemoveAds, kStarter}},
      // The state that would repeat for ever: ads removed, the starter offer not listed.
      {kRemoveAds, false, true,  {},                     kNone,      {kRemoveAds}},
      {kRemoveAds, false, true,  {kRemoveAds},           kNone,      {kRemoveAds}},
  };
  // clang-format on
  MenuGame game;
  // One game serves all rows, so each row writes both purchase flags and the list again; a value
  // left from the row before would change the result.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ToString(c.current) << " bundle " << c.bundleBought << " ads " << c.adsRemoved
                                    << " list " << c.before.size());
    game.User().SetBeginnerBundlePurchased(c.bundleBought);
    game.User().SetAdsRemoved(c.adsRemoved);
    game.User().SetPurchasedInAppOfferTypes(c.before);
    // The call does more than answer: it also lists an offer it passes over because its content is
    // already owned. With the bundle bought and an empty list, the walk from None puts the starter
    // offer on the list and returns the remove-ads offer.
    EXPECT_EQ(Offers(game).GetNextInAppOfferType(c.current), c.next);
    EXPECT_EQ(game.User().GetPurchasedInAppOfferTypes(), c.after);
  }
  // The products of the offers and back.
  EXPECT_EQ(InAppOfferController::GetProductTypeFromInAppOfferType(kRemoveAds), ProductTypes::RemoveAdsOffer);
  EXPECT_EQ(InAppOfferController::GetProductTypeFromInAppOfferType(kNone), ProductTypes::BeginnerBundle);
  // A number outside the enum takes the same default as None, the beginner bundle.
  EXPECT_EQ(InAppOfferController::GetProductTypeFromInAppOfferType(static_cast<InAppOfferTypes>(9)),
            ProductTypes::BeginnerBundle);
  EXPECT_EQ(InAppOfferController::GetInAppOfferTypeFromProductType(ProductTypes::RemoveAdsOffer), kRemoveAds);
  // The way back is not an exact inverse: the plain RemoveAds product is not the remove-ads
  // offer's product and falls to the starter offer.
  EXPECT_EQ(InAppOfferController::GetInAppOfferTypeFromProductType(ProductTypes::RemoveAds), kStarter);
  // No end time: never negative.
  EXPECT_EQ(Offers(game).GetRemainingTimestampToInAppOfferFinish(), 0);
}

TEST(InAppOfferControllerTest, TheCurrentOfferMovesOnlyFromTheSecondSessionAndStopsOnceBothAreListed) {
  MenuGame game;
  // The new profile must be in session 1, or the visit below would not prove that the first
  // session leaves the current offer at None.
  ASSERT_EQ(game.User().GetSessionCount(), 1);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.User().GetCurrentInAppOfferType(), kNone);

  // Session 2 is the first in which opening the menu moves the offer, here from None to the
  // starter offer.
  game.User().IncreaseSessionCount();
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.User().GetCurrentInAppOfferType(), kStarter);
  // Not finished: it stays.
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.User().GetCurrentInAppOfferType(), kStarter);

  // A profile that lists both offers, on a device where neither flag is set: both stay available,
  // and the current offer never moves again.
  game.User().SetPurchasedInAppOfferTypes({kStarter, kRemoveAds});
  game.User().SetUserLevel(5);
  // Marks the starter offer as finished, the state in which the current offer could move on. With
  // both offers listed it has to stay where it is.
  engine::Preferences::SetInt("StarterOffer", 1);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.User().GetCurrentInAppOfferType(), kStarter);
  // The flag served the visit above only. It has to be gone here, as the next checks show that
  // being listed does not by itself make an offer unavailable.
  engine::Preferences::DeleteKey("StarterOffer");
  EXPECT_TRUE(Offers(game).IsInAppOfferAvailable(kStarter));
  EXPECT_TRUE(Offers(game).IsInAppOfferAvailable(kRemoveAds));
}

TEST(InAppOfferControllerTest, FromLevelFiveBothButtonsShowAndTheStarterOfferComesOnEveryVisit) {
  MenuGame game;
  // Level 4 is the last one without offers: no button, no popup, and no stored show time either,
  // so nothing was shown and then closed unseen.
  game.User().SetUserLevel(4);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_FALSE(Shown(StarterBar(game)));
  EXPECT_FALSE(Shown(RemoveAdsBar(game)));
  EXPECT_FALSE(game.Popups().IsPopupActive());
  EXPECT_FALSE(engine::Preferences::HasKey("LastShowInAppOfferPopupTime_StarterOffer"));

  game.User().SetUserLevel(5);
  // The second visit comes right after the first, with the show time already stored, and proves
  // that this time does not hold the popup back.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_TRUE(game.OpenMenuAgain());
    EXPECT_TRUE(Shown(StarterBar(game)));
    EXPECT_TRUE(Shown(RemoveAdsBar(game)));
    // The starter button draws attention by pulsing as well as being visible.
    EXPECT_TRUE(StarterBar(game)->IsPulsing());
    auto* popup = ShownPopup<InAppOfferPopup>(game);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetInAppOfferType(), kStarter);
    EXPECT_EQ(popup->GetSceneReferences()._titleText->GetText(), "初学者礼包");
    EXPECT_TRUE(popup->GetSceneReferences()._starterOfferParent->ActiveSelf());
    EXPECT_FALSE(popup->GetSceneReferences()._removeAdsOfferParent->ActiveSelf());
    // The expected price is asked from the purchase controller, so the test pins the product and
    // not a fixed amount.
    EXPECT_EQ(popup->GetOfferViews()._offerPriceTextList->GetText(),
              game.Purchases().GetProductPriceString("orvane.beginnerbundle"));
    // The show time is stored under a key that ends in the offer's name; showing the starter offer
    // must leave the key of the remove-ads offer unwritten.
    EXPECT_EQ(engine::Preferences::GetInt("LastShowInAppOfferPopupTime_StarterOffer"), game.Now());
    EXPECT_FALSE(engine::Preferences::HasKey("LastShowInAppOfferPopupTime_RemoveAdsOffer"));
    // Its close button, through the touch path.
    ASSERT_TRUE(TapNamed(game, popup, "CloseButton"));
    ASSERT_TRUE(game.StepUntilNoPopup());
    EXPECT_FALSE(OverlayOn(game));
  }

  // The remove-ads button opens its own offer, in the energy look when the lives group says so.
  game.Tap(RemoveAdsBar(game));
  auto* popup = ShownPopup<InAppOfferPopup>(game);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetInAppOfferType(), kRemoveAds);
  EXPECT_EQ(popup->GetSceneReferences()._titleText->GetText(), "去除广告特别优惠");
  EXPECT_TRUE(popup->GetSceneReferences()._removeAdsOfferParent->ActiveSelf());
  EXPECT_EQ(popup->GetOfferViews()._offerPriceTextList->GetText(),
            game.Purchases().GetProductPriceString("orvane.removeadsoffer"));
}

}  // namespace

namespace {

// Level 5 with the starter offer's automatic popup grown in.
struct StarterOfferVisit {
  // The level has to be set before the menu opens, since the automatic popup is decided then. A
  // constructor cannot use ASSERT_TRUE, which returns from the function, so each test checks popup
  // for null itself.
  StarterOfferVisit() {
    game.User().SetUserLevel(5);
    EXPECT_TRUE(game.OpenMenuAgain());
    popup = ShownPopup<InAppOfferPopup>(game);
  }
  MenuGame game;
  InAppOfferPopup* popup = nullptr;
};

// Follows a successful order from the tap to the end of the fly-in. The profile, the flag and the
// button change with the purchase, while the gold label keeps its old text until the coins have
// landed.
TEST(InAppOfferControllerTest, BuyingTheBeginnerBundleFliesItsGoldAndLivesAndHidesTheButton) {
  StarterOfferVisit visit;
  MenuGame& game = visit.game;
  ASSERT_NE(visit.popup, nullptr);
  ASSERT_TRUE(Shown(StarterBar(game)));
  int purchased = 0;
  int showIncremental = 0;
  // Adds 1 only when the signal names the starter offer; a purchase reported as another offer
  // leaves the count at 0 and the wait below fails.
  Offers(game).OnInAppOfferPurchased.Subscribe([&](InAppOfferTypes type) { purchased += type == kStarter; });
  Offers(game).OnShowIncrementalOffer.Subscribe([&] { ++showIncremental; });
  const int goldBefore = game.User().GetGold();
  // Holds the answer back for 200 ms, which leaves time to check the frozen bars and the waiting
  // popup before the purchase succeeds.
  game.Payment().SetAnswerDelayMilliseconds(200);
  ASSERT_TRUE(TapNamed(game, visit.popup, "PurchaseButton"));
  // The order is out: both bars are frozen and the popup waits.
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
  EXPECT_TRUE(game.LifeBar().IsLifeBarFreezed());
  EXPECT_TRUE(visit.popup->GetOfferViews()._preloader->ActiveSelf());
  EXPECT_FALSE(visit.popup->GetOfferViews()._purchaseButton->IsInteractable());
  // The label's text while the bar is frozen, kept to show later that the purchase alone does not
  // change it.
  const std::string shownGold = game.GoldBar().GetSceneReferences()._goldAmountText->GetText();

  ASSERT_TRUE(game.world.StepUntil([&] { return purchased == 1; }, 120));
  EXPECT_EQ(engine::Preferences::GetInt("StarterOffer"), 1);
  // Buying the bundle also raises the signal that lets the incremental offer's button arrange
  // itself again, once.
  EXPECT_EQ(showIncremental, 1);
  EXPECT_EQ(game.User().GetPurchasedInAppOfferTypes(), Types{kStarter});
  EXPECT_FALSE(Shown(StarterBar(game)));
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), shownGold)
      << "the grant waits for the coins";
  EXPECT_TRUE(game.GoldBar().IsCollectRunning());
  const engine::Text* amount = game.GoldBar().GetSceneReferences()._goldCollectAmountText.Get();
  EXPECT_EQ(amount->GetText(), "+500");
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_FALSE(OverlayOn(game));

  // The two bars thaw separately, gold after its coins and lives after their own fly-in, so the
  // wait needs both conditions.
  ASSERT_TRUE(game.world.StepUntil(
      [&] { return !game.GoldBar().IsGoldBarFreezed() && !game.LifeBar().IsLifeBarFreezed(); }, 600));
  // The label is compared a second after the thaw and must then agree with the gold in the
  // profile.
  game.world.StepSeconds(1.0);
  EXPECT_GT(game.User().GetGold(), goldBefore);
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(game.User().GetGold()));
  EXPECT_TRUE(game.Lives().IsLifeInfinite());
}

TEST(InAppOfferControllerTest, AFailedPurchaseLeavesThePopupUsableAndThawsBothBars) {
  StarterOfferVisit visit;
  MenuGame& game = visit.game;
  ASSERT_NE(visit.popup, nullptr);
  // The outcome applies to the next order, so it is scripted before the tap that places it.
  game.Payment().ScriptNextOutcome(platform::SimulatedPayOutcome::Decline);
  game.Payment().SetAnswerDelayMilliseconds(200);
  ASSERT_TRUE(TapNamed(game, visit.popup, "PurchaseButton"));
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
  EXPECT_TRUE(game.LifeBar().IsLifeBarFreezed());
  // The answer comes after 0.2 s, so stepping 0.3 s takes the test just past it.
  game.world.StepSeconds(0.3);
  // It must be the same popup object: a declined order neither closes it nor puts a new one in its
  // place, and the button can be tapped again.
  EXPECT_EQ(game.ActivePopup<InAppOfferPopup>(), visit.popup);
  EXPECT_FALSE(visit.popup->GetOfferViews()._preloader->ActiveSelf());
  EXPECT_TRUE(visit.popup->GetOfferViews()._purchaseButton->IsInteractable());
  const engine::Text* info = game.Registry().InformationTextController->GetSceneReferences()._informationText.Get();
  EXPECT_EQ(info->GetText(), "请稍候再试!");
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
  EXPECT_FALSE(game.LifeBar().IsLifeBarFreezed());
  EXPECT_TRUE(Shown(StarterBar(game)));
  // Any value but 1 leaves the offer unfinished, so a missing key and a stored 0 both pass.
  EXPECT_NE(engine::Preferences::GetInt("StarterOffer"), 1);
}

TEST(InAppOfferControllerTest, WithoutNetworkThePopupClosesIntoTheMessage) {
  // The first pass stays offline. In the second the network is gone for one check and back for the
  // next, which leads to a different message.
  for (const bool backAtOnce : {false, true}) {
    SCOPED_TRACE(backAtOnce);
    StarterOfferVisit visit;
    MenuGame& game = visit.game;
    ASSERT_NE(visit.popup, nullptr);
    auto* reachability = platform::SimulatedInternetReachability::Current();
    reachability->SetInternetReachability(platform::NetworkReachability::NotReachable);
    // Scripted before the tap, so the purchase attempt still finds no network and only a later
    // check sees the connection.
    if (backAtOnce)
      reachability->ScriptReachabilityAfterNextCheck(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(TapNamed(game, visit.popup, "PurchaseButton"));
    auto* message = testing_support::StepUntilPopupShown<MessagePopup>(game.world);
    ASSERT_NE(message, nullptr);
    // The text follows the later check: still offline gives the "not connected" message, back
    // online gives the "server failed, try again" one.
    EXPECT_EQ(testing_support::GameWorld::FindComponent<engine::Text>(message, "MessageText")->GetText(),
              backAtOnce ? "连接服务器失败!\n请稍候重试" : "网络未连接!");
    // Holds in both passes: even when the network returns at once, the tap sends no order.
    EXPECT_TRUE(game.Payment().OrderedPayCodes().empty());
  }
}

// The plain RemoveAds product is not tied to an offer of its own, so what is reported depends on
// the offer current at the time, here the remove-ads offer.
TEST(InAppOfferControllerTest, PlainRemoveAdsWhileTheRemoveAdsOfferIsCurrentFlies200Gold) {
  MenuGame game;
  game.User().SetUserLevel(5);
  // Set before the menu opens, so that the menu and its buttons start with the remove-ads offer as
  // the current one.
  game.User().SetCurrentInAppOfferType(kRemoveAds);
  ASSERT_TRUE(game.OpenMenuAgain());
  // The starter offer's automatic popup comes first; close it.
  ASSERT_TRUE(TapNamed(game, ShownPopup<InAppOfferPopup>(game), "CloseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup());
  ASSERT_TRUE(Shown(RemoveAdsBar(game)));
  int purchased = 0;
  Offers(game).OnInAppOfferPurchased.Subscribe([&](InAppOfferTypes type) { purchased += type == kRemoveAds; });
  // Bought from the remove-ads offer's popup start: the start freezes the gold bar only.
  Offers(game).OnInAppOfferPurchaseStartCallback();
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
  // Each button remembers which bars it froze itself. This one takes the gold bar only, as its
  // offer brings no lives.
  EXPECT_TRUE(RemoveAdsBar(game)->IsGoldFrozenByThisButton());
  EXPECT_FALSE(RemoveAdsBar(game)->IsLifeFrozenByThisButton());
  // GetInAppOfferTypeFromProductType() turns this product into the starter offer, yet the purchase
  // must be reported as the remove-ads offer, and 200 gold must fly instead of the bundle's 500.
  game.Purchases().BuyProduct(ProductTypes::RemoveAds);
  ASSERT_TRUE(game.world.StepUntil([&] { return purchased == 1; }, 120));
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldCollectAmountText->GetText(), "+200");
  EXPECT_FALSE(Shown(RemoveAdsBar(game)));
  // The starter button froze the lives too; with no life fly-in they are thawed at once.
  EXPECT_FALSE(game.LifeBar().IsLifeBarFreezed());
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.GoldBar().IsGoldBarFreezed(); }, 600));
  game.world.StepSeconds(1.0);
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(game.User().GetGold()));
}

}  // namespace
