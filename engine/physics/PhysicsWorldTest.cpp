#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/SphereCollider.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

using ::testing_support::DynamicBox;
using ::testing_support::Enclosure;
using ::testing_support::StaticBox;

constexpr float kStep = 1.0f / 60.0f;

testing_support::WorldOptions Options(int seed = 1) {
  testing_support::WorldOptions o;
  o.seed = seed;
  o.fixedDeltaTime = kStep;
  return o;
}

// A mixed pile: boxes, spheres, capsules, and convex hulls of cylinders and cones, on a jittered
// grid with random rotations, drawn from the engine's generator.
std::vector<Ref<Rigidbody>> DropGrid(int count, float spacing, float baseY) {
  static const auto cylinder = std::make_shared<const Mesh>(PrimitiveMesh::Cylinder(0.6f, 0.8f, 12));
  static const auto cone = std::make_shared<const Mesh>(PrimitiveMesh::Cone(0.7f, 0.8f, 12));
  std::vector<Ref<Rigidbody>> out;
  for (int i = 0; i < count; ++i) {
    const int column = i % 5;
    const int row = (i / 5) % 5;
    const int level = i / 25;
    GameObject* go = GameObject::Create("Item" + std::to_string(i));
    go->GetTransform()->SetPosition({(column - 2) * spacing + Random::Range(-0.2f, 0.2f),
                                     baseY + level * spacing + Random::Range(-0.2f, 0.2f),
                                     (row - 2) * spacing + Random::Range(-0.2f, 0.2f)});
    go->GetTransform()->SetRotation(glm::normalize(
        Quat(Random::Value() + 0.1f, Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f))));
    switch (i % 5) {
      case 0: go->AddComponent<BoxCollider>()->SetSize({0.7f, 0.5f, 0.6f}); break;
      case 1: go->AddComponent<SphereCollider>()->SetRadius(0.35f); break;
      case 2: {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(0.25f);
        c->SetHeight(0.9f);
        break;
      }
      case 3: go->AddComponent<MeshCollider>()->SetMesh(cylinder); break;
      default: go->AddComponent<MeshCollider>()->SetMesh(cone); break;
    }
    for (Collider* c : go->GetComponents<Collider>()) c->SetMaterial({0.6f, 0.0f, 0.05f});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0.5f);
    out.emplace_back(rb);
  }
  return out;
}

TEST(PhysicsPileTest, HundredBodiesComeToRestInsideTheBoxEvenWhenThrownAtTheCeiling) {
  testing_support::HeadlessWorld world(Options());
  const Enclosure box{4, 4, 10, 1.0f};
  box.Build();
  auto bodies = DropGrid(100, 1.2f, 1.0f);
  ASSERT_EQ(PhysicsWorld::Current().BodyCount(), 106u);

  world.StepSeconds(4.0);
  // Throw the pile straight up at the ceiling, as the shuffle does, then let it come down.
  for (auto& rb : bodies) rb->SetVelocity({0, Random::Range(8.0f, 16.0f), 0});
  for (int frame = 0; frame < 60 * 8; ++frame) {
    world.Step();
    for (auto& rb : bodies) {
      // A fast body may sink into a wall for a step; past the wall's middle it would be lost.
      ASSERT_TRUE(box.Contains(rb->GetTransform()->GetPosition(), box.thickness / 2))
          << rb->GetGameObject()->GetName() << " went through a wall at frame " << frame;
    }
  }
  for (auto& rb : bodies) {
    EXPECT_TRUE(box.Contains(rb->GetTransform()->GetPosition())) << rb->GetGameObject()->GetName();
    EXPECT_LT(glm::length(rb->GetVelocity()), 0.5f) << rb->GetGameObject()->GetName();
  }
}

// The poses of every body, bit for bit.
std::uint64_t HashPoses(const std::vector<Ref<Rigidbody>>& bodies) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (const auto& rb : bodies) {
    const Vec3 p = rb->GetTransform()->GetPosition();
    const Quat q = rb->GetTransform()->GetRotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(f);
  }
  return h;
}

std::uint64_t RunPile(int seed) {
  testing_support::HeadlessWorld world(Options(seed));
  Enclosure{3, 3, 10, 0.5f}.Build();
  auto bodies = DropGrid(60, 1.1f, 1.0f);
  world.StepSeconds(3.0);
  bodies[7]->AddForce({2, 6, 1}, ForceMode::Impulse);
  bodies[12]->GetTransform()->SetPosition({0, 6, 0});
  world.StepSeconds(2.0);
  return HashPoses(bodies);
}

