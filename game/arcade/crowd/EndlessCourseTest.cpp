// The endless crowd course through the real scene and its real endless start: a crowd that no car
// or hazard can kill (kept to 25 members, those farthest from the leader dying) runs twenty repeats of the course,
// far past where any floor of fixed length reached, and the run ends only when the crowd is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/arcade/InfinityLevelEndPopup.h"
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdEndlessFloor.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/arcade/crowd/CrowdTestSupport.h"
#include "game/arcade/crowd/LevelProgressBarUI.h"
#include "game/arcade/crowd/TrafficController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "testing/CrowdRunPlayer.h"
#include "testing/ShippedGame.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using State = CrowdRunLevelController::State;

class EndlessCourseTest : public CrowdSceneTest {
 protected:
  void BeforeSceneOpens() override { ControllerManager::Instance()->SessionDataController->CrowdRunnerEndless = true; }
  void SetUp() override {
    CrowdSceneTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(level_->IsEndless());
    floor_ = level_->GetEndlessFloor();
    ASSERT_NE(floor_, nullptr);
    ASSERT_TRUE(floor_->IsStarted());
  }

  // The first touch releases the crowd.
  void Release() {
    testing_support::TouchInjector touch;
    touch.PressScreen({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f});
    World().Step(1);
    touch.Release();
    World().Step(1);
    ASSERT_EQ(level_->GetState(), State::Running);
  }

  static int LiveObjects() {
    int n = 0;
    for (const auto& go : engine::Engine::Instance().Objects()) n += go->IsDestroyed() ? 0 : 1;
    return n;
  }

  CrowdEndlessFloor* floor_ = nullptr;
};

