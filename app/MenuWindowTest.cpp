/*
 * Starts the game in a window and checks that the menu's buttons are drawn where the layout says
 * and act when clicked there. To prove a button is drawn, it is photographed, deactivated,
 * photographed again and restored, and the two pictures are compared over its layout rectangle.
 * Clicks go to the screen centre of that same rectangle, so drawing and input are tested against
 * one source of position. The tests cover the play button, the side buttons at level 5, the bottom
 * tabs and the way from the menu into a level.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"
#include "game/monetisation/OfferPopup.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

using engine::Vec2;
using testing_support::Distance;
using testing_support::GameWindow;
using testing_support::RectOf;
using testing_support::Screenshot;

// Paths from the canvas down by object name; they have to follow a rename or a move in the menu's
// tree, or the lookup finds nothing.
constexpr const char* kPlayButton = "MenuCanvas/SafeArea/PageStrip/MainMenuPage/PlayArea/PlayButton";
constexpr const char* kRateButton =
    "MenuCanvas/SafeArea/PageStrip/MainMenuPage/RightSideBars/RateButtonHolder/RateButton";
constexpr const char* kRemoveAdsButton =
    "MenuCanvas/SafeArea/PageStrip/MainMenuPage/RightSideBars/RemoveAds/RemoveAdsButton";

// The share of the points of a grid over `rect` where two pictures differ clearly.
float DifferingShare(const Screenshot& a, const Screenshot& b, engine::RectTransform* rect) {
  // The 81 points lie at tenths of the width and height with the edges left out: a rectangle at x
  // 100 and 200 wide is sampled from 120 to 280. A share above 0.8 thus needs at least 65
  // differing points, one above 0.5 at least 41.
  const engine::Rect area = engine::RectLayout::GetWorldRect(rect);
  int differing = 0;
  int all = 0;
  for (int i = 1; i < 10; ++i) {
    for (int j = 1; j < 10; ++j) {
      const Vec2 p{area.x + area.width * static_cast<float>(i) / 10.0f,
                   area.y + area.height * static_cast<float>(j) / 10.0f};
      ++all;
      if (Distance(a.At(p), b.At(p)) > 0.15f) ++differing;
    }
  }
  return static_cast<float>(differing) / static_cast<float>(all);
}

class MenuWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
  }
  PopupController& Popups() { return *ControllerManager::Instance()->PopupController; }

  GameWindow w;
};

TEST_F(MenuWindowTest, ThePlayButtonIsDrawnWhereTheLayoutPutsIt) {
  engine::RectTransform* play = RectOf(kPlayButton);
  ASSERT_NE(play, nullptr);
  const engine::Rect area = engine::RectLayout::GetWorldRect(play);
  // A rectangle reaching past the screen would have sample points with no pixel behind them, so
  // its bounds are checked before the pictures are compared.
  EXPECT_GE(area.x, 0.0f);
  EXPECT_GE(area.y, 0.0f);
  EXPECT_LE(area.x + area.width, static_cast<float>(engine::Screen::Width()));
  EXPECT_LE(area.y + area.height, static_cast<float>(engine::Screen::Height()));

  const Screenshot menu = w.Shoot();
  menu.Keep("menu");
  // Nothing else is changed between the two pictures, so a difference comes from the button. It is
  // reactivated at once to leave the menu as it was.
  play->GetGameObject()->SetActive(false);
  const Screenshot without = w.Shoot();
  play->GetGameObject()->SetActive(true);
  EXPECT_GT(DifferingShare(menu, without, play), 0.8f) << "the button covers its rectangle";
  // Beside the button the two pictures are the same.
  const Vec2 beside{area.x + area.width * 0.5f, area.y - area.height * 0.6f};
  EXPECT_LT(Distance(menu.At(beside), without.At(beside)), 0.05f);
}

TEST_F(MenuWindowTest, AtLevelFiveAndWithoutAdsTheSideButtonsAreDrawnWhereTheyAct) {
  struct Case {
    const char* shot;
    bool adsRemoved;
  };
  for (const Case& c : {Case{"menu-level-5", false}, Case{"menu-level-5-ads-removed", true}}) {
    SCOPED_TRACE(c.shot);
    // Level and ads state are set before the scene is opened, so that the new menu is built from
    // them.
    ControllerManager::Instance()->UserController->SetUserLevel(5);
    ControllerManager::Instance()->UserController->SetAdsRemoved(c.adsRemoved);
    ControllerManager::Instance()->SceneLoadingController->OpenScene("MenuScene", true);
    // The wait ends when the scene change is over, and the fade is stepped on top, so the pictures
    // show the menu at full brightness.
    ASSERT_TRUE(w.World().StepUntil(
        [] { return !ControllerManager::Instance()->SceneLoadingController->IsChangingScene(); }, 600));
    w.World().StepSeconds(GameWindow::kFadeSeconds);
    // The menu opens with the starter offer from level 5: shot once, then closed by its button.
    if (auto* offer =
            dynamic_cast<OfferPopup*>(ControllerManager::Instance()->PopupController->GetCurrentActivePopup())) {
      w.World().StepSeconds(0.5);
      w.Shoot().Keep(std::string(c.shot) + "-starter-offer");
      engine::Transform* close = offer->GetTransform()->Find("Background/CloseButton");
      ASSERT_NE(close, nullptr);
      w.Click(engine::RectLayout::GetScreenCenter(close->GetGameObject()->GetRectTransform()));
      // Time for the offer to leave the screen; still there, it could cover the rate button in
      // both pictures and hide the difference.
      w.World().StepSeconds(1.0);
    }
    const Screenshot menu = w.Shoot();
    menu.Keep(c.shot);
    engine::RectTransform* rate = RectOf(kRateButton);
    ASSERT_NE(rate, nullptr);
    rate->GetGameObject()->SetActive(false);
    const Screenshot without = w.Shoot();
    rate->GetGameObject()->SetActive(true);
    EXPECT_GT(DifferingShare(menu, without, rate), 0.5f) << "the rate button is drawn at its place";
    // The lookup itself is the check: with ads removed the button must not be found, without that
    // it must be.
    EXPECT_EQ(RectOf(kRemoveAdsButton) != nullptr, !c.adsRemoved);
  }
}

TEST_F(MenuWindowTest, EveryMenuPageIsDrawnWhenItsTabIsClicked) {
  // The leaderboard page asks a player with a default nickname for one; this player has one.
  ControllerManager::Instance()->UserController->SetNickname("Tester");
  // Taken before a tab is clicked, as the reference for the comparisons in the loop. MainTab comes
  // last, so it shows that the way back leads to the same picture.
  const Screenshot main = w.Shoot();
  for (const char* tab : {"StoreTab", "LifeTab", "GuildTab", "LeaderboardTab", "MainTab"}) {
    SCOPED_TRACE(tab);
    engine::RectTransform* rect = RectOf(std::string("MenuCanvas/SafeArea/BottomBar/") + tab);
    ASSERT_NE(rect, nullptr);
    w.Click(engine::RectLayout::GetScreenCenter(rect));
    w.World().StepSeconds(1.0);
    const Screenshot page = w.Shoot();
    page.Keep(std::string("menu-page-") + tab);
    // The middle of the screen shows the page: another one than the main page, or the main again.
    const Vec2 middle{static_cast<float>(engine::Screen::Width()) * 0.5f,
                      static_cast<float>(engine::Screen::Height()) * 0.6f};
    const bool isMain = std::string(tab) == "MainTab";
    // One comparison covers both directions: the four other pages must differ at this point, and
    // the main page must match.
    EXPECT_EQ(Distance(page.At(middle), main.At(middle)) < 0.05f, isMain);
  }
}

TEST_F(MenuWindowTest, ClicksOnThePlayButtonsLeadThroughThePreLevelPopupIntoTheLevel) {
  w.Click(engine::RectLayout::GetScreenCenter(RectOf(kPlayButton)));
  // Read right after the click, with no wait in between, so the popup must already be the active
  // one by then.
  auto* popup = dynamic_cast<PreLevelPowerUpPopup*>(Popups().GetCurrentActivePopup());
  ASSERT_NE(popup, nullptr) << "the pre-level popup opens";
  w.World().StepSeconds(0.5);  // grown in
  w.Shoot().Keep("menu-pre-level-popup");
  engine::Button* popupPlay = popup->GetSceneReferences()._playButton.Get();
  ASSERT_NE(popupPlay, nullptr);
  w.Click(engine::RectLayout::GetScreenCenter(popupPlay->GetGameObject()->GetRectTransform()));
  // The scene's name changes before the fade is over, so the fade is stepped separately ahead of
  // the last picture.
  EXPECT_TRUE(w.World().StepUntil(
      [] { return engine::SceneManager::GetActiveScene().name == GameConstants::TOKEN_SCENE_NAME_GAMEPLAY; }, 600));
  w.World().StepSeconds(GameWindow::kFadeSeconds);
  w.Shoot().Keep("menu-into-level");
}

}  // namespace
}  // namespace orvane
