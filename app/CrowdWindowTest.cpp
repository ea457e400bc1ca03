// The crowd runner as the desktop window draws it after the real start-up: the crowd in rows in
// the equipped skin, a vagabond ring, cars on their lanes, the finish line and the hazard gate.
#include <gtest/gtest.h>

#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/arcade/crowd/CarController.h"
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/arcade/crowd/TrafficController.h"
#include "game/arcade/crowd/VagabondGroup.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;

// Puts the camera where it looks at `focus` from behind and above, as the run's camera does.
void LookAt(CrowdRunLevelController& level, const engine::Vec3& focus, float back = 15.0f, float up = 13.0f) {
  engine::Transform* t = level.GetCamera()->GetTransform();
  t->SetPosition(focus + engine::Vec3(0, up, -back));
  t->SetRotation(engine::EulerToQuat({38, 0, 0}));
}

TEST(CrowdWindowTest, TheCrowdRingsCarsAndFinishLineAreDrawn) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  auto* level = w.OpenSceneWith<CrowdRunLevelController>("CrowdRunnerScene", 3);
  ASSERT_NE(level, nullptr);

  // The waiting crowd in its rows.
  const Screenshot rows = w.Shoot();
  rows.Keep("crowd-rows");
  EXPECT_GT(rows.ColourCount(), 6);

  // The first ring of vagabonds, seen from close by.
  ASSERT_FALSE(level->Rings().empty());
  VagabondGroup* ring = level->Rings().front().Get();
  LookAt(*level, ring->GetTransform()->GetPosition(), 8.0f, 7.0f);
  const Screenshot ringShot = w.Shoot();
  ringShot.Keep("crowd-ring");
  EXPECT_GT(ringShot.ColourCount(), 6);

  // Released: the traffic starts, one car on every lane.
  level->ReleaseRun();
  level->Crowd()->StopCrowd();
  level->Crowd()->StopAI();
  w.World().Step(2);
  ASSERT_FALSE(level->Traffic()->InstantiatedCars().empty());
  const engine::Vec3 car = level->Traffic()->InstantiatedCars().front()->GetTransform()->GetPosition();
  LookAt(*level, {car.x, 0, car.z}, 16.0f, 13.0f);
  const Screenshot cars = w.Shoot();
  cars.Keep("crowd-cars");
  EXPECT_GT(cars.ColourCount(), 6);

  ASSERT_NE(level->GetFinishLine(), nullptr);
  LookAt(*level, level->GetFinishLine()->GetTransform()->GetPosition(), 20.0f, 11.0f);
  const Screenshot finish = w.Shoot();
  finish.Keep("crowd-finish");
  EXPECT_GT(finish.ColourCount(), 6);
}

// The gate of moving hazards across the course, with shots in the air and the lasers' beams.
TEST(CrowdWindowTest, TheHazardGateIsDrawn) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  auto* level = w.OpenSceneWith<CrowdRunLevelController>("CrowdRunnerScene", 3);
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->HazardGate(), nullptr);
  w.World().Step(40);
  LookAt(*level, {0, 3.5f, 0}, 27.0f, 1.0f);
  level->GetCamera()->GetTransform()->SetRotation(engine::EulerToQuat({4, 0, 0}));
  const Screenshot gate = w.Shoot();
  gate.Keep("crowd-gate");
  EXPECT_GT(gate.ColourCount(), 8);
}

}  // namespace
}  // namespace orvane
