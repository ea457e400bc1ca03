/*
 * Exercises traffic, diamonds, bonuses, the finish line, losing and steering inside the crowd
 * scene, by stepping the world and then reading the state it left. TrafficTest swaps the scene's
 * lanes for its own, so the expected car positions and times follow from the numbers a test passes
 * in. The other tests act on the level and crowd that the base fixture provides. Several repeat an
 * action on the same object, such as a burst, a pickup, a finish or a return to the pool, to pin
 * down whether the repeat restarts the effect or changes nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/crowd/Bonus.h"
#include "game/arcade/crowd/CarController.h"
#include "game/arcade/crowd/CrowdRunnerContent.h"
#include "game/arcade/crowd/CrowdTestSupport.h"
#include "game/arcade/crowd/Diamond.h"
#include "game/arcade/crowd/FinishLine.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using engine::Vec3;

// Lets a test choose its own lanes. traffic_ stays null until Lanes has run, so Lanes has to come
// first in a test.
class TrafficTest : public CrowdSceneTest {
 protected:
  // Lanes of the scene's traffic at the given depths, from the left (x −40) to the right.
  void Lanes(const std::vector<float>& zs, float minWait, float maxWait, float minSpeed = 10, float maxSpeed = 10) {
    // One lane is built per depth, and an empty list leaves the traffic without lanes.
    std::vector<TrafficLineConfig> lines;
    for (float z : zs) {
      TrafficLineConfig line;
      engine::GameObject* from = engine::GameObject::Create("From");
      from->GetTransform()->SetPosition({-40, 0, z});
      engine::GameObject* to = engine::GameObject::Create("To");
      to->GetTransform()->SetPosition({40, 0, z});
      line.LineFrom = from->GetTransform();
      line.LineTo = to->GetTransform();
      line.LineMinSpawnOffset = minWait;
      line.LineMaxSpawnOffset = maxWait;
      line.LineMinSpeed = minSpeed;
      line.LineMaxSpeed = maxSpeed;
      lines.push_back(line);
    }
    traffic_ = level_->Traffic();
    // Cars the scene may already have spawned go back first, so the list of cars starts empty;
    // SetLines then gives each lane a fresh first pass.
    traffic_->DestroyCars();
    traffic_->SetLines(std::move(lines));
  }
  TrafficController* traffic_ = nullptr;
};

TEST_F(TrafficTest, TheFirstFramePutsOneCarOnEveryLaneInsideItAndLaterCarsStartAtItsEnd) {
  Lanes({200, 230, 260}, 2, 4);
  traffic_->StartCarSpawn();
  World().Step(1);
  ASSERT_EQ(traffic_->InstantiatedCars().size(), 3u);
  std::map<float, int> perLane;
  for (const auto& ref : traffic_->InstantiatedCars()) {
    const CarController* car = ref.Get();
    ++perLane[car->From().z];
    // The first car starts at -40 - k for a whole k from -40 to -10, for example -15 for k = -25,
    // which bounds it by -30 and 0.
    EXPECT_GE(car->From().x, -30.0f);
    EXPECT_LE(car->From().x, 0.0f);
    EXPECT_FLOAT_EQ(car->To().x, 40.0f);
    EXPECT_EQ(car->GetGameObject()->GetTag(), "Car");
    // It faces back towards where it came from and drives the other way.
    EXPECT_LT((car->GetTransform()->GetRotation() * engine::kVec3Forward).x, -0.99f);
  }
  // Three cars over three different depths means exactly one on each lane.
  EXPECT_EQ(perLane.size(), 3u);
  // The wait after a first car is at most 4 * 0.5 = 2 s, so 5 s is enough for each lane to send
  // another.
  World().StepScaledSeconds(5.0);
  ASSERT_GT(traffic_->InstantiatedCars().size(), 3u);
  // New cars are appended, so those from index 3 on came after the first pass.
  for (std::size_t i = 3; i < traffic_->InstantiatedCars().size(); ++i) {
    EXPECT_FLOAT_EQ(traffic_->InstantiatedCars()[i]->From().x, -40.0f);
  }
}

// A lane's second car follows the first after 0 to 2 s (half the longest wait), later ones every
// 2 to 4 s.
TEST_F(TrafficTest, TheFirstWaitIsUpToHalfTheLongestAndLaterWaitsLieBetweenTheBounds) {
  Lanes({300}, 2, 4);
  traffic_->StartCarSpawn();
  std::vector<double> spawnTimes;
  std::size_t seen = 0;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    World().Step(1);
    // The list keeps cars that have gone back to the pool until it is told to forget them, so
    // growth marks a spawn.
    if (traffic_->InstantiatedCars().size() > seen) {
      seen = traffic_->InstantiatedCars().size();
      spawnTimes.push_back(engine::Time::TimeSinceStart());
    }
  }
  // Even with the longest waits the spawns fall at about 0, 2, 6, 10, 14 and 18 s, so six fit into
  // the run.
  ASSERT_GE(spawnTimes.size(), 6u);
  EXPECT_LE(spawnTimes[1] - spawnTimes[0], 2.0 + 1.0 / 30);
  for (std::size_t i = 2; i < spawnTimes.size(); ++i) {
    // A spawn happens on the first frame at or after its due time. A gap can therefore overrun its
    // longest wait by a little but never undercut the shortest, where the tolerance only covers
    // rounding.
    EXPECT_GE(spawnTimes[i] - spawnTimes[i - 1], 2.0 - 1e-6);
    EXPECT_LE(spawnTimes[i] - spawnTimes[i - 1], 4.0 + 1.0 / 30);
  }
}

TEST_F(TrafficTest, ACarAtSpeedTenFromTheLaneEndIsBackInThePoolAfterAboutSevenPointSixSeconds) {
  // With no lanes the traffic spawns nothing, and the car under test drives alone.
  Lanes({}, 2, 4);
  engine::GameObject* go =
      engine::ObjectPool::Current().Spawn(kCrowdCarPrefabs[1], {-40, 0, 300}, engine::kQuatIdentity);
  auto* car = go->GetComponent<CarController>();
  car->InitializeCar({-40, 0, 300}, {40, 0, 300}, 10.0f);
  const double start = engine::Time::TimeSinceStart();
  ASSERT_TRUE(World().StepUntil([&] { return car->IsDestroyed(); }, 60 * 20, 0.02));
  // The car goes back at about x = 36, short of its target at 40: 76 units at 10 a second take 7.6
  // s.
  EXPECT_NEAR(engine::Time::TimeSinceStart() - start, 7.6, 0.05);
  EXPECT_NEAR(car->GetTransform()->GetPosition().x, 36.0f, 0.3f);
  EXPECT_FALSE(engine::ObjectPool::Current().IsSpawned(go));
  EXPECT_FALSE(go->ActiveSelf());
  // Returned once: a second return does nothing.
  car->DestroyCar();
  EXPECT_EQ(engine::ObjectPool::Current().DespawnedCount(kCrowdCarPrefabs[1]), 1);
}

TEST_F(CrowdSceneTest, ADiamondBurstsWithItsCountRisingAndFadingAndAgainRestartsTheText) {
  ASSERT_FALSE(level_->Diamonds().empty());
  Diamond* diamond = level_->Diamonds().front()->GetComponent<Diamond>();
  const auto& refs = diamond->References();
  engine::WorldText* text = refs._diamondAmountText.Get();
  // The height is read before the first burst, so both bursts are measured from the same resting
  // place.
  const float restY = text->GetTransform()->GetLocalPosition().y;
  for (int burst = 0; burst < 2; ++burst) {
    diamond->Explode(12);
    EXPECT_TRUE(text->GetGameObject()->ActiveSelf());
    EXPECT_EQ(text->GetText(), "12");
    EXPECT_NEAR(text->GetTransform()->GetLocalEulerAngles().x, 32.0f, 1e-3f);
    EXPECT_TRUE(refs._confettiParticle->IsPlaying());
    EXPECT_FALSE(refs._meshRender->IsEnabled());
    EXPECT_FALSE(refs._sphereCollider->IsEnabled());
    EXPECT_TRUE(diamond->GetGameObject()->ActiveSelf());
    World().StepScaledSeconds(0.25);
    // Sine-in: at half time the text has risen less than half way and kept more than half its alpha.
    const float risen = text->GetTransform()->GetLocalPosition().y - restY;
    // Sine-in at half time stands at 1 - cos 45°, about 0.29, which is roughly 0.73 of the 2.5
    // units; the bounds leave room for frame timing.
    EXPECT_GT(risen, 0.3f);
    EXPECT_LT(risen, 1.25f);
    EXPECT_GT(text->GetColor().a, 0.5f);
    if (burst == 0) continue;  // burst again half way: the tweens restart from the bottom
    World().StepScaledSeconds(0.3);
    EXPECT_FALSE(text->GetGameObject()->ActiveSelf());
    // Had the second burst started from the height the first one reached, the text would end at
    // about 3.2 instead of 2.5.
    EXPECT_NEAR(text->GetTransform()->GetLocalPosition().y - restY, 2.5f, 1e-3f);
  }
}

TEST_F(CrowdSceneTest, ABonusIsCollectedOnceAndCountsInTheProfile) {
  ASSERT_FALSE(level_->Bonuses().empty());
  engine::GameObject* go = level_->Bonuses().front().Get();
  const int before = User()->GetCollectedBonusCount();
  Bonus* bonus = go->GetComponent<Bonus>();
  crowd_->CollectBonus(go);
  // The second call comes in the same frame, before the destroyed object is gone, so the bonus
  // itself has to refuse a second count.
  crowd_->CollectBonus(go);
  EXPECT_EQ(level_->CollectedBonuses(), 1);
  EXPECT_EQ(User()->GetCollectedBonusCount(), before + 1);
  EXPECT_TRUE(crowd_->IsInBoosterMode);
  EXPECT_TRUE(bonus->IsCollected());
  EXPECT_TRUE(go->IsDestroyed());
  bonus->Collect();
  World().Step(1);
  // The raw pointers are used only before the step; after it the level's reference reads null.
  EXPECT_TRUE(level_->Bonuses().front().Get() == nullptr);
}

TEST_F(CrowdSceneTest, TheFinishPlaysItsParticlesAndHidesItsDiamondsOnTheFirstFinishOnly) {
  FinishLine* line = level_->GetFinishLine();
  ASSERT_NE(line, nullptr);
  for (const auto& d : line->References()._diamonds) EXPECT_TRUE(d->ActiveSelf());
  level_->ReleaseRun();
  crowd_->FinishLevel();
  EXPECT_EQ(level_->GetState(), CrowdRunLevelController::State::Finished);
  EXPECT_TRUE(line->References()._leftParticleSystem->IsPlaying());
  EXPECT_TRUE(line->References()._rightParticleSystem->IsPlaying());
  World().StepScaledSeconds(0.2);
  // This is read while the diamonds are still shrinking, so that the second finish lands in the
  // middle of the effect.
  const float half = line->References()._diamonds.front()->GetTransform()->GetLocalScale().x;
  EXPECT_LT(half, 0.9f);
  crowd_->FinishLevel();  // the crowd's second report changes nothing
  // The count takes in both reports, even though only the first one has an effect.
  EXPECT_EQ(level_->FinishCount(), 2);
  // The diamonds have to be gone 0.5 s after the first finish; a shrink restarted by the second
  // report would have had only 0.3 s.
  World().StepScaledSeconds(0.3);
  for (const auto& d : line->References()._diamonds) {
    EXPECT_FALSE(d->ActiveSelf());
    EXPECT_NEAR(d->GetTransform()->GetLocalScale().x, 0.01f, 1e-4f);
  }
  // Returned once.
  line->DestroyFinishLine();
  line->DestroyFinishLine();
  EXPECT_EQ(engine::ObjectPool::Current().DespawnedCount(CrowdRunLevelController::kFinishLinePrefab), 1);
}

TEST_F(CrowdSceneTest, OnlyTheParticleSystemThatExistsPlays) {
  engine::GameObject* go = engine::Resources::Instantiate(CrowdRunLevelController::kFinishLinePrefab);
  FinishLine* line = go->GetComponent<FinishLine>();
  engine::ParticleSystem* left = line->References()._leftParticleSystem.Get();
  engine::ParticleSystem* right = line->References()._rightParticleSystem.Get();
  engine::Destroy(left->GetGameObject());
  // The step lets the destruction take effect, so the finish line then holds a reference to a
  // system that is gone.
  World().Step(1);
  line->PlayFinishParticles();
  EXPECT_TRUE(right->IsPlaying());
  line->StopFinishParticles();
  EXPECT_FALSE(right->IsPlaying());
}

TEST_F(CrowdSceneTest, TheLastDeathOfARunLosesIt) {
  level_->ReleaseRun();
  World().Step(2);
  for (CrowdAIController* m : Members()) m->DieAI();
  // No step follows the deaths: the state has to change within the last member's DieAI call.
  EXPECT_EQ(level_->GetState(), CrowdRunLevelController::State::Lost);
}

// Dragging right on the screen steers the leader right: it turns and moves sideways.
TEST_F(CrowdSceneTest, AHorizontalDragSteersTheLeader) {
  testing_support::TouchInjector touch;
  touch.PressScreen({540, 600});
  // The press gets frames of its own, so the movement that follows counts as a drag from a known
  // point.
  World().Step(2);
  CrowdAIController* leader = crowd_->CrowdLeader.Get();
  const float x = leader->GetTransform()->GetPosition().x;
  float finger = 540;
  // The finger moves 4 pixels a frame for 30 frames, from 540 to 660, at an unchanged height.
  for (int i = 0; i < 30; ++i) {
    finger += 4;
    touch.MoveScreen({finger, 600});
    World().Step(1);
  }
  EXPECT_GT(leader->GetTransform()->GetPosition().x, x + 1.0f);
  EXPECT_GT(leader->_leaderDesiredRotationY, 0.0f);
  touch.Release();
  World().StepScaledSeconds(1.0);
  // Once the finger is lifted, the sideways speed has to die away within a second.
  EXPECT_NEAR(leader->GetVelocityX(), 0.0f, 0.5f);
}

}  // namespace
}  // namespace orvane