TEST_F(EndlessCourseTest, TwentyRepeatsRunOnGroundThatFollowsTheCrowdAndTheRunEndsOnlyWithTheCrowd) {
  constexpr int kRepeats = 20;
  const float length = level_->EndlessRepeatLength();
  ASSERT_GT(length, 0.0f);
  const float firstZ = level_->Courses().courses.front().checkpoints.front().z;
  CrowdController* crowd = level_->Crowd();
  engine::NavMesh& mesh = engine::NavMesh::Current();
  testing_support::CrowdRunPlayer::DisarmCourse(*level_);
  Release();
  int thinned = 0;

  int checkpoint = crowd->CurrentCheckpointIndex();
  int steps = 0;
  // The most objects held in the first half of the run and in the second; the most segments, tiles,
  // repeats and checkpoints held.
  int earlyObjects = 0;
  int lateObjects = 0;
  int mostSegments = 0;
  int mostTiles = 0;
  int mostRepeatsKept = 0;
  std::size_t mostCheckpoints = 0;
  const float goalZ = firstZ + kRepeats * length;
  float z = firstZ;
  for (int frame = 0; frame < 60 * 60 * 15 && z < goalZ; ++frame) {
    testing_support::CrowdRunPlayer::DisarmCourse(*level_);
    thinned += testing_support::CrowdRunPlayer::ThinCrowd(*level_, 25);
    World().Step(1);
    ASSERT_EQ(level_->GetState(), State::Running) << "at z " << z;
    // Checkpoints count up by one each, from the course's start.
    const int now = crowd->CurrentCheckpointIndex();
    ASSERT_TRUE(now == checkpoint || now == checkpoint + 1) << checkpoint << " then " << now;
    steps += now - checkpoint;
    checkpoint = now;
    CrowdAIController* leader = crowd->CrowdLeader.Get();
    ASSERT_NE(leader, nullptr);
    z = leader->GetTransform()->GetPosition().z;
    if (frame % 15 != 0) continue;
    // Every living member stands on the navigation mesh, over the floor.
    for (const auto& ref : crowd->CrowdAIControllers()) {
      CrowdAIController* m = ref.Get();
      if (m == nullptr) continue;
      const engine::Vec3 p = m->GetTransform()->GetPosition();
      ASSERT_TRUE(m->Agent()->IsOnNavMesh())
          << "member at " << p.x << " " << p.y << " " << p.z << " leader z " << z << " floor " << floor_->BackZ()
          << " to " << floor_->FrontZ() << " type " << static_cast<int>(m->GetCrowdType()) << " enabled "
          << m->Agent()->IsEnabled();
      ASSERT_TRUE(engine::Physics::Raycast(p + engine::Vec3(0, 1, 0), {0, -1, 0}, 3.0f, 1 << CrowdLayers::kGround))
          << "no floor under the member at z " << p.z;
    }
    const int objects = LiveObjects();
    const float run = (z - firstZ) / length;
    // The pools fill up over the first repeats; after that nothing grows.
    if (run >= 2.0f && run < kRepeats / 2 + 1) earlyObjects = std::max(earlyObjects, objects);
    if (run >= kRepeats / 2 + 1) lateObjects = std::max(lateObjects, objects);
    mostSegments = std::max(mostSegments, floor_->SegmentCount());
    mostTiles = std::max(mostTiles, mesh.TileCount());
    mostRepeatsKept = std::max(mostRepeatsKept, level_->EndlessRepeatsKept());
    mostCheckpoints = std::max(mostCheckpoints, crowd->CheckpointTransforms().size());
  }
  ASSERT_GE(z, goalZ);
  const int checkpointsPerRepeat = static_cast<int>(level_->EndlessRepeat(0).checkpoints.size());
  EXPECT_GE(steps, kRepeats * checkpointsPerRepeat - 1);
  EXPECT_GE(level_->EndlessRepeatsLaidOut(), kRepeats + 1);
  EXPECT_GT(floor_->RecycledCount(), 100);
  // Rings joined all the way, and members died all the way.
  EXPECT_GT(thinned, kRepeats);
  // What the run holds stays flat however far it goes.
  EXPECT_EQ(mostSegments, CrowdEndlessFloor::kSegmentCount);
  EXPECT_EQ(mostTiles, CrowdEndlessFloor::kSegmentCount);
  EXPECT_LE(mostRepeatsKept, 4);
  EXPECT_LE(mostCheckpoints, static_cast<std::size_t>(3 * checkpointsPerRepeat));
  ASSERT_GT(earlyObjects, 0);
  EXPECT_LE(lateObjects, earlyObjects + earlyObjects / 8) << "early " << earlyObjects << ", late " << lateObjects;
  EXPECT_EQ(World().CountLog(engine::LogType::Warning, "navigation mesh"), 0);
  EXPECT_EQ(World().CountLog(engine::LogType::Error, "NavMesh"), 0);
  EXPECT_EQ(World().CountLog(engine::LogType::Error, "CrowdEndlessFloor"), 0);

  // The run ends when the crowd is gone, in the popup, with the diamonds as its score.
  const int diamonds = level_->CollectedDiamonds();
  EXPECT_GT(diamonds, kRepeats);
  const auto members = crowd->CrowdAIControllers();
  for (const auto& ref : members) {
    if (CrowdAIController* m = ref.Get()) m->DieAI();
  }
  EXPECT_EQ(level_->GetState(), State::Lost);
  PopupController* popups = ControllerManager::Instance()->PopupController.Get();
  ASSERT_TRUE(
      World().StepUntil([&] { return dynamic_cast<InfinityLevelEndPopup*>(popups->GetCurrentActivePopup()); }, 600));
  EXPECT_EQ(dynamic_cast<InfinityLevelEndPopup*>(popups->GetCurrentActivePopup())->Score(), diamonds);
}

