#include <gtest/gtest.h>

#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/ComboRankFeedbackTextController.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/course/GameplayStarBarUI.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

using engine::Color;
using testing_support::Distance;
using testing_support::GameWindow;

// After the real start-up, a level opened the way the game opens it: the HUD drawn over the board.
class LevelHudWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    ControllerManager::Instance()->UserController->SetUserLevel(12);
    ControllerManager::Instance()->SceneLoadingController->OpenScene(
        std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
    ASSERT_TRUE(w.World().StepUntil(
        [this] {
          course = engine::Engine::Instance().FindObjectOfType<GamePlaySceneController>();
          return course != nullptr && course->CurrentState == GameStates::InGame;
        },
        600));
    w.World().StepSeconds(GameWindow::kFadeSeconds + 1.5);
  }

  GameWindow w{testing_support::BoardWorldOptions()};
  GamePlaySceneController* course = nullptr;
};

TEST_F(LevelHudWindowTest, TheHudShowsTheLevelTheTimeTheStarsAndTheCombo) {
  const GameplayUI* hud = course->GetSceneReferences()._gameplayUI.Get();
  ASSERT_NE(hud, nullptr);
  const testing_support::Screenshot shot = w.Shoot();
  shot.Keep("level-hud");
  // The pause button's face is drawn at its place, and the title reads the level.
  engine::RectTransform* pause = hud->GetSceneReferences()._pauseButton->GetGameObject()->GetRectTransform();
  const Color face = shot.At(engine::RectLayout::GetScreenCenter(pause) + engine::Vec2(0, 40));
  EXPECT_LT(Distance(face, Color::FromBytes(0x3A, 0x4C, 0x82, 255)), 0.2f);
  EXPECT_EQ(hud->GetSceneReferences()._levelText->GetText(), "关卡12");

  // Merges: their stars fly to the bar, the combo grows.
  for (int i = 0; i < 3; ++i) course->OnPairItemMergeCompleted(10, engine::Vec3(0.5f * i, 1.0f, 16.0f));
  w.World().StepSeconds(0.35);
  w.Shoot().Keep("level-hud-stars-flying");
  w.World().StepSeconds(1.5);
  const testing_support::Screenshot combo = w.Shoot();
  combo.Keep("level-hud-combo");
  EXPECT_EQ(course->GetSceneReferences()._gameplayStarBarUI->GetCollectedStarCount(), 6);

  // A combo rank mid-rise.
  if (auto* rank = course->GetSceneReferences()._comboRankFeedbackTextController.Get()) {
    rank->ShowComboRankFeedbackTextWithColor("Cool!", {0, 420, 0}, Color(1.0f, 0.9216f, 0.0157f, 1.0f), 15.0f, false);
    w.World().StepSeconds(0.3);
    w.Shoot().Keep("level-hud-combo-rank");
  }
}

}  // namespace
}  // namespace orvane
