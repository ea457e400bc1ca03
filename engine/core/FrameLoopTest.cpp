/*
 * Checks the engine's frame loop: the order of phases and hooks, the clocks, what happens to
 * exceptions, and which components are called as they are added, switched or destroyed. The tests
 * share one pattern: probe components and systems append names to a vector, HeadlessWorld steps a
 * chosen number of frames, and the vector is compared with the expected sequence. Setup done
 * before a step counts for that step, and the vector is cleared between steps so that a comparison
 * covers just the frames of interest.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// PhaseProbe takes no constructor arguments, so it reaches the test's vector through this pointer.
// It must be set before a hook can run, and it is reset at the end of the test because the vector
// is a local there.
std::vector<std::string>* g_order = nullptr;

struct PhaseProbe : Component {
  void Start() override { g_order->push_back("Start"); }
  void FixedUpdate() override { g_order->push_back("FixedUpdate"); }
  void Update() override { g_order->push_back("Update"); }
  void LateUpdate() override { g_order->push_back("LateUpdate"); }
  // The flag picks the name, so the recorded word also proves which value the host passed on.
  void OnApplicationFocus(bool f) override { g_order->push_back(f ? "Focus" : "Blur"); }
  void OnApplicationPause(bool p) override { g_order->push_back(p ? "Pause" : "Resume"); }
};

// Waits before it records, so starting the coroutine adds nothing by itself and an entry marks the
// point in the frame where NextFrame resumes.
Routine OneWait(std::vector<std::string>* order) {
  for (;;) {
    co_await NextFrame{};
    order->push_back("Routine");
  }
}

// The counterpart for fixed steps: it is resumed after the physics systems of a fixed step, so it
// can record several times in one frame or not at all.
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
  // A frame of 0.02 seconds holds exactly one fixed step. Both coroutines were started before it,
  // so their first waits already end within this frame.
  world.Step(1, 0.02);
  std::vector<std::string> expected = {"Input",  "Async",   "Start",  "FixedUpdate", "Physics", "AfterFixed",
                                       "Update", "Routine", "Tweens", "LateUpdate",  "Render"};
  EXPECT_EQ(order, expected);
  order.clear();
  // 0.05 holds two steps of 0.02 and leaves 0.01. FixedUpdate, Physics and AfterFixed repeat
  // together as a group, while the other phases run once, and Start is absent because the probe
  // has already started.
  world.Step(1, 0.05);  // two fixed steps fit, the remainder carries over
  expected = {"Input",      "Async",  "FixedUpdate", "Physics", "AfterFixed", "FixedUpdate", "Physics",
              "AfterFixed", "Update", "Routine",     "Tweens",  "LateUpdate", "Render"};
  EXPECT_EQ(order, expected);
  order.clear();
  // Focus and pause reach the component at once, without a step in between.
  world.Focus(false);
  world.Pause(true);
  EXPECT_EQ(order, (std::vector<std::string>{"Blur", "Pause"}));
  g_order = nullptr;
}

TEST(FrameLoopTest, TheTwoDimensionalWorldStepsAfterTheThreeDimensionalOne) {
  HeadlessWorld world;
  std::vector<std::string> order;
  // Added in the opposite order: the order values decide.
  world.Engine().AddSystem(
      FramePhase::Physics, [&] { order.push_back("2D"); }, kPhysics2DSystemOrder);
  world.Engine().AddSystem(
      FramePhase::Physics, [&] { order.push_back("3D"); }, kPhysics3DSystemOrder);
  world.Step(1, 0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"3D", "2D"}));
}

// Navigation agents write the transforms the 3D bodies start their step from.
TEST(FrameLoopTest, NavigationAgentsStepBeforeTheThreeDimensionalWorld) {
  // The three systems are added in the reverse of the expected order, so a loop that went by
  // insertion would produce exactly the wrong sequence.
  HeadlessWorld world;
  std::vector<std::string> order;
  world.Engine().AddSystem(
      FramePhase::Physics, [&] { order.push_back("2D"); }, kPhysics2DSystemOrder);
  world.Engine().AddSystem(
      FramePhase::Physics, [&] { order.push_back("3D"); }, kPhysics3DSystemOrder);
  world.Engine().AddSystem(
      FramePhase::Physics, [&] { order.push_back("Navigation"); }, kNavigationSystemOrder);
  world.Step(1, 0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"Navigation", "3D", "2D"}));
}

TEST(FrameLoopTest, TimeFollowsTheScaleAndRealTimeDoesNot) {
  HeadlessWorld world;
  // Sixty default frames make one second, so a default frame is a sixtieth of a second.
  world.Step(60);
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-4);
  // With a scale of 0 game time stays at 1 second while the unscaled and the real clock go on to
  // 2. Frames are still counted.
  world.SetTimeScale(0);
  world.Step(60);
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-4);
  EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-4);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-4);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  // Thirty frames are half a second of real time, doubled to one second of game time: 1 + 1 = 2.
  // The frame count is 60 + 60 + 30 = 150.
  world.SetTimeScale(2);
  world.Step(30);
  EXPECT_NEAR(Time::TimeSinceStart(), 2.0, 1e-4);
  EXPECT_EQ(Time::FrameCount(), 150);
  // A stalled frame is clamped for game time but counted in real time.
  world.Step(1, 5.0);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0 / 3.0, 1e-5);
  // The real clock stood at 1 + 1 + 0.5 = 2.5 seconds and takes the whole stalled frame: 2.5 + 5 =
  // 7.5. The wall clock below moves by the same 7500 milliseconds.
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 7.5, 1e-3);
  // The scripted wall clock followed the frames.
  EXPECT_EQ(world.Clock().UtcNowMilliseconds(), 1767225600000LL + 7500);
}

struct Thrower : Component {
  int updates = 0;
  void Update() override {
    // Counted before the throw, so the number shows how often the hook was entered even though it
    // never returns normally.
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
  // Three calls in three frames mean that a component is not switched off for throwing, and the
  // equal count of the other component means that the exception did not end the pass.
  EXPECT_EQ(thrower->updates, 3);
  EXPECT_EQ(counter->updates, 3);
  ASSERT_EQ(world.CountLog(LogType::Exception, "boom in Update"), 3);
  const auto& entry = world.Log().front();
  EXPECT_EQ(entry.type, LogType::Exception);
  EXPECT_FALSE(entry.stackTrace.empty());
}

// The first step runs with a living target, so its call succeeds and logs nothing. After the
// destruction the same Ref throws on access, which accounts for the single logged error and shows
// that the stale pointer was not followed.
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
  // Created in the order late, first, middle with the values 10, -5 and 0. Lower values run
  // earlier, so the expected order differs from that of creation.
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
        // Cleared before the new component is created, so a later frame does not spawn another
        // one.
        spawn = false;
        // The flag is set after AddComponent returns, which is early enough because the new
        // component gets no hook in the current frame.
        GameObject::Create("spawned")->AddComponent<UpdateOnly>(out, "spawned", -5)->alsoLate = true;
      }
    }
    void LateUpdate() override {
      // The class overrides LateUpdate for every instance, so "a" is called here too but records
      // nothing while its flag is false.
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
  // A plain Component overrides no hook. It is there to show that such a component does not
  // disturb the calls to the others.
  GameObject::Create("idle")->AddComponent<Component>();
  world.Step(1, 0.02);
  // The component spawned in this Update is missing even from LateUpdate, which comes later in the
  // same frame.
  EXPECT_EQ(order, (std::vector<std::string>{"a.Update", "late.LateUpdate"}));
  // Its execution order of -5 puts "spawned" ahead of "a" with 10 from now on. The second round
  // shows that the order is stable and not an effect of the frame in which it joined.
  for (int frame = 0; frame < 2; ++frame) {
    order.clear();
    world.Step(1, 0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"spawned.Update", "a.Update", "spawned.LateUpdate", "late.LateUpdate"}))
        << "frame " << frame;
  }
}

// Which hooks a component hears follows from its class however the override reaches it: from a
// base class, as a private member, one hook alone, or a hook that hands on to the engine's own
// (heard once, as the engine cannot tell it from a class that left the hook alone).
struct HearsAll : Component {
  HearsAll(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
  void FixedUpdate() override { out->push_back(name + ".FixedUpdate"); }
  void Update() override { out->push_back(name + ".Update"); }
  void LateUpdate() override { out->push_back(name + ".LateUpdate"); }
  std::vector<std::string>* out;
  std::string name;
};
// Declares no hook of its own, so its three overrides can be found only through the base class.
struct InheritsAll : HearsAll {
  using HearsAll::HearsAll;
};
struct InheritsAndAddsLate : InheritsAll {
  using InheritsAll::InheritsAll;
  // Records a different suffix, so the test can tell that the most derived override ran and not
  // the one inherited from HearsAll.
  void LateUpdate() override { out->push_back(name + ".OwnLateUpdate"); }
};
struct FixedOnly : Component {
  FixedOnly(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
  void FixedUpdate() override { out->push_back(name + ".FixedUpdate"); }
  std::vector<std::string>* out;
  std::string name;
};
class PrivateUpdate : public Component {
 public:
  PrivateUpdate(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}

 private:
  // Access is checked where a call is written, not when it is dispatched, so a virtual call
  // through Component reaches this private override.
  void Update() override { out->push_back(name + ".Update"); }
  std::vector<std::string>* out;
  std::string name;
};
struct HandsOnUpdate : Component {
  HandsOnUpdate(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
  void Update() override {
    out->push_back(name + ".Update");
    // Reaching the engine's own hook is what makes this class look like one without an override,
    // so it is called in the first frame and then no more.
    Component::Update();
  }
  std::vector<std::string>* out;
  std::string name;
};

TEST(FrameLoopTest, AComponentHearsTheHooksItsClassOverridesWhereverTheOverrideIs) {
  std::vector<std::string> calls;
  HeadlessWorld world;
  GameObject::Create("idle")->AddComponent<Component>();
  GameObject::Create("inherits")->AddComponent<InheritsAll>(&calls, "inherits");
  GameObject::Create("fixed")->AddComponent<FixedOnly>(&calls, "fixed");
  GameObject* shared = GameObject::Create("shared");
  shared->AddComponent<InheritsAndAddsLate>(&calls, "adds");
  shared->AddComponent<PrivateUpdate>(&calls, "private");
  shared->AddComponent<HandsOnUpdate>(&calls, "handsOn");
  GameObject::Create("all")->AddComponent<HearsAll>(&calls, "all");
  // The components share the default execution order and therefore run in the order they were
  // added. The classes that override Update alone are absent from this list and from the one for
  // LateUpdate.
  const std::vector<std::string> fixed = {"inherits.FixedUpdate", "fixed.FixedUpdate", "adds.FixedUpdate",
                                          "all.FixedUpdate"};
  const std::vector<std::string> late = {"inherits.LateUpdate", "adds.OwnLateUpdate", "all.LateUpdate"};
  struct Frame {
    const char* what;
    std::vector<std::string> update;
  };
  // The frames differ in one entry: "handsOn.Update" is there in the first and gone afterwards.
  // The private override stays, so being heard does not depend on access.
  const Frame frames[] = {
      {"first frame", {"inherits.Update", "adds.Update", "private.Update", "handsOn.Update", "all.Update"}},
      {"second frame", {"inherits.Update", "adds.Update", "private.Update", "all.Update"}},
      {"third frame", {"inherits.Update", "adds.Update", "private.Update", "all.Update"}},
  };
  for (const Frame& frame : frames) {
    calls.clear();
    world.Step(1, 0.02);
    // One fixed step fits into the frame, so the sequence is the fixed calls, then the updates,
    // then the late ones.
    std::vector<std::string> expected = fixed;
    expected.insert(expected.end(), frame.update.begin(), frame.update.end());
    expected.insert(expected.end(), late.begin(), late.end());
    EXPECT_EQ(calls, expected) << frame.what;
  }
}

// Start runs once per component, in the order they were added, however often each was turned off
// and on before it (a level's items turn their colliders off and on again, newest first, as they
// are built); one that is off when the starts run starts in the first Start phase after it is on.
TEST(FrameLoopTest, AComponentStartsOnceInItsPlaceHoweverOftenItWasTurnedOffAndOn) {
  struct StartProbe : Component {
    StartProbe(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
    void Start() override { out->push_back(name); }
    std::vector<std::string>* out;
    std::string name;
  };
  std::vector<std::string> starts;
  HeadlessWorld world;
  std::vector<StartProbe*> p;
  for (const char* name : {"a", "b", "c", "off"})
    p.push_back(GameObject::Create(name)->AddComponent<StartProbe>(&starts, name));
  // b and c go off in this order and come back as c, b. If enabling put a component at the end of
  // the waiting starts, the result would be a, c, b instead of a, b, c.
  for (StartProbe* probe : {p[1], p[2]}) probe->SetEnabled(false);
  for (StartProbe* probe : {p[2], p[1]}) probe->SetEnabled(true);
  // Still off when the first frame runs, so its start is held back until the second entry of the
  // table turns it on.
  p[3]->SetEnabled(false);
  struct Frame {
    const char* what;
    std::function<void()> before;
    std::vector<std::string> starts;
  };
  // The vector is cleared before each frame, so an entry lists the starts of that frame alone. The
  // last one is empty because a component that has started does not start again when it is
  // switched.
  const Frame frames[] = {
      {"first frame", nullptr, {"a", "b", "c"}},
      {"turned on", [&] { p[3]->SetEnabled(true); }, {"off"}},
      {"off and on once started",
       [&] {
         p[3]->SetEnabled(false);
         p[3]->SetEnabled(true);
       },
       {}},
  };
  for (const Frame& frame : frames) {
    starts.clear();
    // The first entry has no action, and calling an empty std::function would throw.
    if (frame.before) frame.before();
    world.Step(1, 0.02);
    EXPECT_EQ(starts, frame.starts) << frame.what;
  }
}

// The host's focus and pause reach the running components in run order (execution order, then
// when each was added), one added since the last frame included, and none that is disabled, on an
// inactive object or destroyed.
TEST(FrameLoopTest, FocusAndPauseReachTheRunningComponentsInRunOrder) {
  // Both hooks record the bare name, so one expected list serves for focus and for pause.
  struct HostProbe : Component {
    HostProbe(std::vector<std::string>* o, std::string n, int ord) : out(o), name(std::move(n)), order(ord) {}
    int ExecutionOrder() const override { return order; }
    void OnApplicationFocus(bool) override { out->push_back(name); }
    void OnApplicationPause(bool) override { out->push_back(name); }
    std::vector<std::string>* out;
    std::string name;
    int order;
  };
  std::vector<std::string> calls;
  HeadlessWorld world;
  GameObject* late = GameObject::Create("late");
  late->AddComponent<HostProbe>(&calls, "late", 5);
  GameObject::Create("first")->AddComponent<HostProbe>(&calls, "first", -3);
  GameObject* shared = GameObject::Create("shared");
  // Shares its object with "plain", which shows that disabling one component leaves its neighbour
  // reachable.
  shared->AddComponent<HostProbe>(&calls, "disabled", 0)->SetEnabled(false);
  shared->AddComponent<HostProbe>(&calls, "plain", 0);
  GameObject::Create("inactive")->AddComponent<HostProbe>(&calls, "inactive", 0)->GetGameObject()->SetActive(false);
  // Destroys the component and not its object.
  Destroy(GameObject::Create("destroyed")->AddComponent<HostProbe>(&calls, "destroyed", 0));
  world.Step(1, 0.02);
  // Added after the step, so it has not been through a frame when the host's calls arrive. It sits
  // on the object of "late" but has the order 0, so its place follows from its own values and not
  // from the object.
  late->AddComponent<HostProbe>(&calls, "added", 0);
  // By execution order: -3, then the two with 0 in the order they were added, then 5.
  const std::vector<std::string> expected = {"first", "plain", "added", "late"};
  world.Focus(false);
  EXPECT_EQ(calls, expected) << "focus";
  calls.clear();
  world.Pause(true);
  EXPECT_EQ(calls, expected) << "pause";
}

// What a frame's hooks reach: only components that are enabled on active objects; one enabled
// or activated again runs in its old place among the others, not at the end.
struct HookRecorder : Component {
  HookRecorder(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
  void FixedUpdate() override { out->push_back(name + ".FixedUpdate"); }
  void Update() override {
    // Recorded before the callback runs, so the caller's entry is in the vector whatever the
    // callback changes.
    out->push_back(name + ".Update");
    // Left empty by the tests that just record, hence the check before the call.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { out->push_back(name + ".LateUpdate"); }
  std::vector<std::string>* out;
  std::string name;
  std::function<void()> onUpdate;
};

// Picks the calls of one hook and returns the component names in call order. The dot is part of
// the compared ending, so "Update" does not match "a.LateUpdate". For "a.Update" the length is 8 -
// 6 - 1 = 1, which leaves "a".
std::vector<std::string> Named(const std::vector<std::string>& calls, const std::string& hook) {
  std::vector<std::string> names;
  for (const std::string& call : calls) {
    if (call.size() > hook.size() && call.ends_with("." + hook))
      names.push_back(call.substr(0, call.size() - hook.size() - 1));
  }
  return names;
}

TEST(FrameLoopTest, OnlyRunningComponentsAreCalledAndTheyComeBackInTheirOldPlace) {
  std::vector<std::string> calls;
  HeadlessWorld world;
  std::vector<HookRecorder*> r;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    r.push_back(GameObject::Create(name)->AddComponent<HookRecorder>(&calls, name));
  }
  GameObject* parent = GameObject::Create("parent");
  // Puts d under a parent, so it can be stopped from above while its own object keeps its active
  // flag.
  r[3]->GetTransform()->SetParent(parent->GetTransform(), false);
  world.Step(1, 0.02);
  calls.clear();
  // Three ways to stop a component: disabling it, deactivating its object and deactivating an
  // ancestor. Each must silence all three hooks, which leaves a and e.
  r[1]->SetEnabled(false);
  r[2]->GetGameObject()->SetActive(false);
  parent->SetActive(false);  // d's object stays active itself
  for (int frame = 0; frame < 2; ++frame) {
    calls.clear();
    world.Step(1, 0.02);
    for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"}) {
      EXPECT_EQ(Named(calls, hook), (std::vector<std::string>{"a", "e"})) << hook << " frame " << frame;
    }
  }
  // Back in reverse order, yet called in the order they were added.
  parent->SetActive(true);
  // d was brought back first, then c, and b comes last. A list that appended what returns would
  // give a, e, d, c, b.
  r[2]->GetGameObject()->SetActive(true);
  r[1]->SetEnabled(true);
  calls.clear();
  world.Step(1, 0.02);
  for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"}) {
    EXPECT_EQ(Named(calls, hook), (std::vector<std::string>{"a", "b", "c", "d", "e"})) << hook;
  }
  // Destroyed and disabled the same frame, then kept disabled: never called again.
  r[1]->SetEnabled(false);
  Destroy(r[2]->GetGameObject());
  calls.clear();
  // Three frames go into one recording, so the expected names are a, d, e three times over. A
  // single late call to b or c would show up among them.
  world.Step(3, 0.02);
  EXPECT_EQ(Named(calls, "Update"), (std::vector<std::string>{"a", "d", "e", "a", "d", "e", "a", "d", "e"}));
}

// A component that another's Update enables, activates, disables or deactivates during the pass
// is called in that pass exactly when its place comes after the caller's; the others run once.
TEST(FrameLoopTest, AComponentChangedDuringAPassIsCalledWhenItsPlaceIsStillAhead) {
  enum class Change { Enable, Activate, Disable, Deactivate, DisableThenEnable };
  // The caller and the target are indexes into four components that run in the order s0 to s3, so
  // comparing the two numbers tells whether the target's place is still ahead.
  struct Case {
    const char* name;
    int caller;
    int target;
    Change change;
    bool targetRunsBefore;  // whether the target runs before the frame
    std::vector<std::string> updates;
  };
  // With caller 2 enabling target 0 the place has passed, so s0 waits for the next frame. With
  // caller 2 disabling target 1 the target has already run and stays in the list. Switching off
  // and on again must neither lose a pending call nor cause a second one, so those two cases
  // expect all four names.
  const std::vector<Case> cases = {
      {"enabled after the caller", 1, 2, Change::Enable, false, {"s0", "s1", "s2", "s3"}},
      {"enabled before the caller", 2, 0, Change::Enable, false, {"s1", "s2", "s3"}},
      {"activated after the caller", 0, 3, Change::Activate, false, {"s0", "s1", "s2", "s3"}},
      {"activated before the caller", 3, 1, Change::Activate, false, {"s0", "s2", "s3"}},
      {"disabled after the caller", 0, 2, Change::Disable, true, {"s0", "s1", "s3"}},
      {"disabled before the caller", 2, 1, Change::Disable, true, {"s0", "s1", "s2", "s3"}},
      {"deactivated after the caller", 1, 3, Change::Deactivate, true, {"s0", "s1", "s2"}},
      {"disabled and enabled again after the caller", 1, 3, Change::DisableThenEnable, true, {"s0", "s1", "s2", "s3"}},
      {"disabled and enabled again before the caller", 3, 0, Change::DisableThenEnable, true, {"s0", "s1", "s2", "s3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> calls;
    HeadlessWorld world;
    std::vector<HookRecorder*> slots;
    for (int i = 0; i < 4; ++i) {
      const std::string name = "s" + std::to_string(i);
      slots.push_back(GameObject::Create(name)->AddComponent<HookRecorder>(&calls, name));
    }
    HookRecorder* target = slots[c.target];
    // Lets the components start first, so the change made later acts on one that has already run
    // and is not mixed up with a first start.
    world.Step();
    // A target that is to be turned on must be off beforehand, by the same means the case will
    // undo: the object for Activate, the component otherwise. The extra step lets a whole frame
    // pass in that state.
    if (!c.targetRunsBefore) {
      if (c.change == Change::Activate) {
        target->GetGameObject()->SetActive(false);
      } else {
        target->SetEnabled(false);
      }
      world.Step();
    }
    // The callback runs in each Update of the caller, and this flag limits the change to the frame
    // under test. The frame after it then shows the lasting effect.
    bool changed = false;
    slots[c.caller]->onUpdate = [&] {
      if (changed) return;
      changed = true;
      switch (c.change) {
        case Change::Enable: target->SetEnabled(true); break;
        case Change::Activate: target->GetGameObject()->SetActive(true); break;
        case Change::Disable: target->SetEnabled(false); break;
        case Change::Deactivate: target->GetGameObject()->SetActive(false); break;
        case Change::DisableThenEnable:
          target->SetEnabled(false);
          target->SetEnabled(true);
          break;
      }
    };
    // Drops the calls of the preparing frames, so the next comparison sees the pass with the
    // change and nothing else.
    calls.clear();
    world.Step();
    EXPECT_EQ(Named(calls, "Update"), c.updates);
    // From the next frame on, whoever runs is called in the order they were added.
    const bool running = c.change != Change::Disable && c.change != Change::Deactivate;
    // Lists the four names without the target if the case ended with it off. LateUpdate is
    // compared with the same list, so the hooks must agree on who is running.
    std::vector<std::string> next;
    for (int i = 0; i < 4; ++i) {
      if (i != c.target || running) next.push_back("s" + std::to_string(i));
    }
    calls.clear();
    world.Step();
    EXPECT_EQ(Named(calls, "Update"), next);
    EXPECT_EQ(Named(calls, "LateUpdate"), next);
  }
}

// A hook may add and remove hooks: a hook removed before its turn does not run, and one added
// runs from the next call of its phase (later in the same frame for a later phase).
TEST(FrameLoopTest, SystemsChangedByASystemTakeEffectAfterThePhase) {
  std::vector<std::string> order;
  HeadlessWorld world;
  Engine& e = world.Engine();
  // The first system reads this by reference, because the id is returned only when the other
  // system is added further down.
  int removed = 0;
  bool changed = false;
  e.AddSystem(
      FramePhase::Input,
      [&] {
        order.push_back("first");
        // Without this check each frame would add two more systems, and the second expected list
        // would not hold.
        if (changed) return;
        changed = true;
        e.RemoveSystem(removed);
        // The order 5 lies after the running system's 0, so its place in the phase is still ahead.
        // It waits for the next frame all the same, unlike a component enabled during a pass.
        e.AddSystem(
            FramePhase::Input, [&] { order.push_back("added input"); }, 5);
        e.AddSystem(FramePhase::Render, [&] { order.push_back("added render"); });
      },
      0);
  // The order 10 puts this system behind the one that removes it, so its turn has not come when it
  // is taken out.
  removed = e.AddSystem(
      FramePhase::Input, [&] { order.push_back("removed"); }, 10);
  world.Step();
  // "removed" never ran, and the Render system ran in the frame that added it because its phase
  // had not begun.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "added render"}));
  order.clear();
  world.Step();
  // The added Input system now takes its turn after "first", since 0 comes before 5.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "added input", "added render"}));
}

}  // namespace
