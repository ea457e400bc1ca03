// The step's shortcuts (resting steps that do only the broadphase's upkeep, and passes over the
// pairs with a body awake alone) against the same world stepping in full, pair by pair: the two
// worlds hold the same bodies and must stay bit for bit alike through a pile's fall, its rest and
// whatever wakes it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/MovingIslandsWorld.h"

namespace {

using engine::detail::MovingIslandsWorld;

// Used both as the time passed to each step and as the fixed step length, so the two worlds
// advance by identical amounts.
constexpr btScalar kStep = btScalar(1) / 60;

// One plain Bullet world with a floor and a pile of boxes and balls dropped onto it.
class PileWorld {
 public:
  // The floor is added through AddBody but not put in items, so the sleep and difference checks
  // look at the 48 dropped bodies alone.
  explicit PileWorld(bool shortcuts) : world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.SetShortcuts(shortcuts);
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    // Zero mass makes the floor static. Its centre at -0.5 and half height of 0.5 put its top at y
    // = 0.
    AddBody(std::make_unique<btBoxShape>(btVector3(6, 0.5f, 6)), 0,
            btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
    for (int i = 0; i < 48; ++i) {
      // Three layers of four by four. Body 20, for example, has column 0, layer 1 and row 1, so it
      // starts at (-1.5, 1.7, -0.45).
      const btVector3 at(-1.5f + (i % 4) * 1.05f, 0.6f + (i / 16) * 1.1f, -1.5f + (i / 4 % 4) * 1.05f);
      // Five tilts, from 0 to 0.8 radians, so neighbours don't land flat on each other.
      const btQuaternion turn(btVector3(0.3f, 1, 0.1f).normalized(), 0.2f * static_cast<btScalar>(i % 5));
      std::unique_ptr<btCollisionShape> shape;
      if (i % 3 == 0)
        shape = std::make_unique<btSphereShape>(0.45f);
      else
        shape = std::make_unique<btBoxShape>(btVector3(0.45f, 0.4f, 0.35f));
      items.push_back(AddBody(std::move(shape), 1, btTransform(turn, at)));
    }
  }
  ~PileWorld() {
    // Members are destroyed in reverse order, so the bodies go before world_ does. They must leave
    // the world here, or it would still hold pointers to freed bodies when its own destructor
    // runs.
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  // Adds a body to the world and keeps ownership of it and its shape. The caller must push the
  // result to items if it is to be compared. A mass of 0 keeps the inertia zero, which Bullet
  // takes as a static body.
  btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, btScalar mass, const btTransform& pose) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = 0.6f;
    info.m_angularDamping = 0.2f;
    // Balls roll to a stop, as the items' do.
    info.m_rollingFriction = 0.1f;
    info.m_spinningFriction = 0.1f;
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    // Moving the pointer doesn't move the shape, so the address the body already holds stays
    // valid, also when the vector grows.
    shapes_.push_back(std::move(shape));
    world_.addRigidBody(bodies_.back().get());
    return bodies_.back().get();
  }
  // A kinematic body kept awake, as a moving one is.
  btRigidBody* AddKinematicBody(std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = pose;
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = bodies_.back().get();
    // Zero mass has made the body static by now. The flag must change before addRigidBody, because
    // Bullet leaves a body flagged static out of its list of non-static bodies.
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
    shapes_.push_back(std::move(shape));
    world_.addRigidBody(body);
    return body;
  }
  // Takes the body out of the world only: bodies_ still owns it, so the pointer stays valid.
  void RemoveBody(btRigidBody* body) { world_.removeRigidBody(body); }

  // With 0 as the substep limit Bullet takes the given time as one whole step, so no remainder
  // carries over between calls.
  void Step() { world_.stepSimulation(kStep, 0, kStep); }
  // A body that merely wants to deactivate still counts as awake. The floor and kinematic bodies
  // aren't in items and don't count.
  bool AllAsleep() const {
    for (const btRigidBody* b : items) {
      if (b->getActivationState() != ISLAND_SLEEPING) return false;
    }
    return true;
  }
  int AwakeCount() const {
    int awake = 0;
    for (const btRigidBody* b : items) awake += b->getActivationState() != ISLAND_SLEEPING ? 1 : 0;
    return awake;
  }
  MovingIslandsWorld& World() { return world_; }

  // The two worlds are compared index by index, so whatever changes this list must change it the
  // same way in both.
  std::vector<btRigidBody*> items;

