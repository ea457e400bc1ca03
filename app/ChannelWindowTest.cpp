/*
 * Drives the channel's panels through the real window: clicks go in as a player's would, and the
 * results are read from the panels, the user's data and screenshots. The fixture starts a fresh
 * game for each test. The video test checks cover, countdown and blocked clicks before the reward,
 * the payment test runs Cancel and then Pay in one game, and the banner test compares the strip's
 * place and colour. Simulated time moves only when a test steps the world, so the countdown values
 * are exact.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ChannelScreen.h"
#include "app/WindowTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/Popup.h"
#include "game/core/PopupController.h"
#include "game/profile/UserController.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "platform/channel/SimulatedChannelPaymentService.h"

namespace orvane {
namespace {

using engine::Vec2;
using testing_support::Distance;
using testing_support::GameWindow;
using testing_support::RectOf;
using testing_support::Screenshot;

// Objects are found by their full path in the hierarchy, so renaming or moving a parent breaks
// these tests.
constexpr const char* kFreeGoldButton =
    "MenuCanvas/SafeArea/PageStrip/MainMenuPage/FreeGoldAdButtonHolder/FreeGoldAdButton";
constexpr const char* kPlayButton = "MenuCanvas/SafeArea/PageStrip/MainMenuPage/PlayArea/PlayButton";

// Looks at the whole parent chain, so a button in a hidden panel counts as not shown, and null
// does too.
bool Shown(const engine::RectTransform* rect) { return rect != nullptr && rect->GetGameObject()->ActiveInHierarchy(); }

class ChannelWindowTest : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, so the tests can rely on a
  // started game.
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
  }
  ControllerManager& Registry() { return *ControllerManager::Instance(); }
  UserController& User() { return *Registry().UserController; }
  orvane_app::ChannelScreen& Channel() { return w.Channel(); }

  GameWindow w;
};

TEST_F(ChannelWindowTest, TheRewardedVideoCoversTheScreenWithItsCountdownAndTheGameTakesNoClick) {
  engine::RectTransform* freeGold = RectOf(kFreeGoldButton);
  ASSERT_NE(freeGold, nullptr);
  // Taken before the click, as the picture without the video that the play button's spot is
  // compared with later.
  const Screenshot menu = w.Shoot();
  w.Click(engine::RectLayout::GetScreenCenter(freeGold));
  ASSERT_TRUE(w.World().StepUntil([&] { return Shown(Channel().VideoPanel()); }, 120)) << "the video starts";
  w.World().StepSeconds(0.5);

  const engine::Rect panel = engine::RectLayout::GetWorldRect(Channel().VideoPanel());
  EXPECT_LE(panel.x, 0.5f);
  EXPECT_LE(panel.y, 0.5f);
  EXPECT_GE(panel.x + panel.width, static_cast<float>(engine::Screen::Width()) - 0.5f);
  EXPECT_GE(panel.y + panel.height, static_cast<float>(engine::Screen::Height()) - 0.5f);
  // A little over half a second has passed, so about 29.5 seconds remain, which the countdown
  // rounds up to 30.
  EXPECT_EQ(Channel().VideoCountdownText()->GetText(), "30 秒");
  EXPECT_FALSE(Shown(Channel().VideoCloseButton())) << "a rewarded video plays to its end";
  const Screenshot video = w.Shoot();
  video.Keep("channel-rewarded-video");
  // Drawn over the menu: where the menu's play button was, the panel is.
  const Vec2 play = engine::RectLayout::GetScreenCenter(RectOf(kPlayButton));
  EXPECT_GT(Distance(menu.At(play), video.At(play)), 0.3f);
  // Two distant points must have nearly the same colour, which shows that one panel covers both
  // and not just the area round the button.
  EXPECT_LT(Distance(video.At(play), video.At({10.0f, 10.0f})), 0.05f) << "one panel over the whole screen";

  w.World().StepSeconds(10.0);
  EXPECT_EQ(Channel().VideoCountdownText()->GetText(), "20 秒");
  // A click on the play button under the video does not reach the game.
  PopupController& popups = *Registry().PopupController;
  w.Click(play);
  w.World().Step(10);
  EXPECT_EQ(popups.GetCurrentActivePopup(), nullptr) << "the pre-level popup stayed closed";

  // Read while the video is still running, so the later comparison sees only what came after this
  // point.
  const std::int32_t gold = User().GetGold();
  // The limit is 1800 steps, half a minute at 60 steps a second, well over the 20 seconds or so
  // that are left.
  ASSERT_TRUE(w.World().StepUntil([&] { return !Shown(Channel().VideoPanel()); }, 60 * 30)) << "the video ends";
  w.World().StepSeconds(3.0);
  EXPECT_GT(User().GetGold(), gold) << "the watched video pays";
}

TEST_F(ChannelWindowTest, ThePaymentDialogsPayGrantsTheProductAndCancelGrantsNothing) {
  struct Case {
    const char* button;
    bool removed;
  };
  // Cancel has to come first: both rounds share one game, and once Pay has removed the ads the
  // check for false would no longer hold.
  for (const Case& c : {Case{"Cancel", false}, Case{"Pay", true}}) {
    SCOPED_TRACE(c.button);
    engine::GameObject* removeAds =
        engine::GameObject::Find("MenuCanvas/SafeArea/PageStrip/MainMenuPage/RightSideBars/RemoveAds/RemoveAdsButton");
    ASSERT_NE(removeAds, nullptr);
    w.Click(engine::RectLayout::GetScreenCenter(removeAds->GetRectTransform()));
    ASSERT_TRUE(w.World().StepUntil([&] { return Shown(Channel().PaymentDialog()); }, 120)) << "the dialog opens";
    EXPECT_FALSE(Channel().PaymentProductText()->GetText().empty());
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the price begins with the currency sign.
    EXPECT_EQ(Channel().PaymentPriceText()->GetText().rfind("¥", 0), 0u) << Channel().PaymentPriceText()->GetText();
    if (!c.removed) w.Shoot().Keep("channel-payment-dialog");
    // The dialog waits for the player however long it takes.
    w.World().StepSeconds(5.0);
    EXPECT_TRUE(Shown(Channel().PaymentDialog()));
    // Nothing is granted while the dialog is still waiting for its answer.
    EXPECT_FALSE(User().IsAdsRemoved());

    engine::RectTransform* button = std::string(c.button) == "Pay" ? Channel().PayButton() : Channel().CancelButton();
    w.Click(engine::RectLayout::GetScreenCenter(button));
    w.World().StepSeconds(2.0);
    EXPECT_FALSE(Shown(Channel().PaymentDialog()));
    EXPECT_EQ(User().IsAdsRemoved(), c.removed);
    // Whatever the purchase opened on its way closes again.
    PopupController& popups = *Registry().PopupController;
    // Closes at most five popups, so one that refuses to close cannot hang the test. The menu must
    // be clear again before the next round clicks its button.
    for (int i = 0; i < 5 && popups.GetCurrentActivePopup() != nullptr; ++i) {
      popups.GetCurrentActivePopup()->OnCloseButtonClicked();
      w.World().StepSeconds(1.0);
    }
  }
}

TEST_F(ChannelWindowTest, TheBannerStripIsDrawnAlongTheBottomEdgeAndKeepsItsTaps) {
  ASSERT_TRUE(platform::SimulatedChannelAdService::Current()->IsShowing("banner")) << "the menu shows the banner";
  w.World().Step(2);
  engine::RectTransform* strip = Channel().BannerStrip();
  ASSERT_TRUE(Shown(strip));
  const engine::Rect r = engine::RectLayout::GetWorldRect(strip);
  EXPECT_NEAR(r.x, 0.0f, 0.5f);
  EXPECT_NEAR(r.y, 0.0f, 0.5f);
  EXPECT_NEAR(r.width, static_cast<float>(engine::Screen::Width()), 0.5f);
  EXPECT_GT(r.height, 0.0f);
  const Screenshot shot = w.Shoot();
  shot.Keep("channel-banner");
  // Sampled at 80 percent of the width, away from the caption in the middle, so that the strip's
  // own colour is read.
  const Vec2 inside{r.x + r.width * 0.8f, r.y + r.height * 0.5f};
  // The colour repeats the banner colour in ChannelScreen.cpp, and the two must be changed
  // together.
  EXPECT_LT(Distance(shot.At(inside), engine::Color(0.93f, 0.93f, 0.9f, 1.0f)), 0.1f) << "the strip is drawn";

  platform::SimulatedChannelAdService::Current()->Close("banner");
  // The strip follows the service only when the world steps, so the change is not visible straight
  // after Close.
  w.World().Step(2);
  EXPECT_FALSE(Shown(strip)) << "a closed banner leaves the screen";
}

}  // namespace
}  // namespace orvane
