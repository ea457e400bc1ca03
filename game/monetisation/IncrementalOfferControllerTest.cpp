/*
 * Drives the ladder through a simulated menu, from the profile and preferences to the popup, the
 * side button and the status bars. Each test builds its own MenuGame, writes session count, level
 * and finished offers, and then reopens the menu, because the repair of the profile and the
 * automatic popup run at the menu's start. Purchases and animations take several steps of the
 * world, so the tests wait with a bounded StepUntil before they compare. Between them they cover
 * the order of the steps, the mapping to products, prices and rewards, the automatic popup, and
 * the freeze and fly-in of a purchase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/font/FontLibrary.h"
#include "engine/font/TextLayout.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuTestSupport.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/IncrementalOfferBarUI.h"
#include "game/monetisation/IncrementalOfferController.h"
#include "game/monetisation/IncrementalOfferPopup.h"
#include "game/monetisation/HolidayOfferBarUI.h"
#include "game/monetisation/HolidayOfferController.h"
#include "testing/PopupTestSupport.h"

namespace {

using namespace orvane;
using testing_support::MenuGame;
using T = IncrementalOfferTypes;

IncrementalOfferController& Ladder(MenuGame& game) { return *game.Registry().IncrementalOfferController; }
// Reads the slot's own active flag, the one OfferBarUI::SetOfferBarStatus switches when the button
// hides itself.
bool SlotShown(MenuGame&, const engine::Ref<engine::GameObject>& slot) { return slot->ActiveSelf(); }

// A player in a later session at level `level` whose starter offer is finished.
void LaterSessionStarterDone(MenuGame& game, int level) {
  // The ladder is not available in the first session, so without this the side button would stay
  // hidden.
  game.User().IncreaseSessionCount();
  game.User().SetUserLevel(level);
  // Both one-time offers are marked as finished: the first unlocks the ladder's button, the second
  // keeps the remove-ads popup from opening ahead of the ladder's.
  engine::Preferences::SetInt("StarterOffer", 1);
  engine::Preferences::SetInt("RemoveAdsOffer", 1);
}

// Each round notes the current step and the gold, buys that step's product, waits for the
// purchased event and then compares the event, the profile and the gold gained.
TEST(IncrementalOfferControllerTest, BuyingEachStepInTurnClimbsTheLadderAndStaysOnTheLastStep) {
  MenuGame game;
  LaterSessionStarterDone(game, 6);
  ASSERT_TRUE(game.OpenMenuAgain());
  // Step 4 is followed by 8, as 5 to 7 are not part of the ladder. The second 11 checks that
  // buying the last step leaves the player on it.
  const std::vector<T> steps = {T::IncrementalOffer1,  T::IncrementalOffer2,  T::IncrementalOffer3,
                                T::IncrementalOffer4,  T::IncrementalOffer8,  T::IncrementalOffer9,
                                T::IncrementalOffer10, T::IncrementalOffer11, T::IncrementalOffer11};
  std::vector<T> purchased;
  // The events are kept in order, so the size of the list also counts the purchases delivered so
  // far.
  Ladder(game).OnIncrementalOfferPurchased.Subscribe([&](T type) { purchased.push_back(type); });
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const T step = Ladder(game).GetCurrentIncrementalOfferType();
    EXPECT_EQ(step, steps[i]);
    // Taken before the purchase, so the difference below is this step's grant alone.
    const int gold = game.User().GetGold();
    game.Purchases().BuyProduct(IncrementalOfferController::GetProductTypeFromIncrementalOfferType(step));
    // Round i ends with i + 1 events. The assert stops the test when one is missing, since later
    // rounds build on this purchase being recorded.
    ASSERT_TRUE(game.world.StepUntil([&] { return purchased.size() == i + 1; }, 60));
    EXPECT_EQ(purchased.back(), step);
    EXPECT_EQ(game.User().GetLastPurchasedIncrementalOfferType(), step);
    EXPECT_EQ(game.User().GetGold() - gold, Ladder(game).GetAppropriateIncrementalOfferReward(step).GoldRewardAmount)
        << "the grant equals the reward the ladder shows";
  }
  // The last row in full: 78000 gold, 2880 minutes, which is 48 hours, and 260 of each of four
  // power-ups.
  EXPECT_EQ(Ladder(game).GetAppropriateIncrementalOfferReward(T::IncrementalOffer11),
            IncrementalOfferReward(78000, 2880,
                                   {{PowerUpTypes::Hint, 260},
                                    {PowerUpTypes::Shuffle, 260},
                                    {PowerUpTypes::Magnet, 260},
                                    {PowerUpTypes::ExtraTime, 260}}));
}

// Checks the lookups at their edges, then hands delivered products straight to the controller, and
// last reopens the menu on a profile that needs the repair.
TEST(IncrementalOfferControllerTest, ProductsPricesRewardsAndTheRecordOfADeliveredProduct) {
  MenuGame game;
  // 5 to 7 are the gap in the ladder; 0, 19 and -1 lie outside 1 to 18. All six fall back to the
  // product of step 8.
  for (int value : {5, 6, 7, 0, 19, -1}) {
    EXPECT_EQ(IncrementalOfferController::GetProductTypeFromIncrementalOfferType(static_cast<T>(value)),
              ProductTypes::IncrementalOffer8)
        << value;
  }
  // The upper end of the range still maps directly: 230 + 18 = 248.
  EXPECT_EQ(IncrementalOfferController::GetProductTypeFromIncrementalOfferType(T::IncrementalOffer18),
            ProductTypes::IncrementalOffer18);
  EXPECT_EQ(Ladder(game).GetIncrementalOfferTypePrice(T::None), "-");
  // Value 6 has a fallback product but no price: the price lookup answers with the dash, where the
  // product lookup answers with step 8.
  EXPECT_EQ(Ladder(game).GetIncrementalOfferTypePrice(static_cast<T>(6)), "-");
  EXPECT_EQ(Ladder(game).GetIncrementalOfferTypePrice(T::IncrementalOffer2),
            game.Purchases().GetProductPriceString("orvane.incrementaloffer2"));
  EXPECT_EQ(Ladder(game).GetAppropriateIncrementalOfferReward(static_cast<T>(6)), IncrementalOfferReward());
  // Step 15 has no picture of its own here, so it shows the scene's first one, the same as step 1.
  EXPECT_EQ(Ladder(game).GetAppropriateIncrementalOfferSprite(T::IncrementalOffer15),
            Ladder(game).GetAppropriateIncrementalOfferSprite(T::IncrementalOffer1));
  EXPECT_EQ(IncrementalOfferController::GetLastIncrementalOfferType(), T::IncrementalOffer11);

  // Products 231 to 248 record the current step, whatever their number; 230 and below nothing.
  struct Case {
    ProductTypes product;
    bool records;
  };
  // The first two lie at or below 230. The ladder products are both ends of the range and one from
  // the middle, none of them the product of the current step 2.
  const Case cases[] = {{ProductTypes::SpecialDayOffer, false},
                        {ProductTypes::PiggyBank, false},
                        {ProductTypes::IncrementalOffer1, true},
                        {ProductTypes::IncrementalOffer18, true},
                        {ProductTypes::IncrementalOffer10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.product));
    // Every case starts from the same profile, last purchased step 1 and an empty list, so the
    // current step is 2 and no case depends on the one before.
    game.User().SetPurchasedIncrementalOfferTypes({});
    game.User().SetLastPurchasedIncrementalOfferType(T::IncrementalOffer1);
    // Called directly, without the store: only the product decides whether something is recorded,
    // so the other arguments stay empty or zero.
    Ladder(game).OnPurchaseItemSucceed(c.product, "", "", "", "", 0.0, 0.0f, false);
    // Even product 248 moves the profile from step 1 to step 2, not to step 18.
    EXPECT_EQ(game.User().GetLastPurchasedIncrementalOfferType(),
              c.records ? T::IncrementalOffer2 : T::IncrementalOffer1);
    EXPECT_EQ(game.User().GetPurchasedIncrementalOfferTypes(),
              c.records ? std::vector<T>{T::IncrementalOffer2} : std::vector<T>{});
  }

  // The repair at the menu start: a list without a last step takes the list's last element.
  game.User().SetLastPurchasedIncrementalOfferType(T::None);
  game.User().SetPurchasedIncrementalOfferTypes({T::IncrementalOffer1, T::IncrementalOffer3});
  ASSERT_TRUE(game.OpenMenuAgain());
  // The list 1, 3 gives 3 as the last purchased step, and the step that follows it is 4.
  EXPECT_EQ(game.User().GetLastPurchasedIncrementalOfferType(), T::IncrementalOffer3);
  EXPECT_EQ(Ladder(game).GetCurrentIncrementalOfferType(), T::IncrementalOffer4);
}

// The session count is left alone, so this is a first session; only the level changes between the
// two visits.
TEST(IncrementalOfferControllerTest, TheAutomaticPopupComesFromLevelFiveEvenInTheFirstSessionWithoutTheButton) {
  MenuGame game;
  engine::Preferences::SetInt("StarterOffer", 1);
  engine::Preferences::SetInt("RemoveAdsOffer", 1);  // its own automatic popup would come first
  // One below the threshold of 5: neither a popup nor a stamp may appear, so a visit that shows
  // nothing leaves no trace in the preferences.
  game.User().SetUserLevel(4);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_FALSE(game.Popups().IsPopupActive());
  EXPECT_FALSE(engine::Preferences::HasKey("LastShowIncrementalOfferPopupTime_IncrementalOffer1"));

  game.User().SetUserLevel(5);
  ASSERT_TRUE(game.OpenMenuAgain());
  auto* popup = testing_support::StepUntilPopupShown<IncrementalOfferPopup>(game.world);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(SlotShown(game, game.Menu().GetSceneReferences()._incrementalOfferBarUI)) << "first session";
  // The key is the prefix plus the step's name. The equality needs Now() to be unchanged since the
  // popup opened.
  EXPECT_EQ(engine::Preferences::GetInt("LastShowIncrementalOfferPopupTime_IncrementalOffer1"), game.Now());
  const auto& r = popup->GetSceneReferences();
  EXPECT_EQ(r._disCountText->GetText(), "<size=32>一折</size>\n\n优惠");
  {
    // The discount is drawn big on its own first line, the rest at the label's own size.
    const engine::FontFace* face = engine::FontLibrary::Text();
    ASSERT_NE(face, nullptr);
    const float fontSize = static_cast<float>(r._disCountText->GetFontSize());
    engine::LaidOutText laid;
    // Laid out with the badge label's width of 190, so the line breaks are those of the real
    // popup.
    engine::TextLayout::Layout(*face, r._disCountText->GetText(), fontSize, 190, true, laid);
    // Three lines, because the two line breaks leave an empty one in the middle; four glyphs,
    // because tags and breaks draw nothing.
    ASSERT_EQ(laid.lines.size(), 3u);
    ASSERT_EQ(laid.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(laid.glyphs[0].size, 32.0f);
    EXPECT_FLOAT_EQ(laid.glyphs[1].size, 32.0f);
    EXPECT_FLOAT_EQ(laid.lines[0].height, face->LineHeight() * 32.0f);
    // The third glyph starts the second phrase, on line index 2, past the empty line.
    EXPECT_EQ(laid.glyphs[2].line, 2u);
    EXPECT_FLOAT_EQ(laid.glyphs[2].size, fontSize);
    // Were the label's own size 32 as well, the size checks above could not tell the two parts
    // apart.
    EXPECT_NE(fontSize, 32.0f);
  }
  EXPECT_EQ(r._goldCountText->GetText(), "400");
  EXPECT_EQ(r._infiniteLifeHourText->GetText(), "1h");
  EXPECT_EQ(r._powerUpRewardCountText->GetText(), "x1");
  EXPECT_EQ(popup->GetOfferViews()._offerPriceTextList->GetText(),
            game.Purchases().GetProductPriceString("orvane.incrementaloffer1"));
  ASSERT_TRUE(testing_support::TapNamed(game.world, popup->GetGameObject(), "CloseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup());

  // Every visit, no daily limit on this path; the texts of other steps.
  EXPECT_EQ(IncrementalOfferPopup::DiscountText(T::IncrementalOffer2), "<size=32>五折</size>\n\n优惠");
  EXPECT_EQ(IncrementalOfferPopup::DiscountText(T::IncrementalOffer11), "<size=32>六折</size>\n\n优惠");
  // Last purchased step 10 makes 11 the current one without buying the steps in between.
  game.User().SetLastPurchasedIncrementalOfferType(T::IncrementalOffer10);
  ASSERT_TRUE(game.OpenMenuAgain());
  popup = testing_support::StepUntilPopupShown<IncrementalOfferPopup>(game.world);
  ASSERT_NE(popup, nullptr);
  // 2880 minutes / 60 = 48 hours.
  EXPECT_EQ(popup->GetSceneReferences()._infiniteLifeHourText->GetText(), "48h");
  EXPECT_EQ(popup->GetSceneReferences()._goldCountText->GetText(), "78000");
}

// Follows one purchase from the side button to the end of the fly-in, checking the frozen bars on
// the way.
TEST(IncrementalOfferControllerTest, BuyingTheStepFromItsButtonFliesItsRewardAndHidesTheButton) {
  MenuGame game;
  LaterSessionStarterDone(game, 3);  // below level 5: no automatic popup in the way
  ASSERT_TRUE(game.OpenMenuAgain());
  // Looked up after the menu is opened again, so it names the slot of the menu now on screen.
  const auto& slot = game.Menu().GetSceneReferences()._incrementalOfferBarUI;
  ASSERT_TRUE(SlotShown(game, slot));
  auto* bar = slot->GetComponent<IncrementalOfferBarUI>();
  EXPECT_EQ(bar->GetCurrentIncrementalOfferType(), T::IncrementalOffer1);
  game.Tap(bar);
  auto* popup = testing_support::StepUntilPopupShown<IncrementalOfferPopup>(game.world);
  ASSERT_NE(popup, nullptr);
  // The delayed answer keeps the purchase pending, so the frozen bars can be seen before the grant
  // arrives.
  game.Payment().SetAnswerDelayMilliseconds(200);
  ASSERT_TRUE(testing_support::TapNamed(game.world, popup->GetGameObject(), "PurchaseButton"));
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
  EXPECT_TRUE(game.LifeBar().IsLifeBarFreezed());
  // Hiding the slot is the last act of FlyInAndHide, so once it is hidden the gold bar has already
  // been told to collect.
  ASSERT_TRUE(game.world.StepUntil([&] { return !SlotShown(game, slot); }, 120));
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldCollectAmountText->GetText(), "+400");
  ASSERT_TRUE(game.StepUntilNoPopup());
  ASSERT_TRUE(game.world.StepUntil(
      [&] { return !game.GoldBar().IsGoldBarFreezed() && !game.LifeBar().IsLifeBarFreezed(); }, 600));
  game.world.StepSeconds(1.0);
  // The bar was frozen while the grant was booked, so its label has to catch up with the profile
  // in the end.
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(game.User().GetGold()));
  EXPECT_EQ(Ladder(game).GetCurrentIncrementalOfferType(), T::IncrementalOffer2);
}

TEST(IncrementalOfferControllerTest, TheBeginnerBundleBoughtInTheMenuBringsTheLadderButtonOut) {
  MenuGame game;
  game.User().IncreaseSessionCount();
  // Below level 5, so no automatic popup opens over the menu.
  game.User().SetUserLevel(3);
  ASSERT_TRUE(game.OpenMenuAgain());
  const auto& slot = game.Menu().GetSceneReferences()._incrementalOfferBarUI;
  // The menu shows the slot for an available ladder, and the button hides itself: the starter
  // offer is not finished.
  game.world.Step(2);
  EXPECT_FALSE(SlotShown(game, slot));
  // Bought straight from the purchase controller, without a popup. The button must then come out
  // in the same menu, without reopening it.
  game.Purchases().BuyProduct(ProductTypes::BeginnerBundle);
  ASSERT_TRUE(game.world.StepUntil([&] { return SlotShown(game, slot); }, 60));
}

}  // namespace