TEST(PhysicsDeterminismTest, OneSeedGivesTheSamePosesAndAnotherSeedDoesNot) {
  const std::uint64_t first = RunPile(7);
  EXPECT_EQ(first, RunPile(7));
  EXPECT_NE(first, RunPile(8));
}

// Sets a kinematic body's transform once per fixed step, as game code or a tween would.
class Slider : public Component {
 public:
  Vec3 velocity{0};
  void FixedUpdate() override {
    Transform* t = GetTransform();
    t->SetPosition(t->GetPosition() + velocity * Time::FixedDeltaTime());
  }
};

TEST(PhysicsKinematicTest, AWallMovedByItsTransformPushesBodiesAndNeverLetsThemThrough) {
  testing_support::HeadlessWorld world(Options());
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 10});
  GameObject* wall = StaticBox("Wall", {-3, 1, 0}, {0.5f, 2, 6});
  auto* wallBody = wall->AddComponent<Rigidbody>();
  wallBody->SetIsKinematic(true);
  std::vector<Ref<Rigidbody>> boxes;
  for (int i = 0; i < 3; ++i) boxes.emplace_back(DynamicBox("Box" + std::to_string(i), {-1.5f + i * 1.5f, 0.5f, 0}));
  world.StepSeconds(3.0);
  for (auto& b : boxes) ASSERT_TRUE(b->IsSleeping());

  wall->AddComponent<Slider>()->velocity = {2, 0, 0};
  world.StepSeconds(3.0);
  const float wallX = wall->GetTransform()->GetPosition().x;
  EXPECT_NEAR(wallX, 3.0f, 0.05f);
  EXPECT_NEAR(wallBody->GetVelocity().x, 2.0f, 1e-3f);  // the motion is the kinematic body's velocity
  for (auto& b : boxes) {
    const float x = b->GetTransform()->GetPosition().x;
    EXPECT_GT(x, wallX + 0.25f + 0.5f - 0.1f) << b->GetGameObject()->GetName() << " is in or behind the wall";
  }
}

TEST(PhysicsKinematicTest, AKinematicWallAtRestLetsWhatLeansOnItSleepAndWakesItWhenItMoves) {
  testing_support::HeadlessWorld world(Options());
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 10});
  GameObject* wall = StaticBox("Wall", {-2.25f, 1, 0}, {0.5f, 2, 6});
  auto* wallBody = wall->AddComponent<Rigidbody>();
  wallBody->SetIsKinematic(true);
  // Leaning on the wall, and a row of others pressed against the first.
  std::vector<Ref<Rigidbody>> boxes;
  for (int i = 0; i < 3; ++i) boxes.emplace_back(DynamicBox("Box" + std::to_string(i), {-1.5f + i * 1.0f, 0.5f, 0}));
  // Held in the air by nothing but being kinematic.
  auto* held = DynamicBox("Held", {6, 5, 0});
  held->SetIsKinematic(true);
  world.StepSeconds(3.0);
  EXPECT_TRUE(wallBody->IsSleeping());
  EXPECT_TRUE(held->IsSleeping());
  for (auto& b : boxes) EXPECT_TRUE(b->IsSleeping()) << b->GetGameObject()->GetName();

  // Moved slowly by its transform, it wakes the sleeping row and pushes it along, never through.
  wall->AddComponent<Slider>()->velocity = {0.25f, 0, 0};
  world.StepSeconds(4.0);
  const float face = wall->GetTransform()->GetPosition().x + 0.25f;
  EXPECT_NEAR(face, -2.0f + 1.0f, 0.02f);
  EXPECT_FALSE(wallBody->IsSleeping());
  EXPECT_GT(boxes[0]->GetTransform()->GetPosition().x, face + 0.5f - 0.05f);
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    EXPECT_GT(boxes[i]->GetTransform()->GetPosition().x, boxes[i - 1]->GetTransform()->GetPosition().x + 0.95f);
  }
  // Stopped, the wall and the row fall asleep again.
  wall->GetComponent<Slider>()->velocity = Vec3(0);
  world.StepSeconds(3.0);
  EXPECT_TRUE(wallBody->IsSleeping());
  for (auto& b : boxes) EXPECT_TRUE(b->IsSleeping()) << b->GetGameObject()->GetName();
  // A sleeping kinematic body that turns dynamic falls at once.
  held->SetIsKinematic(false);
  world.StepSeconds(0.2);
  EXPECT_LT(held->GetTransform()->GetPosition().y, 5.0f - 0.1f);
}

