/*
 * Drives the 2D physics through real game objects and a headless world that is stepped by hand.
 * The tests place objects, step, and then compare transforms, velocities, query results or the
 * strings a Recorder collected. Shapes are built at the next step or query, not when a component
 * is added, so setup may go on after AddComponent. Expected numbers follow from the box sizes and
 * positions given in each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/CollisionListener2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

// Writes every report it gets as "<kind> <other object>".
class Recorder : public Component, public CollisionListener2D {
 public:
  // Kept in order of arrival, so a test can compare the whole sequence and notice a doubled or
  // missing report.
  std::vector<std::string> reports;
  Collision2D lastEnter;
  void OnCollisionEnter2D(const Collision2D& c) override {
    reports.push_back("enter " + c.gameObject->GetName());
    lastEnter = c;
  }
  void OnCollisionExit2D(const Collision2D& c) override { reports.push_back("exit " + c.gameObject->GetName()); }
  void OnTriggerEnter2D(Collider2D* other) override {
    reports.push_back("trigger-enter " + other->GetGameObject()->GetName());
  }
  void OnTriggerExit2D(Collider2D* other) override {
    reports.push_back("trigger-exit " + other->GetGameObject()->GetName());
  }
};

// Without a Rigidbody2D the collider gets a static body of its own, which follows the object's
// transform at each sync.
GameObject* StaticBox(const std::string& name, Vec2 position, Vec2 size, int layer = 0, bool trigger = false) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition({position.x, position.y, 0});
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return go;
}

// With friction 0, bounciness 1 and no gravity the ball keeps its speed and course until it hits
// something.
Rigidbody2D* Ball(const std::string& name, Vec2 position, float radius = 0.1f) {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition({position.x, position.y, 0});
  auto* circle = go->AddComponent<CircleCollider2D>();
  circle->SetRadius(radius);
  circle->SetMaterial({0.0f, 1.0f});
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0.0f);
  rb->SetContinuous(true);
  return rb;
}

class Physics2DTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so each one starts with its own world_.
  testing_support::HeadlessWorld world_;
};

// Box2D makes no contact between a static and a kinematic body, so these reports come from the
// overlap search in PhysicsWorld2D::Step().
TEST_F(Physics2DTest, ATriggerHearsAKinematicBodyEnterAndLeave) {
  // A kinematic body against a static zone: the pair the bricks and the fail zone make.
  GameObject* zone = StaticBox("Zone", {0, 0}, {2, 2}, 0, true);
  auto* zoneLog = zone->AddComponent<Recorder>();
  GameObject* brick = GameObject::Create("Brick");
  brick->GetTransform()->SetPosition({0, 5, 0});
  brick->AddComponent<BoxCollider2D>();
  brick->AddComponent<Rigidbody2D>()->SetIsKinematic(true);
  auto* brickLog = brick->AddComponent<Recorder>();
  world_.Step(2, 0.02);
  EXPECT_TRUE(zoneLog->reports.empty());
  brick->GetTransform()->SetPosition({0, 0.5f, 0});
  world_.Step(2, 0.02);
  EXPECT_EQ(zoneLog->reports, std::vector<std::string>{"trigger-enter Brick"});
  EXPECT_EQ(brickLog->reports, std::vector<std::string>{"trigger-enter Zone"});
  world_.Step(3, 0.02);  // staying inside reports nothing more
  brick->GetTransform()->SetPosition({0, 5, 0});
  world_.Step(2, 0.02);
  EXPECT_EQ(zoneLog->reports, (std::vector<std::string>{"trigger-enter Brick", "trigger-exit Brick"}));
  // A collider switched off inside the zone leaves without an exit.
  brick->GetTransform()->SetPosition({0, 0, 0});
  world_.Step(2, 0.02);
  brick->GetComponent<BoxCollider2D>()->SetEnabled(false);
  world_.Step(2, 0.02);
  // The third report is the second trigger-enter. Switching the collider off removes its
  // remembered pair, so the next step finds no lost overlap to report.
  EXPECT_EQ(zoneLog->reports.size(), 3u);
}

// The boxes are made out of order, Far first, so only sorting by distance can give the expected
// names.
TEST_F(Physics2DTest, ALineCastReturnsEveryHitNearestFirstOnItsMask) {
  StaticBox("Far", {6, 0}, {1, 1}, 14);
  StaticBox("Near", {2, 0}, {1, 1}, 14);
  StaticBox("OtherLayer", {4, 0}, {1, 1}, 3);
  StaticBox("Middle", {4.2f, 0}, {0.5f, 0.5f}, 14);
  const auto hits = Physics2D::LinecastAll({0, 0}, {10, 0}, 1 << 14);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.collider->GetGameObject()->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Middle", "Far"}));
  ASSERT_EQ(hits.size(), 3u);
  // Near is centred at x 2 with width 1, so its left face is at 1.5 and the normal points back at
  // the start.
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
  // A cast that starts inside a collider hits it at distance 0; the ray form reaches as far as told.
  const auto fromInside = Physics2D::RaycastAll({2, 0}, {1, 0}, 3.0f, 1 << 14);
  // From x 2 a reach of 3 ends at x 5: Middle begins at 3.95 and is hit, Far begins at 5.5 and is
  // not.
  ASSERT_EQ(fromInside.size(), 2u);
  EXPECT_EQ(fromInside[0].collider->GetGameObject()->GetName(), "Near");
  EXPECT_EQ(fromInside[0].distance, 0.0f);
  EXPECT_EQ(fromInside[1].collider->GetGameObject()->GetName(), "Middle");
  // A cast without length still tests its start point, but no box covers the origin.
  EXPECT_TRUE(Physics2D::LinecastAll({0, 0}, {0, 0}, 1 << 14).empty());
}

TEST_F(Physics2DTest, AnAngledBoxOverlapFindsOnlyWhatItTurnsOntoOnTheMask) {
  // Two small boxes beside a thin box's corners: unturned, a 4 × 0.2 box misses them; turned by 90
  // degrees it covers the one above and not the one on the other layer.
  StaticBox("Above", {0, 1.5f}, {0.2f, 0.2f}, 14);
  StaticBox("Below", {0, -1.5f}, {0.2f, 0.2f}, 5);
  StaticBox("Side", {1.5f, 0}, {0.2f, 0.2f}, 14);
  auto names = [](const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (Collider2D* c : cs) out.push_back(c->GetGameObject()->GetName());
    return out;
  };
  // Unturned, the query covers x from -2 to 2 and y from -0.1 to 0.1, and Side spans x 1.4 to 1.6.
  EXPECT_EQ(names(Physics2D::OverlapBoxAll({0, 0}, {4, 0.2f}, 0, 1 << 14)), std::vector<std::string>{"Side"});
  EXPECT_EQ(names(Physics2D::OverlapBoxAll({0, 0}, {4, 0.2f}, 90, 1 << 14)), std::vector<std::string>{"Above"});
  EXPECT_EQ(names(Physics2D::OverlapBoxAll({0, 0}, {4, 0.2f}, 90, (1 << 14) | (1 << 5))),
            (std::vector<std::string>{"Above", "Below"}));
  // At 45 degrees the thin box runs along the diagonal; the nearest corners of Side and Above are
  // about 0.9 from its centre line, far beyond its half thickness of 0.1.
  EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {4, 0.2f}, 45, 1 << 14), nullptr);
}

TEST_F(Physics2DTest, AFrozenXAxisHoldsThePositionUnderForcesAndContacts) {
  StaticBox("Ground", {0, -0.5f}, {10, 1});
  GameObject* player = GameObject::Create("Player");
  player->GetTransform()->SetPosition({1, 3, 0});
  player->AddComponent<CapsuleCollider2D>()->SetSize({0.5f, 1.0f});
  auto* rb = player->AddComponent<Rigidbody2D>();
  // 5 is FreezePositionX (1) plus FreezeRotation (4), so y stays free and the player can fall.
  rb->SetConstraints(static_cast<RigidbodyConstraints2D>(5));
  rb->SetVelocity({4, 0});
  world_.Step(5, 0.02);
  // The force acts away from the body's centre, so it would also turn a body whose rotation was
  // free.
  rb->AddForceAtPosition({50, 0}, {1.2f, 3});
  world_.StepSeconds(2.0);
  const Vec3 p = player->GetTransform()->GetPosition();
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  // The capsule is 1 high and the ground's top is at y 0, so its centre rests at 0.5.
  EXPECT_NEAR(p.y, 0.5f, 0.05f);  // fell and rests on the ground
  EXPECT_FLOAT_EQ(rb->GetVelocity().x, 0.0f);
  EXPECT_NEAR(player->GetTransform()->GetEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(Physics2DTest, ABallAtThirteenUnitsASecondNeverTunnelsThroughAThinWall) {
  // Large steps make the ball move 0.52 units a step, more than twice the wall's thickness.
  StaticBox("Wall", {3, 0}, {0.2f, 4});
  Rigidbody2D* ball = Ball("Ball", {0, 0}, 0.05f);
  auto* log = ball->GetGameObject()->AddComponent<Recorder>();
  ball->SetVelocity({13, 0});
  world_.Step(30, 0.04);
  // The wall's near face is at 3 - 0.1 = 2.9.
  EXPECT_LT(ball->GetGameObject()->GetTransform()->GetPosition().x, 2.9f);
  EXPECT_NEAR(ball->GetVelocity().x, -13.0f, 0.05f);  // bounciness 1, friction 0
  ASSERT_FALSE(log->reports.empty());
  EXPECT_EQ(log->reports.front(), "enter Wall");
  ASSERT_FALSE(log->lastEnter.contacts.empty());
  EXPECT_NEAR(log->lastEnter.contacts[0].normal.x, -1.0f, 1e-3f);  // towards the ball
  // The other side's velocity minus the receiver's is 0 - 13, taken before the bounce.
  EXPECT_NEAR(log->lastEnter.relativeVelocity.x, -13.0f, 0.05f);
}

// The ball starts on layer 10, which still collides with layer 2, and is then moved to the ignored
// layer 9.
TEST_F(Physics2DTest, IgnoredLayersPassThroughAndALayerChangeTakesEffectAtTheNextStep) {
  StaticBox("Ground", {0, -0.5f}, {10, 1}, 2);
  Rigidbody2D* body = Ball("Body", {0, 1}, 0.25f);
  body->SetGravityScale(1.0f);
  body->GetGameObject()->GetComponent<CircleCollider2D>()->SetMaterial({0.4f, 0.0f});
  body->GetGameObject()->SetLayer(10);
  Physics2D::IgnoreLayerCollision(9, 2);
  world_.StepSeconds(1.0);
  // It rests one radius, 0.25, above the ground's top at y 0.
  EXPECT_NEAR(body->GetPosition().y, 0.25f, 0.05f);
  body->GetGameObject()->SetLayer(9);
  world_.StepSeconds(1.0);
  // A free fall of one second covers about 4.9 units, so -1 is passed only if the ground no longer
  // holds the ball.
  EXPECT_LT(body->GetPosition().y, -1.0f);
}

TEST_F(Physics2DTest, ABodyMovedBeforeItsFirstStepCarriesItsShapesWithIt) {
  // The body is made where its object is when the components are added; the object is placed
  // afterwards, as a scene builder or a game mode does.
  StaticBox("Ground", {0, -0.5f}, {40, 1});
  GameObject* player = GameObject::Create("Player");
  player->AddComponent<CapsuleCollider2D>()->SetSize({0.6f, 1.2f});
  auto* rb = player->AddComponent<Rigidbody2D>();
  GameObject::Create("Look", player->GetTransform());
  player->GetTransform()->SetPosition({0, 2.87f, 0});
  world_.StepSeconds(1.5);
  // Half the capsule's height of 1.2 is 0.6. A shape left where the body was made would come to
  // rest at another height.
  EXPECT_NEAR(player->GetTransform()->GetPosition().y, 0.6f, 0.02f);
  EXPECT_NEAR(rb->GetVelocity().y, 0.0f, 0.05f);
}

TEST_F(Physics2DTest, BadValuesAreRefusedAndTheWorldStaysFinite) {
  Rigidbody2D* ball = Ball("Ball", {0, 0});
  ball->SetVelocity({1, 0});
  ball->SetVelocity({std::nanf(""), 0});
  // The refused NaN must leave the earlier velocity in place, not clear it.
  EXPECT_EQ(ball->GetVelocity(), Vec2(1, 0));
  auto* poly = ball->GetGameObject()->AddComponent<PolygonCollider2D>();
  poly->SetPoints({{0, 0}, {1, 0}});
  // Two points make no area, so the collider keeps the four points it had.
  EXPECT_EQ(poly->GetPoints().size(), 4u);
  world_.Step(3, 0.02);
  EXPECT_TRUE(std::isfinite(ball->GetPosition().x));
  // One error is expected for the velocity and one for the points.
  EXPECT_GE(world_.CountLog(LogType::Error, "Physics2D"), 2);
}

}  // namespace
}  // namespace engine
