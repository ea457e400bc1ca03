#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoCoroutineController.h"
#include "game/core/VexoLogController.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using engine::LogType;
using testing_support::HeadlessWorld;

namespace {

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

TEST(VexoCoroutineControllerTest, InstanceIsStableUntilDisposed) {
  HeadlessWorld world;
  auto* a = VexoCoroutineController::Instance();
  EXPECT_EQ(VexoCoroutineController::Instance(), a);
  VexoCoroutineController::Dispose();
  world.Step();
  auto* b = VexoCoroutineController::Instance();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetGameObject()->GetName(), "_VexoCoroutineController");
}

engine::Routine Steps(std::vector<std::string>* log, std::string name, int frames) {
  log->push_back(name + " begin");
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  log->push_back(name + " end");
}

TEST(VexoCoroutineControllerTest, SequentialRoutinesAndStopHandles) {
  HeadlessWorld world;
  std::vector<std::string> log;
  int done = 0;
  VexoCoroutineController::ProcessMultipleChildCoroutines(
      {[&] { return Steps(&log, "first", 2); }, [&] { return Steps(&log, "second", 1); }}, [&] { ++done; });
  EXPECT_EQ(log, (std::vector<std::string>{"first begin"}));
  world.Step(5);
  EXPECT_EQ(log, (std::vector<std::string>{"first begin", "first end", "second begin", "second end"}));
  EXPECT_EQ(done, 1);

  int emptyDone = 0;
  VexoCoroutineController::ProcessMultipleChildCoroutines({}, [&] { ++emptyDone; });
  EXPECT_EQ(emptyDone, 1);

  engine::Coroutine none;
  VexoCoroutineController::StopChildCoroutine(none);  // nothing
  std::vector<std::string> log2;
  engine::Coroutine h = VexoCoroutineController::StartChildCoroutine(Steps(&log2, "long", 100));
  EXPECT_TRUE(h.IsRunning());
  engine::Coroutine copy = h;
  VexoCoroutineController::StopChildCoroutine(h);
  EXPECT_FALSE(h.State());
  EXPECT_FALSE(copy.IsRunning());
  world.Step(200);
  EXPECT_EQ(log2, (std::vector<std::string>{"long begin"}));
}

}  // namespace
