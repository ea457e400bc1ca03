#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

using ::testing_support::DynamicBox;
using ::testing_support::DynamicSphere;
using ::testing_support::StaticBox;

constexpr float kStep = 1.0f / 60.0f;

class RigidbodyTest : public ::testing::Test {
 protected:
  static testing_support::WorldOptions Options() {
    testing_support::WorldOptions o;
    o.fixedDeltaTime = kStep;
    return o;
  }
  void Ground() { StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
  testing_support::HeadlessWorld world_{Options()};
};

TEST_F(RigidbodyTest, AnImpulseWakesASleepingBody) {
  Ground();
  Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 0, 2.0f);
  ASSERT_TRUE(world_.StepUntil([&] { return box->IsSleeping(); }, 60 * 5));

  box->AddForce({0, 8, 0}, ForceMode::Impulse);
  EXPECT_FALSE(box->IsSleeping());
  EXPECT_NEAR(box->GetVelocity().y, 4.0f, 1e-4f);  // impulse / mass
  world_.StepSeconds(0.2);
  EXPECT_GT(box->GetTransform()->GetPosition().y, 1.0f);

  // Sleeping on demand stops the body; waking lets gravity act again.
  box->Sleep();
  EXPECT_TRUE(box->IsSleeping());
  EXPECT_EQ(box->GetVelocity(), Vec3(0));
  const float held = box->GetTransform()->GetPosition().y;
  world_.StepSeconds(0.2);
  EXPECT_EQ(box->GetTransform()->GetPosition().y, held);
  box->WakeUp();
  world_.StepSeconds(0.2);
  EXPECT_LT(box->GetTransform()->GetPosition().y, held);
}

TEST_F(RigidbodyTest, TakingAwayARestingBodyLetsWhatLiesOnItFall) {
  Ground();
  Rigidbody* lower = DynamicBox("Lower", {0, 0.5f, 0});
  Rigidbody* upper = DynamicBox("Upper", {0, 1.5f, 0});
  ASSERT_TRUE(world_.StepUntil([&] { return lower->IsSleeping() && upper->IsSleeping(); }, 60 * 5));

  lower->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(lower->IsInSimulation());
  world_.StepSeconds(1.0);
  EXPECT_NEAR(upper->GetTransform()->GetPosition().y, 0.5f, 0.05f);
  EXPECT_NEAR(lower->GetTransform()->GetPosition().y, 0.5f, 0.05f);  // out of the simulation: stays put
}

TEST_F(RigidbodyTest, DestroyingManyBodiesAtOnceLetsEveryOneRestingOnThemFall) {
  Ground();
  // Ten towers of three; the bottom and middle boxes of every tower go in one frame.
  std::vector<Rigidbody*> bottoms, middles, tops;
  for (int i = 0; i < 10; ++i) {
    const float x = -9.0f + 2.0f * static_cast<float>(i);
    bottoms.push_back(DynamicBox("Bottom", {x, 0.5f, 0}));
    middles.push_back(DynamicBox("Middle", {x, 1.5f, 0}));
    tops.push_back(DynamicBox("Top", {x, 2.5f, 0}));
  }
  ASSERT_TRUE(world_.StepUntil([&] { return tops.back()->IsSleeping() && bottoms.front()->IsSleeping(); }, 60 * 10));
  const std::size_t before = PhysicsWorld::Current().BodyCount();
  // Every tower touches the ground, and each box the next: three pairs a tower.
  ASSERT_EQ(PhysicsWorld::Current().PairCount(), 30u);
  for (std::size_t i = 0; i < bottoms.size(); ++i) {
    Destroy(bottoms[i]->GetGameObject());
    Destroy(middles[i]->GetGameObject());
  }
  EXPECT_EQ(PhysicsWorld::Current().BodyCount(), before - 20);
  // The pairs of the destroyed boxes went with them; the tops now touch nothing.
  EXPECT_EQ(PhysicsWorld::Current().PairCount(), 0u);
  world_.StepSeconds(1.5);
  for (Rigidbody* top : tops) EXPECT_NEAR(top->GetTransform()->GetPosition().y, 0.5f, 0.05f);
  // Bodies that join after the removals take part as usual.
  Rigidbody* late = DynamicBox("Late", {0, 3.0f, 0});
  world_.StepSeconds(1.5);
  EXPECT_NEAR(late->GetTransform()->GetPosition().y, 0.5f, 0.05f);
  EXPECT_EQ(PhysicsWorld::Current().BodyCount(), before - 19);
}

