// The hazard gate's obstacles, guns, lasers and diamond supports, built into the crowd runner's
// scene as the game opens it and driven by its frame loop and physics.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/crowd/BaseProjectileController.h"
#include "game/arcade/crowd/CollidableCollisionWrapper.h"
#include "game/arcade/crowd/CollidablePath.h"
#include "game/arcade/crowd/CrowdHazardGate.h"
#include "game/arcade/crowd/CrowdTestSupport.h"
#include "game/arcade/crowd/DiamondSupportCircleMoveController.h"
#include "game/arcade/crowd/DiamondSupportStableController.h"
#include "game/arcade/crowd/DiamondSupportStraightMoveController.h"
#include "game/arcade/crowd/GunObstacleCircleMoveController.h"
#include "game/arcade/crowd/GunObstacleStraightMoveController.h"
#include "game/arcade/crowd/LaserBlockerController.h"
#include "game/arcade/crowd/LaserObstacleStraightMoveController.h"
#include "game/arcade/crowd/SawObstacleCircleMoveController.h"
#include "game/arcade/crowd/SawObstacleStraightMoveController.h"
#include "game/arcade/crowd/ShredderObstacleStraightMoveController.h"
#include "game/arcade/crowd/SpikeObstacleRevolveController.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using K = CrowdHazardKind;

CrowdHazard Hazard(K kind) {
  CrowdHazard h;
  h.kind = kind;
  return h;
}

class HazardTest : public CrowdSceneTest {
 protected:
  void SetUp() override {
    CrowdSceneTest::SetUp();
    // The course's own gate stays out of these cases; each builds what it needs.
    if (GameObject* gate = level_->HazardGate()) engine::Destroy(gate);
    World().Step(1);
  }

  // Builds hazards into the running scene the way the gate does, in one batch.
  std::vector<GameObject*> Build(const std::vector<CrowdHazard>& hazards) {
    engine::Engine::Instance().BeginBatch();
    std::vector<GameObject*> out;
    for (const CrowdHazard& h : hazards) out.push_back(BuildCrowdHazard(h, nullptr));
    engine::Engine::Instance().EndBatch();
    return out;
  }
  GameObject* Build(const CrowdHazard& hazard) { return Build(std::vector<CrowdHazard>{hazard}).front(); }

  static BaseCollidableController* Collidable(GameObject* root) {
    return root->GetComponent<BaseCollidableController>();
  }
  static Vec3 BodyAt(GameObject* root) { return Collidable(root)->BodyTransform()->GetPosition(); }
  static engine::Transform* Child(GameObject* root, const char* name) { return root->GetTransform()->Find(name); }

