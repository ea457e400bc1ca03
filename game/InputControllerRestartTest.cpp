/*
 * Plays the game headless from the loader scene through the menu into gameplay, then calls
 * InputController's RestartLevel three times in that one running world. A subscription to scene
 * changes counts the gameplay loads, and the test waits on that count and on the loader becoming
 * idle.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/PersistentFiles.h"
#include "game/GameScenes.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/board/InputController.h"
#include "game/profile/UserController.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

// The level-jump buttons run through the real start-up, profile and scene loader.
TEST(InputControllerRestartTest, LevelJumpsClampAtOneAndReopenTheLevel) {
  HeadlessWorld world;
  RegisterGameScenes();
  std::string active;
  int gameplayLoads = 0;
  world.Engine().ActiveSceneChanged().Subscribe([&](engine::Scene, engine::Scene to) {
    active = to.name;
    gameplayLoads += to.name == GameConstants::TOKEN_SCENE_NAME_GAMEPLAY;
  });
  engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
  ASSERT_TRUE(world.StepUntil([&] { return active == GameConstants::TOKEN_SCENE_NAME_MENU; }, 600));
  // The wait above ends at the scene change alone; this one lasts until the loader is idle and can
  // be asked for the next scene.
  ASSERT_TRUE(
      world.StepUntil([&] { return !ControllerManager::Instance()->SceneLoadingController->IsChangingScene(); }, 60));
  ControllerManager::Instance()->SceneLoadingController->OpenScene(
      std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), false);
  ASSERT_TRUE(world.StepUntil([&] { return gameplayLoads == 1; }, 60));
  world.Step(2);
  UserController* user = ControllerManager::Instance()->UserController.Get();
  ASSERT_NE(user, nullptr);

  struct Case {
    int level, delta, expected;
  };
  // 3 - 5 gives -2, which is raised to 1; 1 + 2 moves on to 3; a delta of 0 reopens level 7.
  for (Case c : {Case{3, -5, 1}, Case{1, 2, 3}, Case{7, 0, 7}}) {
    user->SetUserLevel(c.level);
    // Planted so that its absence after the call shows that RestartLevel deleted the saved
    // progress.
    ASSERT_TRUE(engine::PersistentFiles::WriteAllText("current_progress", "{}"));
    // Looked up in each round, because the round before reloaded the gameplay scene.
    auto* input = world.Engine().FindObjectOfType<InputController>();
    ASSERT_NE(input, nullptr);
    const int loadsBefore = gameplayLoads;
    input->RestartLevel(c.delta);
    EXPECT_EQ(user->GetUserLevel(), c.expected) << c.level << " + " << c.delta;
    EXPECT_FALSE(engine::PersistentFiles::Exists("current_progress"));
    ASSERT_TRUE(world.StepUntil([&] { return gameplayLoads == loadsBefore + 1; }, 60));
    ASSERT_TRUE(
        world.StepUntil([&] { return !ControllerManager::Instance()->SceneLoadingController->IsChangingScene(); }, 60));
  }
}

}  // namespace
