#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CollisionListener.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

using ::testing_support::DynamicBox;
using ::testing_support::DynamicSphere;
using ::testing_support::StaticBox;

// Writes every report it gets as "<kind> <other object>".
class Recorder : public Component, public CollisionListener {
 public:
  std::vector<std::string> reports;
  Collision lastEnter;
  void OnCollisionEnter(const Collision& c) override {
    reports.push_back("enter " + c.gameObject->GetName());
    lastEnter = c;
  }
  void OnCollisionExit(const Collision& c) override { reports.push_back("exit " + c.gameObject->GetName()); }
  void OnTriggerEnter(Collider* other) override { reports.push_back("trigger-enter " + other->GetGameObject()->GetName()); }
  void OnTriggerExit(Collider* other) override { reports.push_back("trigger-exit " + other->GetGameObject()->GetName()); }
};

class Thrower : public Component, public CollisionListener {
 public:
  void OnCollisionEnter(const Collision&) override { throw std::runtime_error("listener failed"); }
};

class CollisionReportTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world_;
};

TEST_F(CollisionReportTest, BothSidesHearWhenBodiesStartAndStopTouching) {
  GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundLog = ground->AddComponent<Recorder>();
  Rigidbody* box = DynamicBox("Box", {0, 2, 0});
  auto* boxLog = box->GetGameObject()->AddComponent<Recorder>();
  world_.StepSeconds(2.0);
  EXPECT_EQ(boxLog->reports, std::vector<std::string>{"enter Ground"});
  EXPECT_EQ(groundLog->reports, std::vector<std::string>{"enter Box"});
  ASSERT_FALSE(boxLog->lastEnter.contacts.empty());
  EXPECT_EQ(boxLog->lastEnter.rigidbody.Get(), nullptr);
  EXPECT_EQ(groundLog->lastEnter.rigidbody.Get(), box);
  for (const ContactPoint& p : boxLog->lastEnter.contacts) {
    EXPECT_GT(p.normal.y, 0.99f);  // towards the receiver
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
  }
  EXPECT_GT(boxLog->lastEnter.relativeVelocity.y, 1.0f);  // the ground rushes up at the falling box

  box->GetTransform()->SetPosition({0, 5, 0});
  world_.StepSeconds(0.05);
  EXPECT_EQ(boxLog->reports.back(), "exit Ground");
  EXPECT_EQ(groundLog->reports.back(), "exit Box");
}

TEST_F(CollisionReportTest, ATriggerReportsWhatPassesThroughWithoutStoppingIt) {
  GameObject* zone = StaticBox("Zone", {0, 3, 0}, {4, 1, 4});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<Recorder>();
  Rigidbody* ball = DynamicSphere("Ball", {0, 6, 0}, 0.3f);
  auto* ballLog = ball->GetGameObject()->AddComponent<Recorder>();
  world_.StepSeconds(1.5);
  EXPECT_LT(ball->GetTransform()->GetPosition().y, 1.0f);
  EXPECT_EQ(zoneLog->reports, (std::vector<std::string>{"trigger-enter Ball", "trigger-exit Ball"}));
  EXPECT_EQ(ballLog->reports, (std::vector<std::string>{"trigger-enter Zone", "trigger-exit Zone"}));
}

TEST_F(CollisionReportTest, ReportsReachTheBodysObjectAndSurviveAFailingListener) {
  StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* root = GameObject::Create("Item");
  root->GetTransform()->SetPosition({0, 1, 0});
  GameObject* part = GameObject::Create("Part", root->GetTransform());
  part->AddComponent<BoxCollider>();
  root->AddComponent<Thrower>();
  root->AddComponent<Rigidbody>();
  auto* rootLog = root->AddComponent<Recorder>();
  auto* partLog = part->AddComponent<Recorder>();
  world_.StepSeconds(1.0);
  EXPECT_EQ(partLog->reports, std::vector<std::string>{"enter Ground"});
  EXPECT_EQ(rootLog->reports, std::vector<std::string>{"enter Ground"});
  EXPECT_EQ(world_.CountLog(LogType::Exception, "listener failed"), 1);
}

TEST_F(CollisionReportTest, AListenerAddedDuringAContactHearsTheContactsThatStartAfterIt) {
  StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* box = DynamicBox("Box", {0, 0.6f, 0});
  world_.StepSeconds(0.5);
  auto* log = box->GetGameObject()->AddComponent<Recorder>();
  box->GetTransform()->SetPosition({0, 3, 0});
  world_.StepSeconds(0.2);
  EXPECT_TRUE(log->reports.empty());  // the contact it came into ended unheard
  world_.StepSeconds(1.0);
  EXPECT_EQ(log->reports, std::vector<std::string>{"enter Ground"});
  box->GetTransform()->SetPosition({0, 3, 0});
  world_.StepSeconds(0.2);
  EXPECT_EQ(log->reports, (std::vector<std::string>{"enter Ground", "exit Ground"}));
}

TEST_F(CollisionReportTest, AColliderSwitchedOffEndsItsContactsSilently) {
  StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* box = DynamicBox("Box", {0, 0.6f, 0});
  auto* log = box->GetGameObject()->AddComponent<Recorder>();
  world_.StepSeconds(0.5);
  ASSERT_EQ(log->reports, std::vector<std::string>{"enter Ground"});
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  world_.StepSeconds(0.5);
  EXPECT_EQ(log->reports.size(), 1u);
  // Back on, it touches again.
  box->GetComponent<BoxCollider>()->SetEnabled(true);
  world_.StepSeconds(0.5);
  EXPECT_EQ(log->reports, (std::vector<std::string>{"enter Ground", "enter Ground"}));
}

}  // namespace
}  // namespace engine