TEST(PhysicsKinematicTest, MovePositionSweepsAKinematicBodyAndPushesWhatItMeets) {
  testing_support::HeadlessWorld world(Options());
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 10});
  auto* pusher = DynamicBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
  pusher->SetIsKinematic(true);
  auto* box = DynamicBox("Box", {0, 0.5f, 0});
  world.StepSeconds(0.5);
  for (int i = 0; i < 90; ++i) {
    pusher->MovePosition(pusher->GetPosition() + Vec3(1.5f * kStep, 0, 0));
    world.Step();
  }
  EXPECT_NEAR(pusher->GetTransform()->GetPosition().x, 0.25f, 0.02f);
  EXPECT_GT(box->GetTransform()->GetPosition().x, 1.1f);
}

TEST(PhysicsFrameLoopTest, StepsOncePerFixedStepAndNotWhilePaused) {
  testing_support::WorldOptions o;
  o.fixedDeltaTime = 0.02f;
  testing_support::HeadlessWorld world(o);
  auto* body = DynamicBox("Box", {0, 10, 0});
  PhysicsWorld& physics = PhysicsWorld::Current();
  world.StepSeconds(1.0);
  EXPECT_EQ(physics.StepCount(), world.Engine().GetTime().fixedStepCount);
  EXPECT_EQ(physics.StepCount(), 50);
  // Free fall over 50 steps of 0.02 s (semi-implicit Euler): y = 10 - g dt² n(n+1)/2.
  EXPECT_NEAR(body->GetTransform()->GetPosition().y, 10.0f - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);

  world.SetTimeScale(0);
  const Vec3 before = body->GetTransform()->GetPosition();
  world.StepSeconds(1.0);
  EXPECT_EQ(physics.StepCount(), 50);
  EXPECT_EQ(body->GetTransform()->GetPosition(), before);
}

TEST(PhysicsSyncTest, TransformsMovedByGameCodeMoveTheirBodies) {
  testing_support::HeadlessWorld world(Options());
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  auto* box = DynamicBox("Box", {0, 0.5f, 0});
  GameObject* post = StaticBox("Post", {5, 1, 0}, {1, 2, 1});
  world.StepSeconds(3.0);
  ASSERT_TRUE(box->IsSleeping());

  // A sleeping body placed in the air wakes and falls from there.
  box->GetTransform()->SetPosition({-5, 4, 0});
  world.Step();
  EXPECT_FALSE(box->IsSleeping());
  world.StepSeconds(2.0);
  EXPECT_NEAR(box->GetTransform()->GetPosition().x, -5.0f, 1e-3f);
  EXPECT_NEAR(box->GetTransform()->GetPosition().y, 0.5f, 0.05f);

  // A static collider follows its transform; queries see it once synchronised.
  post->GetTransform()->SetPosition({5, 1, 6});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 1, -10}, {0, 0, 1}, hit, 30));
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);  // as of the last step
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({5, 1, -10}, {0, 0, 1}, hit, 30));
  EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
}

// A static collider whose centre is off its object (a wall whose object marks its face) stands
// where its centre is, turned and scaled with the object, for bodies and queries alike, and moves
// with the object.
TEST(PhysicsSyncTest, AStaticColliderOffItsObjectStandsAndMovesWhereItsCentreIs) {
  struct Case {
    float scale;
    Vec3 centre;  // in the world, with the object at the origin turned 90 degrees about Y
    Vec3 half;    // world half extents
  };
  // The collider: size (1, 2, 4) and centre (3, 1, 0) on the object, scaled; the turn takes local
  // X to world -Z and local Z to world X.
  for (const Case& c : {Case{1, {0, 1, -3}, {2, 1, 0.5f}}, Case{2, {0, 2, -6}, {4, 2, 1}}}) {
    SCOPED_TRACE(c.scale);
    testing_support::HeadlessWorld world(Options());
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetRotation(EulerToQuat({0, 90, 0}));
    wall->GetTransform()->SetLocalScale(Vec3(c.scale));
    auto* box = wall->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 4});
    box->SetCenter({3, 1, 0});
    Rigidbody* falling = DynamicBox("Falling", c.centre + Vec3(0, c.half.y + 3, 0));
    world.StepSeconds(3.0);
    EXPECT_NEAR(falling->GetTransform()->GetPosition().y, c.centre.y + c.half.y + 0.5f, 0.05f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.centre - Vec3(10, 0, 0), {1, 0, 0}, hit, 30));
    EXPECT_EQ(hit.collider.Get(), box);
    EXPECT_NEAR(hit.point.x, -c.half.x, 1e-3f);

    wall->GetTransform()->SetPosition({0, 0, 10});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(c.centre - Vec3(10, 0, 0), {1, 0, 0}, hit, 30));
    ASSERT_TRUE(Physics::Raycast(c.centre + Vec3(-10, 0, 10), {1, 0, 0}, hit, 30));
    EXPECT_NEAR(hit.point.x, -c.half.x, 1e-3f);
    // What rested on it falls once it has gone.
    world.StepSeconds(1.0);
    EXPECT_LT(falling->GetTransform()->GetPosition().y, c.centre.y);
  }
}