TEST_F(RigidbodyTest, ABodyWithoutEnabledCollidersKeepsItsStateUntilItReturns) {
  Rigidbody* body = DynamicBox("Box", {0, 10, 0});
  body->SetUseGravity(false);
  body->SetVelocity({1, 0, 0});
  world_.StepSeconds(1.0);
  auto* collider = body->GetComponent<BoxCollider>();
  collider->SetEnabled(false);
  const Vec3 parked = body->GetTransform()->GetPosition();
  EXPECT_NEAR(body->GetVelocity().x, 1.0f, 1e-4f);
  body->AddForce({0, 0, 2}, ForceMode::Impulse);  // kept in the velocity while out
  world_.StepSeconds(1.0);
  EXPECT_EQ(body->GetTransform()->GetPosition(), parked);

  collider->SetEnabled(true);
  EXPECT_TRUE(body->IsInSimulation());
  EXPECT_NEAR(body->GetVelocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(body->GetVelocity().z, 2.0f, 1e-4f);
  world_.StepSeconds(1.0);
  EXPECT_NEAR(body->GetTransform()->GetPosition().x, parked.x + 1.0f, 0.02f);
}

TEST_F(RigidbodyTest, CollidersOnChildObjectsMakeOneBody) {
  Ground();
  GameObject* root = GameObject::Create("Dumbbell");
  root->GetTransform()->SetPosition({0, 3, 0});
  for (float x : {-1.0f, 1.0f}) {
    GameObject* end = GameObject::Create("End", root->GetTransform());
    end->GetTransform()->SetLocalPosition({x, 0, 0});
    end->AddComponent<SphereCollider>()->SetRadius(0.5f);
  }
  auto* rb = root->AddComponent<Rigidbody>();
  EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 2u);  // the ground and the dumbbell
  world_.StepSeconds(2.0);
  EXPECT_NEAR(root->GetTransform()->GetPosition().y, 0.5f, 0.05f);
  EXPECT_EQ(rb->GetTransform()->GetChild(0)->GetLocalPosition(), Vec3(-1, 0, 0));

  // Without its Rigidbody the colliders stay where they are as static ones.
  rb->SetEnabled(false);
  EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 3u);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody.Get(), nullptr);
}

// A level's items leave and new ones come in their place by the hundred; the new bodies take over
// the records and Bullet bodies the old ones left, and nothing of the old ones' settings, motion,
// shapes or triggers may stay with them.
TEST_F(RigidbodyTest, BodiesMadeAfterOthersLeftTakeNothingFromThem) {
  Ground();
  std::vector<GameObject*> old;
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>(i % 4) * 3.0f - 4.5f;
    const float z = static_cast<float>(i / 4) * 3.0f - 3.0f;
    Rigidbody* rb = DynamicBox("Old", {x, 4, z}, {2, 0.5f, 2});
    GameObject* go = rb->GetGameObject();
    // A compound with a trigger riding on it, and settings far from a new body's.
    GameObject* arm = GameObject::Create("Arm", go->GetTransform());
    arm->GetTransform()->SetLocalPosition({0, 1, 0});
    arm->AddComponent<SphereCollider>()->SetRadius(0.6f);
    GameObject* sensor = GameObject::Create("Sensor", go->GetTransform());
    auto* trigger = sensor->AddComponent<BoxCollider>();
    trigger->SetSize({3, 3, 3});
    trigger->SetIsTrigger(true);
    switch (i % 4) {
      case 0: rb->SetIsKinematic(true); break;
      case 1: rb->SetUseGravity(false); break;
      case 2: rb->SetConstraints(RigidbodyConstraints::FreezeAll); break;
      default: rb->SetDrag(20); break;
    }
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    rb->SetMass(50);
    rb->SetVelocity({3, 7, -2});
    rb->SetAngularVelocity({5, 0, 5});
    old.push_back(go);
  }
  world_.StepSeconds(0.5);
  for (GameObject* go : old) Destroy(go);
  world_.Step();
  ASSERT_EQ(PhysicsWorld::Current().BodyCount(), 1u);

  std::vector<Rigidbody*> fresh;
  for (int i = 0; i < 12; ++i) {
    fresh.push_back(DynamicBox("New", {static_cast<float>(i) * 1.5f - 8.0f, 10, 0}));
  }
  EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 13u);
  world_.StepSeconds(0.5);
  for (Rigidbody* rb : fresh) {
    // Falling freely from rest: no drag, no frozen axis, the world's gravity, no old velocity.
    EXPECT_NEAR(rb->GetVelocity().y, -9.81f * 0.5f, 0.1f);
    EXPECT_NEAR(rb->GetVelocity().x, 0.0f, 1e-4f);
    EXPECT_EQ(rb->GetAngularVelocity(), Vec3(0));
    rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  }
  world_.StepSeconds(3.0);
  for (Rigidbody* rb : fresh) {
    // Each rests on the ground with its own unit box (no old shape, not a trigger, turning freely).
    EXPECT_NEAR(rb->GetTransform()->GetPosition().y, 0.5f, 0.05f);
    EXPECT_GT(std::fabs(glm::eulerAngles(rb->GetTransform()->GetRotation()).y), 0.1f);
    RaycastHit hit;
    const Vec3 above = rb->GetTransform()->GetPosition() + Vec3(0, 5, 0);
    ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody.Get(), rb);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.06f);
  }
}

