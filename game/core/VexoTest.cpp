/*
 * Exercises the levelled logger, the null-tolerant callback helpers, the coroutine host and the
 * task wait against a headless world that the tests step by hand. The host tests share one
 * pattern: a static call starts the work, the state is checked, then frames or scaled seconds are
 * stepped and it is checked again. Results land in locals held by reference or pointer, so a
 * routine that still writes to them must not outlive them. The logging switch is static and thus
 * shared between tests, so it is put back off by a scope object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoCoroutineController.h"
#include "game/core/VexoLogController.h"
#include "game/core/YieldTaskWithOneParameter.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using engine::LogType;
using testing_support::HeadlessWorld;

namespace {

// The destructor also runs when an ASSERT leaves the test early, so the switch does not stay on
// for later tests. It sets false rather than the earlier value, so an inner scope would switch an
// outer one off.
struct LoggingOn {
  LoggingOn() { VexoLogController::IsLoggingEnabled = true; }
  ~LoggingOn() { VexoLogController::IsLoggingEnabled = false; }
};

TEST(VexoLogControllerTest, LevelsSwitchAndLineForm) {
  HeadlessWorld world;
  VexoLogController logger(VexoLogLevels::Log, "ConfigController");
  logger.Log("off");  // the global switch is off at start
  EXPECT_TRUE(world.Log().empty());

  LoggingOn on;
  struct Case {
    VexoLogLevels minimum;
    VexoLogLevels level;
    bool emitted;
    LogType type;
  };
  // With Error as the minimum, Log and Warning are dropped while Error and Exception pass. None
  // passes a Log minimum and comes out as a plain Log entry. The type in a dropped row is not
  // compared.
  const Case cases[] = {
      {VexoLogLevels::Error, VexoLogLevels::Log, false, LogType::Log},
      {VexoLogLevels::Error, VexoLogLevels::Warning, false, LogType::Log},
      {VexoLogLevels::Error, VexoLogLevels::Error, true, LogType::Error},
      {VexoLogLevels::Error, VexoLogLevels::Exception, true, LogType::Exception},
      {VexoLogLevels::Log, VexoLogLevels::None, true, LogType::Log},
      {VexoLogLevels::Log, VexoLogLevels::Warning, true, LogType::Warning},
  };
  for (const Case& c : cases) {
    world.ClearLog();
    VexoLogController l(c.minimum, "Base");
    l.Log(c.level, "message");
    ASSERT_EQ(world.Log().size(), c.emitted ? 1u : 0u) << static_cast<int>(c.level);
    if (c.emitted) {
      EXPECT_EQ(world.Log()[0].type, c.type);
      EXPECT_EQ(world.Log()[0].message, "[Base] -> message");
    }
  }
  world.ClearLog();
  VexoLogController bare(VexoLogLevels::Log, "");
  bare.Log("plain");
  ASSERT_EQ(world.Log().size(), 1u);
  EXPECT_EQ(world.Log()[0].message, "plain");

  world.ClearLog();
  VexoLogController exceptional(VexoLogLevels::Exception, "X");
  exceptional.Log("own level");
  ASSERT_EQ(world.Log().size(), 1u);
  EXPECT_EQ(world.Log()[0].type, LogType::Exception);
}

TEST(VexoActionExtensionTest, NullCallbacksAreSkippedAndValuesPassInOrder) {
  // Calling an empty std::function throws std::bad_function_call, so getting past these calls
  // shows that SafeInvoke looks for a target first.
  std::function<void()> none;
  VexoActionExtension::SafeInvoke(none);
  std::function<void(int, int, int, int, int)> five;
  VexoActionExtension::SafeInvoke(five, 1, 2, 3, 4, 5);
  std::vector<int> got;
  five = [&](int a, int b, int c, int d, int e) { got = {a, b, c, d, e}; };
  VexoActionExtension::SafeInvoke(five, 1, 2, 3, 4, 5);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5}));

  engine::Event<int> event;
  VexoActionExtension::SafeInvoke(event, 7);  // no subscribers
  std::vector<int> order;
  event.Subscribe([&](int v) { order.push_back(v * 10); });
  event.Subscribe([&](int v) { order.push_back(v * 100); });
  VexoActionExtension::SafeInvoke(event, 7);
  EXPECT_EQ(order, (std::vector<int>{70, 700}));

  int source = 4;
  // Chain hands back the object it was given: equal addresses rule out a copy, and 4 + 1 = 5 shows
  // that the action changed the source itself.
  int& back = VexoActionExtension::Chain<int>(source, [](int& v) { v += 1; });
  EXPECT_EQ(&back, &source);
  EXPECT_EQ(source, 5);
}

TEST(VexoCoroutineControllerTest, DelayedActionsRunInScaledTimeAndSurviveSceneChanges) {
  HeadlessWorld world;
  world.LoadScene("DelayA", [](const engine::Scene&) { engine::GameObject::Create("Requester"); });
  int zero = 0, one = 0;
  VexoCoroutineController::DoAfterGivenTime(0, [&] { ++zero; });
  EXPECT_EQ(zero, 0);  // never inside the call
  world.Step();
  EXPECT_EQ(zero, 1);

  // At time scale 0, three seconds add nothing to the one-second wait. The wait then outlasts the
  // scene change and ends within 1.05 scaled seconds.
  world.SetTimeScale(0);
  VexoCoroutineController::DoAfterGivenTime(1, [&] { ++one; });
  world.StepSeconds(3);
  EXPECT_EQ(one, 0);
  world.SetTimeScale(1);
  world.LoadScene("DelayB", [](const engine::Scene&) {});
  world.StepScaledSeconds(1.05);
  EXPECT_EQ(one, 1);
  EXPECT_NE(engine::GameObject::Find("_VexoCoroutineController"), nullptr);
}

TEST(VexoCoroutineControllerTest, InstanceIsStableUntilDisposedAndDisposeDropsItsPendingActions) {
  HeadlessWorld world;
  auto* a = VexoCoroutineController::Instance();
  EXPECT_EQ(VexoCoroutineController::Instance(), a);
  engine::Ref<VexoCoroutineController> first(a);
  engine::Ref<engine::GameObject> firstObject(a->GetGameObject());
  int ran = 0;
  VexoCoroutineController::DoAfterGivenTime(0.5f, [&] { ++ran; });
  VexoCoroutineController::Dispose();
  world.Step();
  EXPECT_FALSE(first) << "the instance component is destroyed";
  EXPECT_TRUE(firstObject) << "its object stays";
  auto* b = VexoCoroutineController::Instance();
  ASSERT_NE(b, nullptr);
  // The old object still exists, so this shows that the new host stands on an object of its own
  // and was not added to the old one.
  EXPECT_NE(b->GetGameObject(), firstObject.Get());
  EXPECT_EQ(b->GetGameObject()->GetName(), "_VexoCoroutineController");
  // One scaled second is twice the 0.5 second delay. A new host exists by now, and it must not
  // take over the old one's action.
  world.StepScaledSeconds(1.0);
  EXPECT_EQ(ran, 0) << "an action pending on the disposed host never runs";
}

// A host placed in a scene is the one found and used; it is not kept across scene changes, so
// once its scene has gone the next read makes the persistent one.
TEST(VexoCoroutineControllerTest, AHostInASceneIsFoundAndGoesWithItsScene) {
  HeadlessWorld world;
  VexoCoroutineController* placed = nullptr;
  world.LoadScene("WithHost", [&](const engine::Scene&) {
    placed = engine::GameObject::Create("SceneHost")->AddComponent<VexoCoroutineController>();
  });
  ASSERT_NE(placed, nullptr);
  // The raw pointer dangles once the scene has gone, so the ref is what may still be tested after
  // the next load.
  engine::Ref<VexoCoroutineController> placedRef(placed);
  EXPECT_EQ(VexoCoroutineController::Instance(), placed);
  EXPECT_EQ(engine::GameObject::Find("_VexoCoroutineController"), nullptr);
  world.LoadScene("WithoutHost", [](const engine::Scene&) {});
  world.Step();
  EXPECT_FALSE(placedRef);
  auto* made = VexoCoroutineController::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject()->GetName(), "_VexoCoroutineController");
}

TEST(VexoCoroutineControllerTest, AfterFixedUpdateWaitsTheFixedStepReadAtTheCall) {
  HeadlessWorld world;
  // The wait is set to 0.25 at the call. Scaled time reaches 0.2, stands still through the paused
  // second, then reaches 0.3 and the action runs; a wait of 2.0 would still be open there. The
  // last 3 seconds also pass the 2.0 mark and show that it runs once.
  engine::Time::SetFixedDeltaTime(0.25f);
  int ran = 0;
  VexoCoroutineController::DoAfterFixedUpdate([&] { ++ran; });
  engine::Time::SetFixedDeltaTime(2.0f);  // a later change does not move the wait
  EXPECT_EQ(ran, 0);
  world.StepScaledSeconds(0.2);
  EXPECT_EQ(ran, 0);
  world.SetTimeScale(0);
  world.StepSeconds(1.0);
  EXPECT_EQ(ran, 0) << "scaled time";
  world.SetTimeScale(1);
  world.StepScaledSeconds(0.1);
  EXPECT_EQ(ran, 1);
  world.StepScaledSeconds(3.0);
  EXPECT_EQ(ran, 1);
}

engine::Routine Steps(std::vector<std::string>* log, std::string name, int frames);

// The routine runs on the host, so it goes on after its requester's scene has gone; the action
// follows its end, once.
TEST(VexoCoroutineControllerTest, ChildRoutineRunsOnTheHostAndTheActionFollowsItsEnd) {
  HeadlessWorld world;
  world.LoadScene("Requester", [](const engine::Scene&) { engine::GameObject::Create("Requester"); });
  std::vector<std::string> log;
  VexoCoroutineController::ProcessChildCoroutine(Steps(&log, "child", 8), [&] { log.push_back("action"); });
  EXPECT_EQ(log, (std::vector<std::string>{"child begin"}));
  world.LoadScene("Elsewhere", [](const engine::Scene&) {});
  world.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"child begin"}));
  world.Step(8);
  EXPECT_EQ(log, (std::vector<std::string>{"child begin", "child end", "action"}));
  world.Step(5);
  EXPECT_EQ(log.size(), 3u);

  int ran = 0;
  VexoCoroutineController::ProcessChildCoroutine(Steps(&log, "null action", 1), nullptr);
  VexoCoroutineController::ProcessChildCoroutine(Steps(&log, "short", 0), [&] { ++ran; });
  world.Step(3);
  EXPECT_EQ(ran, 1);
}

TEST(VexoCoroutineControllerTest, NamedHostRoutinesStartAndStopByName) {
  HeadlessWorld world;
  int ticks = 0;
  // This routine has no end of its own and runs until stopped. A coroutine lambda's captures live
  // in the lambda object, not in the coroutine frame, so the callable must stay alive as long as
  // its routines run.
  VexoCoroutineController::RegisterNamedRoutine("Ticker", [&]() -> engine::Routine {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  });
  engine::Coroutine one = VexoCoroutineController::StartChildCoroutine(std::string("Ticker"));
  engine::Coroutine two = VexoCoroutineController::StartChildCoroutine(std::string("Ticker"));
  EXPECT_TRUE(one.IsRunning());
  EXPECT_TRUE(two.IsRunning());
  world.Step(4);
  EXPECT_EQ(ticks, 10) << "two routines, each on its first step and four frames";
  VexoCoroutineController::StopChildCoroutine(std::string("Other"));
  EXPECT_TRUE(one.IsRunning());
  VexoCoroutineController::StopChildCoroutine(std::string("Ticker"));
  EXPECT_FALSE(one.IsRunning());
  EXPECT_FALSE(two.IsRunning());
  world.Step(4);
  EXPECT_EQ(ticks, 10);

  engine::Coroutine unknown = VexoCoroutineController::StartChildCoroutine(std::string("Missing"));
  EXPECT_FALSE(unknown.IsRunning());
  EXPECT_EQ(world.CountLog(LogType::Error, "Coroutine 'Missing' couldn't be started!"), 1);
}

// With 0 frames both entries are written without a wait. The name is taken by value because the
// coroutine frame then keeps its own copy; a reference to a caller's temporary would dangle after
// the first wait. The log is held by pointer and must outlive the routine.
engine::Routine Steps(std::vector<std::string>* log, std::string name, int frames) {
  log->push_back(name + " begin");
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  log->push_back(name + " end");
}

TEST(VexoCoroutineControllerTest, SequentialRoutinesAndStopHandles) {
  HeadlessWorld world;
  std::vector<std::string> log;
  int done = 0;
  // Each element is a callable that makes its routine, and the second does not begin before the
  // first has ended. The waits add up to 2 + 1 = 3 frames, so five steps are enough.
  VexoCoroutineController::ProcessMultipleChildCoroutines(
      {[&] { return Steps(&log, "first", 2); }, [&] { return Steps(&log, "second", 1); }}, [&] { ++done; });
  EXPECT_EQ(log, (std::vector<std::string>{"first begin"}));
  world.Step(5);
  EXPECT_EQ(log, (std::vector<std::string>{"first begin", "first end", "second begin", "second end"}));
  EXPECT_EQ(done, 1);

  int emptyDone = 0;
  // With no routines to run, the action comes inside the call, without a step, unlike a delay of
  // 0.
  VexoCoroutineController::ProcessMultipleChildCoroutines({}, [&] { ++emptyDone; });
  EXPECT_EQ(emptyDone, 1);

  engine::Coroutine none;
  VexoCoroutineController::StopChildCoroutine(none);  // nothing
  std::vector<std::string> log2;
  engine::Coroutine h = VexoCoroutineController::StartChildCoroutine(Steps(&log2, "long", 100));
  EXPECT_TRUE(h.IsRunning());
  // Copies of a handle share the routine's state, so a stop through one shows in the other. The
  // handle passed to the stop is emptied as well.
  engine::Coroutine copy = h;
  VexoCoroutineController::StopChildCoroutine(h);
  EXPECT_FALSE(h.State());
  EXPECT_FALSE(copy.IsRunning());
  world.Step(200);
  EXPECT_EQ(log2, (std::vector<std::string>{"long begin"}));
}

// The routine resumes once the task is over, however it ended, and not before.
TEST(YieldTaskWithOneParameterTest, ARoutineResumesWhenTheTaskCompletesFailsOrIsCancelled) {
  HeadlessWorld world;
  enum class End { Result, Error, Cancel };
  for (const End end : {End::Result, End::Error, End::Cancel}) {
    SCOPED_TRACE(static_cast<int>(end));
    auto task = std::make_shared<engine::AsyncTask<int>>();
    const YieldTaskWithOneParameter<int> wait(task);
    EXPECT_EQ(wait.Task, task);
    EXPECT_TRUE(wait.KeepWaiting());
    bool resumed = false;
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine frame, while captures would die with the temporary lambda at the end of this
    // statement and leave the routine reading a dead object.
    VexoCoroutineController::StartChildCoroutine([](YieldTaskWithOneParameter<int> w, bool* done) -> engine::Routine {
      co_await w;
      *done = true;
    }(wait, &resumed));
    world.Step(3);
    EXPECT_FALSE(resumed);
    if (end == End::Result) task->SetResult(5);
    // The error stays in the task: the waiting routine resumes normally and reaches its next line,
    // because the wait asks whether the task is over and not how.
    if (end == End::Error) task->SetError(std::make_exception_ptr(std::runtime_error("lost")));
    if (end == End::Cancel) task->Cancel();
    EXPECT_FALSE(wait.KeepWaiting());
    world.Step(2);
    EXPECT_TRUE(resumed);
  }
  EXPECT_FALSE(YieldTaskWithOneParameter<int>(nullptr).KeepWaiting());
}

}  // namespace
