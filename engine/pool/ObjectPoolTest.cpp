/*
 * Checks the pool's reuse, warm-up, bad input and scene changes inside a headless world. The
 * fixture registers a small prefab whose component counts its enable and disable calls, then loads
 * an empty scene to hold the instances. The tests compare pointers to tell a reused instance from
 * a new one, and use the created count to show how many were really built.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Counts how often the pooled instance is switched on and off.
struct EnableCounter : Component {
  int enables = 0;
  int disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::RegisterPrefab("PoolTest/Spark", [](GameObject& root) { root.AddComponent<EnableCounter>(); });
    world.LoadScene("PoolTestScene", [](const Scene&) {});
  }
  // Must stay above the pool member: members are initialised in order, and the pool is looked up
  // through the current engine.
  HeadlessWorld world;
  ObjectPool& pool = ObjectPool::Current();
};

TEST_F(ObjectPoolTest, SpawnReusesReturnedInstancesAndBuildsOnlyWhenEmpty) {
  GameObject* a = pool.Spawn("PoolTest/Spark", {1, 2, 3}, Quat(1, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->GetTransform()->GetPosition(), Vec3(1, 2, 3));
  EXPECT_TRUE(pool.IsSpawned(a));

  EXPECT_TRUE(pool.Despawn(a));
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(pool.IsSpawned(a));
  // The instance is already in the waiting list, so Despawn stops there and does not deactivate it
  // again.
  EXPECT_FALSE(pool.Despawn(a)) << "a second return changes nothing";

  const Quat turned = EulerToQuat({0, 90, 0});
  GameObject* b = pool.Spawn("PoolTest/Spark", {4, 5, 6}, turned);
  EXPECT_EQ(b, a) << "the returned instance is reused";
  EXPECT_TRUE(b->ActiveSelf());
  EXPECT_NEAR(glm::distance(b->GetTransform()->GetPosition(), Vec3(4, 5, 6)), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(b->GetTransform()->GetRotation(), turned)), 1.0f, 1e-5f);
  // One enable comes from the first spawn and one from the reuse; the single disable comes from
  // the first Despawn.
  EXPECT_EQ(b->GetComponent<EnableCounter>()->enables, 2);
  EXPECT_EQ(b->GetComponent<EnableCounter>()->disables, 1);

  // The only instance is out again at this point, so nothing is waiting.
  GameObject* c = pool.Spawn("PoolTest/Spark", {0, 0, 0}, Quat(1, 0, 0, 0));
  EXPECT_NE(c, a) << "the pool was empty, so a new instance is built";
  EXPECT_EQ(pool.CreatedCount("PoolTest/Spark"), 2);
  EXPECT_EQ(pool.SpawnedCount("PoolTest/Spark"), 2);
}

TEST_F(ObjectPoolTest, WarmUpAndDespawnAllPrepareReadyInstances) {
  pool.WarmUp("PoolTest/Spark", 3, {0, -50, 0});
  EXPECT_EQ(pool.DespawnedCount("PoolTest/Spark"), 3);
  EXPECT_EQ(pool.CreatedCount("PoolTest/Spark"), 3);

  std::vector<GameObject*> spawned;
  // The first three spawns empty the warmed-up list, and the last two have to build.
  for (int i = 0; i < 5; ++i) spawned.push_back(pool.Spawn("PoolTest/Spark", {0, 0, 0}, Quat(1, 0, 0, 0)));
  EXPECT_EQ(pool.CreatedCount("PoolTest/Spark"), 5) << "three reused, two built";

  pool.DespawnAll();
  EXPECT_EQ(pool.SpawnedCount("PoolTest/Spark"), 0);
  EXPECT_EQ(pool.DespawnedCount("PoolTest/Spark"), 5);
  for (GameObject* go : spawned) EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(ObjectPoolTest, BadInputIsLoggedAndHarmless) {
  EXPECT_EQ(pool.Spawn("PoolTest/Missing", {0, 0, 0}, Quat(1, 0, 0, 0)), nullptr);
  EXPECT_FALSE(pool.Despawn(nullptr));

  GameObject* stranger = GameObject::Create("Stranger");
  // Drops what the calls above logged, so that the count below covers only the stranger's warning.
  world.ClearLog();
  EXPECT_FALSE(pool.Despawn(stranger));
  EXPECT_FALSE(stranger->ActiveSelf());
  EXPECT_EQ(world.CountLog(LogType::Warning, "not spawned by the pool"), 1);
}

TEST_F(ObjectPoolTest, InstancesDestroyedWithTheirSceneAreForgotten) {
  GameObject* a = pool.Spawn("PoolTest/Spark", {0, 0, 0}, Quat(1, 0, 0, 0));
  pool.Despawn(a);
  world.LoadScene("PoolTestScene2", [](const Scene&) {});
  // The handle is still listed here, but its object went with the old scene, so the count skips
  // it.
  EXPECT_EQ(pool.DespawnedCount("PoolTest/Spark"), 0);
  GameObject* b = pool.Spawn("PoolTest/Spark", {0, 0, 0}, Quat(1, 0, 0, 0));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->ActiveInHierarchy());
  // Destroyed instances stay in the created count: one built in each scene makes 2.
  EXPECT_EQ(pool.CreatedCount("PoolTest/Spark"), 2);
}

}  // namespace
