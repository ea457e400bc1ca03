/*
 * Opens the buy popup and the Crown Rush info popup, presses their buttons with simulated touches
 * and checks gold, stock, callbacks and what stays open. A test shows a popup, lets it settle,
 * fetches the active one by type and presses a button taken from its scene references or found by
 * name. The close callbacks add to one counter on the fixture, so a test that opens popups in a
 * loop resets it on each pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/powerups/BuyPowerUpPopup.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/gameplay/rush/CrownRushInfoPopup.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopupArgs.h"
#include "testing/MonetisationTestSupport.h"
#include "testing/PopupTestSupport.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using testing_support::PowerUpStock;
using testing_support::StartedGame;

// The buy and UFO Rush info popups over the menu, pressed through the touch path.
class PowerUpPopupsTest : public ::testing::Test {
 protected:
  // Gives null when no popup is active, when the active one is already closed or when it is of
  // another type, so the same call serves to fetch a popup and to prove that it is gone.
  template <class T>
  T* Active() {
    Popup* popup = game.Popups().GetCurrentActivePopup();
    return popup != nullptr && !popup->IsPopupAlreadyClosed() ? dynamic_cast<T*>(popup) : nullptr;
  }
  // A null button fails the test and ends this helper only; the calling test runs on.
  void Press(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    const engine::Vec2 point = engine::RectLayout::GetScreenCenter(button->GetGameObject()->GetRectTransform());
    testing_support::TouchInjector touch;
    touch.PressScreen(point);
    // A frame passes with the finger down before the release, so press and release fall into
    // different frames; the second step lets the release take effect.
    game.world.Step(1);
    engine::Input::ReleaseFinger(0, point);
    game.world.Step(1);
  }
  // OpenBuy already waits this long, so its callers settle again only after a press.
  void Settle() { game.world.StepSeconds(0.6); }
  void OpenBuy(PowerUpTypes type, ShowBuyPowerUpLocations location) {
    game.Popups().ShowBuyPowerUpPopup(
        std::make_shared<BuyPowerUpPopupArgs>(type, location, nullptr, [this] { ++closed; }));
    Settle();
  }
  int Price(PowerUpTypes type) {
    // Read from the live config, so the gold limits in the tests follow a price change.
    return game.Registry().PowerUpController->GetAppropriatePowerUpConfigFromType(type)->PowerUpRequiredGoldAmount;
  }

  // Declared before the game and so destroyed after it: a close callback that ran while the game
  // shuts down would still find the counter.
  int closed = 0;
  StartedGame game;
};

TEST_F(PowerUpPopupsTest, ExactGoldBuysThreeAndThePurchaseClosesThePopup) {
  UserController& user = game.User();
  // Starting from an empty stock makes the final count exactly what the purchase added.
  user.SetPowerUpList({{PowerUpTypes::Magnet, 0}});
  // The lowest amount that can pay: the purchase has to take it down to 0.
  user.SetGold(Price(PowerUpTypes::Magnet));
  OpenBuy(PowerUpTypes::Magnet, ShowBuyPowerUpLocations::InGame);
  BuyPowerUpPopup* popup = Active<BuyPowerUpPopup>();
  ASSERT_NE(popup, nullptr);
  const auto& parts = popup->GetSceneReferences();
  EXPECT_EQ(parts._powerUpNameText->GetText(), "Magnet");
  EXPECT_EQ(parts._powerUpCountText->GetText(), "x3");
  EXPECT_EQ(parts._powerUpPriceText->GetText(), std::to_string(Price(PowerUpTypes::Magnet)));
  EXPECT_EQ(parts._powerUpImage->GetSprite(), "MagnetIcon");
  Press(parts._buyButton.Get());
  Settle();
  EXPECT_EQ(user.GetGold(), 0);
  EXPECT_EQ(PowerUpStock(user, PowerUpTypes::Magnet), 3);
  EXPECT_EQ(closed, 1) << "the opener's close callback";
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

TEST_F(PowerUpPopupsTest, OneGoldShortLeadsToTheStoreAndBackUntilThePowerUpIsThere) {
  struct Case {
    ShowBuyPowerUpLocations location;
    ShowStoreLocations store;
  };
  UserController& user = game.User();
  // Each place the popup opens from has its own store location, which the store must report.
  for (const Case c : {Case{ShowBuyPowerUpLocations::InGame, ShowStoreLocations::PowerUpInGame},
                       Case{ShowBuyPowerUpLocations::MainMenu, ShowStoreLocations::PowerUpMainMenu}}) {
    SCOPED_TRACE(ToString(c.location));
    closed = 0;
    user.SetPowerUpList({{PowerUpTypes::ExtraTime, 0}});
    // The highest amount that still cannot pay, so the buy button has to lead to the store.
    user.SetGold(Price(PowerUpTypes::ExtraTime) - 1);
    OpenBuy(PowerUpTypes::ExtraTime, c.location);
    Press(Active<BuyPowerUpPopup>()->GetSceneReferences()._buyButton.Get());
    Settle();
    // The store, closed without a purchase: the buy popup is back, as it was.
    StorePage* store = Active<StorePage>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Location(), c.store);
    Press(testing_support::GameWorld::FindComponent<engine::Button>(store, "CloseButton"));
    Settle();
    EXPECT_EQ(user.GetGold(), Price(PowerUpTypes::ExtraTime) - 1) << "nothing bought";
    BuyPowerUpPopup* again = Active<BuyPowerUpPopup>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetCurrentPowerUpType(), PowerUpTypes::ExtraTime);
    EXPECT_EQ(again->GetShowBuyPowerUpLocation(), c.location);
    // Giving way to the store and coming back is no close for the opener.
    EXPECT_EQ(closed, 0);

    // A purchase in the store grants the power-up: the cycle ends with the opener's callback.
    Press(again->GetSceneReferences()._buyButton.Get());
    Settle();
    // Stands in for a store purchase while the store is open: stock goes from 0 to 2 with no gold
    // spent, so closing the store finds the power-up there and the buy popup stays away.
    game.Registry().PowerUpController->BuyPowerUpWithoutGold(PowerUpTypes::ExtraTime, 2);
    store = Active<StorePage>();
    ASSERT_NE(store, nullptr);
    Press(testing_support::GameWorld::FindComponent<engine::Button>(store, "CloseButton"));
    Settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Active<BuyPowerUpPopup>(), nullptr);
    EXPECT_EQ(PowerUpStock(user, PowerUpTypes::ExtraTime), 2);
  }
}

TEST_F(PowerUpPopupsTest, TheCloseButtonClosesWithTheCallbackAndBuysNothing) {
  game.User().SetGold(10000);
  OpenBuy(PowerUpTypes::Magnet, ShowBuyPowerUpLocations::MainMenu);
  // The stock is read, not set: the test compares against whatever the profile holds.
  const int stock = PowerUpStock(game.User(), PowerUpTypes::Magnet);
  Press(Active<BuyPowerUpPopup>()->GetSceneReferences()._closeButton.Get());
  Settle();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(PowerUpStock(game.User(), PowerUpTypes::Magnet), stock);
  EXPECT_EQ(game.User().GetGold(), 10000);
}

TEST_F(PowerUpPopupsTest, TheInfoPopupChecksOneMarkPerTierReachedAndItsButtonsClose) {
  for (CrownRushTiers tier :
       {CrownRushTiers::None, CrownRushTiers::Tier1, CrownRushTiers::Tier2, CrownRushTiers::Tier3}) {
    SCOPED_TRACE(ToString(tier));
    game.User().SetCrownRushTier(tier);
    closed = 0;
    int played = 0;
    // Tier2 alone gets a play callback; None and Tier1 press the play button without one and must
    // still close the popup.
    const bool withPlay = tier == CrownRushTiers::Tier2;
    // The callbacks refer to this pass's local counter, so the popup has to be gone before the
    // pass ends, as its last check confirms.
    game.Popups().ShowCrownRushInfoPopup(std::make_shared<CrownRushInfoPopupArgs>(
        7, true, withPlay ? CrownRushInfoPopupArgs::Action([&] { ++played; }) : nullptr, nullptr, [&] { ++closed; }));
    Settle();
    CrownRushInfoPopup* popup = Active<CrownRushInfoPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetLevel(), 7);
    const auto& checks = popup->GetSceneReferences()._crownRushCheckImages;
    for (std::size_t i = 0; i < checks.size(); ++i) {
      // The tier's number is used as the count of lit marks: for a tier of value 2, marks 0 and 1
      // are on and mark 2 is off.
      EXPECT_EQ(checks[i]->GetGameObject()->ActiveSelf(), static_cast<int>(i) < static_cast<int>(tier)) << i;
    }
    EXPECT_TRUE(popup->GetSceneReferences()._closeButton->GetGameObject()->ActiveSelf());
    // The play button runs its callback (when there is one) and closes; the close button closes.
    Press(tier == CrownRushTiers::Tier3 ? popup->GetSceneReferences()._closeButton.Get()
                                        : popup->GetSceneReferences()._playButton.Get());
    Settle();
    EXPECT_EQ(played, withPlay ? 1 : 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(game.Popups().IsPopupActive());
  }
}

}  // namespace
}  // namespace orvane
