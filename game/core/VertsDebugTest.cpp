/*
 * Drives the vertex dump through simulated time in a headless world and counts the warnings it
 * leaves in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/mesh/MeshFilter.h"
#include "game/core/VertsDebug.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

TEST(VertsDebugTest, EveryTenSecondsTheFirstTwoHundredVerticesAreWrittenAsWarnings) {
  // 250 vertices exceed the cap of 200 and 3 stay below it, so both outcomes of the min are
  // covered; each mesh has the vertex 2 checked further down.
  for (std::size_t count : {std::size_t{250}, std::size_t{3}}) {
    SCOPED_TRACE(count);
    HeadlessWorld world;
    auto mesh = std::make_shared<engine::Mesh>();
    // The index doubles as x, so a logged line shows which vertex it came from.
    for (std::size_t i = 0; i < count; ++i) mesh->vertices.push_back({static_cast<float>(i), 0.5f, -2.0f});
    engine::GameObject* go = engine::GameObject::Create("Character");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    filter->SetMesh(mesh);
    go->AddComponent<VertsDebug>()->SetSceneReferences({filter});
    world.StepScaledSeconds(9.9);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning), 0);
    world.StepScaledSeconds(0.2);
    const int lines = static_cast<int>(std::min<std::size_t>(count, 200));
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "-) X -> "), lines);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "-----------------------------------------"), 1);
    EXPECT_TRUE(world.HasLog("2-) X -> 2 - Y -> 0.5 - Z -> -2"));
    // The interval restarts at the frame that dumped, just past 10 s, so reaching about 20.1 s
    // brings exactly one more dump.
    world.StepScaledSeconds(10.0);
    EXPECT_EQ(world.CountLog(engine::LogType::Warning, "-----------------------------------------"), 2);
  }
}

}  // namespace
