/*
 * Checks rays, sphere sweeps and overlap tests through the static Physics calls, on small scenes
 * built in a headless world. The queries attach waiting colliders and build their bodies
 * themselves, so the scenes can be queried without stepping first. Expected distances follow from
 * box centres and half sizes along z. The last test runs without the fixture, to cover the answers
 * given when there is no world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

using ::testing_support::DynamicBox;
using ::testing_support::StaticBox;

constexpr int kItemLayer = 20;
constexpr int kRowLayer = 21;
constexpr int kBlockerLayer = 23;
// Bits 20 and 21, the item and row layers: 0x100000 + 0x200000.
constexpr int kItemMask = 0x300000;
// Bit 23, the blocker layer.
constexpr int kBlockerMask = 0x800000;

// A camera-like touch: a ray against the blockers first, then a thin sphere swept for items.
Collider* TouchedItem(const Vec3& origin, const Vec3& direction) {
  // A blocker hit within 40 units ends the touch; its distance is not compared with an item's.
  if (Physics::Raycast(origin, direction, 40.0f, kBlockerMask)) return nullptr;
  RaycastHit hit;
  if (!Physics::SphereCast(origin, 0.02f, direction, hit, 40.0f, kItemMask)) return nullptr;
  return hit.collider.Get();
}

// GoogleTest makes a new fixture object for each test, so no test sees bodies left by another.
class PhysicsQueryTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world_;
};

TEST_F(PhysicsQueryTest, ARayReportsTheNearestColliderWithItsSurface) {
  StaticBox("Far", {0, 0, 10}, {2, 2, 2});
  Rigidbody* near = DynamicBox("Near", {0, 0, 5}, {2, 2, 2});
  near->SetUseGravity(false);

  RaycastHit hit;
  // Near spans z 4 to 6 and Far 9 to 11, so the ray stops at 4 on a face whose normal points back
  // along -z. The direction has length 3, yet the distance comes out in world units because the
  // world normalises it first.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit));  // the direction need not be unit length
  EXPECT_EQ(hit.GetGameObject(), near->GetGameObject());
  EXPECT_EQ(hit.rigidbody.Get(), near);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  near->GetGameObject()->SetLayer(3);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, ~LayerBit(3)));
  EXPECT_EQ(hit.GetGameObject()->GetName(), "Far");
  EXPECT_EQ(hit.rigidbody.Get(), nullptr);                                        // static
  // Far's front face is at 10 - 1 = 9, past the 8.5 limit. The miss must also clear the hit filled
  // by the ray before it, which the next check confirms.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.5f, ~LayerBit(3)));  // beyond the distance
  EXPECT_EQ(hit.collider.Get(), nullptr);
}

TEST_F(PhysicsQueryTest, ATouchBlockerInFrontHidesTheItemBehindIt) {
  GameObject* item = StaticBox("Item", {0, 0, 10}, {1, 1, 1}, kItemLayer);
  EXPECT_EQ(TouchedItem({0, 0, 0}, {0, 0, 1}), item->GetComponent<Collider>());

  StaticBox("Blocker", {0, 0, 5}, {3, 3, 0.2f}, kBlockerLayer);
  EXPECT_EQ(TouchedItem({0, 0, 0}, {0, 0, 1}), nullptr);
  // The sweep alone would see through the blocker: it only looks at the item layers.
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.02f, {0, 0, 1}, hit, 40.0f, kItemMask));
  EXPECT_EQ(hit.GetGameObject(), item);
  // The distance is that of the sphere's centre: the item's face is at 10 - 0.5 = 9.5, and the
  // centre stops one radius short, at 9.48.
  EXPECT_NEAR(hit.distance, 9.5f - 0.02f, 1e-2f);
  // A blocker off to the side hides nothing.
  StaticBox("Item2", {4, 0, 10}, {1, 1, 1}, kItemLayer);
  // The blocker spans x from -1.5 to 1.5, so a touch at x = 4 passes it.
  EXPECT_NE(TouchedItem({4, 0, 0}, {0, 0, 1}), nullptr);
}

TEST_F(PhysicsQueryTest, ALayerChangeChangesWhatCastsSeeAtOnce) {
  GameObject* item = StaticBox("Item", {0, 0, 10}, {1, 1, 1}, kItemLayer);
  RaycastHit hit;
  EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0.02f, {0, 0, 1}, hit, 40, LayerBit(kItemLayer)));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.02f, {0, 0, 1}, hit, 40, LayerBit(kRowLayer)));

  // No step or SyncTransforms follows, so the body's syncedLayer still holds the old layer; the
  // casts must go by the object's present one.
  item->SetLayer(kRowLayer);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.02f, {0, 0, 1}, hit, 40, LayerBit(kItemLayer)));
  EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0.02f, {0, 0, 1}, hit, 40, LayerBit(kRowLayer)));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 40, kItemMask));
}

TEST_F(PhysicsQueryTest, EachColliderOfACompoundBodyAnswersForItsOwnLayer) {
  GameObject* root = GameObject::Create("Item");
  root->GetTransform()->SetPosition({0, 0, 10});
  GameObject* left = GameObject::Create("Left", root->GetTransform());
  left->GetTransform()->SetLocalPosition({-1, 0, 0});
  left->AddComponent<BoxCollider>();
  GameObject* right = GameObject::Create("Right", root->GetTransform());
  right->GetTransform()->SetLocalPosition({1, 0, 0});
  right->SetLayer(5);
  right->AddComponent<BoxCollider>();
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  // BodyCount flushes first: both child colliders find the Rigidbody by walking up their parents,
  // so they share its one body.
  ASSERT_EQ(PhysicsWorld::Current().BodyCount(), 1u);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.GetGameObject(), right);
  EXPECT_EQ(hit.rigidbody.Get(), rb);
  // The mask is applied per collider: with layer 5 left out, the ray at x = 1 meets nothing, while
  // the same body still answers at x = -1.
  EXPECT_FALSE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, 40, ~LayerBit(5)));
  EXPECT_TRUE(Physics::Raycast({-1, 0, 0}, {0, 0, 1}, 40, ~LayerBit(5)));

  const auto both = Physics::OverlapSphere({0, 0, 10}, 1.0f);
  // Contacts may name a collider more than once; duplicates are removed and the rest sorted by the
  // sequence given on first enabling, so left comes before right.
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->GetGameObject(), left);
  EXPECT_EQ(both[1]->GetGameObject(), right);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 1.0f, LayerBit(5)).size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
}

TEST_F(PhysicsQueryTest, ADisabledColliderIsOutOfEveryQueryUntilEnabledAgain) {
  GameObject* item = StaticBox("Item", {0, 0, 10}, {1, 1, 1}, kItemLayer);
  auto* collider = item->GetComponent<BoxCollider>();
  RaycastHit hit;
  collider->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.02f, {0, 0, 1}, hit, 40, kItemMask));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 1).empty());
  EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 0u);

  collider->SetEnabled(true);
  // This ray builds the body, so switching the object off next takes a built body out of the world
  // rather than a collider still waiting.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  item->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  item->SetActive(true);
  Destroy(item);
  // Asked before any step, so a destroyed object must leave the queries at once.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  world_.Step();
}

TEST_F(PhysicsQueryTest, MeaninglessQueriesFindNothing) {
  // The box sits in the path of the rays and sweeps below, so those with valid arguments would hit
  // it.
  StaticBox("Box", {0, 0, 0}, {1, 1, 1});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, -1.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {nan, 0, 1}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, nan));
  EXPECT_FALSE(Physics::SphereCast({0, 0, -5}, nan, {0, 0, 1}, hit));
  // A sweep needs some length: distances under kMinExtent are refused, whereas a ray refuses only
  // negative or NaN ones.
  EXPECT_FALSE(Physics::SphereCast({0, 0, -5}, 0.5f, {0, 0, 1}, hit, 0.0f));
  EXPECT_TRUE(Physics::OverlapSphere({nan, 0, 0}, 1).empty());
  // An overlap refuses a negative radius; a sweep would take its absolute value.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
  EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));  // an infinite ray is fine
}

// TEST rather than TEST_F, so no HeadlessWorld is made and the results come from the null-world
// branches in Physics.
TEST(PhysicsWithoutEngineTest, QueriesFindNothing) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 1, {0, 0, 1}, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
}

}  // namespace
}  // namespace engine