// Bodies of one size share their shape: scaling one of them (or a part of a compound) grows that
// one alone, and a shape outlives the world's letting go of sizes no body holds any more (many
// sizes made and destroyed in between).
TEST(PhysicsSyncTest, BodiesOfOneSizeKeepTheirOwnSizeWhenOneOfThemIsScaled) {
  enum class Kind { Box, Sphere, Capsule, CompoundPart };
  for (const Kind kind : {Kind::Box, Kind::Sphere, Kind::Capsule, Kind::CompoundPart}) {
    SCOPED_TRACE(static_cast<int>(kind));
    testing_support::HeadlessWorld world(Options());
    // Two alike bodies side by side, each 1 high (a capsule 2) with its base on y = 0; their
    // colliders sit on `scaled`, which is the object itself or a part of it.
    auto make = [&](const std::string& name, float x) {
      GameObject* go = GameObject::Create(name);
      go->GetTransform()->SetPosition({x, kind == Kind::Capsule ? 1.0f : 0.5f, 0});
      GameObject* holder = go;
      if (kind == Kind::CompoundPart) {
        go->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        holder = GameObject::Create(name + "Part", go->GetTransform());
      }
      switch (kind) {
        case Kind::Sphere: holder->AddComponent<SphereCollider>()->SetRadius(0.5f); break;
        case Kind::Capsule: {
          auto* c = holder->AddComponent<CapsuleCollider>();
          c->SetRadius(0.5f);
          c->SetHeight(2.0f);
          break;
        }
        case Kind::Box:
        case Kind::CompoundPart: holder->AddComponent<BoxCollider>(); break;
      }
      go->AddComponent<Rigidbody>()->SetIsKinematic(true);
      return holder->GetTransform();
    };
    Transform* a = make("A", 0);
    make("B", 5);
    // A part scaled on its own is picked up while its body is awake.
    auto rescale = [&](float scale) {
      a->SetLocalScale(Vec3(scale));
      a->GetGameObject()->GetComponentInParent<Rigidbody>()->WakeUp();
      world.Step();
    };
    const float baseTop = kind == Kind::Capsule ? 2.0f : 1.0f;
    auto topAt = [](float x) {
      RaycastHit hit;
      return Physics::Raycast({x, 20, 0}, {0, -1, 0}, hit, 40) ? hit.point.y : -1.0f;
    };
    world.Step();
    EXPECT_NEAR(topAt(0), baseTop, 1e-3f);
    EXPECT_NEAR(topAt(5), baseTop, 1e-3f);

    rescale(3);
    const float centre = kind == Kind::Capsule ? 1.0f : 0.5f;
    EXPECT_NEAR(topAt(0), centre + 3 * (baseTop - centre), 1e-3f);
    EXPECT_NEAR(topAt(5), baseTop, 1e-3f);

    // Boxes of many sizes made and gone: the world lets their shapes go, not the ones in use.
    for (int i = 0; i < 600; ++i) {
      GameObject* passing = StaticBox("Passing", {0, -50, 0}, Vec3(1.0f + 0.001f * static_cast<float>(i)));
      world.Step();
      Destroy(passing);
    }
    world.Step();
    EXPECT_NEAR(topAt(5), baseTop, 1e-3f);
    rescale(1);
    EXPECT_NEAR(topAt(0), baseTop, 1e-3f);
    EXPECT_NEAR(topAt(5), baseTop, 1e-3f);
  }
}

// A collider class whose collider part is not at the start of the object (it derives from another
// class first): every body of it is found and built whole, the first and the ones after.
struct NoteFirst {
  virtual ~NoteFirst() = default;
  int note = 7;
};
class NotedBox : public NoteFirst, public BoxCollider {};