 private:
  // world_ is built from the addresses of the four members before it, so they must be declared
  // first and outlive it.
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  MovingIslandsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The first body whose pose, velocity or state differs between the two worlds, or -1.
int FirstDifference(const PileWorld& a, const PileWorld& b) {
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    const btRigidBody& x = *a.items[i];
    const btRigidBody& y = *b.items[i];
    const btTransform& tx = x.getWorldTransform();
    const btTransform& ty = y.getWorldTransform();
    // The poses are compared byte by byte, so even 0 against -0 is a difference; the velocities
    // are compared by value.
    if (std::memcmp(&tx, &ty, sizeof(btTransform)) != 0 || x.getLinearVelocity() != y.getLinearVelocity() ||
        x.getAngularVelocity() != y.getAngularVelocity() || x.getActivationState() != y.getActivationState()) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

struct WakeCase {
  std::string name;
  // Done to both worlds once the pile sleeps.
  std::function<void(PileWorld&)> wake;
};
// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class MovingIslandsShortcutTest : public ::testing::TestWithParam<WakeCase> {
 protected:
  void SetUp() override {
    // Bullet keeps this time in a global, so it is put back after each test. At 0.5 seconds a slow
    // body is ready to sleep after about 30 steps.
    savedDeactivationTime_ = gDeactivationTime;
    gDeactivationTime = 0.5f;
  }
  void TearDown() override { gDeactivationTime = savedDeactivationTime_; }

 private:
  btScalar savedDeactivationTime_ = 0;
};

TEST_P(MovingIslandsShortcutTest, PileFallsRestsAndWakesAsInFullSteps) {
  PileWorld fast(true);
  PileWorld full(false);
  // Counts on through all three phases, so a failure names the first step at which the worlds
  // part. The fall is allowed 1800 steps, or 30 seconds.
  int steps = 0;
  // The fall, until the whole pile sleeps.
  for (; steps < 60 * 30 && !fast.AllAsleep(); ++steps) {
    fast.Step();
    full.Step();
    ASSERT_EQ(FirstDifference(fast, full), -1) << "step " << steps;
  }
  ASSERT_TRUE(fast.AllAsleep()) << "the pile never fell asleep (" << fast.AwakeCount() << " awake)";
  // At rest: the shortcut world only keeps the broadphase up.
  int rested = 0;
  for (int i = 0; i < 120; ++i, ++steps) {
    fast.Step();
    full.Step();
    rested += fast.World().LastStepRested() ? 1 : 0;
    // Confirms that the reference world really steps in full, even though its bodies sleep too.
    EXPECT_FALSE(full.World().LastStepRested());
    ASSERT_EQ(FirstDifference(fast, full), -1) << "step " << steps;
  }
  EXPECT_EQ(rested, 120);
  // Woken, the two go on alike.
  GetParam().wake(fast);
  GetParam().wake(full);
  // Without this a wake that disturbed nothing would pass, as two sleeping piles are alike.
  // Looking at one world is enough, since the states are compared as well.
  bool moved = false;
  for (int i = 0; i < 60 * 6; ++i, ++steps) {
    fast.Step();
    full.Step();
    moved = moved || !fast.AllAsleep();
    ASSERT_EQ(FirstDifference(fast, full), -1) << "step " << steps;
  }
  EXPECT_TRUE(moved);
}

INSTANTIATE_TEST_SUITE_P(Wakes, MovingIslandsShortcutTest,
                         ::testing::Values(WakeCase{"KnockOnTheTop",
                                                    [](PileWorld& w) {
                                                      btRigidBody* top = w.items.back();
                                                      // An impulse doesn't wake a body in Bullet, so
                                                      // activate must follow. With mass 1 it adds 3 to the
                                                      // sideways speed and 1 upwards.
                                                      top->applyCentralImpulse(btVector3(3, 1, 0));
                                                      top->activate(true);
                                                    }},
                                           WakeCase{"DropOntoThePile",
                                                    [](PileWorld& w) {
                                                      btRigidBody* ball = w.AddBody(
                                                          std::make_unique<btSphereShape>(0.5f), 2,
                                                          btTransform(btQuaternion::getIdentity(), {0.2f, 6, 0.1f}));
                                                      // Listed so the ball is compared too, at the same
                                                      // index in both worlds.
                                                      w.items.push_back(ball);
                                                    }},
                                           WakeCase{"TakeOneFromTheBottom",
                                                    [](PileWorld& w) {
                                                      // As the engine takes a body out: what touched it wakes first.
                                                      btRigidBody* bottom = w.items[5];
                                                      for (btRigidBody* other : w.items) other->activate(true);
                                                      w.RemoveBody(bottom);
                                                      // Later bodies move down one index, in both worlds
                                                      // alike, and the removed one is no longer compared.
                                                      w.items.erase(w.items.begin() + 5);
                                                    }},
                                           WakeCase{"KinematicLidOnTop",
                                                    [](PileWorld& w) {
                                                      // What it touches wakes, and wakes what that touches.
                                                      w.AddKinematicBody(
                                                          std::make_unique<btBoxShape>(btVector3(3, 1.5f, 3)),
                                                          btTransform(btQuaternion::getIdentity(), {0, 3.5f, 0}));
                                                    }},
                                           WakeCase{"MoveOneAside",
                                                    [](PileWorld& w) {
                                                      btRigidBody* b = w.items[20];
                                                      btTransform pose = b->getWorldTransform();
                                                      pose.setOrigin(pose.getOrigin() + btVector3(0, 0.3f, 0.2f));
                                                      b->setCenterOfMassTransform(pose);
                                                      b->activate(true);
                                                      // Setting the pose leaves the broadphase's box where
                                                      // it was, so it is brought up to date here.
                                                      w.World().updateSingleAabb(b);
                                                    }}),
                         [](const ::testing::TestParamInfo<WakeCase>& info) { return info.param.name; });

// A body kept awake, or one about to fall asleep, makes every step a full one.
TEST(MovingIslandsRestTest, ABodyAwakeKeepsTheStepsFull) {
  const btScalar saved = gDeactivationTime;
  gDeactivationTime = 0.5f;
  PileWorld world(true);
  for (int i = 0; i < 60 * 30 && !world.AllAsleep(); ++i) world.Step();
  ASSERT_TRUE(world.AllAsleep());
  world.Step();
  EXPECT_TRUE(world.World().LastStepRested());
  // The forced setter is used because the plain one won't replace DISABLE_DEACTIVATION, which the
  // change of state below has to do.
  world.items.front()->forceActivationState(DISABLE_DEACTIVATION);
  for (int i = 0; i < 10; ++i) {
    world.Step();
    EXPECT_FALSE(world.World().LastStepRested());
  }
  // Not asleep yet when the next step begins, so that step can't rest, whatever state it ends in.
  world.items.front()->forceActivationState(WANTS_DEACTIVATION);
  world.Step();
  EXPECT_FALSE(world.World().LastStepRested());
  gDeactivationTime = saved;
}

}  // namespace
