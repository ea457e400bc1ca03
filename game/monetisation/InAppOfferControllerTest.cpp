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
InAppOfferBarUI* StarterBar(MenuGame& game) {
  return game.Menu().GetSceneReferences()._inAppOfferBarUI->GetComponent<InAppOfferBarUI>();
}
InAppOfferBarUI* RemoveAdsBar(MenuGame& game) {
  return game.Menu().GetSceneReferences()._inAppOfferRemoveUI->GetComponent<InAppOfferBarUI>();
}
bool Shown(const InAppOfferBarUI* bar) { return bar != nullptr && bar->GetGameObject()->ActiveSelf(); }
// The popup P once it has grown in, ready for taps.
template <class P>
P* ShownPopup(MenuGame& game) {
  return testing_support::StepUntilPopupShown<P>(game.world);
}
bool TapNamed(MenuGame& game, const engine::Component* on, const std::string& name) {
  return on != nullptr && testing_support::TapNamed(game.world, on->GetGameObject(), name);
}
bool OverlayOn(MenuGame& game) { return game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf(); }

TEST(InAppOfferControllerTest, TheWalkToTheNextOfferSkipsWhatIsPointlessAndEnds) {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ToString(c.current) << " bundle " << c.bundleBought << " ads " << c.adsRemoved
                                    << " list " << c.before.size());
    game.User().SetBeginnerBundlePurchased(c.bundleBought);
    game.User().SetAdsRemoved(c.adsRemoved);
    game.User().SetPurchasedInAppOfferTypes(c.before);
    EXPECT_EQ(Offers(game).GetNextInAppOfferType(c.current), c.next);
    EXPECT_EQ(game.User().GetPurchasedInAppOfferTypes(), c.after);
  }
  // The products of the offers and back.
  EXPECT_EQ(InAppOfferController::GetProductTypeFromInAppOfferType(kRemoveAds), ProductTypes::RemoveAdsOffer);
  EXPECT_EQ(InAppOfferController::GetProductTypeFromInAppOfferType(kNone), ProductTypes::BeginnerBundle);
  EXPECT_EQ(InAppOfferController::GetProductTypeFromInAppOfferType(static_cast<InAppOfferTypes>(9)),
            ProductTypes::BeginnerBundle);
  EXPECT_EQ(InAppOfferController::GetInAppOfferTypeFromProductType(ProductTypes::RemoveAdsOffer), kRemoveAds);
  EXPECT_EQ(InAppOfferController::GetInAppOfferTypeFromProductType(ProductTypes::RemoveAds), kStarter);
  // No end time: never negative.
  EXPECT_EQ(Offers(game).GetRemainingTimestampToInAppOfferFinish(), 0);
}

TEST(InAppOfferControllerTest, TheCurrentOfferMovesOnlyFromTheSecondSessionAndStopsOnceBothAreListed) {
  MenuGame game;
  ASSERT_EQ(game.User().GetSessionCount(), 1);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.User().GetCurrentInAppOfferType(), kNone);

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
  engine::Preferences::SetInt("StarterOffer", 1);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.User().GetCurrentInAppOfferType(), kStarter);
  engine::Preferences::DeleteKey("StarterOffer");
  EXPECT_TRUE(Offers(game).IsInAppOfferAvailable(kStarter));
  EXPECT_TRUE(Offers(game).IsInAppOfferAvailable(kRemoveAds));
}

TEST(InAppOfferControllerTest, FromLevelFiveBothButtonsShowAndTheStarterOfferComesOnEveryVisit) {
  MenuGame game;
  game.User().SetUserLevel(4);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_FALSE(Shown(StarterBar(game)));
  EXPECT_FALSE(Shown(RemoveAdsBar(game)));
  EXPECT_FALSE(game.Popups().IsPopupActive());
  EXPECT_FALSE(engine::Preferences::HasKey("LastShowInAppOfferPopupTime_StarterOffer"));

  game.User().SetUserLevel(5);
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_TRUE(game.OpenMenuAgain());
    EXPECT_TRUE(Shown(StarterBar(game)));
    EXPECT_TRUE(Shown(RemoveAdsBar(game)));
    EXPECT_TRUE(StarterBar(game)->IsPulsing());
    auto* popup = ShownPopup<InAppOfferPopup>(game);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetInAppOfferType(), kStarter);
    EXPECT_EQ(popup->GetSceneReferences()._titleText->GetText(), "初学者礼包");
    EXPECT_TRUE(popup->GetSceneReferences()._starterOfferParent->ActiveSelf());
    EXPECT_FALSE(popup->GetSceneReferences()._removeAdsOfferParent->ActiveSelf());
    EXPECT_EQ(popup->GetOfferViews()._offerPriceTextList->GetText(),
              game.Purchases().GetProductPriceString("orvane.beginnerbundle"));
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