// Each repeat is harder than the one before, so a crowd that outruns the traffic still ends: its
// cars faster and more frequent, its rings of new members half as full in the second repeat and
// gone from the third, its diamonds and checkpoints as in the first.
TEST_F(EndlessCourseTest, EachRepeatHasFasterTrafficAndFewerNewMembers) {
  const CrowdCourse first = level_->EndlessRepeat(0);
  ASSERT_FALSE(first.rings.empty());
  ASSERT_FALSE(first.lanes.empty());
  const float length = level_->EndlessRepeatLength();
  struct Case {
    int repeat;
    float ringShare;
    float faster;
  };
  for (const Case c : {Case{1, 0.5f, 1.15f}, Case{2, 0.0f, 1.3f}, Case{5, 0.0f, 1.75f}}) {
    SCOPED_TRACE(c.repeat);
    const CrowdCourse part = level_->EndlessRepeat(c.repeat);
    const float shift = length * static_cast<float>(c.repeat);
    std::size_t kept = 0;
    for (const CrowdCourseRing& r : first.rings) {
      const int count = static_cast<int>(std::floor(static_cast<float>(r.count) * c.ringShare));
      if (count <= 0) continue;
      ASSERT_LT(kept, part.rings.size());
      EXPECT_EQ(part.rings[kept].count, count);
      EXPECT_FLOAT_EQ(part.rings[kept].z, r.z + shift);
      ++kept;
    }
    EXPECT_EQ(part.rings.size(), kept);
    ASSERT_EQ(part.lanes.size(), first.lanes.size());
    for (std::size_t i = 0; i < first.lanes.size(); ++i) {
      EXPECT_NEAR(part.lanes[i].maxSpeed, first.lanes[i].maxSpeed * c.faster, 1e-3f);
      EXPECT_NEAR(part.lanes[i].minWait, first.lanes[i].minWait / c.faster, 1e-3f);
    }
    EXPECT_EQ(part.diamonds.size(), first.diamonds.size());
    EXPECT_EQ(part.checkpoints.size(), first.checkpoints.size());
  }
}

// The level bar runs over one repeat at a time: "1" to "2" filling to 100 % over the first, then,
// a little into the second, "2" to "3" from where the leader stands.
TEST_F(EndlessCourseTest, TheLevelBarRunsOverOneRepeatAtATime) {
  LevelProgressBarUI* bar = level_->GetLevelProgress();
  ASSERT_NE(bar, nullptr);
  const LevelProgressBarUI::SceneReferences& parts = bar->References();
  const float length = level_->EndlessRepeatLength();
  const float firstZ = level_->Courses().courses.front().checkpoints.front().z;
  testing_support::CrowdRunPlayer::DisarmCourse(*level_);
  Release();
  EXPECT_EQ(parts._startLevelText->GetText(), "1");
  EXPECT_EQ(parts._finishLevelText->GetText(), "2");
  std::string percentAtFirstEnd;
  float z = firstZ;
  const float goalZ = firstZ + length + CrowdRunLevelController::kEndlessBarRestartAfter + 20.0f;
  for (int frame = 0; frame < 60 * 60 * 5 && z < goalZ; ++frame) {
    testing_support::CrowdRunPlayer::DisarmCourse(*level_);
    testing_support::CrowdRunPlayer::ThinCrowd(*level_, 25);
    World().Step(1);
    ASSERT_EQ(level_->GetState(), State::Running);
    z = level_->Crowd()->CrowdLeader->GetTransform()->GetPosition().z;
    if (parts._startLevelText->GetText() == "1") percentAtFirstEnd = parts._levelProgressPercentText->GetText();
  }
  ASSERT_GE(z, goalZ);
  EXPECT_EQ(percentAtFirstEnd, "100%");
  EXPECT_EQ(parts._startLevelText->GetText(), "2");
  EXPECT_EQ(parts._finishLevelText->GetText(), "3");
  const int percent = std::stoi(parts._levelProgressPercentText->GetText());
  const float expected = (z - firstZ - length) / length * 100.0f;
  EXPECT_NEAR(percent, expected, 3.0f);
}

}  // namespace
}  // namespace orvane
