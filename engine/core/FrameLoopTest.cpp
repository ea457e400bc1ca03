#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

std::vector<std::string>* g_order = nullptr;

struct PhaseProbe : Component {
  void Start() override { g_order->push_back("Start"); }
  void FixedUpdate() override { g_order->push_back("FixedUpdate"); }
  void Update() override { g_order->push_back("Update"); }
  void LateUpdate() override { g_order->push_back("LateUpdate"); }
  void OnApplicationFocus(bool f) override { g_order->push_back(f ? "Focus" : "Blur"); }
  void OnApplicationPause(bool p) override { g_order->push_back(p ? "Pause" : "Resume"); }
};

Routine OneWait(std::vector<std::string>* order) {
  for (;;) {
    co_await NextFrame{};
    order->push_back("Routine");
  }
}

Routine FixedWait(std::vector<std::string>* order) {
  for (;;) {
    co_await WaitForFixedUpdate{};
    order->push_back("AfterFixed");
  }
}

TEST(FrameLoopTest, PhasesRunInTheDocumentedOrder) {
  std::vector<std::string> order;
  g_order = &order;
  HeadlessWorld world;
  Engine& e = world.Engine();
  e.AddSystem(FramePhase::Input, [&] { order.push_back("Input"); });
  e.AddSystem(FramePhase::AsyncCompletions, [&] { order.push_back("Async"); });
  e.AddSystem(FramePhase::Physics, [&] { order.push_back("Physics"); });
  e.AddSystem(FramePhase::Tweens, [&] { order.push_back("Tweens"); });
  e.AddSystem(FramePhase::Render, [&] { order.push_back("Render"); });
  auto* probe = GameObject::Create("Probe")->AddComponent<PhaseProbe>();
  probe->StartCoroutine(OneWait(&order));
  probe->StartCoroutine(FixedWait(&order));
  world.Step(1, 0.02);
  std::vector<std::string> expected = {"Input",  "Async",   "Start",  "FixedUpdate", "Physics", "AfterFixed",
                                       "Update", "Routine", "Tweens", "LateUpdate",  "Render"};
  EXPECT_EQ(order, expected);
  order.clear();
  world.Step(1, 0.05);  // two fixed steps fit, the remainder carries over
  expected = {"Input",      "Async",  "FixedUpdate", "Physics", "AfterFixed", "FixedUpdate", "Physics",
              "AfterFixed", "Update", "Routine",     "Tweens",  "LateUpdate", "Render"};
  EXPECT_EQ(order, expected);
  order.clear();
  world.Focus(false);
  world.Pause(true);
  EXPECT_EQ(order, (std::vector<std::string>{"Blur", "Pause"}));
  g_order = nullptr;
}

TEST(FrameLoopTest, TheTwoDimensionalWorldStepsAfterTheThreeDimensionalOne) {
  HeadlessWorld world;
  std::vector<std::string> order;
  // Added in the opposite order: the order values decide.
  world.Engine().AddSystem(FramePhase::Physics, [&] { order.push_back("2D"); }, kPhysics2DSystemOrder);
  world.Engine().AddSystem(FramePhase::Physics, [&] { order.push_back("3D"); }, kPhysics3DSystemOrder);
  world.Step(1, 0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"3D", "2D"}));
}

// Navigation agents write the transforms the 3D bodies start their step from.
TEST(FrameLoopTest, NavigationAgentsStepBeforeTheThreeDimensionalWorld) {
  HeadlessWorld world;
  std::vector<std::string> order;
  world.Engine().AddSystem(FramePhase::Physics, [&] { order.push_back("2D"); }, kPhysics2DSystemOrder);
  world.Engine().AddSystem(FramePhase::Physics, [&] { order.push_back("3D"); }, kPhysics3DSystemOrder);
  world.Engine().AddSystem(FramePhase::Physics, [&] { order.push_back("Navigation"); }, kNavigationSystemOrder);
  world.Step(1, 0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"Navigation", "3D", "2D"}));
}

TEST(FrameLoopTest, TimeFollowsTheScaleAndRealTimeDoesNot) {
  HeadlessWorld world;
  world.Step(60);
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-4);
  world.SetTimeScale(0);
  world.Step(60);
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-4);
  EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-4);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-4);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  world.SetTimeScale(2);
  world.Step(30);
  EXPECT_NEAR(Time::TimeSinceStart(), 2.0, 1e-4);
  EXPECT_EQ(Time::FrameCount(), 150);
  // A stalled frame is clamped for game time but counted in real time.
  world.Step(1, 5.0);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0 / 3.0, 1e-5);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 7.5, 1e-3);
  // The scripted wall clock followed the frames.
  EXPECT_EQ(world.Clock().UtcNowMilliseconds(), 1767225600000LL + 7500);
}

