/*
 * Drives the crowd runner inside a stepped test scene and checks spawning, checkpoint progress,
 * deaths, pickups, boosting, skins and clean-up. The fixture supplies the crowd, the level and the
 * checkpoints; a test either keeps the course it is given or calls Restart with a crowd size and
 * the z of each checkpoint. Listen follows Restart wherever a test uses both, and the counters it
 * returns are compared with the crowd's own state. Time moves only through World(), so a check
 * made straight after a call sees what that call did synchronously, while delayed effects need
 * steps in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Resources.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/crowd/CarController.h"
#include "game/arcade/crowd/CrowdRunnerContent.h"
#include "game/arcade/crowd/CrowdTestSupport.h"
#include "game/arcade/crowd/Diamond.h"
#include "game/arcade/crowd/VagabondGroup.h"
#include "game/core/VexoLogController.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using engine::Vec3;

// Builds the collision a member would receive from this car, so that a test can call
// OnCollisionEnter without physics. The relative velocity is the same for each car; only the
// contact point, taken from the car's position, differs.
engine::Collision HitBy(engine::GameObject* car) {
  engine::Collision c;
  c.gameObject = car;
  c.relativeVelocity = {10, 4, 0};
  c.contacts.push_back({car->GetTransform()->GetPosition(), {1, 0, 0}, 0.0f});
  return c;
}

// Releases the crowd through a real screen touch rather than by calling ReleaseCrowd, so the path
// from input to level state to crowd is covered as well. The preparing checks have to come before
// the touch.
TEST_F(CrowdSceneTest, TheCourseStartsACrowdOfTenInTheEquippedSkinThatRunsWhenReleased) {
  EXPECT_EQ(crowd_->CurrentCrowdAmount, 10);
  EXPECT_TRUE(crowd_->IsPreparing);
  CrowdAIController* leader = crowd_->CrowdLeader.Get();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetCrowdType(), CrowdTypes::Leader);
  ASSERT_NE(leader->Binder()->GetSkinConfig(), nullptr);
  EXPECT_EQ(leader->Binder()->GetSkinConfig()->SkinType, User()->GetEquippedSkinType());
  EXPECT_TRUE(leader->Agent()->IsOnNavMesh());
  const float startZ = leader->GetTransform()->GetPosition().z;
  // The first touch of the screen releases the crowd.
  testing_support::TouchInjector touch;
  touch.PressScreen({540, 600});
  World().Step(2);
  EXPECT_EQ(level_->GetState(), CrowdRunLevelController::State::Running);
  EXPECT_FALSE(crowd_->IsPreparing);
  World().StepScaledSeconds(3.0);
  EXPECT_GT(leader->GetTransform()->GetPosition().z, startZ + 10.0f);
  for (CrowdAIController* m : Members()) {
    // No straggler is tolerated: besides the leader's own distance, each member must have got past
    // this depth and be playing its run animation.
    EXPECT_GT(m->GetTransform()->GetPosition().z, -62.0f);
    EXPECT_TRUE(m->Binder()->SkinAnimator->GetBool("isRun"));
  }
}

// Members stand in rows of seven behind the leader, the leader's slot of the first row empty.
TEST_F(CrowdSceneTest, MembersSpawnInCentredRowsTwoApart) {
  struct Case {
    int amount;
    std::vector<std::vector<float>> rows;  // the x of the followers of each row
  };
  // Ten members are the leader and nine followers: six fill the first row around the leader's slot
  // and three centre on 0 in the second. Sixteen leave 15 followers, 6 + 7 + 2, and the last pair
  // stands at -1 and 1, still two apart.
  const Case cases[] = {
      {10, {{-6, -4, -2, 2, 4, 6}, {-2, 0, 2}}},
      {0, {}},
      {16, {{-6, -4, -2, 2, 4, 6}, {-6, -4, -2, 0, 2, 4, 6}, {-1, 1}}},
  };
  for (const Case& c : cases) {
    Restart(c.amount, {-60, 0, 100});
    // An amount of 0 still spawns the leader, so the smallest crowd is one.
    const int expected = std::max(1, c.amount);
    EXPECT_EQ(crowd_->CurrentCrowdAmount, expected) << c.amount;
    ASSERT_EQ(static_cast<int>(Members().size()), expected);
    CrowdAIController* leader = crowd_->CrowdLeader.Get();
    ASSERT_NE(leader, nullptr);
    EXPECT_NEAR(leader->GetTransform()->GetPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(leader->GetTransform()->GetPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(leader->GetTransform()->GetPosition().z, -60.0f, 1e-5f);
    std::map<int, std::vector<float>> rows;
    for (CrowdAIController* m : Members()) {
      if (m == leader) continue;
      const Vec3 p = m->GetTransform()->GetPosition();
      // Row 1 stands 0.6 behind the start, row i 3 × (i − 1), each within ±0.6.
      const int row = p.z > -61.8f ? 1 : 1 + static_cast<int>(std::lround((-60.0f - p.z) / 3.0f));
      // The cut at -61.8 falls between the rows: row 1 reaches back to -61.2 at most and row 2
      // begins at -62.4. Behind the cut the spread rounds away, for example z -63.6 gives 3.6 / 3
      // = 1.2, which rounds to 1 and so means row 2.
      rows[row].push_back(p.x);
      EXPECT_EQ(m->GetCrowdType(), CrowdTypes::Follower);
    }
    ASSERT_EQ(rows.size(), c.rows.size()) << c.amount;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      // Sorting frees the comparison from the order in which members spawn. A row number that is
      // missing from the map yields an empty list here and fails the size check below.
      auto xs = rows[static_cast<int>(i) + 1];
      std::sort(xs.begin(), xs.end());
      ASSERT_EQ(xs.size(), c.rows[i].size()) << c.amount << " row " << i + 1;
      for (std::size_t j = 0; j < xs.size(); ++j) EXPECT_NEAR(xs[j], c.rows[i][j], 1e-4f);
    }
  }
}

// A member arrives within exactly 2 units of the checkpoint, not beyond.
TEST_F(CrowdSceneTest, AMemberExactlyTwoUnitsFromTheCheckpointHasArrived) {
  Restart(0, {-60, -40, 100});
  CrowdAIController* leader = crowd_->CrowdLeader.Get();
  crowd_->ReleaseCrowd();
  // Held still, so that only the distance decides.
  leader->Agent()->SetEnabled(false);
  leader->SetRigidbodyKinematicStatus(true);
  leader->Body()->SetUseGravity(false);
  // Leader and checkpoint share x and y, so the distance is the difference in z alone: 2.01 at
  // first, which must not count, then -48 - (-50) = 2. Both of those values are exact in a float,
  // so the second placement tests the boundary itself and not a rounded neighbour.
  checkpoints_[1]->SetPosition({0, 0.8f, -48.0f});
  leader->GetTransform()->SetPosition({0, 0.8f, -50.01f});
  World().Step(3);
  EXPECT_FALSE(leader->IsReachedCheckpoint());
  EXPECT_EQ(crowd_->CurrentCheckpointIndex(), 1);
  leader->GetTransform()->SetPosition({0, 0.8f, -50.0f});
  // A single step is enough for the arrival to register and for the crowd to move on to the next
  // checkpoint.
  World().Step(1);
  EXPECT_EQ(crowd_->CurrentCheckpointIndex(), 2);
  EXPECT_EQ(crowd_->CurrentCheckPoint.Get(), checkpoints_[2].Get());
}

// Start, a waypoint, the goal: the first arrival at the waypoint turns everyone to the goal; the
// arrival at the goal finishes 0.5 s later, once, and later arrivals change nothing.
TEST_F(CrowdSceneTest, ThreeCheckpointsLeadToTheFinishHalfASecondAfterTheGoal) {
  Restart(10, {-60, -35, -10});
  EventCounts& events = Listen();
  crowd_->ReleaseCrowd();
  EXPECT_EQ(crowd_->CurrentCheckPoint.Get(), checkpoints_[1].Get());
  // The limit of 1200 steps turns a crowd that never arrives into a failure instead of an endless
  // loop.
  ASSERT_TRUE(World().StepUntil([&] { return crowd_->CurrentCheckpointIndex() == 2; }, 60 * 20));
  // The first arrival moves the whole crowd on: members still short of the waypoint are sent to
  // the goal too, and the reached flag is cleared so that the goal can be detected afresh.
  for (CrowdAIController* m : Members()) {
    EXPECT_FALSE(m->IsReachedCheckpoint());
    EXPECT_NEAR(m->Agent()->GetDestination().z, -10.0f, 1e-4f);
  }
  // With three checkpoints, at indices 0 to 2, an index of 3 means that the goal itself has been
  // reached.
  ASSERT_TRUE(World().StepUntil([&] { return crowd_->CurrentCheckpointIndex() == 3; }, 60 * 20));
  EXPECT_TRUE(crowd_->IsInCheckpoint);
  // The two waits bracket the half second: nothing at 0.45 s, exactly one finish by 0.55 s. The
  // further 3 s below would expose a second finish caused by members who arrive later.
  World().StepScaledSeconds(0.45);
  EXPECT_EQ(events.finish, 0);
  World().StepScaledSeconds(0.1);
  EXPECT_EQ(events.finish, 1);
  for (CrowdAIController* m : Members()) EXPECT_TRUE(m->IsFinishedLevel());
  World().StepScaledSeconds(3.0);
  EXPECT_EQ(events.finish, 1);
  EXPECT_EQ(crowd_->CurrentCheckpointIndex(), 3);
  // The dance turned them about and set "isWin".
  CrowdAIController* leader = crowd_->CrowdLeader.Get();
  EXPECT_TRUE(leader->Binder()->SkinAnimator->GetBool("isWin"));
  EXPECT_NEAR(std::fabs(leader->GetTransform()->GetEulerAngles().y - 180.0f), 0.0f, 1.0f);
}

// A death raises either the single-death event or the all-dead event, not both. With two members
// the follower's death counts in die and the leader's in allDie, so die stays at 1.
TEST_F(CrowdSceneTest, TheLastDeathRaisesOnlyAllCrowdDie) {
  Restart(2, {-60, 0, 100});
  EventCounts& events = Listen();
  std::vector<CrowdAIController*> members = Members();
  ASSERT_EQ(members.size(), 2u);
  // This relies on the leader being first in Members(). Killing the leader here would promote the
  // other member and break the check below that no leader change was raised.
  CrowdAIController* follower = members[1];
  follower->DieAI();
  EXPECT_EQ(events.die, 1);
  EXPECT_EQ(events.allDie, 0);
  CrowdAIController* leader = crowd_->CrowdLeader.Get();
  leader->DieAI();
  EXPECT_EQ(events.die, 1);
  EXPECT_EQ(events.allDie, 1);
  EXPECT_EQ(crowd_->CurrentCrowdAmount, 0);
  EXPECT_EQ(crowd_->DieCrowdAIControllers().size(), 2u);
  // Nobody left to lead: nothing changes.
  crowd_->ChangeCrowdLeader();
  EXPECT_EQ(events.leaderChange, 0);
  // The reference keeps pointing at the dead leader instead of becoming null, so code that reads
  // CrowdLeader after the last death still gets a member, one on the dead layer.
  EXPECT_EQ(crowd_->CrowdLeader.Get(), leader);
  EXPECT_EQ(leader->GetGameObject()->GetLayer(), CrowdLayers::kDead);
}

TEST_F(CrowdSceneTest, WhenTheLeaderDiesTheFrontMostMemberLeadsOnWithTheLeadersLayerTagMaterialAndSpeed) {
  Restart(10, {-60, 0, 100});
  EventCounts& events = Listen();
  crowd_->ReleaseCrowd();
  World().StepScaledSeconds(1.0);
  CrowdAIController* leader = crowd_->CrowdLeader.Get();
  CrowdAIController* front = nullptr;
  // Finds the expected successor independently of the crowd: the member with the greatest z, the
  // old leader excluded. This must happen before DieAI, because the promotion takes place inside
  // that call.
  for (CrowdAIController* m : Members()) {
    if (m != leader &&
        (front == nullptr || m->GetTransform()->GetPosition().z > front->GetTransform()->GetPosition().z)) {
      front = m;
    }
  }
  ASSERT_NE(front, nullptr);
  leader->DieAI();
  EXPECT_EQ(events.leaderChange, 1);
  EXPECT_EQ(crowd_->CrowdLeader.Get(), front);
  EXPECT_EQ(front->GetCrowdType(), CrowdTypes::Leader);
  EXPECT_EQ(front->GetGameObject()->GetLayer(), CrowdLayers::kLeader);
  EXPECT_EQ(front->GetGameObject()->GetTag(), "Leader");
  EXPECT_FLOAT_EQ(front->Agent()->GetSpeed(), front->_moveLeaderSpeed);
  for (const auto& material : front->Binder()->SkinMeshRenderer->GetMaterials()) {
    EXPECT_EQ(material, front->_leaderMaterial);
  }
  // The successor must take over the route as well as the looks. It needs a path to the current
  // checkpoint at z 0 straight away, otherwise it would lead the crowd while standing still.
  EXPECT_TRUE(front->Agent()->HasPath());
  EXPECT_NEAR(front->Agent()->GetDestination().z, 0.0f, 1e-4f);
  const float z = front->GetTransform()->GetPosition().z;
  World().StepScaledSeconds(1.0);
  EXPECT_GT(front->GetTransform()->GetPosition().z, z + 3.0f);
}

// A car driven across the waiting crowd kills whom it hits and throws them.
TEST_F(CrowdSceneTest, ACarDrivenThroughTheCrowdKillsAndThrowsTheMembersItHits) {
  Restart(10, {-60, 0, 100});
  EventCounts& events = Listen();
  World().Step(2);
  engine::GameObject* go =
      engine::ObjectPool::Current().Spawn(kCrowdCarPrefabs[0], {-20, 0, -60.6f}, engine::kQuatIdentity);
  ASSERT_NE(go, nullptr);
  auto* car = go->GetComponent<CarController>();
  // The path runs along z -60.6, the middle of the first row. At 12 units a second for 1.5 s the
  // car gets from x -20 to about -2, past the members at -6 and -4 and up to the one at -2, hence
  // at least three dead.
  car->InitializeCar({-20, 0, -60.6f}, {40, 0, -60.6f}, 12.0f);
  World().StepScaledSeconds(1.5);
  const auto dead = crowd_->DieCrowdAIControllers();
  EXPECT_GE(dead.size(), 3u);
  // Each death raises exactly one of the two events, so their sum has to match the list of the
  // dead even if the car kills the whole crowd.
  EXPECT_EQ(events.die + events.allDie, static_cast<int>(dead.size()));
  for (const auto& ref : dead) {
    CrowdAIController* m = ref.Get();
    EXPECT_EQ(m->LastHitCar(), go);
    EXPECT_EQ(m->GetGameObject()->GetLayer(), CrowdLayers::kDead);
    EXPECT_FALSE(m->Agent()->IsEnabled());
  }
  // Thrown up and away; the fallen pose freezes 2 s after the death.
  CrowdAIController* first = dead.front().Get();
  // Adding height and upward speed accepts a body that is still rising from the ground as well as
  // one that is already in the air.
  EXPECT_GT(first->GetTransform()->GetPosition().y + first->GetVelocity().y, 0.0f);
  World().StepScaledSeconds(2.1);
  EXPECT_FALSE(first->Binder()->SkinAnimator->IsEnabled());
}

TEST_F(CrowdSceneTest, OneCarKillsAMemberOnceAndASecondCarThrowsTheDeadWithoutASecondDeath) {
  Restart(3, {-60, 0, 100});
  EventCounts& events = Listen();
  World().Step(2);
  // Both cars stand at z -50, well ahead of the waiting crowd, so the only hits are the ones
  // handed to OnCollisionEnter below.
  engine::GameObject* carA = engine::Resources::Instantiate(kCrowdCarPrefabs[0], {5, 0, -50}, engine::kQuatIdentity);
  engine::GameObject* carB = engine::Resources::Instantiate(kCrowdCarPrefabs[1], {-5, 0, -50}, engine::kQuatIdentity);
  CrowdAIController* member = Members().back();
  member->OnCollisionEnter(HitBy(carA));
  EXPECT_TRUE(member->IsDead());
  EXPECT_EQ(events.die, 1);
  const Vec3 thrown = member->GetVelocity();
  EXPECT_GT(thrown.y, 0.0f);
  // A repeated contact with the same car must leave the velocity untouched, or a body lying
  // against a car would be thrown again and again. A different car does throw it anew, but the
  // death count and the crowd amount stay as they were.
  member->OnCollisionEnter(HitBy(carA));
  EXPECT_EQ(member->GetVelocity(), thrown);
  member->OnCollisionEnter(HitBy(carB));
  EXPECT_EQ(member->LastHitCar(), carB);
  EXPECT_NE(member->GetVelocity(), thrown);
  EXPECT_EQ(events.die, 1);
  EXPECT_EQ(crowd_->CurrentCrowdAmount, 2);
  EXPECT_EQ(crowd_->DieCrowdAIControllers().size(), 1u);
}

TEST_F(CrowdSceneTest, ARagdollWithoutADirectionIsThrownAlongZ) {
  Restart(1, {-60, 0, 100});
  World().Step(2);
  CrowdAIController* member = crowd_->CrowdLeader.Get();
  member->DieAI();
  // A zero vector and a NaN vector leave nothing to normalise. The throw has to fall back to 20
  // along z, since a NaN velocity would spread into the body's position, which is why the position
  // is checked again after half a second.
  member->RagdollAI(member->GetTransform()->GetPosition(), Vec3(0), Vec3(std::nanf("")));
  const Vec3 v = member->GetVelocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.z, 20.0f, 1e-3f);
  World().StepScaledSeconds(0.5);
  const Vec3 p = member->GetTransform()->GetPosition();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(CrowdSceneTest, FiveMembersEnteringOneDiamondReportItOnce) {
  Restart(5, {-60, 0, 100});
  EventCounts& events = Listen();
  ASSERT_FALSE(level_->Diamonds().empty());
  engine::GameObject* diamond = level_->Diamonds().front().Get();
  auto* trigger = diamond->GetComponent<engine::SphereCollider>();
  // The handler is called directly, so switching off the diamond's collider cannot by itself stop
  // the later calls. The four members after the first must be turned away by the reporting logic.
  for (CrowdAIController* m : Members()) m->OnTriggerEnter(trigger);
  ASSERT_EQ(events.supports.size(), 1u);
  EXPECT_EQ(events.supports[0].first, SupportTypes::Diamond);
  EXPECT_EQ(events.supports[0].second, diamond);
  // The driver burst it with the run's count.
  EXPECT_EQ(level_->CollectedDiamonds(), 1);
  EXPECT_FALSE(diamond->GetComponent<Diamond>()->References()._sphereCollider->IsEnabled());
}

TEST_F(CrowdSceneTest, EnteringARingOfSixTakesAllSixIntoTheCrowd) {
  EventCounts& events = Listen();
  VagabondGroup* ring = nullptr;
  for (const auto& ref : level_->Rings()) {
    if (ref && ref->GetVagabondGroupList().size() == 6) ring = ref.Get();
  }
  // The test runs on the fixture's own course, which therefore has to contain a ring of exactly
  // six.
  ASSERT_NE(ring, nullptr);
  // The ring's vagabonds stand 60° apart on its radius, idle, on their layer.
  const Vec3 centre = ring->GetTransform()->GetPosition();
  std::vector<float> angles;
  for (const auto& ref : ring->GetVagabondGroupList()) {
    const Vec3 p = ref->GetTransform()->GetPosition() - centre;
    EXPECT_NEAR(std::hypot(p.x, p.z), ring->_vagabondRadius, 1e-3f);
    // The angle is measured from +z towards +x, in degrees between -180 and 180.
    angles.push_back(std::atan2(p.x, p.z) * 57.29578f);
    EXPECT_EQ(ref->GetCrowdType(), CrowdTypes::Vagabond);
    EXPECT_EQ(ref->GetGameObject()->GetTag(), "Vagabond");
    EXPECT_TRUE(ref->Body()->GetIsKinematic());
  }
  for (std::size_t i = 1; i < angles.size(); ++i) {
    // Adding 720 before the modulo removes the jump at ±180: from 180 to -120 the difference is
    // -300, and 420 modulo 360 is the expected 60.
    EXPECT_NEAR(std::fmod(angles[i] - angles[i - 1] + 720.0f, 360.0f), 60.0f, 0.01f);
  }
  const int before = crowd_->CurrentCrowdAmount;
  // This is a copy, taken before the ring is entered, because joining empties the ring's own list
  // and the members are inspected afterwards.
  const auto vagabonds = ring->GetVagabondGroupList();
  level_->ReleaseRun();
  CrowdAIController* leader = crowd_->CrowdLeader.Get();
  // One member touching the ring is enough to bring in the whole group. The ring is then spent:
  // emptied, deactivated and returned to the pool.
  leader->OnTriggerEnter(ring->GetComponent<engine::SphereCollider>());
  EXPECT_EQ(events.join, 6);
  EXPECT_EQ(crowd_->CurrentCrowdAmount, before + 6);
  EXPECT_TRUE(ring->GetVagabondGroupList().empty());
  EXPECT_FALSE(ring->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(engine::ObjectPool::Current().IsSpawned(ring->GetGameObject()));
  for (const auto& ref : vagabonds) {
    EXPECT_EQ(ref->GetCrowdType(), CrowdTypes::Follower);
    EXPECT_EQ(ref->GetTransform()->GetParent(), crowd_->GetTransform());
    EXPECT_TRUE(ref->Agent()->HasPath());
    EXPECT_TRUE(ref->IsBlendingMaterial());
  }
}

TEST_F(CrowdSceneTest, BoosterModeRestartsItsEightSecondsAndTheSpeedMultiplierFollowsIt) {
  crowd_->StartBoosterMode();
  World().StepScaledSeconds(3.0, 0.02);
  // The second start comes 3 s into the first. The mode is still on 7.9 s later, 10.9 s after the
  // first start, and off at 8.1 s, so the time is restarted and neither added up nor left running.
  crowd_->StartBoosterMode();
  EXPECT_EQ(crowd_->TotalBoosterModeCount, 2);
  crowd_->CalculateVerticalSpeedMultiplier();
  EXPECT_FLOAT_EQ(crowd_->VerticalSpeedMultiplier, 1.25f);
  World().StepScaledSeconds(7.9, 0.02);
  EXPECT_TRUE(crowd_->IsInBoosterMode);
  World().StepScaledSeconds(0.2, 0.02);
  EXPECT_FALSE(crowd_->IsInBoosterMode);
  // One pass of the sequence per physics step over the eight seconds.
  EXPECT_NEAR(crowd_->BoosterSteps(), 400, 1);
  // Outside booster mode: 1 at or behind the lerp start, 1.5 at 1000 and beyond.
  CrowdAIController* leader = crowd_->CrowdLeader.Get();
  crowd_->CalculateVerticalSpeedMultiplier();
  EXPECT_FLOAT_EQ(crowd_->VerticalSpeedMultiplier, 1.0f);
  leader->Agent()->SetEnabled(false);
  leader->GetTransform()->SetPosition({0, 0, 500});
  crowd_->CalculateVerticalSpeedMultiplier();
  // Halfway to 1000 gives 1 + 0.5 × 0.5 = 1.25. That equals the booster value above, but here it
  // comes from the leader's depth alone.
  EXPECT_FLOAT_EQ(crowd_->VerticalSpeedMultiplier, 1.25f);
  leader->GetTransform()->SetPosition({0, 0, 1200});
  crowd_->CalculateVerticalSpeedMultiplier();
  EXPECT_FLOAT_EQ(crowd_->VerticalSpeedMultiplier, 1.5f);
}

// While the crowd prepares a new skin dresses it; once it runs only the waiting vagabonds change.
TEST_F(CrowdSceneTest, ASkinEquippedAfterTheReleaseChangesOnlyTheWaitingVagabonds) {
  struct Case {
    bool released;
  };
  const SkinTypes worn = User()->GetEquippedSkinType();
  const Case cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(level_->StartCourse(1));
    World().Step(1);
    // Both cases begin in the same skin, and it is equipped before the release because afterwards
    // the crowd would no longer take it on.
    Skins()->EquipSkin(worn);
    if (c.released) level_->ReleaseRun();
    const SkinTypes before = crowd_->CrowdLeader->Binder()->GetSkinConfig()->SkinType;
    Skins()->EquipSkin(SkinTypes::Skin7);
    for (CrowdAIController* m : Members()) {
      EXPECT_EQ(m->Binder()->GetSkinConfig()->SkinType, c.released ? before : SkinTypes::Skin7) << c.released;
      EXPECT_NE(m->Binder()->ActiveSkinPrefab(), nullptr);
    }
    for (const auto& ring : level_->Rings()) {
      for (const auto& v : ring->GetVagabondGroupList()) {
        EXPECT_EQ(v->Binder()->GetSkinConfig()->SkinType, SkinTypes::Skin7);
      }
    }
    // Puts the equipped skin back so that the change does not carry over into the next case.
    Skins()->EquipSkin(worn);
  }
}

// From a vagabond to a follower: six blends 0.01 s apart (progress 0, 1/6 … 5/6), then the end.
TEST_F(CrowdSceneTest, TheMaterialBlendTakesSixStepsThenTheEndMaterial) {
  Restart(1, {-60, 0, 100});
  CrowdAIController* m = crowd_->CrowdLeader.Get();
  auto start = std::make_shared<engine::Material>("Start");
  start->SetColor("_Color", engine::Color(0, 0, 0, 1));
  start->SetColor("_EmissionColor", engine::Color(0, 0, 0, 1));
  auto end = std::make_shared<engine::Material>("End");
  // Green runs from 0 to 1, so the green channel of the clone reads directly as the blend's
  // progress.
  end->SetColor("_Color", engine::Color(0.6f, 1, 0, 1));
  end->SetColor("_EmissionColor", engine::Color(0, 0, 0, 1));
  std::vector<float> seen;
  m->StartLerpMaterialColorVexo(0.01f, 0.06f, start, end);
  ASSERT_FALSE(m->CloneMaterials().empty());
  // The first blend is applied inside the call, before any step, so progress 0 has to be read
  // here.
  seen.push_back(m->CloneMaterials()[0]->GetColor("_Color").g);
  for (int frame = 0; frame < 10 && m->IsBlendingMaterial(); ++frame) {
    World().Step(1, 0.01);
    // Five steps give 1/6 to 5/6 and the sixth ends the blend, so nothing is sampled once blending
    // is over. At that point the renderer holds the end material itself, not a clone coloured like
    // it.
    if (m->IsBlendingMaterial()) seen.push_back(m->CloneMaterials()[0]->GetColor("_Color").g);
  }
  EXPECT_EQ(m->MaterialBlendSteps(), 6);
  ASSERT_EQ(seen.size(), 6u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], static_cast<float>(i) / 6.0f, 1e-4f);
  for (const auto& material : m->Binder()->SkinMeshRenderer->GetMaterials()) EXPECT_EQ(material, end);
}

// Leaving the scene between the last arrival and the finish: the delayed finish finds the crowd
// gone and does nothing.
TEST_F(CrowdSceneTest, TheDelayedFinishAndRagdollFreezeDoNothingOnceTheSceneIsGone) {
  // The goal is 3 units away, so the survivor needs to run only one unit to be within 2 of it,
  // which keeps the wait short.
  Restart(2, {-60, -57});
  EventCounts& events = Listen();
  crowd_->ReleaseCrowd();
  CrowdAIController* fallen = Members().back();
  fallen->DieAI();
  fallen->RagdollAI({0, 0, 0}, {1, 0, 0}, {0, 3, 0});
  ASSERT_TRUE(World().StepUntil([&] { return crowd_->IsInCheckpoint; }, 600));
  // The scene goes as soon as the goal is reached, inside the half second before the finish. The 3
  // s that follow outlast both the finish delay and the 2 s ragdoll freeze, so a callback touching
  // destroyed objects would show up as a logged exception.
  engine::SceneManager::LoadScene("MenuScene");
  World().StepScaledSeconds(3.0);
  EXPECT_EQ(events.finish, 0);
  EXPECT_EQ(World().CountLog(engine::LogType::Exception), 0);
}

// The members' layers are shared with the puzzle board (its active items collide on 21): leaving
// the run gives the board its collisions back.
TEST_F(CrowdSceneTest, LeavingTheRunPutsTheLayerMatrixBack) {
  // The reference is used again after the scene change, so the physics world has to outlive the
  // scene. That is also why the run must undo its layer settings itself.
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(CrowdLayers::kLeader, CrowdLayers::kLeader));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(CrowdLayers::kFollower, CrowdLayers::kDead));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(CrowdLayers::kDead, CrowdLayers::kDead));
  engine::SceneManager::LoadScene("MenuScene");
  World().Step(5);
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(CrowdLayers::kLeader, CrowdLayers::kLeader));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(CrowdLayers::kFollower, CrowdLayers::kDead));
}

}  // namespace
}  // namespace orvane
