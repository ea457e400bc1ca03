#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

}  // namespace
