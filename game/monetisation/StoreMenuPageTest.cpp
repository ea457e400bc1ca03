/*
 * Plays the menu's store page through a simulated game: the tests move the pager, tap rows through
 * the touch path, script the payment and ad services, and step the world by hand so that events
 * and animations can finish. The helpers reach the page, its rows and the information text afresh
 * on each call, and `TapRow` scrolls a row into view before tapping it. The cases follow what
 * locks the page, what freezes and thaws the gold bar, and what makes the video button available
 * again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/menu/MenuTestSupport.h"
#include "game/monetisation/StoreMenuPage.h"
#include "game/rewards/FreeGoldController.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "platform/channel/SimulatedChannelPaymentService.h"

using namespace orvane;
using testing_support::MenuGame;

namespace {

using platform::SimulatedPayOutcome;

// The store page of the menu pager, in the menu as it starts.
class StoreMenuPageTest : public ::testing::Test {
 protected:
  StoreMenuPage& Page() { return *engine::Engine::Instance().FindObjectOfType<StoreMenuPage>(); }
  const StoreRows& Rows() { return Page().GetSceneReferences()._rows; }
  // The extra second lets the page change finish before a test taps anything on the store.
  void GoToStore() {
    game.Pager().SetCurrentMenuPage(MenuPages::StoreMenu);
    game.world.StepSeconds(1.0);
  }
  // Depth first, starting with the root itself, so the first match in child order wins; null when
  // no object below bears the name.
  static engine::GameObject* Find(engine::GameObject* root, const std::string& name) {
    if (root->GetName() == name) return root;
    for (engine::Transform* child : root->GetTransform()->Children()) {
      if (engine::GameObject* found = Find(child->GetGameObject(), name)) return found;
    }
    return nullptr;
  }
  // Scrolls the list until the row's button lies inside it, then taps it through the touch path.
  void TapRow(const std::string& row) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the row name is
    // printed to tell which tap went missing.
    engine::GameObject* rowObject = Find(Page().GetGameObject(), row);
    ASSERT_NE(rowObject, nullptr) << row;
    engine::GameObject* button = Find(rowObject, "BuyButton");
    engine::ScrollRect* scroll = Rows()._storeScrollRect.Get();
    // Each pass tests the position set by the pass before, so the first test sees the list where
    // the last tap left it. The bound is slightly below zero because repeated subtraction of 0.05
    // may not land exactly on 0, and the bottom position must still be set.
    for (float v = 1.0f; v >= -0.01f; v -= 0.05f) {
      engine::Canvas::ForceUpdateCanvases();
      const engine::Vec2 centre = engine::RectLayout::GetScreenCenter(button->GetRectTransform());
      if (engine::RectLayout::RectangleContainsScreenPoint(scroll->GetGameObject()->GetRectTransform(), centre)) break;
      scroll->SetVerticalNormalizedPosition(v);
    }
    game.Tap(button->GetRectTransform());
  }
  std::string InfoText() {
    return game.Registry().InformationTextController->GetSceneReferences()._informationText->GetText();
  }
  static platform::SimulatedChannelPaymentService& Payment() {
    return *platform::SimulatedChannelPaymentService::Current();
  }

  // gtest builds a new fixture for every test, so each one begins with a newly constructed game.
  MenuGame game;
};

TEST_F(StoreMenuPageTest, ThePageStartsInTheFullListAtTheMenuWithItsFreeGoldRow) {
  EXPECT_EQ(Page().CurrentStoreType(), StoreTypes::Advanced);
  EXPECT_TRUE(Rows()._freeGoldParent->ActiveSelf());
  EXPECT_FALSE(Rows()._moreOfferParent->ActiveSelf());
  EXPECT_FALSE(Rows()._surveyParent->ActiveSelf());
  EXPECT_EQ(Rows()._freeGoldAdParent->GetTransform()->GetSiblingIndex(), 12);
  // The bottom edge sits 56 above the lower anchor.
  const engine::RectTransform* list = Rows()._storeScrollRectTransform.Get();
  // Position minus size times pivot gives the lower edge relative to the lower anchor. A
  // vertically stretched list with y 28, size delta -56 and pivot 0.5 gives 28 + 28 = 56.
  EXPECT_NEAR(list->GetAnchoredPosition().y - list->GetSizeDelta().y * list->GetPivot().y, 56.0f, 1e-3f);
  EXPECT_FALSE(Page().IsScrollRestricted());
}

TEST_F(StoreMenuPageTest, WhileAPurchaseRunsThePagerNeitherDragsNorSwitchesByItsTabs) {
  GoToStore();
  // A pending outcome holds the purchase open until `CompletePending`, which gives the test time
  // to look at the locked page.
  Payment().ScriptNextOutcome(SimulatedPayOutcome::Pending);
  TapRow("Gold150");
  EXPECT_TRUE(Page().GetSceneReferences()._preloader->ActiveSelf());
  EXPECT_TRUE(Page().IsScrollRestricted());
  EXPECT_FALSE(game.Pager().IsDragActive);
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed()) << "its own purchase freezes the bar";
  game.Pager().OnMainMenuPageButtonClicked();
  game.world.StepSeconds(1.0);
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::StoreMenu);
  ASSERT_TRUE(Payment().CompletePending(platform::ChannelPayStatus::Success));
  game.world.StepSeconds(2.5);
  EXPECT_FALSE(Page().IsScrollRestricted());
  EXPECT_TRUE(game.Pager().IsDragActive);
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed()) << "the fly-in of the gold thaws it";
  game.Pager().OnMainMenuPageButtonClicked();
  game.world.StepSeconds(1.0);
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::MainMenu);
}

TEST_F(StoreMenuPageTest, TheGoldBarThawsWhenWhatFrozeItBringsNoGold) {
  GoToStore();
  struct Case {
    const char* row;
    SimulatedPayOutcome outcome;
    const char* message;
  };
  for (Case c : {Case{"RemoveAds", SimulatedPayOutcome::Success, nullptr},
                 Case{"Gold500", SimulatedPayOutcome::Cancel, "用户已取消订单。"}}) {
    SCOPED_TRACE(c.row);
    // Both rounds start with ads present, so buying RemoveAds in the first does not carry over
    // into the second.
    game.User().SetAdsRemoved(false);
    Payment().ScriptNextOutcome(c.outcome);
    TapRow(c.row);
    game.world.Step(3);
    EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
    EXPECT_FALSE(Page().IsScrollRestricted());
    if (c.message != nullptr) {
      EXPECT_EQ(InfoText(), c.message);
    }
  }
  // A purchase started elsewhere does not freeze the bar here, but its failure shows here.
  Payment().ScriptNextOutcome(SimulatedPayOutcome::Decline);
  // Going straight to the controller skips the page's own buy handler, which is where the freeze
  // would happen.
  game.Registry().PurchaseController->BuyProduct(ProductTypes::Gold1000);
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
  game.world.Step(3);
  EXPECT_EQ(InfoText(), "请稍候再试!");
  // A survey check that ends without completion thaws the bar it froze.
  Page().OnSurveyButtonClicked();
  // Pause and resume stand for leaving to the survey and coming back; the resume starts the check.
  Page().OnApplicationPause(true);
  Page().OnApplicationPause(false);
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
}

TEST_F(StoreMenuPageTest, WithoutAVideoOneTapSaysSoAndTheButtonWaitsUntilThePageIsShownAgain) {
  // With views left the row offers its button instead of the countdown.
  game.User().SetRewardedVideoRemainingLimit(5);
  GoToStore();
  platform::SimulatedChannelAdService::Current()->SetDefaultReady(false);
  TapRow("FreeGoldAd");
  EXPECT_EQ(InfoText(), "广告未填充,请稍候重试");
  // A video is ready again, yet the next tap must open nothing: the button waits for the page to
  // be shown, not for the ad.
  platform::SimulatedChannelAdService::Current()->SetDefaultReady(true);
  const int opens = platform::SimulatedChannelAdService::Current()->OpenCount(StoreMenuPage::kRewardedVideoPlacement);
  TapRow("FreeGoldAd");
  game.world.Step(3);
  EXPECT_EQ(platform::SimulatedChannelAdService::Current()->OpenCount(StoreMenuPage::kRewardedVideoPlacement), opens);
  game.Pager().SetCurrentMenuPage(MenuPages::MainMenu);
  game.world.StepSeconds(1.0);
  GoToStore();
  TapRow("FreeGoldAd");
  EXPECT_EQ(platform::SimulatedChannelAdService::Current()->OpenCount(StoreMenuPage::kRewardedVideoPlacement),
            opens + 1);
}

TEST_F(StoreMenuPageTest, APagerDragStopsTheListUntilItEnds) {
  GoToStore();
  engine::ScrollRect* scroll = Rows()._storeScrollRect.Get();
  // A list in motion makes the stop visible: the drag must clear the 900 as well as turn scrolling
  // off.
  scroll->SetVelocity({0, 900});
  game.Pager().OnScrollPageStart.Invoke();
  EXPECT_FALSE(scroll->GetVertical());
  EXPECT_EQ(scroll->GetVelocity(), engine::Vec2(0, 0));
  game.Pager().OnScrollPageEnd.Invoke();
  EXPECT_TRUE(scroll->GetVertical());
}

TEST_F(StoreMenuPageTest, AFreeGoldClaimFreezesTheBarAndItsFlyInShowsTheGain) {
  game.User().SetFreeGoldNextClaimTimestamp(0);
  game.Registry().TimeController->SetServerTime(0);
  game.User().SetGold(40);
  GoToStore();
  ASSERT_TRUE(game.Registry().FreeGoldController->IsFreeGoldClaimable());
  ASSERT_TRUE(Rows()._freeGoldButton->GetInteractable());
  TapRow("FreeGold");
  // The profile holds 40 + 100 at once, while the frozen counter still reads 40.
  EXPECT_EQ(game.User().GetGold(), 140);
  // The bar was frozen before the gold came: it counts up with its coins instead of jumping.
  engine::Text* counter = game.GoldBar().GetSceneReferences()._goldAmountText.Get();
  EXPECT_EQ(counter->GetText(), "40");
  game.world.StepSeconds(3.0);
  EXPECT_EQ(counter->GetText(), "140");
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
  EXPECT_FALSE(Rows()._freeGoldButton->GetInteractable());
}

}  // namespace