TEST(PhysicsSyncTest, CollidersWhoseColliderPartIsNotFirstInTheirClassLandWhereTheyFall) {
  testing_support::HeadlessWorld world(Options());
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  std::vector<NotedBox*> boxes;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = GameObject::Create("Noted");
    go->GetTransform()->SetPosition({3.0f * static_cast<float>(i), 2, 0});
    boxes.push_back(go->AddComponent<NotedBox>());
    go->AddComponent<Rigidbody>();
  }
  world.StepSeconds(2.0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(boxes[static_cast<std::size_t>(i)]->GetTransform()->GetPosition().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3.0f * static_cast<float>(i), 20, 0}, {0, -1, 0}, hit, 40));
    EXPECT_EQ(hit.collider.Get(), static_cast<Collider*>(boxes[static_cast<std::size_t>(i)]));
    EXPECT_EQ(boxes[static_cast<std::size_t>(i)]->note, 7);
  }
}

// A body whose one box collider is off its object: shifted by its centre, on a turned child
// object, or both on a turned object. The box is 1 x 0.5 x 2 before its turns.
struct OffsetBoxCase {
  const char* name;
  Vec3 centre;         // the collider's centre, in its object's space
  bool onChild;        // the collider sits on a child of the body's object
  Vec3 childPosition;  // the child's local pose
  Quat childRotation;
  Quat objectRotation;
  float halfHeight;  // the box's world half height after the turns
};

const std::vector<OffsetBoxCase>& OffsetBoxCases() {
  // Each box's centre is at least 1.5 from the object's origin across, further than the box
  // reaches, so the origin lies outside it.
  // clang-format off
  static const std::vector<OffsetBoxCase> cases = {
      {"centre offset", {1.5f, 0.5f, 0}, false, Vec3(0), kQuatIdentity, kQuatIdentity, 0.25f},
      {"child object standing the box up", Vec3(0), true, {0, 0.5f, 1.5f}, AngleAxis(90, {1, 0, 0}), kQuatIdentity,
       1.0f},
      {"centre on a turned child of a turned object", {0, 0.5f, 1}, true, {0.5f, 0, 0}, AngleAxis(90, {0, 1, 0}),
       AngleAxis(30, {0, 1, 0}), 0.25f},
  };
  // clang-format on
  return cases;
}

// The case's body at `position`, without gravity.
Rigidbody* OffsetBox(const OffsetBoxCase& c, const Vec3& position) {
  GameObject* root = GameObject::Create("Item");
  root->GetTransform()->SetPositionAndRotation(position, c.objectRotation);
  GameObject* holder = root;
  if (c.onChild) {
    holder = GameObject::Create("Box", root->GetTransform());
    holder->GetTransform()->SetLocalPositionAndRotation(c.childPosition, c.childRotation);
  }
  auto* box = holder->AddComponent<BoxCollider>();
  box->SetSize({1, 0.5f, 2});
  box->SetCenter(c.centre);
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  return rb;
}

// Where the box is drawn: its collider's centre through its object's transform.
Vec3 DrawnCentre(const Rigidbody* rb) {
  const auto* box = rb->GetGameObject()->GetComponentInChildren<BoxCollider>();
  return box->GetTransform()->TransformPoint(box->GetCenter());
}

// A ray straight down onto the drawn centre meets the box's top face, and one through the object's
// origin (outside the box) meets nothing of it.
void ExpectBoxWhereDrawn(const Rigidbody* rb, float halfHeight) {
  const Vec3 centre = DrawnCentre(rb);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(centre + Vec3(0, 10, 0), {0, -1, 0}, hit, 20));
  EXPECT_EQ(hit.rigidbody.Get(), rb);
  EXPECT_NEAR(hit.point.y, centre.y + halfHeight, 1e-3f);
  const Vec3 origin = rb->GetTransform()->GetPosition();
  if (Physics::Raycast(origin + Vec3(0, 10, 0), {0, -1, 0}, hit, 20)) {
    EXPECT_NE(hit.rigidbody.Get(), rb);
  }
}

TEST(PhysicsOffsetBodyTest, BuildingLeavesTheTransformAndPutsTheBoxWhereItIsDrawn) {
  for (const OffsetBoxCase& c : OffsetBoxCases()) {
    SCOPED_TRACE(c.name);
    testing_support::HeadlessWorld world(Options());
    Rigidbody* rb = OffsetBox(c, {2, 3, -1});
    const Vec3 position = rb->GetTransform()->GetPosition();
    const Quat rotation = rb->GetTransform()->GetRotation();
    ASSERT_TRUE(rb->IsInSimulation());
    EXPECT_EQ(rb->GetTransform()->GetPosition(), position);
    EXPECT_EQ(rb->GetTransform()->GetRotation(), rotation);
    EXPECT_LT(glm::length(rb->GetPosition() - position), 1e-5f);
    EXPECT_GT(std::fabs(glm::dot(rb->GetRotation(), rotation)), 1 - 1e-6f);
    ExpectBoxWhereDrawn(rb, c.halfHeight);

    // At rest with nothing acting on it, stepping moves nothing.
    world.StepSeconds(0.5);
    EXPECT_LT(glm::length(rb->GetTransform()->GetPosition() - position), 1e-5f);
    EXPECT_GT(std::fabs(glm::dot(rb->GetTransform()->GetRotation(), rotation)), 1 - 1e-6f);
  }
}

