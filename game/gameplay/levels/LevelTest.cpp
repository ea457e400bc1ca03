/*
 * Checks that a Level takes its LevelController from an ancestor, and gets null when it has none.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/gameplay/levels/Level.h"
#include "game/gameplay/levels/LevelController.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;

namespace {

TEST(LevelTest, ALevelFindsTheLevelControllerAmongItsParents) {
  testing_support::HeadlessWorld world;
  engine::GameObject* scene = engine::GameObject::Create("Levels");
  auto* controller = scene->AddComponent<LevelController>();
  // The group carries no controller, so the lookup from Level1 has to climb past its direct parent
  // to reach the one on Levels.
  engine::GameObject* middle = engine::GameObject::Create("Group", scene->GetTransform());
  auto* level = engine::GameObject::Create("Level1", middle->GetTransform())->AddComponent<Level>();
  auto* orphan = engine::GameObject::Create("Loose")->AddComponent<Level>();
  world.Step();
  EXPECT_EQ(level->GetLevelController(), controller);
  EXPECT_EQ(orphan->GetLevelController(), nullptr);
}

}  // namespace