  int Spawned(const char* prefab) const { return engine::ObjectPool::Current().SpawnedCount(prefab); }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The course carries the gate: ten obstacles and supports, two guns, two lasers and their
// blockers, all moving at z = 0, the hazards' bodies tagged "Car", the supports' "Diamond"; and in
// the opening nothing that kills comes below head height.
TEST_F(CrowdSceneTest, TheCourseCarriesAGateOfMovingHazardsWhoseOpeningKillsNobody) {
  GameObject* gate = level_->HazardGate();
  ASSERT_NE(gate, nullptr);
  EXPECT_FLOAT_EQ(gate->GetTransform()->GetPosition().z, 0.0f);
  auto count = [gate](auto* probe) {
    using T = std::remove_pointer_t<decltype(probe)>;
    int n = 0;
    for (engine::Transform* child : gate->GetTransform()->Children())
      n += child->GetGameObject()->GetComponent<T>() != nullptr;
    return n;
  };
  const int guns = count(static_cast<GunObstacleController*>(nullptr));
  const int lasers = count(static_cast<LaserObstacleStraightMoveController*>(nullptr));
  const int all = count(static_cast<BaseCollidableController*>(nullptr));
  EXPECT_EQ(guns, 2);
  EXPECT_EQ(lasers, 2);
  EXPECT_EQ(all - guns - lasers, 10);
  EXPECT_EQ(count(static_cast<SawObstacleCircleMoveController*>(nullptr)) +
                count(static_cast<SawObstacleStraightMoveController*>(nullptr)),
            4);
  EXPECT_EQ(count(static_cast<ShredderObstacleStraightMoveController*>(nullptr)), 2);
  EXPECT_EQ(count(static_cast<SpikeObstacleRevolveController*>(nullptr)), 1);
  EXPECT_EQ(count(static_cast<DiamondSupportCircleMoveController*>(nullptr)) +
                count(static_cast<DiamondSupportStraightMoveController*>(nullptr)) +
                count(static_cast<DiamondSupportStableController*>(nullptr)),
            3);
  int blockers = 0;
  for (engine::Transform* child : gate->GetTransform()->Children()) {
    if (child->GetGameObject()->GetComponent<LaserBlockerController>() == nullptr) continue;
    ++blockers;
    EXPECT_EQ(child->GetGameObject()->GetLayer(), 16);
  }
  EXPECT_EQ(blockers, 2);

  std::vector<engine::Rigidbody*> bodies;
  for (engine::Transform* child : gate->GetTransform()->Children()) {
    auto* c = child->GetGameObject()->GetComponent<BaseCollidableController>();
    if (c == nullptr) continue;
    const bool support = child->GetGameObject()->GetComponent<DiamondSupportCircleMoveController>() ||
                         child->GetGameObject()->GetComponent<DiamondSupportStraightMoveController>() ||
                         child->GetGameObject()->GetComponent<DiamondSupportStableController>();
    for (engine::Rigidbody* body : child->GetGameObject()->GetComponentsInChildren<engine::Rigidbody>()) {
      EXPECT_EQ(body->GetGameObject()->GetTag(), support ? "Diamond" : "Car") << child->GetGameObject()->GetName();
      if (!support) bodies.push_back(body);
    }
  }
  ASSERT_EQ(bodies.size(), 13u);  // the shredders have two jaws each
  for (int frame = 0; frame < 60 * 8; ++frame) {
    World().Step(1);
    for (engine::Rigidbody* body : bodies) {
      const Vec3 p = body->GetTransform()->GetPosition();
      ASSERT_FLOAT_EQ(p.z, 0.0f) << body->GetGameObject()->GetName();
      if (std::fabs(p.x) < CrowdHazardGate::kOpeningHalfWidth - 0.6f) {
        ASSERT_GT(p.y, 2.4f) << body->GetGameObject()->GetName() << " at x " << p.x;
      }
    }
  }
  // Shots have flown meanwhile: the guns hold only live ones.
  for (engine::Transform* child : gate->GetTransform()->Children()) {
    if (auto* gun = child->GetGameObject()->GetComponent<GunObstacleController>()) {
      EXPECT_FALSE(gun->GunProjectiles().empty());
      for (const auto& ref : gun->GunProjectiles()) EXPECT_TRUE(ref->IsDespawnPending());
    }
  }
}

// A straight mover whose phase is one whole leg starts at its end and first heads back; its path
// sprite lies between the points.
TEST_F(HazardTest, AStraightMoverStartingOneLegInStandsAtItsEndAndHeadsBack) {
  struct Case {
    K kind;
    float height;
    float z;
  };
  for (const Case& c : {Case{K::SawStraight, 0.02f, 0.378f}, Case{K::DiamondStraight, 0.03f, 0.0f},
                        Case{K::GunStraight, 0.03f, 0.0f}, Case{K::Laser, 0.03f, 0.0f}}) {
    CrowdHazard h = Hazard(c.kind);
    h.from = {-2, 3};
    h.to = {2, 3};
    h.totalTime = 1.0f;
    h.startTime = 1.0f;
    h.fireInterval = 100.0f;
    GameObject* root = Build(h);
    const std::string what = root->GetName();
    ExpectNear(BodyAt(root), {2, 3, 0}, 1e-5f, what + " at the start");
    engine::Transform* path = Child(root, "Path");
    ASSERT_NE(path, nullptr);
    ExpectNear(path->GetPosition(), {0, 3, c.z}, 1e-5f, what + " path");
    EXPECT_NEAR(path->GetLocalScale().x, 4.0f, 1e-5f) << what;
    EXPECT_NEAR(path->GetLocalScale().y, c.height, 1e-6f) << what;
    World().StepScaledSeconds(0.25);
    const Vec3 p = BodyAt(root);
    EXPECT_LT(p.x, 1.5f) << what;
    EXPECT_GT(p.x, 0.7f) << what;
    EXPECT_FLOAT_EQ(p.z, 0.0f) << what;
    World().StepScaledSeconds(0.85);
    EXPECT_LT(BodyAt(root).x, -1.5f) << what << " reaches the start after one leg";
    engine::Destroy(root);
  }
}

// Circles start `_moveStartTime` into a turn (a quarter: right of the centre) and turn clockwise
// (a quarter later: below it); the circle gun turns at -360 / `_moveTotalTime` degrees a second.
TEST_F(HazardTest, ACircleMoverAQuarterTurnInStartsRightOfItsCentreAndTurnsClockwise) {
  struct Case {
    K kind;
    float spriteScale;
    float z;
  };
  for (const Case& c : {Case{K::SawCircle, 1.5f * 0.45f, 0.378f}, Case{K::GunCircle, 1.5f * 0.45f, 0.0f},
                        Case{K::DiamondCircle, 1.5f * 2.0f, 0.0f}}) {
    CrowdHazard h = Hazard(c.kind);
    h.centre = {0, 3};
    h.radius = 1.5f;
    h.totalTime = 4.0f;
    h.startTime = 1.0f;
    h.fireInterval = 100.0f;
    GameObject* root = Build(h);
    const std::string what = root->GetName();
    ExpectNear(BodyAt(root), {1.5f, 3, 0}, 1e-5f, what + " at the start");
    engine::Transform* path = Child(root, "Path");
    ExpectNear(path->GetPosition(), {0, 3, c.z}, 1e-5f, what + " path");
    EXPECT_NEAR(path->GetLocalScale().x, c.spriteScale, 1e-5f) << what;
    const engine::Quat before = Collidable(root)->BodyTransform()->GetRotation();
    World().StepScaledSeconds(1.0);
    ExpectNear(BodyAt(root), {0, 1.5f, 0}, 0.12f, what + " a quarter turn later");
    if (auto* gun = root->GetComponent<GunObstacleCircleMoveController>()) {
      EXPECT_NEAR(gun->_rotateSpeed, -90.0f, 1e-3f);
      const engine::Quat turned = glm::inverse(before) * Collidable(root)->BodyTransform()->GetRotation();
      EXPECT_NEAR(engine::QuatToEuler(turned).z, 270.0f, 3.0f);  // -90 degrees
    }
    engine::Destroy(root);
  }
}

// A gun of a 1 s interval that fires on start shoots on its first frame and then once a second;
// a shot goes back to the pool after 5 s, or at once when it meets a blocker (with its hit effect),
// and leaves the gun's list either way.
TEST_F(HazardTest, AOneSecondGunFiresOnItsFirstFrameAndItsShotsComeBackAfterFiveSecondsOrAtABlocker) {
  CrowdHazard h = Hazard(K::GunStraight);
  h.from = {-4, 3};
  h.to = {-4, 3};
  h.totalTime = 0.0f;
  h.fireInterval = 1.0f;
  auto* gun = Build(h)->GetComponent<GunObstacleStraightMoveController>();
  World().Step(1);
  ASSERT_EQ(gun->GunProjectiles().size(), 1u);
  engine::Ref<BaseProjectileController> first = gun->GunProjectiles().front();
  EXPECT_EQ(first->ProjectileType(), ProjectileTypes::Laser);
  EXPECT_EQ(first->GetGameObject()->GetTag(), "Car");
  EXPECT_NEAR(first->GetTransform()->GetPosition().z, 0.0f, 1e-6f);
  World().StepScaledSeconds(2.5);
  EXPECT_EQ(gun->GunProjectiles().size(), 3u);
  // It flew along the gun's right axis at its speed.
  EXPECT_NEAR(first->GetTransform()->GetPosition().x, -4.0f + 0.75f - 0.35f + 8.0f * 2.5f, 0.3f);
  World().StepScaledSeconds(2.45);
  EXPECT_TRUE(first->IsDespawnPending());
  World().StepScaledSeconds(0.1);
  EXPECT_FALSE(first->IsDespawnPending());
  EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
  EXPECT_EQ(gun->GunProjectiles().size(), 5u);  // six fired, the first one back
  for (const auto& ref : gun->GunProjectiles()) EXPECT_NE(ref.Get(), first.Get());

  // With a blocker 4 units ahead the shots come back long before their time, each with a hit effect.
  engine::Destroy(gun->GetGameObject());
  World().Step(1);
  CrowdHazard blocker = Hazard(K::Blocker);
  blocker.from = {2, 3};
  blocker.size = {0.4f, 2.0f};
  h.from = h.to = {-2, 3};
  Build(blocker);
  const int effects = Spawned(CrowdHazardGate::kHitParticlePrefab);
  gun = Build(h)->GetComponent<GunObstacleStraightMoveController>();
  World().Step(1);
  ASSERT_EQ(gun->GunProjectiles().size(), 1u);
  engine::Ref<BaseProjectileController> blocked = gun->GunProjectiles().front();
  World().StepScaledSeconds(0.6);
  EXPECT_FALSE(blocked->IsDespawnPending());
  EXPECT_TRUE(gun->GunProjectiles().empty());
  EXPECT_EQ(Spawned(CrowdHazardGate::kHitParticlePrefab), effects + 1);
}

// The gun's list holds only live shots: once a shot is back in the pool and another gun fires the
// same object, clearing the first gun leaves it flying.
TEST_F(HazardTest, ClearingAGunLeavesAShotThePoolHasSinceHandedToAnotherGun) {
  CrowdHazard h = Hazard(K::GunStraight);
  h.from = h.to = {-4, 1};
  h.totalTime = 0.0f;
  h.fireInterval = 100.0f;
  auto* gunA = Build(h)->GetComponent<GunObstacleController>();
  World().Step(1);
  ASSERT_EQ(gunA->GunProjectiles().size(), 1u);
  engine::Ref<BaseProjectileController> shot = gunA->GunProjectiles().front();
  World().StepScaledSeconds(5.1);
  ASSERT_FALSE(shot->IsDespawnPending());
  EXPECT_TRUE(gunA->GunProjectiles().empty());

  h.from = h.to = {-4, 5};
  auto* gunB = Build(h)->GetComponent<GunObstacleController>();
  World().Step(1);
  ASSERT_EQ(gunB->GunProjectiles().size(), 1u);
  ASSERT_EQ(gunB->GunProjectiles().front().Get(), shot.Get()) << "the pool reuses the returned shot";
  gunA->ClearAllGunProjectiles();
  engine::Destroy(gunA->GetGameObject());
  World().Step(2);
  EXPECT_TRUE(shot->IsDespawnPending());
  EXPECT_EQ(gunB->GunProjectiles().size(), 1u);
  // Destroying a gun returns its own live shots.
  engine::Destroy(gunB->GetGameObject());
  World().Step(1);
  EXPECT_FALSE(shot->IsDespawnPending());
  EXPECT_FALSE(shot->GetGameObject()->ActiveSelf());
}

// A laser with nothing in reach draws its whole beam and shows no hit effect; against a blocker the
// beam stops there and the hit effect plays at most twice a second.
TEST_F(HazardTest, ALaserDrawsAFullBeamWithoutABlockerAndAtMostTwoHitEffectsASecondWithOne) {
  CrowdHazard h = Hazard(K::Laser);
  h.from = h.to = {-4, 2};
  h.totalTime = 0.0f;
  h.laserMaxDistance = 6.0f;
  GameObject* root = Build(h);
  auto* laser = root->GetComponent<LaserObstacleStraightMoveController>();
  // Longer than a hit effect plays, so none of the course's own is still out.
  World().StepScaledSeconds(2.1);
  const int before = Spawned(CrowdHazardGate::kHitParticlePrefab);
  World().Step(1);
  EXPECT_FALSE(laser->IsBlocked());
  EXPECT_FLOAT_EQ(laser->BeamLength(), 6.0f);
  const engine::Transform* pivot = laser->References()._laserBodySpriteRenderer->GetTransform()->GetParent();
  EXPECT_NEAR(pivot->GetLocalScale().x, 0.3f, 1e-6f);
  EXPECT_NEAR(pivot->GetLocalScale().y, 6.0f, 1e-5f);
  // The beam's own y axis runs along the ray, from the laser's start.
  ExpectNear(pivot->GetRotation() * Vec3(0, 1, 0), {1, 0, 0}, 1e-5f, "beam axis");
  ExpectNear(pivot->GetPosition(), {-3.7f, 2, 0}, 1e-5f, "beam start");
  ExpectNear(laser->References()._laserEndpointSpriteRenderer->GetTransform()->GetPosition(), {2.3f, 2, 0}, 1e-4f,
             "endpoint");
  EXPECT_EQ(Spawned(CrowdHazardGate::kHitParticlePrefab), before);
  EXPECT_FALSE(Child(root, "Path")->GetGameObject()->ActiveSelf()) << "a laser that stands hides its path";

  CrowdHazard blocker = Hazard(K::Blocker);
  blocker.from = {1, 2};
  blocker.size = {0.4f, 4.0f};
  Build(blocker);
  World().Step(1);
  EXPECT_TRUE(laser->IsBlocked());
  EXPECT_NEAR(laser->BeamLength(), 0.8f - (-3.7f), 0.02f);
  EXPECT_EQ(Spawned(CrowdHazardGate::kHitParticlePrefab), before + 1);
  World().Step(59);  // one second in all
  EXPECT_EQ(Spawned(CrowdHazardGate::kHitParticlePrefab), before + 2);
  World().Step(60);
  EXPECT_EQ(Spawned(CrowdHazardGate::kHitParticlePrefab), before + 4);
}

// A shredder released first with phase 0 starts with its jaws open at their start points (the
// offsets applied) and closes them over `_moveReleaseTime`, then opens them over the tension time.
TEST_F(HazardTest, AReleaseFirstShredderStartsOpenAndClosesOverItsReleaseTime) {
  CrowdHazard h = Hazard(K::Shredder);
  h.from = {-3, 2};
  h.to = {0, 2};
  h.releaseFirst = true;
  h.startTime = 0.0f;
  h.releaseTime = 0.5f;
  h.tensionTime = 1.0f;
  GameObject* root = Build(h);
  auto* shredder = root->GetComponent<ShredderObstacleStraightMoveController>();
  const auto& r = shredder->References();
  engine::Transform* mirror = r._shredderMirrorRigidbody->GetTransform();
  ExpectNear(r._moveStartMirrorTransform->GetPosition(), {2.9f, 2, 0}, 1e-5f, "mirror start");
  ExpectNear(r._moveEndMirrorTransform->GetPosition(), {0, 2, 0}, 1e-5f, "mirror end");
  ExpectNear(r._moveStartMainTransform->GetPosition(), {-2.9f, 2, 0}, 1e-5f, "main start");
  ExpectNear(BodyAt(root), {-2.9f, 2, 0}, 1e-5f, "main jaw open");
  ExpectNear(mirror->GetPosition(), {2.9f, 2, 0}, 1e-5f, "mirror jaw open");
  ExpectNear(r._movePathMainSpriteRenderer->GetTransform()->GetPosition(), {-1.5f, 2, 0}, 1e-5f, "main path");
  ExpectNear(r._movePathMirrorSpriteRenderer->GetTransform()->GetPosition(), {1.5f, 2, 0}, 1e-5f, "mirror path");
  EXPECT_FALSE(shredder->_isShredderInTension);

  World().StepScaledSeconds(0.25);
  EXPECT_NEAR(BodyAt(root).x, -1.45f, 0.2f);
  EXPECT_NEAR(mirror->GetPosition().x, 1.45f, 0.2f);
  // Closed after the release time (the bodies follow their targets at the next physics step),
  // both jaws in the same frame; then they open over the tension time.
  auto until = [&](const std::function<bool()>& done) {
    const double from = engine::Time::TimeSinceStart();
    EXPECT_TRUE(World().StepUntil(done, 240));
    return engine::Time::TimeSinceStart() - from;
  };
  const double closing = 0.25 + until([&] { return std::fabs(BodyAt(root).x) < 1e-4f; });
  EXPECT_GE(closing, 0.5 - 1e-3);
  EXPECT_LE(closing, 0.5 + 0.06);
  EXPECT_NEAR(mirror->GetPosition().x, 0.0f, 1e-4f);
  const double opening = until([&] { return std::fabs(BodyAt(root).x + 2.9f) < 1e-4f; });
  EXPECT_FALSE(shredder->_isShredderInTension) << "open again, it is released at once";
  EXPECT_NEAR(opening, 1.0, 0.06);
  EXPECT_NEAR(mirror->GetPosition().x, 2.9f, 1e-4f);
  World().StepScaledSeconds(0.25);
  EXPECT_NEAR(BodyAt(root).x, -1.45f, 0.2f) << "and closes again";
}

// The spike revolves about its centre from its start angle, turning with it, without losing the
// turns of frames that have no physics step; RotateSpikeToDefaultAngle puts it back.
TEST_F(HazardTest, ASpikeRevolvesAboutItsCentreAtItsSpeed) {
  CrowdHazard h = Hazard(K::Spike);
  h.from = {2, 3};
  h.centre = {0, 3};
  h.revolveSpeed = -90.0f;
  h.revolveStartAngle = 90.0f;
  GameObject* root = Build(h);
  ExpectNear(BodyAt(root), {0, 5, 0}, 1e-5f, "turned by its start angle");
  World().StepScaledSeconds(1.0);
  ExpectNear(BodyAt(root), {2, 3, 0}, 0.1f, "a quarter turn back");
  auto* spike = root->GetComponent<SpikeObstacleRevolveController>();
  spike->RotateSpikeToDefaultAngle();
  ExpectNear(BodyAt(root), {2, 3, 0}, 1e-5f, "at rest");
}

// "Leader" touching an obstacle changes nothing (the obstacles' hit operations are empty); touching
// a diamond support takes it, the stable one with confetti; other tags are ignored.
TEST_F(HazardTest, ALeaderTouchingAnObstacleChangesNothingAndTakesADiamondSupport) {
  struct Case {
    K kind;
    const char* tag;
    bool taken;
  };
  const Case cases[] = {
      {K::SawStraight, "Leader", false},  {K::Shredder, "Follower", false},      {K::Spike, "Leader", false},
      {K::GunStraight, "Leader", false},  {K::DiamondCircle, "Leader", true},    {K::DiamondStraight, "Follower", true},
      {K::DiamondStable, "Leader", true}, {K::DiamondStable, "Vagabond", false}, {K::DiamondCircle, "Untagged", false},
  };
  for (const Case& c : cases) {
    CrowdHazard h = Hazard(c.kind);
    h.from = {0, 3};
    h.to = {0.5f, 3};
    h.centre = {0, 2};
    h.radius = 1.0f;
    h.totalTime = 50.0f;
    h.fireInterval = 100.0f;
    h.revolveSpeed = 1.0f;
    GameObject* root = Build(h);
    const std::string what = root->GetName() + std::string(" by ") + c.tag;
    World().Step(2);
    const int confetti = Spawned(CrowdHazardGate::kConfettiPrefab);
    // A dynamic body with the tag, put where the hazard's body is.
    GameObject* intruder = GameObject::Create("Intruder");
    intruder->SetTag(c.tag);
    intruder->GetTransform()->SetPosition(BodyAt(root));
    auto* body = intruder->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    intruder->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    const Vec3 before = BodyAt(root);
    World().Step(4);
    EXPECT_EQ(root->ActiveSelf(), !c.taken) << what;
    EXPECT_EQ(Spawned(CrowdHazardGate::kConfettiPrefab), confetti + (c.taken && c.kind == K::DiamondStable ? 1 : 0))
        << what;
    if (!c.taken) {
      EXPECT_NEAR(glm::length(BodyAt(root) - before), 0.0f, 0.05f) << what << " keeps its path";
    }
    engine::Destroy(intruder);
    engine::Destroy(root);
    World().Step(1);
  }
}

// A member the saw sweeps through dies once, as by a car; the saw keeps cutting and the dead do
// not die again.
TEST_F(HazardTest, AMemberTouchingASawDiesOnce) {
  Restart(1, {0, 100});
  EventCounts& events = Listen();
  World().Step(2);
  CrowdAIController* member = crowd_->CrowdLeader.Get();
  ASSERT_NE(member, nullptr);
  const Vec3 at = member->GetTransform()->GetPosition();
  ASSERT_NEAR(at.z, 0.0f, 0.3f);
  CrowdHazard h = Hazard(K::SawStraight);
  h.from = {at.x - 4.0f, 1.0f};
  h.to = {at.x + 4.0f, 1.0f};
  h.totalTime = 1.0f;
  h.rotateSpeed = 360.0f;
  GameObject* saw = Build(h);
  World().StepScaledSeconds(1.0);
  EXPECT_TRUE(member->IsDead());
  EXPECT_EQ(member->LastHitCar(), Collidable(saw)->BodyTransform()->GetGameObject());
  EXPECT_EQ(events.die + events.allDie, 1);
  World().StepScaledSeconds(2.0);
  EXPECT_EQ(events.die + events.allDie, 1);
  EXPECT_TRUE(saw->ActiveSelf());
}

// Values a hazard needs positive are refused as it is prepared: a line names the hazard and the
// field, and it stands where it was built (a gun never fires).
TEST_F(HazardTest, AHazardWithATimeThatIsNotPositiveIsRefusedAndStandsStill) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    K kind;
    float totalTime;
    float fireInterval;
    float releaseTime;
    const char* log;
  };
  const Case cases[] = {
      {K::SawCircle, 0.0f, 1.0f, 1.0f, "SawObstacleCircleMoveController: _moveTotalTime"},
      {K::DiamondCircle, -2.0f, 1.0f, 1.0f, "DiamondSupportCircleMoveController: _moveTotalTime"},
      {K::GunCircle, nan, 1.0f, 1.0f, "GunObstacleCircleMoveController: _moveTotalTime"},
      {K::GunCircle, 4.0f, 0.0f, 1.0f, "GunObstacleCircleMoveController: the fire interval"},
      {K::GunStraight, 2.0f, -1.0f, 1.0f, "GunObstacleStraightMoveController: the fire interval"},
      {K::SawStraight, 0.0f, 1.0f, 1.0f, "SawObstacleStraightMoveController: _moveTotalTime"},
      {K::Shredder, 1.0f, 1.0f, 0.0f, "ShredderObstacleStraightMoveController: _moveReleaseTime"},
  };
  for (const Case& c : cases) {
    World().ClearLog();
    CrowdHazard h = Hazard(c.kind);
    h.from = {-1, 3};
    h.to = {1, 3};
    h.centre = {0, 3};
    h.radius = 1.0f;
    h.totalTime = c.totalTime;
    h.fireInterval = c.fireInterval;
    h.releaseTime = c.releaseTime;
    GameObject* root = Build(h);
    EXPECT_TRUE(World().HasLog(c.log)) << c.log;
    const Vec3 built = BodyAt(root);
    World().StepScaledSeconds(1.5);
    ExpectNear(BodyAt(root), built, 1e-5f, c.log);
    if (auto* gun = root->GetComponent<GunObstacleController>()) {
      EXPECT_TRUE(gun->GunProjectiles().empty()) << c.log;
    }
    engine::Destroy(root);
    World().Step(1);
  }
}

