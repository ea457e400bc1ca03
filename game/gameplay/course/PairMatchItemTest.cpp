/*
 * Runs pair-match items through their life in a headless world and checks body, collider, layer,
 * tweens and outline at each stage. The fixture owns the world and fills the prefab registry, and
 * Spawn turns a catalogue entry into a prepared item, whose colliders are off and which has no
 * gravity until it is released. A test then changes the item's state, steps the world by hand and
 * reads the result; time passes for physics and tweens only in those steps. Tests that need
 * contact first build a Board, a closed box of six static colliders. The state table feeds one
 * parameterised test, while the collider fitting is checked as plain arithmetic without a world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/mesh/Outlinable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/gameplay/board/PairMatchItemPrefabs.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "testing/HeadlessWorld.h"

namespace orvane {
namespace {

using engine::CollisionDetectionMode;
using engine::Vec3;

// Bits 20 and 21 together: 0x300000 is 3 << 20. An item sits on layer 20 until it is activated and
// on 21 afterwards, so a cast with this mask finds it in either condition.
constexpr int kItemMask = 0x300000;

// A board like a level's: ground at y = 0, a ceiling, four walls, all of the board's thickness.
struct Board {
  float halfX = 3.6f;
  float halfZ = 4.3f;
  float height = 9.0f;

  // Adds a collider but no rigidbody, so the wall is static until a test gives it one. The name
  // matters too: the moving-wall test looks up "LeftBorder" by it.
  engine::GameObject* Wall(const std::string& name, const Vec3& position, const Vec3& size) const {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetMaterial(BoardPhysicsSettings::kBoardMaterial);
    return go;
  }
  void Build() const {
    const float t = BoardPhysicsSettings::kBoardWallThickness;
    // Boxes are centred on their position, so a centre half a thickness below zero puts the top
    // face at y = 0. The extra 2 * t carries the slab out to the outer faces of the walls. The
    // ceiling mirrors this, with its underside at the full height of 9.
    Wall("Ground", {0, -t / 2, 0}, {2 * halfX + 2 * t, t, 2 * halfZ + 2 * t});
    Wall("Ceiling", {0, height + t / 2, 0}, {2 * halfX + 2 * t, t, 2 * halfZ + 2 * t});
    // The side walls run past the corners, so no notch is left between them and the end walls.
    Wall("LeftBorder", {-halfX - t / 2, height / 2, 0}, {t, height, 2 * halfZ + 2 * t});
    Wall("RightBorder", {halfX + t / 2, height / 2, 0}, {t, height, 2 * halfZ + 2 * t});
    Wall("TopBorder", {0, height / 2, halfZ + t / 2}, {2 * halfX, height, t});
    Wall("BottomBorder", {0, height / 2, -halfZ - t / 2}, {2 * halfX, height, t});
  }
  // Tests a single point, not an item's whole extent, and the bounds are strict: with no slack a
  // point at x = 3.6 is already outside. A positive slack widens the box by that much on all six
  // sides.
  bool Contains(const Vec3& p, float slack = 0) const {
    return p.x > -halfX - slack && p.x < halfX + slack && p.y > -slack && p.y < height + slack &&
           p.z > -halfZ - slack && p.z < halfZ + slack;
  }
};

// GoogleTest builds a new fixture for each test, so each one starts with its own world and no
// items left over from the test before.
class PairMatchItemTest : public ::testing::Test {
 protected:
  static testing_support::WorldOptions Options() { return testing_support::BoardWorldOptions(); }
  void SetUp() override {
    // The world already exists here, since members are constructed before SetUp runs. The
    // templates must be registered before the first Spawn, which instantiates by prefab path.
    BoardPhysicsSettings::Apply();
    RegisterPairMatchItemPrefabs();
    // A fatal failure in SetUp keeps the test body from running, so the tests that pick entries
    // modulo the catalogue's size never divide by zero.
    ASSERT_GT(PairMatchItemCatalog::Current().Size(), 100u);
  }
  // Returns a reference to the catalogue's own entry rather than a copy; the configuration test
  // compares addresses and depends on that.
  const PairMatchItemConfig& Config(PairMatchItemTypes type) {
    const PairMatchItemConfig* c = PairMatchItemCatalog::Current().Find(type);
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // Creates, places and prepares an item as board generation does.
  PairMatchItem* Spawn(const PairMatchItemConfig& config, const Vec3& position, float scale = 1.25f,
                       const engine::Quat& rotation = engine::kQuatIdentity) {
    engine::GameObject* go = engine::Resources::Instantiate(PairMatchItemPrefabPath(config), position, rotation);
    EXPECT_NE(go, nullptr);
    // The scale has to be set before the preparation: the first test expects InitialScale to equal
    // it, and the highlight tests measure their growth from it.
    go->GetTransform()->SetLocalScale(Vec3(scale));
    auto* item = go->GetComponent<PairMatchItem>();
    item->PreparePairMatchItem(config);
    return item;
  }
  PairMatchItem* Spawn(PairMatchItemTypes type, const Vec3& position) { return Spawn(Config(type), position); }

  // Needs its options at construction, so they come from a static function that does not depend on
  // the rest of the fixture being ready.
  testing_support::HeadlessWorld world_{Options()};
};

// Looks up a template for every entry but builds only the acorn in full, comparing the object with
// its configuration part by part.
TEST_F(PairMatchItemTest, EveryCatalogueEntryHasATemplateThatBuildsItsModel) {
  const auto& configs = PairMatchItemCatalog::Current().Configs();
  for (const PairMatchItemConfig& config : configs) {
    ASSERT_TRUE(engine::Resources::HasPrefab(PairMatchItemPrefabPath(config))) << config.PairMatchItemPrefabName;
  }
  const PairMatchItemConfig& acorn = Config(PairMatchItemTypes::Acorn);
  PairMatchItem* item = Spawn(acorn, {0, 2, 0});
  EXPECT_EQ(item->GetGameObject()->GetName(), acorn.PairMatchItemPrefabName);
  EXPECT_EQ(item->PairMatchItemType, PairMatchItemTypes::Acorn);
  EXPECT_FLOAT_EQ(item->GetRigidbody()->GetMass(), acorn.Shape.mass);
  EXPECT_EQ(item->GetGameObject()->GetTag(), "PairMatchItem");
  const auto renderers = item->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>();
  // Fatal because the loop below uses the renderer's index to read the matching shape part; with
  // more renderers than parts it would read past the end.
  ASSERT_EQ(renderers.size(), acorn.Shape.parts.size());
  // The nut is the collider (a ball around it, the root at its centre); its stem and leaf are only
  // drawn, in their places around it.
  EXPECT_EQ(PairMatchItemCollidingParts(acorn.Shape), (std::vector<bool>{true, false, false}));
  const auto colliders = item->GetGameObject()->GetComponentsInChildren<engine::Collider>();
  ASSERT_EQ(colliders.size(), 1u);
  auto* ball = item->GetGameObject()->GetComponent<engine::SphereCollider>();
  ASSERT_NE(ball, nullptr);
  // The size of a ball part is its diameter, so the radius is half of it.
  EXPECT_FLOAT_EQ(ball->GetRadius(), acorn.Shape.parts[0].size.x / 2);
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    engine::GameObject* part = renderers[i]->GetGameObject();
    EXPECT_EQ(renderers[i]->GetColor(), acorn.Shape.parts[i].color);
    EXPECT_NE(renderers[i]->GetMesh(), nullptr);
    EXPECT_EQ(part->GetLayer(), GameplayBoardLayout::kItemLayer);
    // Shape offsets are measured from the shape's own origin, while the root sits at the centre of
    // the first part. Subtracting that part's offset gives the position local to the root, which
    // is zero for the nut itself.
    const Vec3 expected = acorn.Shape.parts[i].offset - acorn.Shape.parts[0].offset;
    EXPECT_NEAR(glm::distance(part->GetTransform()->GetLocalPosition(), expected), 0.0f, 1e-5f) << i;
  }
  // A long thin handle stays in the collider, so it cannot poke through a wall.
  EXPECT_EQ(PairMatchItemCollidingParts(Config(PairMatchItemTypes::Shovel).Shape), (std::vector<bool>{true, true}));
  EXPECT_EQ(item->GetGameObject()->GetLayer(), GameplayBoardLayout::kItemLayer);
  EXPECT_FALSE(item->IsActivated());
  EXPECT_EQ(item->InitialScale, Vec3(1.25f));
}

// The one collider fitted around an item's parts.
struct ColliderCase {
  std::string name;
  // The input shape. Each part lists its kind, size, offset and, where given, a rotation in
  // degrees.
  std::vector<PairMatchItemShapePart> parts;
  PairMatchItemColliderShape::Kind kind;
  Vec3 center;
  // Full extents, not half extents; for a ball all three hold the diameter.
  Vec3 size;
};

// Turning the 1 x 0.2 x 0.4 box by 90 degrees about z swaps its x and y extents, giving 0.2 x 1 x
// 0.4. Two 0.4 balls centred at -0.4 and 0.4 reach from -0.6 to 0.6, hence a box 1.2 wide. The
// bottle's z size of 0.7 has no effect, because a cylinder takes its width from x alone.
TEST(PairMatchItemColliderTest, FitsOneBoxOrBallAroundTheCollidingParts) {
  using Kind = PairMatchItemColliderShape::Kind;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The least extent a fitted box may have. The flat part with zero height comes out this thick,
  // while its other two sides stay at 1.
  const float thin = BoardPhysicsSettings::kItemColliderMinExtent;
  // clang-format off
  const std::vector<ColliderCase> cases = {
      {"a box turned on its side", {{"box", {1, 0.2f, 0.4f}, {0, 0.3f, 0}, {0, 0, 90}}}, Kind::Box, {0, 0.3f, 0},
       {0.2f, 1, 0.4f}},
      {"a ball with a short stem left out",
       {{"sphere", {0.8f, 0.8f, 0.8f}, {0, 0.1f, 0}}, {"cylinder", {0.05f, 0.2f, 0.05f}, {0, 0.6f, 0}}},
       Kind::Sphere, {0, 0.1f, 0}, Vec3(0.8f)},
      {"two balls apart make a box", {{"sphere", Vec3(0.4f), {-0.4f, 0, 0}}, {"sphere", Vec3(0.4f), {0.4f, 0, 0}}},
       Kind::Box, {0, 0, 0}, {1.2f, 0.4f, 0.4f}},
      {"a bottle stands in its box", {{"cylinder", {0.3f, 1, 0.7f}}}, Kind::Box, {0, 0, 0}, {0.3f, 1, 0.3f}},
      {"a flat part keeps some thickness", {{"box", {1, 0, 1}}}, Kind::Box, {0, 0, 0}, {1, thin, 1}},
      {"no parts: a unit box", {}, Kind::Box, {0, 0, 0}, {1, 1, 1}},
      {"an unusable size: a unit box", {{"box", {nan, 1, 1}}}, Kind::Box, {0, 0, 0}, {1, 1, 1}},
  };
  // clang-format on
  for (const ColliderCase& c : cases) {
    PairMatchItemShape shape;
    shape.parts = c.parts;
    const PairMatchItemColliderShape collider = PairMatchItemCollider(shape);
    EXPECT_EQ(collider.kind, c.kind) << c.name;
    EXPECT_NEAR(glm::distance(collider.center, c.center), 0.0f, 1e-5f) << c.name;
    // A NaN that leaked into the size would make this distance NaN, and EXPECT_NEAR fails on that,
    // so the unusable-size case cannot pass by accident.
    EXPECT_NEAR(glm::distance(collider.size, c.size), 0.0f, 1e-5f) << c.name;
  }
}

// What the physics state table says about one state.
struct BodyState {
  // Stands for two checks at once: whether each collider is enabled, and whether the body is in
  // the simulation. A body with its colliders off is expected to be out of it.
  bool colliders;
  bool gravity;
  bool kinematic;
  CollisionDetectionMode mode;
  // Also decides the expected layer, 21 when true and 20 when false.
  bool activated;
};

struct StateCase {
  // Becomes part of the test's name through the generator at the end of the table, so it must be
  // unique and hold only letters, digits and underscores.
  std::string name;
  // Runs on an item that has already been released and is moving, not on a freshly prepared one.
  std::function<void(PairMatchItem&)> enter;
  BodyState expected;
  // Set to false where the transition leaves the body's motion alone, since gravity and the
  // starting push then give it a velocity that is not zero.
  bool velocitiesZero = true;
};

class PairMatchItemStateTest : public PairMatchItemTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PairMatchItemStateTest, EachStateSetsTheBodyAsTheTableSays) {
  const StateCase& c = GetParam();
  PairMatchItem* item = Spawn(PairMatchItemTypes::Apple, {0, 2, 0});
  item->ReleasePairMatchItem();
  engine::Rigidbody* rb = item->GetRigidbody();
  // Both velocities start away from zero, so a state that forgets to clear them shows up in the
  // checks below. The short step that follows lets the body join the simulation before the state
  // changes.
  rb->SetVelocity({1, 2, 3});
  rb->SetAngularVelocity({1, 0, 0});
  world_.StepSeconds(0.1);
  c.enter(*item);

  for (engine::Collider* collider : item->GetGameObject()->GetComponentsInChildren<engine::Collider>()) {
    EXPECT_EQ(collider->IsEnabled(), c.expected.colliders) << c.name;
  }
  EXPECT_EQ(rb->IsInSimulation(), c.expected.colliders) << c.name;
  EXPECT_EQ(rb->GetUseGravity(), c.expected.gravity) << c.name;
  EXPECT_EQ(rb->GetIsKinematic(), c.expected.kinematic) << c.name;
  EXPECT_EQ(rb->GetCollisionDetectionMode(), c.expected.mode) << c.name;
  EXPECT_EQ(item->IsActivated(), c.expected.activated) << c.name;
  EXPECT_EQ(item->GetGameObject()->GetLayer(), c.expected.activated ? 21 : 20) << c.name;
  if (c.velocitiesZero) {
    EXPECT_EQ(rb->GetVelocity(), Vec3(0)) << c.name;
    EXPECT_EQ(rb->GetAngularVelocity(), Vec3(0)) << c.name;
  }
}

// A named function so that it can serve as a table entry by itself and as a step inside the
// lambdas. The test has released the item before any case runs, so the first call in a case
// repeats a release and changes nothing.
void Release(PairMatchItem& i) { i.ReleasePairMatchItem(); }

INSTANTIATE_TEST_SUITE_P(
    States, PairMatchItemStateTest,
    ::testing::Values(
        // Each case starts from a body falling freely on the pile.
        StateCase{"prepared",
                  [](PairMatchItem& i) { i.PreparePairMatchItem(i.GetPairMatchItemConfig()); },
                  {false, false, false, CollisionDetectionMode::ContinuousSpeculative, false}},
        StateCase{"prepared_keeps_kinematic",
                  [](PairMatchItem& i) {
                    // Preparing turns the colliders and gravity off and clears the velocity, but
                    // leaves the kinematic flag as it finds it. The case above starts with the
                    // flag off and ends with it off; this one starts with it on and keeps it.
                    i.SetRigidbodyKinematicStatus(true);
                    i.SetVelocity({0, 5, 0});
                    i.PreparePairMatchItem(i.GetPairMatchItemConfig());
                  },
                  {false, false, true, CollisionDetectionMode::ContinuousSpeculative, false}},
        StateCase{"on_the_pile", Release, {true, true, false, CollisionDetectionMode::Discrete, false}, false},
        StateCase{"highlighted",
                  [](PairMatchItem& i) {
                    Release(i);
                    i.EnterHighlightedState();
                  },
                  {true, true, true, CollisionDetectionMode::ContinuousSpeculative, false}},
        StateCase{"back_on_the_pile_after_the_highlight",
                  [](PairMatchItem& i) {
                    Release(i);
                    i.EnterHighlightedState();
                    // Gives the held body an upward velocity that the change of state must drop;
                    // otherwise the item would shoot up as soon as it became dynamic again. The
                    // thrown-back case does the same.
                    i.SetVelocity({0, 3, 0});
                    i.EnterOnThePileState();
                  },
                  {true, true, false, CollisionDetectionMode::Discrete, false}},
        // An item taken into the row has been activated; the states keep its layer.
        StateCase{"selected",
                  [](PairMatchItem& i) {
                    Release(i);
                    i.ActivatePairMatchItem();
                    i.EnterHighlightedState();
                    i.EnterSelectedState();
                  },
                  {false, false, true, CollisionDetectionMode::ContinuousSpeculative, true}},
        StateCase{"selected_leaves_the_layer_alone",
                  [](PairMatchItem& i) {
                    Release(i);
                    // Without the activation of the case above, the item has to stay on layer 20:
                    // selecting it does not move it between layers.
                    i.EnterSelectedState();
                  },
                  {false, false, true, CollisionDetectionMode::ContinuousSpeculative, false}},
        StateCase{"thrown_back",
                  [](PairMatchItem& i) {
                    Release(i);
                    i.ActivatePairMatchItem();
                    i.EnterSelectedState();
                    i.SetVelocity({0, 3, 0});
                    i.EnterThrownBackState();
                  },
                  {true, true, false, CollisionDetectionMode::Discrete, true}},
        StateCase{"second_release_does_nothing",
                  [](PairMatchItem& i) {
                    Release(i);
                    // Makes a repeated release visible. If the second call did its work again the
                    // colliders would come back on, but the table expects them to stay off.
                    i.SetColliderStatus(false);
                    Release(i);
                  },
                  {false, true, false, CollisionDetectionMode::Discrete, false},
                  false}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

// An item prepared from an entry of the catalogue reads that entry (which lives as long as the
// engine); from any other configuration, its own copy, which stays whatever becomes of the
// caller's, and which a preparation from the item's own configuration keeps.
TEST_F(PairMatchItemTest, AnItemReadsTheConfigurationItWasLastPreparedFrom) {
  const PairMatchItemConfig& acorn = Config(PairMatchItemTypes::Acorn);
  const PairMatchItemConfig& apple = Config(PairMatchItemTypes::Apple);
  PairMatchItem* item = Spawn(acorn, {0, 2, 0});
  // Compares addresses, not contents: an equal copy would fail here.
  EXPECT_EQ(&item->GetPairMatchItemConfig(), &acorn);
  struct Case {
    const char* name;
    std::function<void(PairMatchItem&)> prepare;
    const PairMatchItemConfig* entry;  // the catalogue entry it reads, or null for its own copy
    std::string expectedName;
  };
  // The second case only tests a copy because the first left one, and the fourth only tests an
  // entry because the third went back to it. Both hand the item a reference to the configuration
  // it already holds, so the preparation must cope with its source and its target being the same
  // object.
  const std::vector<Case> cases = {
      {"a caller's copy, gone after the call",
       [&](PairMatchItem& i) {
         // Freed when the lambda returns, so an item that kept a pointer to it would be reading
         // released memory in the checks below.
         auto copy = std::make_unique<PairMatchItemConfig>(apple);
         copy->PairMatchItemName = "Renamed";
         i.PreparePairMatchItem(*copy);
       },
       nullptr, "Renamed"},
      {"its own copy again", [](PairMatchItem& i) { i.PreparePairMatchItem(i.GetPairMatchItemConfig()); }, nullptr,
       "Renamed"},
      {"a catalogue entry after a copy", [&](PairMatchItem& i) { i.PreparePairMatchItem(acorn); }, &acorn,
       acorn.PairMatchItemName},
      {"a catalogue entry again", [](PairMatchItem& i) { i.PreparePairMatchItem(i.GetPairMatchItemConfig()); }, &acorn,
       acorn.PairMatchItemName},
  };
  for (const Case& c : cases) {
    c.prepare(*item);
    if (c.entry != nullptr) {
      EXPECT_EQ(&item->GetPairMatchItemConfig(), c.entry) << c.name;
    } else {
      EXPECT_FALSE(PairMatchItemCatalog::IsCurrentEntry(item->GetPairMatchItemConfig())) << c.name;
    }
    EXPECT_EQ(item->GetPairMatchItemConfig().PairMatchItemName, c.expectedName) << c.name;
  }
  EXPECT_EQ(apple.PairMatchItemName, Config(PairMatchItemTypes::Apple).PairMatchItemName);
}

// The state change comes before the impulse because it makes the body dynamic again and clears its
// velocity; an impulse given earlier would be lost.
TEST_F(PairMatchItemTest, ThrowBackImpulseActsOnTheReturnedBody) {
  Board().Build();
  PairMatchItem* item = Spawn(PairMatchItemTypes::Apple, {0, 3, 0});
  item->ActivatePairMatchItem();
  item->EnterSelectedState();
  world_.StepSeconds(0.2);
  item->EnterThrownBackState();
  item->AddForce({0, 9.5f, 11}, engine::ForceMode::Impulse);
  const float mass = item->GetRigidbody()->GetMass();
  // Read before any step, so the impulse must act on the velocity at once. The change is impulse
  // over mass: a mass of 2 would give 5.5 along z.
  EXPECT_NEAR(item->GetRigidbody()->GetVelocity().z, 11.0f / mass, 1e-3f);
  world_.StepSeconds(0.1);
  EXPECT_GT(item->GetTransform()->GetPosition().z, 0.5f);
}

TEST_F(PairMatchItemTest, TheHighlightGrowsAndLiftsFromWhereTheBodyIsAndHidingOnlyShrinks) {
  Board().Build();
  PairMatchItem* item = Spawn(PairMatchItemTypes::Apple, {0, 2, 0});
  item->ReleasePairMatchItem();
  // Long enough for the apple to drop and come to rest, so the lift below is measured from a still
  // position.
  world_.StepSeconds(3.0);
  const Vec3 rest = item->GetTransform()->GetPosition();

  int shown = 0;
  item->EnterHighlightedState();
  item->StartPairMatchItemShowHighlightSequence(0, [&] { ++shown; });
  world_.StepSeconds(0.4);
  EXPECT_EQ(shown, 1);
  // The highlight scales by 1.2 on top of the item's initial scale: 1.25 * 1.2 = 1.5.
  EXPECT_NEAR(item->GetTransform()->GetLocalScale().x, 1.25f * 1.2f, 1e-4f);
  const Vec3 lifted = item->GetTransform()->GetPosition();
  EXPECT_NEAR(lifted.x, rest.x, 1e-3f);
  // The lift is an offset from where the body lay, 0.4 up and 0.1 towards negative z, not a move
  // to a fixed place.
  EXPECT_NEAR(lifted.y, rest.y + 0.4f, 1e-3f);
  EXPECT_NEAR(lifted.z, rest.z - 0.1f, 1e-3f);

  int hidden = 0;
  item->StartPairMatchItemHideHighlightSequence(0, [&] { ++hidden; });
  world_.StepSeconds(0.4);
  EXPECT_EQ(hidden, 1);
  EXPECT_NEAR(item->GetTransform()->GetLocalScale().x, 1.25f, 1e-4f);
  EXPECT_NEAR(item->GetTransform()->GetPosition().y, lifted.y, 1e-3f);  // still kinematic: the lift stays

  // Back on the pile: gravity brings it down.
  item->EnterOnThePileState();
  world_.StepSeconds(2.0);
  EXPECT_NEAR(item->GetTransform()->GetPosition().y, rest.y, 0.05f);
}

TEST_F(PairMatchItemTest, ShowingTheHighlightDuringTheHideStopsTheHideWhereItStands) {
  PairMatchItem* item = Spawn(PairMatchItemTypes::Apple, {0, 2, 0});
  int hidden = 0;
  // Puts the item at its full highlighted size by hand, so the hide has something to shrink
  // without a show having run first.
  item->GetTransform()->SetLocalScale(Vec3(1.5f));
  item->StartPairMatchItemHideHighlightSequence(0, [&] { ++hidden; });
  world_.StepSeconds(0.1);
  // A tenth of a second falls inside the hide, so the scale must lie strictly between 1.5 and
  // 1.25.
  const float midway = item->GetTransform()->GetLocalScale().x;
  EXPECT_LT(midway, 1.5f);
  EXPECT_GT(midway, 1.25f);

  int shown = 0;
  item->StartPairMatchItemShowHighlightSequence(0, [&] { ++shown; });
  world_.Step();
  EXPECT_GT(item->GetTransform()->GetLocalScale().x, midway);  // grows from where the hide stopped
  world_.StepSeconds(0.4);
  EXPECT_NEAR(item->GetTransform()->GetLocalScale().x, 1.25f * 1.2f, 1e-4f);
  EXPECT_EQ(hidden, 0);  // killed without completing
  EXPECT_EQ(shown, 1);
}

// The component appears inside the call that shows it, but its removal waits for a tween update.
// That gap is what lets a second show cancel a removal still pending.
TEST_F(PairMatchItemTest, TheOutlineGoesOnAtOnceAndOffOnTheNextTweenUpdate) {
  PairMatchItem* item = Spawn(PairMatchItemTypes::Acorn, {0, 2, 0});
  engine::GameObject* go = item->GetGameObject();
  int shown = 0;
  item->StartPairMatchItemShowOutlineSequence(0, [&] { ++shown; });
  engine::Outlinable* outline = go->GetComponent<engine::Outlinable>();
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(item->GetOutlinable(), outline);
  EXPECT_EQ(outline->GetOutlineLayer(), 25);
  EXPECT_FALSE(outline->GetComplexMaskingEnabled());
  EXPECT_EQ(outline->GetDrawingMode(), engine::OutlineDrawingMode::Normal);
  EXPECT_EQ(outline->GetRenderStyle(), engine::OutlineRenderStyle::Single);
  EXPECT_EQ(outline->GetOutlineParameters().color, engine::Color::FromBytes(7, 166, 1, 0));
  EXPECT_EQ(outline->GetOutlineParameters().dilateShift, 1.0f);
  EXPECT_EQ(outline->GetOutlineParameters().blurShift, 0.0f);
  // Every mesh renderer under the item is a target, so the outline goes around the whole model and
  // not just the root.
  EXPECT_EQ(outline->GetTargets().size(), go->GetComponentsInChildren<engine::MeshRenderer>().size());
  world_.Step();
  EXPECT_EQ(shown, 1);

  int hidden = 0;
  item->StartPairMatchItemHideOutlineSequence(0, [&] { ++hidden; });
  EXPECT_NE(go->GetComponent<engine::Outlinable>(), nullptr);  // still drawn this frame
  // Shown again before the removal ran: the removal is cancelled and the component kept.
  item->StartPairMatchItemShowOutlineSequence(0, nullptr);
  // Several frames, so a removal that had survived the second show would have had time to run.
  world_.Step(3);
  EXPECT_EQ(go->GetComponent<engine::Outlinable>(), outline);
  EXPECT_EQ(go->GetComponents<engine::Outlinable>().size(), 1u);
  // A cancelled removal does not report completion either, so its callback never runs.
  EXPECT_EQ(hidden, 0);

  item->StartPairMatchItemHideOutlineSequence(0, [&] { ++hidden; });
  world_.Step();
  EXPECT_EQ(go->GetComponent<engine::Outlinable>(), nullptr);
  EXPECT_EQ(item->GetOutlinable(), nullptr);
  EXPECT_EQ(hidden, 1);
}

TEST_F(PairMatchItemTest, AnOutlineAlreadyOnTheObjectIsReconfiguredNotDoubled) {
  PairMatchItem* item = Spawn(PairMatchItemTypes::Acorn, {0, 2, 0});
  auto* existing = item->GetGameObject()->AddComponent<engine::Outlinable>();
  // Settings that differ from the item's own, so the checks can tell a reconfigured component from
  // one merely left in place.
  existing->SetOutlineLayer(3);
  existing->GetOutlineParameters().blurShift = 5;
  item->AddOutlineComponent();
  EXPECT_EQ(item->GetGameObject()->GetComponents<engine::Outlinable>().size(), 1u);
  EXPECT_EQ(item->GetOutlinable(), existing);
  EXPECT_EQ(existing->GetOutlineLayer(), 25);
  EXPECT_EQ(existing->GetOutlineParameters().blurShift, 0.0f);
}

TEST_F(PairMatchItemTest, ActivationMovesEveryDescendantInactiveOnesIncludedBetweenLayers) {
  PairMatchItem* item = Spawn(PairMatchItemTypes::Acorn, {0, 2, 0});
  // Created after the item was prepared, so the layer change has to walk the hierarchy as it
  // stands at the call; a list gathered earlier would miss this child.
  engine::GameObject* hidden = engine::GameObject::Create("Hidden", item->GetTransform()->GetChild(0));
  hidden->SetActive(false);
  item->ActivatePairMatchItem();
  EXPECT_TRUE(item->IsActivated());
  for (const auto* go : {item->GetGameObject(), item->GetTransform()->GetChild(0)->GetGameObject(),
                         item->GetTransform()->GetChild(1)->GetGameObject(), hidden}) {
    EXPECT_EQ(go->GetLayer(), 21) << go->GetName();
  }
  item->DeactivatePairMatchItem();
  EXPECT_FALSE(item->IsActivated());
  EXPECT_EQ(hidden->GetLayer(), 20);
}

TEST_F(PairMatchItemTest, TheItemUnderATouchIsFoundThroughItsPartsOnItsCurrentLayer) {
  Board().Build();
  PairMatchItem* item = Spawn(PairMatchItemTypes::Apple, {0, 1, 0});
  item->ReleasePairMatchItem();
  world_.StepSeconds(2.0);
  // Starts five units above the resting item and casts straight down, as a touch seen from above
  // would. The cast reaches 40 units, so the item is well within range.
  const Vec3 above = item->GetTransform()->GetPosition() + Vec3(0, 5, 0);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::SphereCast(above, 0.02f, {0, -1, 0}, hit, 40, kItemMask));
  // The cast reports the object that was hit, and the item is found by searching from there up
  // through its parents.
  EXPECT_EQ(hit.GetGameObject()->GetComponentInParent<PairMatchItem>(), item);

  item->ActivatePairMatchItem();
  // Activation moves the item off layer 20 at once: the same cast now misses on 20 and hits on 21,
  // with no step in between.
  EXPECT_FALSE(engine::Physics::SphereCast(above, 0.02f, {0, -1, 0}, hit, 40, engine::LayerBit(20)));
  EXPECT_TRUE(engine::Physics::SphereCast(above, 0.02f, {0, -1, 0}, hit, 40, engine::LayerBit(21)));
  item->SetColliderStatus(false);
  // The mask covers both layers, so this miss can only come from the collider being off.
  EXPECT_FALSE(engine::Physics::SphereCast(above, 0.02f, {0, -1, 0}, hit, 40, kItemMask));
}

TEST_F(PairMatchItemTest, DestroyingCompletesTheEffectsOnceAndLaterCallsAreHarmless) {
  PairMatchItem* item = Spawn(PairMatchItemTypes::Acorn, {0, 2, 0});
  // Tells when the item counts as destroyed: it turns false right after the destroy call, while
  // the raw pointer is still used for the repeated calls below.
  engine::Ref<PairMatchItem> ref(item);
  int completed = 0;
  item->StartPairMatchItemShowHighlightSequence(0, [&] { ++completed; });
  item->StartPairMatchItemShowOutlineSequence(0, [&] { ++completed; });
  item->DestroyPairMatchItem();
  // Neither effect has had a step to run in, so both callbacks must come from the destroy call
  // itself. The check at the end shows that they do not fire again.
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(ref);
  item->DestroyPairMatchItem();
  item->AddOutlineComponent();
  item->RemoveOutlineComponent();
  world_.Step(3);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(world_.CountLog(engine::LogType::Exception), 0);
}

// Each item's collider comes on at its build, goes back to waiting when the body is made, goes off
// when the item is prepared and on again when it is released: however often, it waits for the
// simulation in one place, and every item joins it once.
TEST_F(PairMatchItemTest, ItemsMadeAndReleasedInOneFrameWaitInOnePlaceEachAndAllJoin) {
  const Board board;
  board.Build();
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  world_.Step();
  ASSERT_EQ(physics.WaitingColliderPlaces(), 0u);
  const auto& configs = PairMatchItemCatalog::Current().Configs();
  std::vector<PairMatchItem*> items;
  // Eight columns 0.8 apart and five rows 1.2 apart, which spans x from -3.0 to 2.6 and y from 1.0
  // to 5.8. The stride of 11 spreads the picks over the catalogue.
  for (int i = 0; i < 40; ++i) {
    items.push_back(Spawn(configs[static_cast<std::size_t>(i * 11) % configs.size()],
                          {-3.0f + (i % 8) * 0.8f, 1.0f + (i / 8) * 1.2f, 0}, 1.0f));
    EXPECT_EQ(physics.WaitingColliderPlaces(), 0u) << "item " << i << " prepared, its collider off";
  }
  // Released last to first, so the count below does not depend on items joining in the order they
  // were made.
  for (auto it = items.rbegin(); it != items.rend(); ++it) (*it)->ReleasePairMatchItem();
  EXPECT_EQ(physics.WaitingColliderPlaces(), items.size());
  // Off and on again in the same frame, as a state change does it.
  for (PairMatchItem* item : items) {
    item->GetComponent<engine::Collider>()->SetEnabled(false);
    item->GetComponent<engine::Collider>()->SetEnabled(true);
  }
  EXPECT_EQ(physics.WaitingColliderPlaces(), items.size());
  // The six extra bodies are the board's walls. Asking for the count also lets the waiting
  // colliders in: all the items were waiting just before it, none are just after, and no step runs
  // between.
  EXPECT_EQ(physics.BodyCount(), 6 + items.size());
  EXPECT_EQ(physics.WaitingColliderPlaces(), 0u);
  for (PairMatchItem* item : items) {
    EXPECT_TRUE(item->GetRigidbody()->IsInSimulation()) << item->GetGameObject()->GetName();
    EXPECT_EQ(item->GetComponent<engine::Collider>()->GetAttachedRigidbody(), item->GetRigidbody())
        << item->GetGameObject()->GetName();
  }
  // Leaving takes every place back too.
  for (PairMatchItem* item : items) item->DestroyPairMatchItem();
  EXPECT_EQ(physics.WaitingColliderPlaces(), 0u);
  world_.Step();
  EXPECT_EQ(physics.BodyCount(), 6u);
}

// The position of every item is checked in every frame, because a fast body can pass through a
// wall and be far away by the end.
TEST_F(PairMatchItemTest, AHundredItemsFromAGridSettleOnTheBoardAndSurviveAShuffle) {
  const Board board;
  board.Build();
  const auto& configs = PairMatchItemCatalog::Current().Configs();
  std::vector<engine::Ref<PairMatchItem>> items;
  // Ten rows by ten columns over the board, jittered and randomly turned like a level's grid.
  for (int i = 0; i < 100; ++i) {
    // With the jitter added, x runs from -3.5 to 3.58 and z from -3.9 to 4.14, inside the half
    // sizes of 3.6 and 4.3. The height varies between 3 and 5. Changing the spacing or the jitter
    // can start items inside a wall.
    const Vec3 cell{-3.2f + (i % 10) * 0.72f, 4.0f, -3.9f + (i / 10) * 0.86f};
    const Vec3 jitter{engine::Random::Range(-0.3f, 0.3f), engine::Random::Range(-1.0f, 1.0f),
                      engine::Random::Range(0.0f, 0.3f)};
    const engine::Quat turn =
        glm::normalize(engine::Quat(engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f),
                                    engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f)));
    items.emplace_back(Spawn(configs[static_cast<std::size_t>(i * 7) % configs.size()], cell + jitter, 1.0f, turn));
  }
  // Neighbours may overlap here, which does no harm while the prepared items have their colliders
  // off.
  world_.Step();
  for (auto& item : items) item->ReleasePairMatchItem();

  auto checkEveryFrame = [&](double seconds) {
    // Counts sixty frames to the second, so five seconds are 300 checks of all the items.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      world_.Step();
      for (auto& item : items) {
        // Allows the item's centre to sink half a wall's thickness, which tolerates a brief
        // overlap but not a passage through. A failed ASSERT returns only from this lambda, so the
        // test goes on after it.
        ASSERT_TRUE(board.Contains(item->GetTransform()->GetPosition(), BoardPhysicsSettings::kBoardWallThickness / 2))
            << item->GetGameObject()->GetName() << " went through the board at frame " << frame;
      }
    }
  };
  checkEveryFrame(5.0);
  // The shuffle throws the pile at the ceiling.
  for (auto& item : items) item->SetVelocity({0, engine::Random::Range(8.0f, 16.0f), 0});
  // Longer than the first wait, because the items have to fly up, come down and settle again
  // before the stricter checks that follow, which allow no slack.
  checkEveryFrame(8.0);
  for (auto& item : items) {
    EXPECT_TRUE(board.Contains(item->GetTransform()->GetPosition())) << item->GetGameObject()->GetName();
    EXPECT_LT(glm::length(item->GetRigidbody()->GetVelocity()), 0.5f) << item->GetGameObject()->GetName();
  }
  // And the pile falls asleep, so a board at rest costs next to nothing.
  auto asleep = [&] {
    return std::all_of(items.begin(), items.end(), [](auto& item) { return item->GetRigidbody()->IsSleeping(); });
  };
  // Waits at most another 600 frames and stops as soon as every body sleeps.
  for (int frame = 0; frame < 60 * 10 && !asleep(); ++frame) world_.Step();
  EXPECT_TRUE(asleep());
}

TEST_F(PairMatchItemTest, AWallMovedByATweenPushesTheItemsBeforeIt) {
  const Board board;
  board.Build();
  engine::GameObject* wall = engine::GameObject::Find("LeftBorder");
  // A kinematic body follows the tween without being pushed back by the items, and it pushes the
  // dynamic bodies in its way.
  wall->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  std::vector<engine::Ref<PairMatchItem>> items;
  for (int i = 0; i < 6; ++i) {
    PairMatchItem* item = Spawn(PairMatchItemTypes::Apple, {-3.0f, 0.6f, -2.0f + i * 0.8f});
    item->ReleasePairMatchItem();
    items.emplace_back(item);
  }
  world_.StepSeconds(2.0);
  const float start = wall->GetTransform()->GetPosition().x;
  engine::Tween::MoveX(wall->GetTransform(), start + 2.5f, 3.0f).SetEase(engine::Ease::Linear);
  // Half a second longer than the tween, so the wall has stopped before its position is read.
  world_.StepSeconds(3.5);
  // The wall's position is its centre; the side facing the items lies half a thickness further in.
  // It starts at -3.6 and ends at -3.6 + 2.5 = -1.1, past the x = -3.0 where the apples were
  // dropped, so they can only pass the check by having been pushed.
  const float face = wall->GetTransform()->GetPosition().x + BoardPhysicsSettings::kBoardWallThickness / 2;
  EXPECT_NEAR(face, -board.halfX + 2.5f, 1e-3f);
  for (auto& item : items) {
    EXPECT_GT(item->GetTransform()->GetPosition().x, face) << item->GetGameObject()->GetName();
  }
}

}  // namespace
}  // namespace orvane