TEST(PhysicsOffsetBodyTest, TeleportsAndKinematicMovesPutTheBoxWhereTheTransformSays) {
  for (const OffsetBoxCase& c : OffsetBoxCases()) {
    SCOPED_TRACE(c.name);
    testing_support::HeadlessWorld world(Options());
    Rigidbody* rb = OffsetBox(c, {0, 3, 0});
    world.Step();
    Transform* t = rb->GetTransform();
    const Quat turned = AngleAxis(75, {0, 1, 0}) * c.objectRotation;

    // A dynamic body placed by its transform.
    t->SetPositionAndRotation({-4, 2, 3}, turned);
    Physics::SyncTransforms();
    ExpectBoxWhereDrawn(rb, c.halfHeight);
    EXPECT_LT(glm::length(rb->GetPosition() - Vec3(-4, 2, 3)), 1e-5f);
    world.Step();
    EXPECT_LT(glm::length(t->GetPosition() - Vec3(-4, 2, 3)), 1e-4f);

    // A kinematic body moved by its transform, then by MovePosition and MoveRotation.
    rb->SetIsKinematic(true);
    t->SetPosition({1, 4, -2});
    world.Step();
    EXPECT_EQ(t->GetPosition(), Vec3(1, 4, -2));
    ExpectBoxWhereDrawn(rb, c.halfHeight);
    rb->MovePosition({3, 5, 1});
    rb->MoveRotation(c.objectRotation);
    world.Step();
    EXPECT_LT(glm::length(t->GetPosition() - Vec3(3, 5, 1)), 1e-4f);
    EXPECT_GT(std::fabs(glm::dot(t->GetRotation(), c.objectRotation)), 1 - 1e-6f);
    EXPECT_LT(glm::length(rb->GetPosition() - Vec3(3, 5, 1)), 1e-4f);
    ExpectBoxWhereDrawn(rb, c.halfHeight);
    // A move of the position alone keeps the object's rotation.
    rb->MovePosition({2, 5, 1});
    world.Step();
    EXPECT_LT(glm::length(t->GetPosition() - Vec3(2, 5, 1)), 1e-4f);
    EXPECT_GT(std::fabs(glm::dot(t->GetRotation(), c.objectRotation)), 1 - 1e-6f);
    ExpectBoxWhereDrawn(rb, c.halfHeight);
  }
}

TEST(PhysicsOffsetBodyTest, ADroppedBoxRestsOnTheFloorWithItsBoxAndStaysUpright) {
  for (const OffsetBoxCase& c : OffsetBoxCases()) {
    SCOPED_TRACE(c.name);
    testing_support::HeadlessWorld world(Options());
    StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* rb = OffsetBox(c, {0, 1.5f, 0});
    rb->SetUseGravity(true);
    const Quat rotation = rb->GetTransform()->GetRotation();
    ASSERT_TRUE(world.StepUntil([&] { return rb->IsSleeping(); }, 60 * 5));
    EXPECT_NEAR(DrawnCentre(rb).y, c.halfHeight, 0.03f);
    // Its centre of mass is over what it stands on, so it does not tip.
    EXPECT_GT(std::fabs(glm::dot(rb->GetTransform()->GetRotation(), rotation)), 0.9995f);
  }
}

TEST(PhysicsOffsetBodyTest, ABoxTurnsAboutItsOwnCentreAndItsVelocityIsTheCentres) {
  for (const OffsetBoxCase& c : OffsetBoxCases()) {
    SCOPED_TRACE(c.name);
    testing_support::HeadlessWorld world(Options());
    Rigidbody* rb = OffsetBox(c, {0, 3, 0});
    rb->SetAngularVelocity({0.5f, 2, -1});
    const Vec3 centre = DrawnCentre(rb);
    const Vec3 origin = rb->GetTransform()->GetPosition();
    world.StepSeconds(1.0);
    EXPECT_LT(glm::length(DrawnCentre(rb) - centre), 1e-3f);
    EXPECT_GT(glm::length(rb->GetTransform()->GetPosition() - origin), 0.5f);  // the origin swings round
    EXPECT_LT(glm::length(rb->GetVelocity()), 1e-3f);

    // A second collider makes the object's origin the centre of mass: the object moves on as it
    // did, so the velocity becomes the origin's.
    const Vec3 omega = rb->GetAngularVelocity();
    const Vec3 originVelocity = glm::cross(omega, rb->GetTransform()->GetPosition() - DrawnCentre(rb));
    rb->GetGameObject()->AddComponent<SphereCollider>()->SetRadius(0.1f);
    ASSERT_TRUE(rb->IsInSimulation());
    EXPECT_LT(glm::length(rb->GetVelocity() - originVelocity), 1e-3f);
    EXPECT_LT(glm::length(rb->GetAngularVelocity() - omega), 1e-5f);
  }
}