// Every course gets a fresh gate: supports taken in one run stand again in the next.
TEST_F(CrowdSceneTest, AFreshCourseBringsBackTheGateWithItsSupports) {
  GameObject* gate = level_->HazardGate();
  ASSERT_NE(gate, nullptr);
  auto* support = gate->GetComponentInChildren<DiamondSupportStableController>();
  ASSERT_NE(support, nullptr);
  support->OnHitPlayerWithTriggerEnter(nullptr);
  EXPECT_FALSE(support->GetGameObject()->ActiveSelf());
  ASSERT_TRUE(level_->StartCourse(level_->Courses().courses.back().id));
  World().Step(2);
  GameObject* fresh = level_->HazardGate();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, gate);
  auto* again = fresh->GetComponentInChildren<DiamondSupportStableController>();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->GetGameObject()->ActiveSelf());
}

// A wrapper on a child collider hands its contacts to the collidable above it; without one they
// are dropped quietly.
TEST_F(HazardTest, AChildColliderReportsToTheCollidableAboveItThroughItsWrapper) {
  auto intrude = [&](const Vec3& at) {
    GameObject* intruder = GameObject::Create("Intruder");
    intruder->SetTag("Leader");
    intruder->GetTransform()->SetPosition(at);
    intruder->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    intruder->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    return intruder;
  };
  auto childTrigger = [](GameObject* parent, const Vec3& at) {
    GameObject* child = GameObject::Create("Trigger", parent->GetTransform());
    child->GetTransform()->SetPosition(at);
    auto* sphere = child->AddComponent<engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.5f);
    child->AddComponent<CollidableCollisionWrapper>();
    return child;
  };
  GameObject* support = GameObject::Create("Support");
  support->AddComponent<DiamondSupportStableController>()->_isParticleEnabled = false;
  GameObject* grandchild = childTrigger(childTrigger(support, {0, 3, 0}), {0, 3, 0});
  GameObject* lone = childTrigger(GameObject::Create("Nothing"), {4, 3, 0});
  World().Step(1);
  EXPECT_EQ(grandchild->GetComponent<CollidableCollisionWrapper>()->Collidable(),
            support->GetComponent<BaseCollidableController>());
  EXPECT_EQ(lone->GetComponent<CollidableCollisionWrapper>()->Collidable(), nullptr);
  World().ClearLog();
  intrude({0, 3, 0});
  intrude({4, 3, 0});
  World().Step(3);
  EXPECT_FALSE(support->ActiveSelf());
  EXPECT_TRUE(lone->ActiveInHierarchy());
  EXPECT_EQ(World().CountLog(engine::LogType::Exception), 0);
  EXPECT_EQ(World().CountLog(engine::LogType::Error), 0);
}

TEST(CollidablePathTest, PingPongRunsUpAndBackWithAPeriodOfTwo) {
  struct Case {
    double t;
    float expected;
  };
  for (const Case& c : {Case{0, 0}, Case{0.25, 0.25}, Case{1, 1}, Case{1.5, 0.5}, Case{2, 0}, Case{3.75, 0.25},
                        Case{-0.25, 0.25}, Case{std::nan(""), 0}}) {
    EXPECT_FLOAT_EQ(CollidablePath::PingPong(c.t), c.expected) << c.t;
  }
}

}  // namespace
}  // namespace orvane
