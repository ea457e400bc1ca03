/*
 * Checks how PerformanceController turns frame times into a grade, by stepping a headless world
 * with frames of a chosen length. The first verdict comes fifteen scaled seconds after the start:
 * High drops to Medium at 40 fps or less, and Medium to Low at 20 or less. The first test runs the
 * real game, the others a controller alone on its object. Where a test needs a stored grade, it
 * writes it before creating the controller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "game/GameScenes.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PerformanceController.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

const std::string kKey(PerformanceController::kUserPerformanceLevelKey);

// A controller on its own object, started in the first frame.
struct Graded {
  // Subscribes before the first frame so that no update is missed, and makes that frame zero
  // seconds long so that starting uses up none of the measured time. The handler captures this, so
  // a Graded must not be copied or moved.
  explicit Graded(HeadlessWorld& world) {
    controller = engine::GameObject::Create("Performance")->AddComponent<PerformanceController>();
    controller->OnPerformanceLevelUpdated.Subscribe([this](PerformanceLevel level) { updates.push_back(level); });
    world.Step(1, 0.0);
  }
  PerformanceController* controller = nullptr;
  std::vector<PerformanceLevel> updates;
};

TEST(PerformanceControllerTest, AFirstRunAtThirtyFramesASecondDropsToMediumAfterFifteenSecondsOnce) {
  HeadlessWorld world;
  RegisterGameScenes();
  engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
  const double frame = 1.0 / 30.0;
  // Stops as soon as the registry exists, which leaves time to subscribe before grading starts.
  ASSERT_TRUE(world.StepUntil([] { return ControllerManager::Instance() != nullptr; }, 100, frame));
  PerformanceController& performance = *ControllerManager::Instance()->PerformanceController;
  std::vector<double> updateTimes;
  performance.OnPerformanceLevelUpdated.Subscribe([&](PerformanceLevel level) {
    EXPECT_EQ(level, PerformanceLevel::Medium);
    updateTimes.push_back(engine::Time::TimeSinceStart());
  });
  world.Step(1, frame);  // the registry's first frame: grading starts
  const double started = engine::Time::TimeSinceStart();
  EXPECT_EQ(performance.CurrentPerformanceLevel(), PerformanceLevel::High);

  world.StepScaledSeconds(14.9, frame);
  EXPECT_TRUE(updateTimes.empty());
  world.StepScaledSeconds(0.2, frame);
  ASSERT_EQ(updateTimes.size(), 1u);
  // The verdict can only fall on a frame, so two frames, about 0.067 s, are allowed around the
  // fifteen seconds.
  EXPECT_NEAR(updateTimes[0] - started, 15.0, 2 * frame);
  EXPECT_EQ(performance.CurrentPerformanceLevel(), PerformanceLevel::Medium);
  // 1 is the stored form of Medium; the default of -1 would show that nothing was written.
  EXPECT_EQ(engine::Preferences::GetInt(kKey, -1), 1);

  // The next window: 30 is above 20, so it stays Medium.
  world.StepScaledSeconds(10.0, frame);
  EXPECT_EQ(updateTimes.size(), 1u);
  EXPECT_EQ(performance.CurrentPerformanceLevel(), PerformanceLevel::Medium);
  EXPECT_EQ(engine::Preferences::GetInt(kKey, -1), 1);
}

TEST(PerformanceControllerTest, TheGradeThresholdsAreStrictlyAbove) {
  struct Case {
    int storedGrade;  // -1: nothing stored
    double fps;
    PerformanceLevel expected;
  };
  // clang-format off
  const Case cases[] = {
      {-1, 40, PerformanceLevel::Medium}, {-1, 41, PerformanceLevel::High},
      {1, 20, PerformanceLevel::Low},     {1, 21, PerformanceLevel::Medium},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storedGrade) + " at " + std::to_string(c.fps) + " fps");
    HeadlessWorld world;
    if (c.storedGrade >= 0) engine::Preferences::SetInt(kKey, c.storedGrade);
    Graded graded(world);
    world.StepScaledSeconds(15.1, 1.0 / c.fps);
    EXPECT_EQ(graded.controller->CurrentPerformanceLevel(), c.expected);
    // At 41 fps with nothing stored the grade stays High, yet a value must be found here: keeping
    // the grade still stores it.
    EXPECT_EQ(engine::Preferences::GetInt(kKey, -1), static_cast<int>(c.expected));
    // An update is published only when the grade changes. High kept at 41 fps and Medium kept at
    // 21 give none; the drops at 40 and at 20 give one each.
    EXPECT_EQ(graded.updates.size(), c.expected == PerformanceLevel::High || c.fps == 21 ? 0u : 1u);
  }
}

TEST(PerformanceControllerTest, AStoredLowIsNeverTestedAgain) {
  HeadlessWorld world;
  engine::Preferences::SetInt(kKey, 0);
  // Saving clears the dirty flag, so the check at the end sees only what the controller itself
  // writes.
  ASSERT_TRUE(engine::Preferences::Save());
  Graded graded(world);
  EXPECT_EQ(graded.controller->CurrentPerformanceLevel(), PerformanceLevel::Low);
  // 5 fps for a minute is far below both thresholds and lasts several windows, so a controller
  // still grading would have reacted.
  world.StepScaledSeconds(60, 1.0 / 5);
  EXPECT_EQ(graded.controller->CurrentPerformanceLevel(), PerformanceLevel::Low);
  EXPECT_TRUE(graded.updates.empty());
  EXPECT_FALSE(engine::Preferences::Store().IsDirty());  // nothing stored
}

TEST(PerformanceControllerTest, SamplesAreRoundedAndAFrameThatTookNoTimeAddsNothing) {
  HeadlessWorld world;
  Graded graded(world);
  world.StepScaledSeconds(5.5);  // into the first window
  world.Step(4, 0.041);          // 24.39 rounds to 24: critical
  EXPECT_EQ(graded.controller->CriticalFpsCount(), 4);
  world.Step(4, 0.040);  // 25: not critical
  EXPECT_EQ(graded.controller->CriticalFpsCount(), 4);
  const float mean = graded.controller->AvarageFPS();
  // A rate taken from a zero-length frame would be a division by zero, and one infinite sample
  // would spoil the mean for good.
  world.Step(3, 0.0);
  EXPECT_TRUE(std::isfinite(graded.controller->AvarageFPS()));
  EXPECT_EQ(graded.controller->AvarageFPS(), mean);
  EXPECT_EQ(graded.controller->CriticalFpsCount(), 4);
}

TEST(PerformanceControllerTest, AtTimeScaleZeroTheWindowNeverClosesWhileSamplesAccumulate) {
  HeadlessWorld world;
  Graded graded(world);
  world.StepScaledSeconds(6.0, 1.0 / 10);  // a slow device, inside the first window
  world.SetTimeScale(0);
  const int critical = graded.controller->CriticalFpsCount();
  world.StepSeconds(60, 1.0 / 10);
  EXPECT_EQ(graded.controller->CurrentPerformanceLevel(), PerformanceLevel::High);
  // 60 s at 10 fps is 600 frames, each a critical sample even though scaled time stands still; 599
  // leaves room for one frame.
  EXPECT_GE(graded.controller->CriticalFpsCount(), critical + 599);
  world.SetTimeScale(1);
  // 6.0 + 9.1 makes 15.1 scaled seconds, just past the first verdict; the minute at scale zero
  // does not count.
  world.StepScaledSeconds(9.1, 1.0 / 10);
  // 10 fps is also below Medium's limit of 20, but one verdict lowers the grade by a single step.
  EXPECT_EQ(graded.controller->CurrentPerformanceLevel(), PerformanceLevel::Medium);
  EXPECT_EQ(graded.updates, std::vector<PerformanceLevel>{PerformanceLevel::Medium});
}

TEST(PerformanceControllerTest, AStoredValueThatNamesNoGradeReadsAsHigh) {
  HeadlessWorld world;
  engine::Preferences::SetInt(kKey, 7);
  Graded graded(world);
  // The unknown value is replaced by High and not clamped or treated as an error; the warning is
  // its only other trace.
  EXPECT_EQ(graded.controller->CurrentPerformanceLevel(), PerformanceLevel::High);
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "stored grade 7"), 1);
}

}  // namespace
