/*
 * Runs the waiting popup and the result popup inside a started game and checks how they follow one
 * another in game time. The fixture shows the waiting popup, then raises the purchase controller's
 * events directly, so no store or payment takes part. One test places an outcome just before the 6
 * s time-out, the other lets the time-out pass first. Both count support log lines to prove that
 * the result popup was requested once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/monetisation/PurchaseResponsePopup.h"
#include "game/monetisation/PurchaseValidatingPopup.h"
#include "testing/MonetisationTestSupport.h"

using namespace orvane;
using testing_support::StartedGame;

namespace {

class PurchasePopupsTest : public ::testing::Test {
 protected:
  PurchaseValidatingPopup* ShowWaiting() {
    game.Popups().ShowPurchaseValidationPopup(std::make_shared<PopupArgs>());
    game.world.Step();
    // The cast gives null when another popup is on top, which the tests' ASSERT_NE reports.
    return dynamic_cast<PurchaseValidatingPopup*>(game.Popups().GetCurrentActivePopup());
  }
  PurchaseResponsePopup* Result() {
    return dynamic_cast<PurchaseResponsePopup*>(game.Popups().GetCurrentActivePopup());
  }
  std::string ResultText() {
    PurchaseResponsePopup* result = Result();
    return result != nullptr ? result->GetSceneReferences().PurchaseResponseText->GetText() : std::string();
  }
  void Succeed() {
    game.Purchases().OnPurchaseItemSucceed.Invoke(ProductTypes::Gold150, std::string("orvane.gold150"), std::string(),
                                                  std::string(), std::string("CNY"), 6.0, 6.0f, false);
  }
  void Fail() { game.Purchases().OnPurchaseItemFailed.Invoke(PurchaseFailureTypes::UserCancelled); }

  StartedGame game;
};

TEST_F(PurchasePopupsTest, AnOutcomeJustBeforeTheTimeOutShowsItsResultHalfASecondLater) {
  for (const bool success : {true, false}) {
    SCOPED_TRACE(success);
    // The count of support lines further down must cover this round only.
    game.supportLines.clear();
    PurchaseValidatingPopup* waiting = ShowWaiting();
    ASSERT_NE(waiting, nullptr);
    engine::Input::PressBack();
    game.world.Step();
    EXPECT_EQ(game.Popups().GetCurrentActivePopup(), waiting) << "the back key does nothing";
    // The outcome arrives about 5.9 s after the show, so its 0.5 s close delay ends near 6.4 s,
    // beyond the time-out at 6 s.
    game.world.StepSeconds(5.9 - 1.0 / 60.0);  // the frame of the show counted
    success ? Succeed() : Fail();
    // Now at about 6.3 s: the time-out has fired, but the outcome's own delay is still running.
    game.world.StepSeconds(0.4);
    EXPECT_EQ(game.Popups().GetCurrentActivePopup(), waiting) << "still waiting when the time-out passes";
    game.world.StepSeconds(0.6);
    ASSERT_NE(Result(), nullptr);
    EXPECT_EQ(ResultText(), success ? "SUCCESS" : "FAIL");
    EXPECT_EQ(Result()->GetSceneReferences().PurchaseResponseImage->GetSprite(),
              success ? PurchaseResponsePopup::kSuccessSprite : PurchaseResponsePopup::kFailSprite);
    // Long enough for a second hand-over to show itself if either timer were still able to cause
    // one.
    game.world.StepSeconds(6.0);
    EXPECT_EQ(game.SupportLinesContaining("ShowPurchaseResponsePopup"), 1) << "the time-out did nothing";
    engine::Input::PressBack();
    game.world.Step();
    // Closing takes some frames; the next round must start with no popup active.
    ASSERT_TRUE(game.world.StepUntil([&] { return !game.Popups().IsPopupActive(); }, 120));
  }
}

TEST_F(PurchasePopupsTest, WithoutAnOutcomeTheTimeOutShowsFailAndALaterOutcomeChangesNothing) {
  // The game may have listeners of its own, so the checks compare against this starting count.
  const std::size_t listeners = game.Purchases().OnPurchaseItemSucceed.SubscriberCount();
  PurchaseValidatingPopup* waiting = ShowWaiting();
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(game.Purchases().OnPurchaseItemSucceed.SubscriberCount(), listeners + 1);
  game.world.StepSeconds(5.8);
  EXPECT_EQ(game.Popups().GetCurrentActivePopup(), waiting);
  // From about 5.8 s to 6.4 s, which crosses the time-out.
  game.world.StepSeconds(0.6);
  ASSERT_NE(Result(), nullptr);
  EXPECT_EQ(ResultText(), "FAIL");
  Succeed();
  // Well past the 0.5 s close delay that an accepted outcome would have needed.
  game.world.StepSeconds(2.0);
  EXPECT_EQ(ResultText(), "FAIL");
  EXPECT_EQ(game.SupportLinesContaining("ShowPurchaseResponsePopup"), 1);
  EXPECT_EQ(game.Purchases().OnPurchaseItemSucceed.SubscriberCount(), listeners) << "the waiting popup unsubscribed";
}

}  // namespace
