/*
 * Checks two separate things: that bricks and bars leave the pool once however often they are
 * destroyed, and that the automated level list keeps its JSON form. The pool test builds a small
 * prefab in code, so it needs no asset.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/AutomatedLevels.h"
#include "game/arcade/Bar.h"
#include "game/arcade/Brick.h"
#include "testing/HeadlessWorld.h"

namespace orvane {
namespace {

TEST(LevelPiecesTest, ABrickLosesHealthByHitsAndGoesBackToThePoolOnce) {
  testing_support::HeadlessWorld world;
  engine::Resources::RegisterPrefab("Test/LevelBrick", [](engine::GameObject& root) {
    auto* text = engine::GameObject::Create("Text", root.GetTransform())->AddComponent<engine::WorldText>();
    // The brick writes its health into this text, which is how the test sees the displayed number.
    root.AddComponent<Brick>()->SetSceneReferences({text});
    root.AddComponent<Bar>();
  });
  engine::ObjectPool& pool = engine::ObjectPool::Current();
  engine::GameObject* go = pool.Spawn("Test/LevelBrick", {0, 0, 0}, engine::kQuatIdentity);
  auto* brick = go->GetComponent<Brick>();
  auto* text = go->GetComponentInChildren<engine::WorldText>();
  // Health goes from 3 to 2 with the plain hit, then straight to 0 with the hit that passes true.
  brick->InitializeBrick(3, true, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(text->GetText(), "3");
  EXPECT_EQ(text->GetColor(), engine::Color(1, 0, 0, 1));
  brick->HitBrick(false);
  EXPECT_EQ(brick->CurrentBrickHealth(), 2);
  EXPECT_TRUE(pool.IsSpawned(go));
  brick->HitBrick(true);
  EXPECT_TRUE(brick->IsDestroyed());
  EXPECT_EQ(text->GetText(), "0");
  EXPECT_FALSE(pool.IsSpawned(go));
  brick->DestroyBrick();  // once only
  // A second return would show here as a count of 2.
  EXPECT_EQ(pool.DespawnedCount("Test/LevelBrick"), 1);

  // The same prefab also has a Bar, so this spawn serves the bar's half of the test.
  engine::GameObject* again = pool.Spawn("Test/LevelBrick", {0, 0, 0}, engine::kQuatIdentity);
  auto* bar = again->GetComponent<Bar>();
  bar->InitializeBar({2, 1, 1}, engine::Color());
  EXPECT_EQ(again->GetTransform()->GetLocalScale(), engine::Vec3(2, 1, 1));
  bar->DestroyBar();
  bar->DestroyBar();
  EXPECT_TRUE(bar->IsDestroyed());
  EXPECT_FALSE(pool.IsSpawned(again));
}

TEST(LevelPiecesTest, AutomatedLevelsMapByName) {
  const AutomatedLevels levels({AutomatedLevel(4, 17), AutomatedLevel(5, 18)});
  const engine::Json j = levels;
  // Compares the exact text, so renaming or reordering a key fails here.
  EXPECT_EQ(j.dump(),
            R"({"AutomatedLevelsList":[{"LevelId":4,"AutomatedLevelId":17},{"LevelId":5,"AutomatedLevelId":18}]})");
  // A missing AutomatedLevelId reads as 0 and the unknown key is ignored, so neither makes the
  // parse fail.
  const auto back =
      engine::Json::parse(R"({"AutomatedLevelsList":[{"LevelId":9}], "extra": 1})").get<AutomatedLevels>();
  ASSERT_EQ(back.AutomatedLevelsList.size(), 1u);
  EXPECT_EQ(back.AutomatedLevelsList[0].LevelId, 9);
  EXPECT_EQ(back.AutomatedLevelsList[0].AutomatedLevelId, 0);
}

}  // namespace
}  // namespace orvane
