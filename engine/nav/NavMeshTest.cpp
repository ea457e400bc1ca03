#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// A flat course 10 wide and 60 long whose top lies at y = 0, baked as the game bakes a scene.
struct NavCourse {
  HeadlessWorld world;
  NavCourse() {
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<MeshFilter>()->SetMesh(std::make_shared<Mesh>(PrimitiveMesh::Box({10, 1, 60})));
    floor->AddComponent<NavMeshSurface>();
    built = NavMesh::Current().Build();
  }
  NavMeshAgent* Agent(const Vec3& at, float speed = 3.0f, float acceleration = 6.0f) {
    GameObject* go = GameObject::Create("Agent");
    go->GetTransform()->SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->SetSpeed(speed);
    agent->SetAcceleration(acceleration);
    return agent;
  }
  bool built = false;
};

float Horizontal(const Vec3& v) { return std::hypot(v.x, v.z); }

TEST(NavMeshTest, AnAgentReachesItsDestinationAtItsSpeedAndAcceleration) {
  NavCourse course;
  ASSERT_TRUE(course.built);
  EXPECT_GT(NavMesh::Current().PolygonCount(), 0);
  NavMeshAgent* agent = course.Agent({0, 0, -25});
  course.world.Step(1, 0.02);
  ASSERT_TRUE(agent->IsOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({0, 0, 20}));
  // Speeding up: a quarter of a second at 6 units/s² gives about 1.5 units/s.
  course.world.StepScaledSeconds(0.25, 0.02);
  EXPECT_NEAR(Horizontal(agent->GetVelocity()), 1.5f, 0.25f);
  float fastest = 0.0f;
  for (int i = 0; i < 1000 && agent->RemainingDistance() > 0.3f; ++i) {
    course.world.Step(1, 0.02);
    fastest = std::max(fastest, Horizontal(agent->GetVelocity()));
  }
  EXPECT_LE(fastest, 3.0f + 1e-3f);
  EXPECT_GT(fastest, 2.9f);
  // The transform follows the agent, and the agent comes to rest at the goal.
  course.world.StepScaledSeconds(2.0, 0.02);
  const Vec3 p = agent->GetTransform()->GetPosition();
  EXPECT_NEAR(p.z, 20.0f, 0.5f);
  EXPECT_NEAR(p.x, 0.0f, 0.5f);
  EXPECT_LT(Horizontal(agent->GetVelocity()), 0.2f);
  // It faces the way it walked (+z).
  EXPECT_GT((agent->GetTransform()->GetRotation() * kVec3Forward).z, 0.9f);
}

TEST(NavMeshTest, StoppingAndResettingThePathBringTheAgentToRestWhereItIs) {
  NavCourse course;
  NavMeshAgent* stopped = course.Agent({-2, 0, -25});
  NavMeshAgent* reset = course.Agent({2, 0, -25});
  course.world.Step(1, 0.02);
  ASSERT_TRUE(stopped->SetDestination({-2, 0, 25}));
  ASSERT_TRUE(reset->SetDestination({2, 0, 25}));
  course.world.StepScaledSeconds(2.0, 0.02);
  stopped->SetIsStopped(true);
  reset->ResetPath();
  EXPECT_FALSE(reset->HasPath());
  course.world.StepScaledSeconds(1.5, 0.02);
  const float stoppedZ = stopped->GetTransform()->GetPosition().z;
  const float resetZ = reset->GetTransform()->GetPosition().z;
  EXPECT_LT(Horizontal(stopped->GetVelocity()), 0.05f);
  EXPECT_LT(Horizontal(reset->GetVelocity()), 0.05f);
  course.world.StepScaledSeconds(1.0, 0.02);
  EXPECT_NEAR(stopped->GetTransform()->GetPosition().z, stoppedZ, 0.01f);
  EXPECT_NEAR(reset->GetTransform()->GetPosition().z, resetZ, 0.01f);
  EXPECT_LT(resetZ, 0.0f);
  // Started again, the stopped one goes on along its path.
  stopped->SetIsStopped(false);
  course.world.StepScaledSeconds(1.0, 0.02);
  EXPECT_GT(stopped->GetTransform()->GetPosition().z, stoppedZ + 1.0f);
}

