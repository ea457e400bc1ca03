/*
 * Drives the holiday offer through a whole menu game from the test support instead of calling its
 * controller alone. Each test first writes the profile through the user controller, since the
 * offer is worked out from the holiday, purchase list, year and session count stored there. The
 * first test then asks the controller directly; the other two open the menu, wait for the popup,
 * tap its button and read the outcome back from the popup, the side bar, the payment double and
 * the profile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuTestSupport.h"
#include "game/monetisation/HolidayOfferBarUI.h"
#include "game/monetisation/HolidayOfferController.h"
#include "game/monetisation/HolidayOfferPopup.h"
#include "testing/PopupTestSupport.h"

namespace {

using namespace orvane;
using testing_support::MenuGame;
using S = SpecialOfferTypes;

SpecialOfferController& Holiday(MenuGame& game) { return *game.Registry().SpecialOfferController; }

TEST(SpecialOfferControllerTest, AvailabilityAndTheDailyPopupFollowTheHolidayTheYearAndTheSession) {
  // The holiday is kept as a plain number so that rows can also hold values outside the named
  // holidays, such as -3 and 9.
  struct Case {
    int current;
    std::vector<S> purchased;
    int lastPurchaseYear;  // 0: none; 1: this year; -1: last year
    bool firstSession;
    bool available;
    bool automatic;
  };
  // clang-format off
  const Case cases[] = {
      {1, {},                                0,  true,  false, false},  // first session: nothing
      {1, {},                                0,  false, true,  true},
      {1, {S::Christmas},                    1,  false, false, true},   // bought this year: the popup still comes
      {1, {S::Christmas},                   -1,  false, true,  true},   // bought last year
      {1, {S::Christmas, S::ValentinesDay},  1,  false, false, true},
      {2, {S::Christmas},                    1,  false, true,  true},
      {0, {},                                0,  false, false, false},
      {-3, {},                               0,  false, false, false},
      {9, {},                                0,  false, true,  true},   // a holiday without a picture: still sold
  };
  // clang-format on
  MenuGame game;
  // The year comes from the controller, so the rows can be written relative to it, and the
  // assertion pins the test clock to 2026.
  const int year = Holiday(game).CurrentLocalYear();
  ASSERT_EQ(year, 2026);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " year " << c.lastPurchaseYear << " first " << c.firstSession);
    game.User().SetCurrentSpecialOfferType(static_cast<S>(c.current));
    game.User().SetPurchasedSpecialOfferTypes(c.purchased);
    // With the year 2026, a row's 1 stores 2026, its -1 stores 2025 and its 0 stores 0, a profile
    // with no purchase.
    game.User().SetLastSpecialOfferPurchaseYear(c.lastPurchaseYear == 0 ? 0 : year + (c.lastPurchaseYear < 0 ? -1 : 0));
    // All rows share one game and the session count is never lowered, so the first-session row
    // must stay at the top. The count is raised at the first later row and left alone from then
    // on.
    if (!c.firstSession && game.User().GetSessionCount() == 1) game.User().IncreaseSessionCount();
    if (c.firstSession) {
      ASSERT_EQ(game.User().GetSessionCount(), 1);
    }
    EXPECT_EQ(Holiday(game).IsSpecialOfferAvailable(), c.available);
    // Nothing in the loop opens the popup, so the daily limit doesn't come into play. The two
    // answers part where the bundle was bought this year: it is no longer available, yet the popup
    // may still open.
    EXPECT_EQ(Holiday(game).ShouldShowSpecialOfferPopupAutomatic(), c.automatic);
  }
}

TEST(SpecialOfferControllerTest, TheHolidayPopupComesOncePerUtcDayAndItsButtonWinsTheSharedSlot) {
  MenuGame game;
  game.User().IncreaseSessionCount();
  // The starter and remove-ads offers ask for a level above 4, so level 3 keeps both out of this
  // test.
  game.User().SetUserLevel(3);
  engine::Preferences::SetInt("StarterOffer", 1);  // the ladder could show too
  game.User().SetCurrentSpecialOfferType(S::Halloween);
  ASSERT_TRUE(game.OpenMenuAgain());
  auto* popup = testing_support::StepUntilPopupShown<SpecialOfferPopup>(game.world);
  ASSERT_NE(popup, nullptr);
  // The opening is stored under the holiday's own key in UTC seconds; the once-a-day rule checked
  // further down rests on this stamp.
  EXPECT_EQ(engine::Preferences::GetInt("LastShowSpecialOfferPopupTime_Halloween"), game.Now());
  EXPECT_TRUE(popup->GetSceneReferences()._halloweenSpecialOfferParent->ActiveSelf());
  EXPECT_FALSE(popup->GetSceneReferences()._christmasSpecialOfferParent->ActiveSelf());
  EXPECT_EQ(popup->GetOfferViews()._offerPriceTextList->GetText(),
            game.Purchases().GetProductPriceString("orvane.specialdayoffer"));
  const auto& refs = game.Menu().GetSceneReferences();
  EXPECT_TRUE(refs._specialOfferBarUI->ActiveSelf());
  // The ladder was made ready above, so its hidden bar shows that the holiday button takes
  // precedence and not merely that the ladder had nothing to offer.
  EXPECT_FALSE(refs._incrementalOfferBarUI->ActiveSelf());
  auto* bar = refs._specialOfferBarUI->GetComponent<SpecialOfferBarUI>();
  EXPECT_TRUE(bar->GetSceneReferences()._halloweenSpecialOfferParent->ActiveSelf());

  // Bought from the popup: the year and the holiday are recorded, the button flies 1000 gold and
  // 2880 minutes and hides.
  game.Payment().SetAnswerDelayMilliseconds(200);
  ASSERT_TRUE(testing_support::TapNamed(game.world, popup->GetGameObject(), "PurchaseButton"));
  // The payment answer is held back by 200 milliseconds, which leaves a moment after the tap when
  // both bars can be seen frozen.
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
  EXPECT_TRUE(game.LifeBar().IsLifeBarFreezed());
  ASSERT_TRUE(game.world.StepUntil([&] { return !refs._specialOfferBarUI->ActiveSelf(); }, 120));
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldCollectAmountText->GetText(), "+1000");
  EXPECT_EQ(game.User().GetPurchasedSpecialOfferTypes(), std::vector<S>{S::Halloween});
  EXPECT_EQ(game.User().GetLastSpecialOfferPurchaseYear(), 2026);
  // The bought popup has to be gone before the menu opens again, or the check for no active popup
  // could find the old one.
  ASSERT_TRUE(game.StepUntilNoPopup());

  // The same UTC day: no second automatic popup; the next day it comes again though bought.
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(game.ActivePopup<SpecialOfferPopup>(), nullptr);
  EXPECT_FALSE(game.Menu().GetSceneReferences()._specialOfferBarUI->ActiveSelf());
  // 86400 seconds are 24 hours, so the clock lands on the next UTC day whatever the starting hour.
  game.world.SetUtcSeconds(game.Now() + 86400);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_NE(testing_support::StepUntilPopupShown<SpecialOfferPopup>(game.world), nullptr);
}

// The value 77 matches none of the four looks, so each is switched off. The purchase still goes
// through because the popup's product is fixed and doesn't depend on the holiday.
TEST(SpecialOfferControllerTest, AnUnknownHolidayShowsNoLookAndStillSellsTheHolidayBundle) {
  MenuGame game;
  game.User().IncreaseSessionCount();
  game.User().SetCurrentSpecialOfferType(static_cast<S>(77));
  ASSERT_TRUE(game.OpenMenuAgain());
  auto* popup = testing_support::StepUntilPopupShown<SpecialOfferPopup>(game.world);
  ASSERT_NE(popup, nullptr);
  for (const auto* look : {&popup->GetSceneReferences()._christmasSpecialOfferParent,
                           &popup->GetSceneReferences()._valentinesDaySpecialOfferParent,
                           &popup->GetSceneReferences()._halloweenSpecialOfferParent,
                           &popup->GetSceneReferences()._easterSpecialOfferParent}) {
    EXPECT_FALSE((*look)->ActiveSelf());
  }
  ASSERT_TRUE(testing_support::TapNamed(game.world, popup->GetGameObject(), "PurchaseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(game.Payment().OrderedPayCodes().size(), 1u);
  // The unknown value is recorded as it stands, not replaced by None or by a known holiday.
  EXPECT_EQ(game.User().GetPurchasedSpecialOfferTypes(), std::vector<S>{static_cast<S>(77)});
}

}  // namespace
