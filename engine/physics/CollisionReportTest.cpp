/*
 * Drives headless physics worlds through landings, partings, triggers and removals, and checks
 * what listener components hear. Recorder turns each callback into a line of text, so a whole
 * history can be compared as one list, where a missing, doubled or extra report shows. Objects are
 * set up first, then the world is stepped, and the logs are read between steps. The step lengths
 * matter, because the checks rely on a fall having finished or hardly begun.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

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
  // A copy of the last collision, so its contacts and velocity can be checked after the step that
  // reported it.
  Collision lastEnter;
  void OnCollisionEnter(const Collision& c) override {
    reports.push_back("enter " + c.gameObject->GetName());
    lastEnter = c;
  }
  void OnCollisionExit(const Collision& c) override { reports.push_back("exit " + c.gameObject->GetName()); }
  void OnTriggerEnter(Collider* other) override {
    reports.push_back("trigger-enter " + other->GetGameObject()->GetName());
  }
  void OnTriggerExit(Collider* other) override {
    reports.push_back("trigger-exit " + other->GetGameObject()->GetName());
  }
};

// Fails on every collision it hears of, so whoever calls the listeners has to deal with the
// exception.
class Thrower : public Component, public CollisionListener {
 public:
  void OnCollisionEnter(const Collision&) override { throw std::runtime_error("listener failed"); }
};

class CollisionReportTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world_;
};

TEST_F(CollisionReportTest, BothSidesHearWhenBodiesStartAndStopTouching) {
  // Centred at -0.5 and 1 high, the ground has its top face at y = 0, which the contact points are
  // checked against below.
  GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundLog = ground->AddComponent<Recorder>();
  Rigidbody* box = DynamicBox("Box", {0, 2, 0});
  auto* boxLog = box->GetGameObject()->AddComponent<Recorder>();
  world_.StepSeconds(2.0);
  EXPECT_EQ(boxLog->reports, std::vector<std::string>{"enter Ground"});
  EXPECT_EQ(groundLog->reports, std::vector<std::string>{"enter Box"});
  // Asserted first, since the loop below would pass without checking anything if there were no
  // contacts.
  ASSERT_FALSE(boxLog->lastEnter.contacts.empty());
  // Each side is told of the other's body: the ground has no Rigidbody, so the box gets null,
  // while the ground gets the box's.
  EXPECT_EQ(boxLog->lastEnter.rigidbody.Get(), nullptr);
  EXPECT_EQ(groundLog->lastEnter.rigidbody.Get(), box);
  for (const ContactPoint& p : boxLog->lastEnter.contacts) {
    EXPECT_GT(p.normal.y, 0.99f);  // towards the receiver
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
  }
  // The other side's velocity minus the receiver's: a box falling at 5 sees the ground come at 0 -
  // (-5) = 5.
  EXPECT_GT(boxLog->lastEnter.relativeVelocity.y, 1.0f);  // the ground rushes up at the falling box

  box->GetTransform()->SetPosition({0, 5, 0});
  // Long enough for the contact to end, too short for the box to fall back from y = 5.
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
  // The zone spans y 2.5 to 3.5, so a ball of radius 0.3 enters it with its centre near 3.8 and
  // leaves near 2.2. Nothing lies below, and the ball must get under 1 to show that it was not
  // held up.
  world_.StepSeconds(1.5);
  EXPECT_LT(ball->GetTransform()->GetPosition().y, 1.0f);
  // Comparing the whole list also rules out ordinary collision reports and repeated enters while
  // the ball is inside.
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
  // The only Rigidbody is on the root and the only collider on its child, so the contact has to be
  // reported to both objects.
  root->AddComponent<Rigidbody>();
  // Added after the Thrower: if listeners are called in the order they were added, the exception
  // comes before this one's turn and must not cost it the report.
  auto* rootLog = root->AddComponent<Recorder>();
  auto* partLog = part->AddComponent<Recorder>();
  world_.StepSeconds(1.0);
  EXPECT_EQ(partLog->reports, std::vector<std::string>{"enter Ground"});
  EXPECT_EQ(rootLog->reports, std::vector<std::string>{"enter Ground"});
  // Exactly one entry: the exception is logged, and the lasting contact does not raise it again on
  // later steps.
  EXPECT_EQ(world_.CountLog(LogType::Exception, "listener failed"), 1);
}

TEST_F(CollisionReportTest, AListenerAddedDuringAContactHearsTheContactsThatStartAfterIt) {
  StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* box = DynamicBox("Box", {0, 0.6f, 0});
  world_.StepSeconds(0.5);
  // The box already rests on the ground here, so this listener missed the enter.
  auto* log = box->GetGameObject()->AddComponent<Recorder>();
  box->GetTransform()->SetPosition({0, 3, 0});
  // The lift ends the old contact, and 0.2 seconds is too short to land again from y = 3.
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
  // Still only the enter: the contact is over, but no exit was reported for it.
  EXPECT_EQ(log->reports.size(), 1u);
  // Back on, it touches again.
  box->GetComponent<BoxCollider>()->SetEnabled(true);
  world_.StepSeconds(0.5);
  // Two enters with no exit between them, so a listener cannot count on the two coming in pairs.
  EXPECT_EQ(log->reports, (std::vector<std::string>{"enter Ground", "enter Ground"}));
}

// Twelve boxes in a row on the ground, each with a second box on top. Half of the bottom boxes
// are taken away, in one order or another, in one frame, one per frame, or far enough apart that
// the boxes they held land on the ground in between: the ground's list of what touches it is
// reordered by every removal and grows again with every landing. What rested on a removed box
// falls; then the ground drops away, and everything still on it must hear it leave and fall after
// it.
TEST(CollisionReportOrderTest, RemovingBodiesInAnyOrderKeepsWhatTouchesTheirNeighboursRight) {
  struct Case {
    const char* name;
    std::vector<int> removed;  // indices of bottom boxes, in the order they go
    double secondsBetween;     // 0: all in one frame
  };
  const std::vector<Case> cases = {
      {"oldest first", {0, 2, 4, 6, 8, 10}, 0},
      {"newest first", {10, 8, 6, 4, 2, 0}, 0},
      {"newest first, a frame each", {11, 10, 9, 8, 7, 6}, 1.0 / 60.0},
      {"from the middle out", {5, 6, 4, 7, 3, 8}, 0},
      {"ends first, a frame each", {0, 11, 1, 10, 2, 9}, 1.0 / 60.0},
      {"ends first, landings between", {0, 11, 1, 10, 2, 9}, 0.6},
      {"oldest first, landings between", {0, 1, 2, 3, 4, 5}, 0.6},
      {"scattered, landings between", {7, 1, 10, 4, 0, 9}, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so no bodies or contacts carry over from the one before.
    testing_support::HeadlessWorld world;
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* groundLog = ground->AddComponent<Recorder>();
    std::vector<Rigidbody*> bottoms, tops;
    for (int i = 0; i < 12; ++i) {
      // Columns stand at x = -11, -9, up to 11. The boxes are 1 wide, so neighbouring columns
      // never touch and each top box depends on its own bottom box alone.
      const float x = -11.0f + 2.0f * static_cast<float>(i);
      bottoms.push_back(DynamicBox("Bottom" + std::to_string(i), {x, 0.5f, 0}));
      tops.push_back(DynamicBox("Top" + std::to_string(i), {x, 1.5f, 0}));
    }
    // Everything must be asleep before the removals, so a top box can fall only if losing its
    // support wakes it.
    ASSERT_TRUE(world.StepUntil(
        [&] {
          for (Rigidbody* rb : bottoms)
            if (!rb->IsSleeping()) return false;
          for (Rigidbody* rb : tops)
            if (!rb->IsSleeping()) return false;
          return true;
        },
        60 * 10));

    std::vector<bool> gone(12, false);
    for (int index : c.removed) {
      Destroy(bottoms[static_cast<std::size_t>(index)]->GetGameObject());
      gone[static_cast<std::size_t>(index)] = true;
      // With 0 no step is taken here, and all the removals reach the world before its next step.
      if (c.secondsBetween > 0) world.StepSeconds(c.secondsBetween);
    }
    world.StepSeconds(1.5);
    std::vector<std::string> staying;
    for (std::size_t i = 0; i < 12; ++i) {
      const float y = tops[i]->GetTransform()->GetPosition().y;
      EXPECT_NEAR(y, gone[i] ? 0.5f : 1.5f, 0.05f) << "top " << i;
      // Each column has one box on the ground: the bottom one if it was kept, otherwise the top
      // one that fell. With six of twelve removed, that makes six Bottom and six Top lines.
      if (!gone[i]) staying.push_back("exit Bottom" + std::to_string(i));
      staying.push_back(gone[i] ? "exit Top" + std::to_string(i) : std::string());
    }
    // A kept column also added an empty string above, which is dropped here.
    std::erase(staying, std::string());

    // Forgets the landings and earlier exits, leaving just what the ground's drop causes.
    groundLog->reports.clear();
    ground->GetTransform()->SetPosition({0, -3.5f, 0});
    world.StepSeconds(0.1);
    std::vector<std::string> exits = groundLog->reports;
    // The order of the exits depends on the order of removal and is not part of the check, so both
    // lists are sorted.
    std::sort(exits.begin(), exits.end());
    std::sort(staying.begin(), staying.end());
    EXPECT_EQ(exits, staying);
    world.StepSeconds(1.5);
    for (std::size_t i = 0; i < 12; ++i) {
      // The ground's top is now at -3, so a box on it rests at -2.5 and one on a kept bottom box
      // at -1.5. The limits lie half a unit above these.
      EXPECT_LT(tops[i]->GetTransform()->GetPosition().y, gone[i] ? -2.0f : -1.0f) << "top " << i;
      if (!gone[i]) {
        EXPECT_LT(bottoms[i]->GetTransform()->GetPosition().y, -2.0f) << "bottom " << i;
      }
    }
  }
}

}  // namespace
}  // namespace engine