TEST(PhysicsLayerTest, IgnoredLayerPairsPassThroughAndALayerChangeTakesEffect) {
  testing_support::HeadlessWorld world(Options());
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}, 9);
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  auto* ghost = DynamicBox("Ghost", {0, 2, 0}, {1, 1, 1}, 8);
  auto* solid = DynamicBox("Solid", {3, 2, 0}, {1, 1, 1}, 0);
  world.StepSeconds(1.0);
  EXPECT_LT(ghost->GetTransform()->GetPosition().y, -1.0f);
  EXPECT_NEAR(solid->GetTransform()->GetPosition().y, 0.5f, 0.05f);

  // Moving the resting body onto the ignored layer drops it through the ground.
  solid->GetGameObject()->SetLayer(8);
  world.StepSeconds(1.0);
  EXPECT_LT(solid->GetTransform()->GetPosition().y, -1.0f);

  Physics::IgnoreLayerCollision(8, 9, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  Physics::IgnoreLayerCollision(8, 40);  // refused
  EXPECT_EQ(world.CountLog(LogType::Error, "layers are numbered 0 to 31"), 1);
}

TEST(PhysicsGravityTest, NewGravityReachesSleepingBodiesAndBodiesWithoutGravityIgnoreIt) {
  testing_support::HeadlessWorld world(Options());
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  auto* resting = DynamicBox("Resting", {0, 0.5f, 0});
  auto* floating = DynamicBox("Floating", {4, 3, 0});
  floating->SetUseGravity(false);
  world.StepSeconds(3.0);
  ASSERT_TRUE(resting->IsSleeping());
  EXPECT_EQ(floating->GetTransform()->GetPosition().y, 3.0f);

  Physics::SetGravity({0, 5, 0});
  EXPECT_EQ(Physics::GetGravity(), Vec3(0, 5, 0));
  resting->WakeUp();
  world.StepSeconds(1.0);
  EXPECT_GT(resting->GetTransform()->GetPosition().y, 2.0f);
  EXPECT_EQ(floating->GetTransform()->GetPosition().y, 3.0f);
}

// A resting row of touching boxes: a box dropped on one end wakes what it moves, while the far end
// stays asleep and holds up what rests on it; all of it sleeps again with nothing sunk or left
// hanging.
TEST(PhysicsSleepTest, WhatADisturbanceDoesNotMoveStaysAsleep) {
  testing_support::HeadlessWorld world(Options());
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 10});
  std::vector<Ref<Rigidbody>> row;
  for (int i = 0; i < 8; ++i) row.emplace_back(DynamicBox("Row" + std::to_string(i), {i * 1.0f, 0.5f, 0}));
  Ref<Rigidbody> onTop = DynamicBox("OnTop", {7.0f, 1.5f, 0});
  world.StepSeconds(3.0);
  for (auto& b : row) ASSERT_TRUE(b->IsSleeping()) << b->GetGameObject()->GetName();
  ASSERT_TRUE(onTop->IsSleeping());
  const float restingHeight = onTop->GetTransform()->GetPosition().y;

  Ref<Rigidbody> dropped = DynamicBox("Dropped", {0.0f, 3.0f, 0});
  bool farEndSlept = true;
  bool nearEndWoke = false;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step(1);
    farEndSlept = farEndSlept && row[7]->IsSleeping() && onTop->IsSleeping();
    nearEndWoke = nearEndWoke || !row[0]->IsSleeping();
  }
  EXPECT_TRUE(nearEndWoke);
  EXPECT_TRUE(farEndSlept);
  world.StepSeconds(3.0);
  EXPECT_TRUE(dropped->IsSleeping());
  for (auto& b : row) {
    EXPECT_TRUE(b->IsSleeping()) << b->GetGameObject()->GetName();
    EXPECT_NEAR(b->GetTransform()->GetPosition().y, 0.5f, 0.02f) << b->GetGameObject()->GetName();
  }
  EXPECT_NEAR(onTop->GetTransform()->GetPosition().y, restingHeight, 0.01f);
  EXPECT_GT(dropped->GetTransform()->GetPosition().y, 1.4f);
}