TEST(NavMeshTest, AnAgentFarFromTheMeshOrWithoutOneIsOffItAndRefusesDestinations) {
  NavCourse course;
  NavMeshAgent* far = course.Agent({50, 0, 50});
  course.world.Step(1, 0.02);
  EXPECT_FALSE(far->IsOnNavMesh());
  EXPECT_FALSE(far->SetDestination({0, 0, 0}));
  EXPECT_EQ(Horizontal(far->GetVelocity()), 0.0f);
  // Disabled, an agent leaves the crowd; enabled again on the mesh, it is back on it.
  NavMeshAgent* near = course.Agent({0, 0, 0});
  course.world.Step(1, 0.02);
  EXPECT_TRUE(near->IsOnNavMesh());
  near->SetEnabled(false);
  EXPECT_FALSE(near->IsOnNavMesh());
  near->SetEnabled(true);
  EXPECT_TRUE(near->IsOnNavMesh());
  // No walkable triangles: no mesh, an error, and agents stay off.
  EXPECT_FALSE(NavMesh::Current().BuildFromTriangles({}, {}));
  EXPECT_FALSE(NavMesh::Current().IsBuilt());
  EXPECT_FALSE(near->IsOnNavMesh());
  EXPECT_GE(course.world.CountLog(LogType::Error, "NavMesh"), 1);
}

TEST(NavMeshTest, AnAgentFollowsItsTransformWhenSomethingElseMovesIt) {
  NavCourse course;
  NavMeshAgent* agent = course.Agent({0, 0, 0});
  course.world.Step(1, 0.02);
  agent->GetTransform()->SetPosition({3, 0, 5});
  course.world.Step(1, 0.02);
  EXPECT_NEAR(agent->GetNextPosition().x, 3.0f, 0.05f);
  EXPECT_NEAR(agent->GetNextPosition().z, 5.0f, 0.05f);
  // With its position update off it neither writes nor follows the transform.
  agent->SetUpdatePosition(false);
  ASSERT_TRUE(agent->SetDestination({3, 0, 20}));
  course.world.StepScaledSeconds(1.0, 0.02);
  EXPECT_NEAR(agent->GetTransform()->GetPosition().z, 5.0f, 1e-4f);
  EXPECT_GT(agent->GetNextPosition().z, 5.5f);
}

// The top of a flat strip 10 wide from z0 to z1 at y = 0, as two triangles.
void Strip(float z0, float z1, std::vector<Vec3>& vertices, std::vector<int>& indices) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {{-5, 0, z0}, {5, 0, z0}, {5, 0, z1}, {-5, 0, z1}});
  indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Ground laid tile by tile ahead of an agent and taken away behind it: the agent walks on, far past