TEST_F(RigidbodyTest, GravityKinematicAndConstraintsHoldABody) {
  struct Case {
    const char* name;
    void (*setup)(Rigidbody*);
  };
  const Case cases[] = {
      {"no gravity", [](Rigidbody* rb) { rb->SetUseGravity(false); }},
      {"kinematic", [](Rigidbody* rb) { rb->SetIsKinematic(true); }},
      {"frozen height", [](Rigidbody* rb) { rb->SetConstraints(RigidbodyConstraints::FreezePositionY); }},
  };
  float x = 0;
  for (const Case& c : cases) {
    Rigidbody* rb = DynamicBox(c.name, {x, 5, 0});
    c.setup(rb);
    x += 3;
  }
  Rigidbody* free = DynamicBox("free", {x, 5, 0});
  world_.StepSeconds(1.0);
  for (const Case& c : cases) {
    GameObject* go = GameObject::Find(c.name);
    ASSERT_NE(go, nullptr);
    EXPECT_NEAR(go->GetTransform()->GetPosition().y, 5.0f, 1e-4f) << c.name;
  }
  EXPECT_LT(free->GetTransform()->GetPosition().y, 1.0f);

  // A kinematic body ignores forces; leaving kinematic hands it back to gravity.
  Rigidbody* kinematic = GameObject::Find("kinematic")->GetComponent<Rigidbody>();
  kinematic->AddForce({0, 100, 0}, ForceMode::Impulse);
  EXPECT_EQ(kinematic->GetVelocity(), Vec3(0));
  kinematic->SetIsKinematic(false);
  world_.StepSeconds(0.5);
  EXPECT_LT(kinematic->GetTransform()->GetPosition().y, 4.0f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyByOneOverOnePlusDragTimesTheStep) {
  Rigidbody* body = DynamicBox("Box", {0, 0, 0});
  body->SetUseGravity(false);
  body->SetDrag(3.0f);
  body->SetVelocity({6, 0, 0});
  world_.Step();
  EXPECT_NEAR(body->GetVelocity().x, 6.0f / (1.0f + 3.0f * kStep), 1e-3f);
  world_.StepSeconds(1.0);
  const auto steps = static_cast<float>(PhysicsWorld::Current().StepCount());
  EXPECT_NEAR(body->GetVelocity().x, 6.0f * std::pow(1.0f / (1.0f + 3.0f * kStep), steps), 1e-3f);
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyThatDiscreteLetsThrough) {
  StaticBox("ThinWall", {0, 0, 10}, {10, 10, 0.05f});
  Rigidbody* discrete = DynamicSphere("Discrete", {-2, 0, 0}, 0.2f);
  Rigidbody* continuous = DynamicSphere("Continuous", {2, 0, 0}, 0.2f);
  continuous->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
  for (Rigidbody* rb : {discrete, continuous}) {
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 200});
  }
  world_.StepSeconds(0.5);
  EXPECT_GT(discrete->GetTransform()->GetPosition().z, 10.0f);
  EXPECT_LT(continuous->GetTransform()->GetPosition().z, 10.0f);
  EXPECT_EQ(continuous->GetCollisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
}