struct Thrower : Component {
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom in Update");
  }
};
struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

TEST(FrameLoopTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  HeadlessWorld world;
  auto* thrower = GameObject::Create("T")->AddComponent<Thrower>();
  auto* counter = GameObject::Create("C")->AddComponent<Counter>();
  world.Step(3);
  EXPECT_EQ(thrower->updates, 3);
  EXPECT_EQ(counter->updates, 3);
  ASSERT_EQ(world.CountLog(LogType::Exception, "boom in Update"), 3);
  const auto& entry = world.Log().front();
  EXPECT_EQ(entry.type, LogType::Exception);
  EXPECT_FALSE(entry.stackTrace.empty());
}

TEST(FrameLoopTest, NullReferenceThroughARefIsCaughtByTheBoundary) {
  struct Chaser : Component {
    Ref<GameObject> target;
    void Update() override { target->SetActive(false); }
  };
  HeadlessWorld world;
  auto* chaser = GameObject::Create("Chaser")->AddComponent<Chaser>();
  GameObject* target = GameObject::Create("Target");
  chaser->target = target;
  world.Step();
  Destroy(target);
  world.Step();
  EXPECT_EQ(world.CountLog(LogType::Exception, "NullReferenceError"), 1);
}

TEST(FrameLoopTest, ExecutionOrderAppliesToUpdate) {
  std::vector<std::string> order;
  struct Ordered : Component {
    Ordered(std::vector<std::string>* o, std::string n, int ord) : out(o), name(std::move(n)), order(ord) {}
    int ExecutionOrder() const override { return order; }
    void Update() override { out->push_back(name); }
    std::vector<std::string>* out;
    std::string name;
    int order;
  };
  HeadlessWorld world;
  GameObject::Create("a")->AddComponent<Ordered>(&order, "late", 10);
  GameObject::Create("b")->AddComponent<Ordered>(&order, "first", -5);
  GameObject::Create("c")->AddComponent<Ordered>(&order, "middle", 0);
  world.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "middle", "late"}));
}

// Components hear only the hooks their class overrides, frame after frame and in execution
// order, also once a component added by another's Update joins (it starts in the next frame).
TEST(FrameLoopTest, EachHookReachesTheComponentsThatOverrideItInOrder) {
  std::vector<std::string> order;
  struct UpdateOnly : Component {
    UpdateOnly(std::vector<std::string>* o, std::string n, int ord) : out(o), name(std::move(n)), order(ord) {}
    int ExecutionOrder() const override { return order; }
    void Update() override {
      out->push_back(name + ".Update");
      if (spawn) {
        spawn = false;
        GameObject::Create("spawned")->AddComponent<UpdateOnly>(out, "spawned", -5)->alsoLate = true;
      }
    }
    void LateUpdate() override {
      if (alsoLate) out->push_back(name + ".LateUpdate");
    }
    std::vector<std::string>* out;
    std::string name;
    int order;
    bool spawn = false;
    bool alsoLate = false;
  };
  struct LateOnly : Component {
    explicit LateOnly(std::vector<std::string>* o) : out(o) {}
    void LateUpdate() override { out->push_back("late.LateUpdate"); }
    std::vector<std::string>* out;
  };
  HeadlessWorld world;
  GameObject::Create("a")->AddComponent<UpdateOnly>(&order, "a", 10)->spawn = true;
  GameObject::Create("b")->AddComponent<LateOnly>(&order);
  GameObject::Create("idle")->AddComponent<Component>();
  world.Step(1, 0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"a.Update", "late.LateUpdate"}));
  for (int frame = 0; frame < 2; ++frame) {
    order.clear();
    world.Step(1, 0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"spawned.Update", "a.Update", "spawned.LateUpdate", "late.LateUpdate"}))
        << "frame " << frame;
  }
}

// A hook may add and remove hooks: a hook removed before its turn does not run, and one added
// runs from the next call of its phase (later in the same frame for a later phase).
TEST(FrameLoopTest, SystemsChangedByASystemTakeEffectAfterThePhase) {
  std::vector<std::string> order;
  HeadlessWorld world;
  Engine& e = world.Engine();
  int removed = 0;
  bool changed = false;
  e.AddSystem(
      FramePhase::Input,
      [&] {
        order.push_back("first");
        if (changed) return;
        changed = true;
        e.RemoveSystem(removed);
        e.AddSystem(
            FramePhase::Input, [&] { order.push_back("added input"); }, 5);
        e.AddSystem(FramePhase::Render, [&] { order.push_back("added render"); });
      },
      0);
  removed = e.AddSystem(
      FramePhase::Input, [&] { order.push_back("removed"); }, 10);
  world.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "added render"}));
  order.clear();
  world.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "added input", "added render"}));
}

}  // namespace