// where any one mesh reached, at its speed, on the mesh the whole way, and the tiles stay few.
TEST(NavMeshTest, AnAgentWalksOnAcrossTilesLaidAheadAndRemovedBehind) {
  HeadlessWorld world;
  NavMesh& mesh = NavMesh::Current();
  constexpr float kTile = 12.0f;
  NavMeshTileGrid grid;
  grid.origin = {-6, 0, 0};
  grid.tileSizeX = kTile;
  grid.tileSizeZ = kTile;
  grid.maxTiles = 8;
  ASSERT_TRUE(mesh.BeginTiles(grid));
  const float border = mesh.TileBorder();
  EXPECT_GT(border, 0.0f);
  auto bake = [&](int z) {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    Strip(z * kTile - border, (z + 1) * kTile + border, vertices, indices);
    return mesh.BuildTile(0, z, vertices, indices);
  };
  // An agent put down before there is ground under it stands on the first tile once it comes.
  GameObject* go = GameObject::Create("Agent");
  go->GetTransform()->SetPosition({0, 0, 2});
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->SetSpeed(6.0f);
  agent->SetAcceleration(20.0f);
  world.Step(1, 0.02);
  EXPECT_FALSE(agent->IsOnNavMesh());
  ASSERT_TRUE(bake(0));
  EXPECT_TRUE(agent->IsOnNavMesh());
  for (int z = 1; z < 4; ++z) ASSERT_TRUE(bake(z));
  EXPECT_EQ(mesh.TileCount(), 4);
  int front = 3;
  int back = 0;
  int maxTiles = 0;
  float slowest = 1e9f;
  constexpr float kGoalZ = 40 * kTile;
  for (int frame = 0; frame < 60 * 120 && agent->GetTransform()->GetPosition().z < kGoalZ - 6.0f; ++frame) {
    const float z = agent->GetTransform()->GetPosition().z;
    // Ground two tiles ahead, one behind; the goal is always on the tile in front.
    while (front * kTile < z + 2 * kTile) {
      ASSERT_TRUE(bake(++front));
    }
    while ((back + 2) * kTile < z) {
      ASSERT_TRUE(mesh.RemoveTile(0, back++));
    }
    maxTiles = std::max(maxTiles, mesh.TileCount());
    if (frame % 30 == 0) {
      ASSERT_TRUE(agent->SetDestination({0, 0, std::min(kGoalZ, (front + 1) * kTile - 1.0f)}));
    }
    world.Step(1, 1.0 / 60.0);
    ASSERT_TRUE(agent->IsOnNavMesh()) << "at z " << z;
    if (frame > 60) slowest = std::min(slowest, Horizontal(agent->GetVelocity()));
  }
  EXPECT_GE(agent->GetTransform()->GetPosition().z, kGoalZ - 6.0f);
  EXPECT_NEAR(agent->GetTransform()->GetPosition().x, 0.0f, 0.5f);
  // It never slowed at a seam between tiles.
  EXPECT_GT(slowest, 5.5f);
  EXPECT_LE(maxTiles, 5);
  EXPECT_FALSE(mesh.HasTile(0, 0));
  EXPECT_EQ(world.CountLog(LogType::Warning, "NavMesh"), 0);
  EXPECT_EQ(world.CountLog(LogType::Error, "NavMesh"), 0);
}

TEST(NavMeshTest, BadTileGridsAndTilesAreRefusedAndLeaveTheMeshAsItWas) {
  HeadlessWorld world;
  NavMesh& mesh = NavMesh::Current();
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  Strip(-2, 14, vertices, indices);
  // No grid yet.
  EXPECT_FALSE(mesh.BuildTile(0, 0, vertices, indices));
  NavMeshTileGrid bad;
  bad.tileSizeZ = 0.0f;
  EXPECT_FALSE(mesh.BeginTiles(bad));
  NavMeshTileGrid grid;
  grid.origin = {-6, 0, 0};
  grid.tileSizeX = 12.0f;
  grid.tileSizeZ = 12.0f;
  ASSERT_TRUE(mesh.BeginTiles(grid));
  ASSERT_TRUE(mesh.BuildTile(0, 0, vertices, indices));
  const int polygons = mesh.PolygonCount();
  EXPECT_GT(polygons, 0);
  // Triangles with a bad index, or ground nowhere near the tile, leave the tile there.
  EXPECT_FALSE(mesh.BuildTile(0, 0, vertices, {0, 1, 9}));
  EXPECT_FALSE(mesh.BuildTile(0, 0, {{0, 0, 100}, {1, 0, 100}, {1, 0, 101}}, {0, 2, 1}));
  EXPECT_TRUE(mesh.HasTile(0, 0));
  EXPECT_EQ(mesh.PolygonCount(), polygons);
  EXPECT_FALSE(mesh.RemoveTile(0, 5));
  EXPECT_TRUE(mesh.RemoveTile(0, 0));
  EXPECT_EQ(mesh.TileCount(), 0);
  EXPECT_EQ(mesh.PolygonCount(), 0);
  EXPECT_GE(world.CountLog(LogType::Error, "NavMesh"), 4);
}

}  // namespace