// A sleeper that the step itself wakes (a new box overlaps it and pushes it out) moves in that
// very step, and its transform shows where the simulation has it after every step.
TEST(PhysicsSleepTest, ASleeperWokenDuringAStepShowsItsNewPoseAfterThatStep) {
  testing_support::HeadlessWorld world(Options());
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 10});
  Ref<Rigidbody> sleeper = DynamicBox("Sleeper", {0, 0.5f, 0});
  world.StepSeconds(3.0);
  ASSERT_TRUE(sleeper->IsSleeping());

  Ref<Rigidbody> pusher = DynamicBox("Pusher", {-0.7f, 0.5f, 0});
  pusher->SetVelocity({4, 0, 0});
  bool woke = false;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step(1);
    woke = woke || !sleeper->IsSleeping();
    ASSERT_LT(glm::distance(sleeper->GetTransform()->GetPosition(), sleeper->GetPosition()), 1e-5f)
        << "frame " << frame;
  }
  EXPECT_TRUE(woke);
  EXPECT_GT(sleeper->GetPosition().x, 0.05f);
}

// Once everything sleeps and nothing changes, a step neither reads the transforms nor runs the
// simulation; whatever game code then does to one sleeping box between two frames still takes
// effect at the next step, as it does in a world that is awake.
struct RestingDisturbance {
  const char* name;
  void (*disturb)(Rigidbody& box);
  // How far the box must have gone a second after.
  float minDistance;
};

void PrintTo(const RestingDisturbance& d, std::ostream* os) { *os << d.name; }

class PhysicsRestingWorldTest : public ::testing::TestWithParam<RestingDisturbance> {};

TEST_P(PhysicsRestingWorldTest, ADisturbanceOfARestingWorldTakesEffectAtTheNextStep) {
  testing_support::HeadlessWorld world(Options());
  PhysicsWorld::Current().IgnoreLayerCollision(0, 5);
  StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 10});
  std::vector<Ref<Rigidbody>> row;
  for (int i = 0; i < 4; ++i) row.emplace_back(DynamicBox("Row" + std::to_string(i), {i * 1.5f, 0.5f, 0}));
  world.StepSeconds(3.0);
  for (auto& b : row) ASSERT_TRUE(b->IsSleeping());
  // Resting frames, some of them untouched.
  const std::uint64_t changeCount = row[1]->GetTransform()->ChangeCount();
  world.Step(30);
  EXPECT_EQ(row[1]->GetTransform()->ChangeCount(), changeCount);
  const Vec3 rest = row[1]->GetTransform()->GetPosition();

  GetParam().disturb(*row[1]);
  world.Step(1);
  EXPECT_FALSE(row[1]->IsSleeping());
  world.Step(59);
  EXPECT_GT(glm::distance(row[1]->GetTransform()->GetPosition(), rest), GetParam().minDistance);
  EXPECT_LT(glm::distance(row[1]->GetTransform()->GetPosition(), row[1]->GetPosition()), 1e-4f);
  EXPECT_NEAR(row[0]->GetTransform()->GetPosition().y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Disturbances, PhysicsRestingWorldTest,
    ::testing::Values(
        RestingDisturbance{"MovePosition", [](Rigidbody& b) { b.MovePosition(b.GetPosition() + Vec3(0, 0, 0.6f)); },
                           0.5f},
        RestingDisturbance{"SetVelocity",
                           [](Rigidbody& b) {
                             b.SetVelocity({0, 0, 3});
                           },
                           0.2f},
        RestingDisturbance{"AddForce",
                           [](Rigidbody& b) {
                             b.AddForce({0, 0, 3}, ForceMode::VelocityChange);
                           },
                           0.2f},
        RestingDisturbance{"TransformMoved",
                           [](Rigidbody& b) { b.GetTransform()->SetPosition(b.GetPosition() + Vec3(0, 0, 0.6f)); },
                           0.5f},
        RestingDisturbance{"LayerThatPassesTheGround", [](Rigidbody& b) { b.GetGameObject()->SetLayer(5); }, 1.0f},
        RestingDisturbance{"WokenAndPushed",
                           [](Rigidbody& b) {
                             b.WakeUp();
                             b.SetAngularVelocity({0, 0, 8});
                           },
                           0.02f}),
    [](const ::testing::TestParamInfo<RestingDisturbance>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
