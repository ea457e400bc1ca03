/*
 * Drives the purchase popup through a running game: the bank is set in the profile, the menu is
 * opened, the popup is raised and its buttons are tapped. The tests then compare what the screen
 * shows with the profile, the gold bar and the orders received by a simulated payment service.
 * OpenWith is the usual way in and sets the popup pointer that TextOf needs. Outcomes take time to
 * arrive, so the tests step the world until a condition holds and must script a payment outcome
 * before the tap that uses it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/menu/PiggyBankBarUI.h"
#include "game/rewards/GiftTestSupport.h"
#include "game/rewards/PiggyBankController.h"
#include "game/rewards/PiggyBankPopup.h"

using namespace orvane;
using testing_support::GiftGame;

namespace {

constexpr const char* kSideButton = "MenuCanvas/SafeArea/PageStrip/MainMenuPage/RightSideBars/PiggyBankBarUI";

class PiggyBankPopupTest : public ::testing::Test {
 protected:
  // The menu again with `stored` gold in the bank; the side button's tap opens the popup.
  PiggyBankPopup* OpenWith(int stored) {
    // Level 12 is above the bank's limit of 4, so the bank is available.
    game.User().SetUserLevel(12);
    game.User().SetPiggyBankCollectedGoldCount(stored);
    // With the flag down the menu has no reason to raise the popup by itself, so the one found
    // below comes from the tap.
    game.User().SetIsAutomaticPiggyBankShowAvailable(false);
    if (!game.OpenMenuAgain()) return nullptr;
    game.TapPath(kSideButton);
    popup = testing_support::StepUntilPopupShown<PiggyBankPopup>(game.world);
    return popup;
  }
  engine::Text* TextOf(const std::string& name) { return GiftGame::FindIn<engine::Text>(popup, name); }
  // Returns an empty string while the text object is inactive, so an old message that is no longer
  // on screen can't satisfy a test.
  std::string InfoText() {
    engine::Text* text = game.Registry().InformationTextController->GetSceneReferences()._informationText.Get();
    return text != nullptr && text->GetGameObject()->ActiveInHierarchy() ? text->GetText() : std::string();
  }
  static platform::SimulatedChannelPaymentService& Payment() { return testing_support::StartedGame::Payment(); }

  GiftGame game;
  PiggyBankPopup* popup = nullptr;
};

TEST_F(PiggyBankPopupTest, EachFillStateHasItsTextColoursAndSpriteAndTheFillIsTheAmountOverTwoThousand) {
  struct Case {
    int stored;
    std::string description;
    bool active;
    float fill;
  };
  // The amounts sit on both sides of each limit: 999 and 1000 for the unlock, 1999 and 2000 for
  // the full text. The fill is the amount over 2000, so 999 gives 0.4995.
  const Case cases[] = {
      {0, "让猪猪小金库至少存储 1000 金币\n,就能用非常优惠的价格购买啦！", false, 0.0f},
      {999, "让猪猪小金库至少存储 1000 金币\n,就能用非常优惠的价格购买啦！", false, 0.4995f},
      {1000, "打碎猪猪小金库来获取储存的金币吧\n或者储存更多金币来获取更多优惠~", true, 0.5f},
      {1999, "打碎猪猪小金库来获取储存的金币吧\n或者储存更多金币来获取更多优惠~", true, 0.9995f},
      {2000, "猪猪小金库满啦\n打碎它来获取更优惠的价格吧！", true, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_NE(OpenWith(c.stored), nullptr);
    EXPECT_EQ(TextOf("Description")->GetText(), c.description);
    EXPECT_EQ(TextOf("TotalCollectedGold")->GetText(), std::to_string(c.stored));
    EXPECT_EQ(TextOf("UnlockMinGold")->GetText(), "1000");
    EXPECT_EQ(TextOf("UnlockMaxGold")->GetText(), "2000");
    // One gold moves the fill by 0.0005, so a tolerance of 0.0001 still tells 999 from 1000.
    EXPECT_NEAR(GiftGame::FindIn<engine::Image>(popup, "GoldProgressFill")->GetFillAmount(), c.fill, 1e-4f);
    EXPECT_EQ(TextOf("PriceOutline")->GetColor(),
              c.active ? engine::Color::FromBytes(30, 143, 30, 255) : engine::Color::FromBytes(81, 94, 107, 255));
    EXPECT_EQ(TextOf("PriceShadow")->GetColor(),
              c.active ? engine::Color::FromBytes(40, 171, 40, 255) : engine::Color::FromBytes(93, 105, 116, 255));
    EXPECT_EQ(GiftGame::FindIn<engine::Image>(popup, "PurchasePiggyBankButton")->GetSprite(),
              c.active ? "ButtonGreen" : "ButtonGrey");
    EXPECT_EQ(TextOf("PriceText")->GetText(),
              game.Purchases().GetProductPriceString(PiggyBankController::kPiggyBankProductId));
    EXPECT_FALSE(TextOf("PriceText")->GetText().empty());
    // Holds for the grey button too: it stays tappable so that it can answer with the hint.
    EXPECT_TRUE(GiftGame::FindIn<engine::Button>(popup, "PurchasePiggyBankButton")->IsInteractable());
    // The popup must be gone before the next case, which opens the menu again and waits for a new
    // one.
    ASSERT_TRUE(game.Tap(popup, "CloseButton"));
    ASSERT_TRUE(game.StepUntilNoPopup());
  }
}

TEST_F(PiggyBankPopupTest, BelowTheMinimumTheBuyButtonOnlySaysHowMuchIsNeeded) {
  ASSERT_NE(OpenWith(999), nullptr);
  ASSERT_TRUE(game.Tap(popup, "PurchasePiggyBankButton"));
  game.world.Step(2);
  EXPECT_EQ(InfoText(), "至少需要1000个金币!");
  // No pay code was ordered, so the tap ended at the hint and never reached the payment service.
  EXPECT_TRUE(Payment().OrderedPayCodes().empty());
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
}

TEST_F(PiggyBankPopupTest, BuyingPaysOutExactlyTheStoredGoldResetsTheBankAndTheSideButtonFliesIt) {
  ASSERT_NE(OpenWith(1400), nullptr);
  // Raised by hand after opening, so that the check below proves the purchase clears the flag
  // rather than finding it already down.
  game.User().SetIsAutomaticPiggyBankShowAvailable(true);
  const int gold = game.User().GetGold();
  const int bought = game.User().GetPurchasedTotalGoldCount();
  // Kept to show at the end that the label really moved and did not just happen to match.
  const std::string shown = game.GoldText();
  ASSERT_TRUE(game.Tap(popup, "PurchasePiggyBankButton"));
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
  ASSERT_TRUE(game.StepUntilNoPopup(600));
  EXPECT_EQ(game.User().GetGold(), gold + 1400);
  EXPECT_EQ(game.User().GetPurchasedTotalGoldCount(), bought + 1400);
  EXPECT_EQ(game.User().GetPiggyBankCollectedGoldCount(), 0);
  EXPECT_FALSE(game.User().GetIsAutomaticPiggyBankShowAvailable());
  // The popup is gone and the gold already stored, but the bar must still be collecting: the
  // profile changes first and the display catches up.
  EXPECT_TRUE(game.GoldBar().IsCollectRunning() || game.GoldBar().CollectingGoldCount() > 0);
  // The label is compared after the bar thaws and another 1.5 s have passed, since its text may
  // lag behind the profile until then.
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.GoldBar().IsGoldBarFreezed(); }, 900));
  game.world.StepSeconds(1.5);
  EXPECT_EQ(game.GoldText(), std::to_string(gold + 1400));
  EXPECT_NE(game.GoldText(), shown);
}

TEST_F(PiggyBankPopupTest, AFailedPurchaseKeepsThePopupUsableAndThawsTheBarAsDoesClosingUnbought) {
  ASSERT_NE(OpenWith(1200), nullptr);
  const int gold = game.User().GetGold();
  Payment().ScriptNextOutcome(platform::SimulatedPayOutcome::Decline);
  ASSERT_TRUE(game.Tap(popup, "PurchasePiggyBankButton"));
  // The retry text is the sign that the failure has arrived; the checks after it would be too
  // early without this wait.
  ASSERT_TRUE(game.world.StepUntil([&] { return InfoText() == "请稍候重试!"; }, 300));
  EXPECT_EQ(game.ActivePopup<PiggyBankPopup>(), popup);
  EXPECT_TRUE(GiftGame::FindIn<engine::Button>(popup, "PurchasePiggyBankButton")->IsInteractable());
  EXPECT_FALSE(testing_support::FindNamed(popup->GetGameObject(), "Preloader")->ActiveSelf());
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
  // A declined order must leave both the bank and the player's gold as they were.
  EXPECT_EQ(game.User().GetPiggyBankCollectedGoldCount(), 1200);
  EXPECT_EQ(game.User().GetGold(), gold);

  // A purchase left pending and the popup closed by the back key: the bar thaws too.
  Payment().ScriptNextOutcome(platform::SimulatedPayOutcome::Pending);
  // The second tap uses the same popup, which also proves that the failure left the button
  // working.
  ASSERT_TRUE(game.Tap(popup, "PurchasePiggyBankButton"));
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
  engine::Input::PressKey(engine::KeyCode::Escape);
  game.world.Step();
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
  EXPECT_EQ(game.GoldText(), std::to_string(game.User().GetGold()));
}

TEST_F(PiggyBankPopupTest, TheMenusNextVisitAfterTheThousandCrossingOpensThePopupOnce) {
  game.User().SetUserLevel(12);
  game.User().SetPiggyBankCollectedGoldCount(900);
  game.User().SetIsAutomaticPiggyBankShowAvailable(false);
  // 900 + 200 = 1100 crosses 1000, which sets the flag through the real rule instead of by hand.
  game.Registry().PiggyBankController->IncreasePiggyBankCollectedGoldCount();
  ASSERT_TRUE(game.User().GetIsAutomaticPiggyBankShowAvailable());
  ASSERT_TRUE(game.OpenMenuAgain());
  popup = testing_support::StepUntilPopupShown<PiggyBankPopup>(game.world);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf("TotalCollectedGold")->GetText(), "1100");
  ASSERT_TRUE(game.Tap(popup, "CloseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup());
  // The first visit used up the flag, so this one must stay without a popup; the two seconds give
  // a wrong one time to appear. The count of 1 below covers both visits.
  ASSERT_TRUE(game.OpenMenuAgain());
  game.world.StepSeconds(2.0);
  EXPECT_EQ(game.ActivePopup<PiggyBankPopup>(), nullptr);
  EXPECT_EQ(game.SupportLinesContaining("ShowPiggyBankPopup"), 1);
}

}  // namespace