TEST_F(RigidbodyTest, AWorldThatSweepsFastBodiesStopsDiscreteOnesToo) {
  StaticBox("ThinWall", {0, 0, 10}, {10, 10, 0.05f});
  Rigidbody* early = DynamicSphere("Early", {-2, 0, 0}, 0.2f);
  PhysicsWorld::Current().SetSweepsFastDiscreteBodies(true);
  Rigidbody* late = DynamicSphere("Late", {2, 0, 0}, 0.2f);
  EXPECT_TRUE(PhysicsWorld::Current().GetSweepsFastDiscreteBodies());
  for (Rigidbody* rb : {early, late}) {
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 200});
  }
  world_.StepSeconds(0.5);
  // Bodies there before the switch and bodies added after it; their own mode stays discrete.
  for (Rigidbody* rb : {early, late}) {
    EXPECT_LT(rb->GetTransform()->GetPosition().z, 10.0f) << rb->GetGameObject()->GetName();
    EXPECT_EQ(rb->GetCollisionDetectionMode(), CollisionDetectionMode::Discrete);
  }
  // Switched off again, a discrete body tunnels as before.
  PhysicsWorld::Current().SetSweepsFastDiscreteBodies(false);
  early->GetTransform()->SetPosition({-2, 0, 0});
  early->SetVelocity({0, 0, 200});
  world_.StepSeconds(0.5);
  EXPECT_GT(early->GetTransform()->GetPosition().z, 10.0f);
}

TEST_F(RigidbodyTest, RefusesNonsenseValues) {
  Rigidbody* body = DynamicBox("Box", {0, 0, 0});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  body->SetMass(-2);
  body->SetMass(nan);
  EXPECT_EQ(body->GetMass(), 1.0f);
  body->SetVelocity({nan, 0, 0});
  body->AddForce({0, std::numeric_limits<float>::infinity(), 0}, ForceMode::Impulse);
  body->MovePosition({nan, 0, 0});
  body->MoveRotation(Quat(0, 0, 0, 0));
  body->SetDrag(-1);
  EXPECT_EQ(body->GetDrag(), 0.0f);
  EXPECT_EQ(world_.CountLog(LogType::Error, "Rigidbody"), 6);
  world_.Step();
  EXPECT_TRUE(std::isfinite(body->GetTransform()->GetPosition().x));
  EXPECT_EQ(body->GetVelocity().x, 0.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A push off the centre both moves the body and spins it by the lever arm; at the centre it only
// moves it.
TEST_F(RigidbodyTest, AForceAtAPointPushesAndTurnsByItsLeverArm) {
  world_.Engine();
  Rigidbody* centred = DynamicBox("Centred", {-5, 5, 0}, {1, 1, 1}, 0, 2.0f);
  Rigidbody* offset = DynamicBox("Offset", {5, 5, 0}, {1, 1, 1}, 0, 2.0f);
  centred->SetUseGravity(false);
  offset->SetUseGravity(false);
  world_.Step(1);
  centred->AddForceAtPosition({0, 0, 4}, {-5, 5, 0}, ForceMode::Impulse);
  offset->AddForceAtPosition({0, 0, 4}, {5.5f, 5, 0}, ForceMode::Impulse);
  EXPECT_NEAR(centred->GetVelocity().z, 2.0f, 1e-4f);
  EXPECT_NEAR(offset->GetVelocity().z, 2.0f, 1e-4f);
  EXPECT_NEAR(glm::length(centred->GetAngularVelocity()), 0.0f, 1e-5f);
  // Lever (0.5, 0, 0) × push (0, 0, 4) turns about -y.
  EXPECT_LT(offset->GetAngularVelocity().y, -1.0f);
  offset->AddForceAtPosition({0, std::numeric_limits<float>::quiet_NaN(), 0}, {5, 5, 0}, ForceMode::Impulse);
  EXPECT_NEAR(offset->GetVelocity().z, 2.0f, 1e-4f);
  EXPECT_EQ(world_.CountLog(LogType::Error, "not finite"), 1);
}

}  // namespace
}  // namespace engine
