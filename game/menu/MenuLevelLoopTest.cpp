#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "game/core/SessionDataController.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"
#include "game/gameplay/screens/PauseGamePopup.h"
#include "game/menu/MenuTestSupport.h"
#include "testing/PopupTestSupport.h"
#include "testing/TouchInjector.h"

using namespace orvane;
using testing_support::CourseGame;
using testing_support::ScriptedPlayer;

namespace {

// The player's loop, every step a touch on what the screen shows: the menu's play button, the
// pre-level popup's play button, the level, the level's way home, and the menu again.
class MenuLevelLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    game.world.Engine().ActiveSceneChanged().Subscribe([this](engine::Scene, engine::Scene to) {
      if (to.name == GameConstants::TOKEN_SCENE_NAME_GAMEPLAY) ++levelScenes;
    });
  }

  void TapButton(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetGameObject()->ActiveInHierarchy());
    testing_support::TouchInjector touch;
    touch.PressScreen(engine::RectLayout::GetScreenCenter(button->GetGameObject()->GetRectTransform()));
    game.world.Step();
    touch.Release();
    game.world.Step();
  }

  // From the menu into the level by the two play buttons; false when the level did not start.
  bool PlayFromTheMenu(int round) {
    TapButton(testing_support::Find<engine::Button>(testing_support::kPlayButton));
    PreLevelPowerUpPopup* popup = dynamic_cast<PreLevelPowerUpPopup*>(game.Popups().GetCurrentActivePopup());
    if (popup == nullptr) return false;
    EXPECT_EQ(popup->Location(), ShowPreLevelPowerUpLocations::MainMenu);
    game.world.StepSeconds(0.5);  // the popup has grown in
    TapButton(popup->GetSceneReferences()._playButton.Get());
    return game.world.StepUntil(
        [&] {
          GamePlaySceneController* course = game.Course();
          return levelScenes == round && course != nullptr && course->CurrentState == GameStates::InGame &&
                 !game.Registry().SceneLoadingController->IsChangingScene();
        },
        1200);
  }

  // The pause button, then the pause popup's home button.
  bool GoHome(int menus) {
    GamePlaySceneController* course = game.Course();
    TapButton(course->GetSceneReferences()._gameplayUI->GetSceneReferences()._pauseButton.Get());
    PauseGamePopup* pause = testing_support::StepUntilPopupShown<PauseGamePopup>(game.world);
    if (pause == nullptr) return false;
    game.world.StepSeconds(0.5);  // the popup has grown in
    if (!testing_support::TapNamed(game.world, pause->GetGameObject(), "HomeButton")) return false;
    return game.WaitForMenuStart(menus);
  }

  CourseGame game;
  int levelScenes = 0;
};

TEST_F(MenuLevelLoop, ThePlayerGoesIntoALevelAndHomeAgainAsOftenAsTheyLike) {
  const int level = game.User().GetUserLevel();
  const int lives = game.Lives().GetCurrentLife();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(PlayFromTheMenu(round));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, GameConstants::TOKEN_SCENE_NAME_GAMEPLAY);
    EXPECT_EQ(game.Lives().GetCurrentLife(), lives - round) << "each level takes its life";
    if (round == 2) {
      // Played a little this time: a triple of the pile goes into the row by touch.
      game.StepScaled(2.5);
      ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
      EXPECT_GT(player.PlayTriple(), 0);
    }
    ASSERT_TRUE(GoHome(round + 1));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, GameConstants::TOKEN_SCENE_NAME_MENU);
    EXPECT_EQ(game.Course(), nullptr);
    EXPECT_NE(testing_support::Find<engine::Button>(testing_support::kPlayButton), nullptr);
  }
  EXPECT_EQ(levelScenes, 2);
  EXPECT_EQ(game.User().GetUserLevel(), level) << "a level left for home is not won";
  EXPECT_EQ(game.Registry().SessionDataController->MainMenuShowAmount, 3);
}

}  // namespace
