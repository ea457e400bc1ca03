/*
 * Opens real levels and popups in a desktop window and checks where their UI rectangles land on
 * the screen. The first test builds a new GameWindow for each screen size and checks the HUD
 * there. The fixture's test drives the pause popup and then the level-failed popup in one window,
 * and each must be gone before the next is measured. Both reach the game through the
 * ControllerManager singleton and start with OpenLevel, since the gameplay UI is only there to
 * measure once the level's scene is up. The pictures kept on the way are not read by an assertion
 * here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ChannelScreen.h"
#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectLayout.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/screens/LevelEndPopup.h"
#include "game/gameplay/screens/LevelResultPopupArgs.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/monetisation/OfferPopup.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

using engine::Rect;
using testing_support::GameWindow;

ControllerManager& Registry() { return *ControllerManager::Instance(); }

// Searches depth first, with the root itself included, so the first match in child order wins when
// a name occurs twice. It returns null when nothing matches, but the callers here use the result
// unchecked, so a name passed in has to exist under that root.
engine::GameObject* FindUnder(engine::GameObject* root, const std::string& name) {
  if (root->GetName() == name) return root;
  for (engine::Transform* child : root->GetTransform()->Children()) {
    if (engine::GameObject* found = FindUnder(child->GetGameObject(), name)) return found;
  }
  return nullptr;
}

// Allows half a pixel on each side for rounding in the layout. On a screen 1080 wide, a rectangle
// at x = -0.3 with width 1080.6 ends at 1080.3 and passes, while one starting at x = -1 fails.
bool OnScreen(const Rect& r) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= static_cast<float>(engine::Screen::Width()) + 0.5f &&
         r.y + r.height <= static_cast<float>(engine::Screen::Height()) + 0.5f;
}

// Opens the player's level the way the game does and steps until play has begun.
bool OpenLevel(GameWindow& w, int level) {
  // OpenScene is given only the scene's name, so the level has to be in the user's data before the
  // call.
  Registry().UserController->SetUserLevel(level);
  Registry().SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
  // The controller cannot be found until the scene has loaded, hence the null check. The limit of
  // 600 ends the wait when play never begins, and the result then stays false.
  const bool playing = w.World().StepUntil(
      [] {
        auto* course = engine::Engine::Instance().FindObjectOfType<GamePlaySceneController>();
        return course != nullptr && course->CurrentState == GameStates::InGame;
      },
      600);
  // Steps past the fade and a little more, so that callers shoot and measure a settled screen.
  // This runs even if play has not begun, which leaves the return value as the only sign of
  // failure.
  w.World().StepSeconds(GameWindow::kFadeSeconds + 1.5);
  return playing;
}

// The level's screen in the window sizes the scalers serve: a tall phone gets the ultra-wide fit
// (the HUD's top bars moved down), the tablet and the reference phone none; on every one the HUD
// lies on the screen.
TEST(ScreensWindowTest, TheBoardAndItsHudFitTheTallPhoneAndTheTablet) {
  ORVANE_NEED_DISPLAY();
  struct Case {
    int width, height;
    float topPanelY;
  };
  // Height over width is about 2.33, 1.33 and 1.78 for the three sizes, and only the first is
  // expected to shift the top panel. A failed ASSERT leaves the whole test, so the sizes after it
  // are not tried.
  for (const Case& c : {Case{1080, 2520, -36.0f}, Case{1536, 2048, 0.0f}, Case{1080, 1920, 0.0f}}) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(size);
    GameWindow w(testing_support::BoardWorldOptions(), c.width, c.height);
    ASSERT_TRUE(w.Ok()) << w.Error();
    // The expected panel offsets belong to the requested size, so a window that came out at
    // another width stops the test before they are compared.
    ASSERT_EQ(engine::Screen::Width(), c.width);
    ASSERT_TRUE(w.StartGame());
    ASSERT_TRUE(OpenLevel(w, 2));  // both power-ups still locked
    w.Shoot().Keep("board-" + size + "-locked-power-ups");
    engine::GameObject* hud = engine::GameObject::Find("GameplayCanvas");
    ASSERT_NE(hud, nullptr);
    EXPECT_NEAR(FindUnder(hud, "TopPanel")->GetRectTransform()->GetAnchoredPosition().y, c.topPanelY, 1e-3f);
    for (const char* part : {"PauseButton", "StarBar", "CountdownBar", "HintPowerUpItemUI", "ShufflePowerUpItemUI",
                             "PowerUpRequiredLevelText"}) {
      const Rect r = engine::RectLayout::GetWorldRect(FindUnder(hud, part)->GetRectTransform());
      EXPECT_TRUE(OnScreen(r)) << part;
    }
  }
}

class ScreensPopupWindowTest : public ::testing::Test {
 protected:
  // The window is a member and is built before SetUp runs, so SetUp only judges the outcome. A
  // fatal failure here keeps the test body from running.
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
  }
  PopupController& Popups() { return *Registry().PopupController; }
  GameWindow w{testing_support::BoardWorldOptions()};
};

TEST_F(ScreensPopupWindowTest, ThePauseWarningLeavesHomeFreeAndTheUfoBarLeavesTheHeaderFree) {
  ASSERT_TRUE(OpenLevel(w, 8));
  Registry().ConfigController->PauseOneMoreChanceABStatus = 1;
  // The tier also serves the second half of the test, where the CrownRushPanel of the level-failed
  // popup is expected to be active.
  Registry().SessionDataController->CurrentCrownRushTier = CrownRushTiers::Tier2;
  // Scaled time stands still from here, as in a paused level, so the popup and its warning have to
  // come in without it. The scale is global and goes back to 1 before the level-failed popup is
  // shown.
  engine::Time::SetTimeScale(0.0f);
  Popups().ShowPauseGamePopup(std::make_shared<PausePopupArgs>(nullptr, nullptr, nullptr, nullptr, 12));
  w.World().StepSeconds(1.0);
  engine::GameObject* pause = Popups().GetCurrentActivePopup()->GetGameObject();
  // Home with a UFO Rush tier at stake brings in the warning that guards it.
  w.Click(engine::RectLayout::GetScreenCenter(FindUnder(pause, "HomeButton")->GetRectTransform()));
  w.World().StepSeconds(1.0);
  w.Shoot().Keep("pause-popup-with-warning");
  const Rect warning = engine::RectLayout::GetWorldRect(FindUnder(pause, "OneMoreChancePanel")->GetRectTransform());
  // Home is measured again after the warning has come in, so a shift of the button would count.
  const Rect home = engine::RectLayout::GetWorldRect(FindUnder(pause, "HomeButton")->GetRectTransform());
  EXPECT_TRUE(OnScreen(warning));
  // World y grows upwards, so this compares the warning's top edge with Home's bottom edge. With
  // Home at y = 600, a warning at 300 that is 280 high ends at 580 and passes; one 320 high ends
  // at 620 and overlaps.
  EXPECT_LE(warning.y + warning.height, home.y) << "the warning lies under the Home button, not over it";
  Popups().CloseActivePopupImmediate(nullptr);
  engine::Time::SetTimeScale(1.0f);

  Popups().ShowLevelFailedPopup(std::make_shared<LevelResultPopupArgs>(0, LevelEndPopup::LevelEndPopupType::LevelFail,
                                                                       nullptr, nullptr, nullptr));
  w.World().StepSeconds(2.0);
  // From level 5 the starter offer comes before it; the player closes it from its own button.
  if (auto* offer = dynamic_cast<OfferPopup*>(Popups().GetCurrentActivePopup())) {
    w.Click(engine::RectLayout::GetScreenCenter(FindUnder(offer->GetGameObject(), "CloseButton")->GetRectTransform()));
    w.World().StepSeconds(2.0);
  }
  // The loss shows the channel's interstitial first; the player closes it from its own button.
  orvane_app::ChannelScreen& channel = w.Channel();
  if (channel.VideoPanel()->GetGameObject()->ActiveSelf()) {
    ASSERT_TRUE(channel.VideoCloseButton()->GetGameObject()->ActiveSelf()) << "an interstitial can be closed";
    w.Click(engine::RectLayout::GetScreenCenter(channel.VideoCloseButton()));
    w.World().StepSeconds(0.5);
    EXPECT_FALSE(channel.VideoPanel()->GetGameObject()->ActiveSelf());
  }
  // The active popup is asked for anew, because the offer may have been the active one before this
  // point.
  engine::GameObject* failed = Popups().GetCurrentActivePopup()->GetGameObject();
  w.Shoot().Keep("level-failed-popup-with-ufo-rush");
  const Rect bar = engine::RectLayout::GetWorldRect(FindUnder(failed, "CrownRushPanel")->GetRectTransform());
  const Rect header = engine::RectLayout::GetWorldRect(FindUnder(failed, "Header")->GetRectTransform());
  EXPECT_TRUE(FindUnder(failed, "CrownRushPanel")->ActiveInHierarchy());
  EXPECT_GE(bar.y, header.y + header.height) << "the UFO Rush bar rests above the header";
  EXPECT_TRUE(OnScreen(bar));
}

}  // namespace
}  // namespace orvane
