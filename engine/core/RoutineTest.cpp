/*
 * Drives small coroutines on a Host component through a headless world and compares the lines they
 * log, many of them with the frame number, against exact expectations. Starting a routine already
 * runs its first part, so log lines can appear before any world.Step(). Every test builds its own
 * world, in which frame counting begins at 0 and each Step advances it. The expected order of
 * lines therefore checks both when a routine resumes and which of several resumes first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

struct Host : Component {
  std::vector<std::string> log;

  Routine WaitScaled(double seconds) {
    log.push_back("begin");
    co_await WaitForSeconds(seconds);
    log.push_back("scaled@" + std::to_string(Time::FrameCount()));
  }
  Routine WaitReal(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    log.push_back("real@" + std::to_string(Time::FrameCount()));
  }
  // The tag is taken by value so the coroutine frame owns a copy; a reference to the caller's
  // temporary would dangle after the first suspension. The loop has no exit, so only stopping ends
  // it.
  Routine Forever(std::string tag) {
    for (;;) {
      co_await NextFrame{};
      log.push_back(tag);
    }
  }
  Routine Child(int frames) {
    log.push_back("child begin");
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    log.push_back("child end");
  }
  Routine Parent() {
    log.push_back("parent begin");
    co_await Child(2);
    log.push_back("parent after child@" + std::to_string(Time::FrameCount()));
    co_await Child(0);  // finishes at once: no frame is lost
    log.push_back("parent end@" + std::to_string(Time::FrameCount()));
  }
  Routine Failing() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  }
  Routine WaitsOnFailingChild() {
    try {
      // The child suspends first and throws a frame later, so the error arrives through the
      // scheduler when this wait is resumed, inside the try block.
      co_await Failing();
    } catch (const std::runtime_error&) {
      log.push_back("caught child error");
    }
  }
  Routine Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until@" + std::to_string(Time::FrameCount()));
  }
  Routine OnOperation(AsyncOperationPtr op) {
    co_await op;
    log.push_back("op done@" + std::to_string(Time::FrameCount()));
  }
  Routine StopsItself(Coroutine* self) {
    // This first wait also lets StartCoroutine return, so that *self holds the handle by the time
    // it is used.
    co_await NextFrame{};
    log.push_back("stopping");
    StopCoroutine(*self);
    log.push_back("still runs to its next wait");
    co_await NextFrame{};
    log.push_back("never");
  }
};

TEST(RoutineTest, ZeroSecondWaitResumesInTheNextFrame) {
  HeadlessWorld world;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  world.Step();  // frame 1
  // The wait is set in frame 1, so its earliest frame is 2 although its zero seconds are over
  // immediately.
  host->StartCoroutine(host->WaitScaled(0));
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));  // ran to its first wait at once
  world.Step();
  EXPECT_EQ(host->log.back(), "scaled@2");
}

TEST(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroWhileRealTimeGoesOn) {
  HeadlessWorld world;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  world.SetTimeScale(0);
  host->StartCoroutine(host->WaitScaled(1.0));
  host->StartCoroutine(host->WaitReal(1.0));
  world.StepSeconds(2.0);
  // The world runs 60 frames per second: one real second ends at frame 60, while scaled time has
  // not moved in all 120 frames.
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "real@60"}));
  world.SetTimeScale(1);
  world.StepSeconds(1.0);
  ASSERT_EQ(host->log.size(), 3u);
  // Scaled time starts moving after frame 120 and needs 60 more frames to reach one second, hence
  // 180.
  EXPECT_EQ(host->log.back(), "scaled@180");
}

TEST(RoutineTest, StopByNameAndByHandle) {
  HeadlessWorld world;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  host->StartCoroutine("ticker", host->Forever("a"));
  host->StartCoroutine("ticker", host->Forever("b"));
  Coroutine other = host->StartCoroutine(host->Forever("c"));
  world.Step();
  host->StopCoroutine("ticker");
  world.Step();
  // The first frame logs all three in the order they were started. The name stops both tickers,
  // leaving only "c" in the second.
  EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b", "c", "c"}));
  host->StopCoroutine(other);
  EXPECT_FALSE(other.State());
  world.Step();
  EXPECT_EQ(host->log.size(), 4u);
  EXPECT_EQ(world.Engine().Routines().RunningCount(), 0u);
}

TEST(RoutineTest, RoutinesEndWithTheirOwnerAndWithDeactivation) {
  HeadlessWorld world;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  Coroutine c = host->StartCoroutine(host->Forever("x"));
  world.Step();
  host->GetGameObject()->SetActive(false);
  EXPECT_FALSE(c.IsRunning());
  // Reactivating the object does not revive the old routine; the final count of zero would expose
  // one that had survived.
  host->GetGameObject()->SetActive(true);
  Coroutine d = host->StartCoroutine(host->Forever("y"));
  world.Step();
  Destroy(host->GetGameObject());
  EXPECT_FALSE(d.IsRunning());
  world.Step(3);
  EXPECT_EQ(world.Engine().Routines().RunningCount(), 0u);
  // Starting on an inactive object is refused and logged.
  GameObject* off = GameObject::Create("Off");
  auto* sleeper = off->AddComponent<Host>();
  off->SetActive(false);
  EXPECT_FALSE(sleeper->StartCoroutine(sleeper->Forever("z")).IsRunning());
  EXPECT_TRUE(world.HasLog("is inactive"));
}

TEST(RoutineTest, ChildRoutinesResumeTheirParentWhenTheyFinish) {
  HeadlessWorld world;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  host->StartCoroutine(host->Parent());
  // The child waits in frames 0 and 1 and ends in frame 2, where its parent continues within the
  // same step. The second child never suspends, so the parent also ends in frame 2. The two
  // remaining steps show that nothing runs afterwards.
  world.Step(4);
  std::vector<std::string> expected = {"parent begin", "child begin", "child end",   "parent after child@2",
                                       "child begin",  "child end",   "parent end@2"};
  EXPECT_EQ(host->log, expected);
}

TEST(RoutineTest, ExceptionsEndTheRoutineAndReachAWaitingParent) {
  HeadlessWorld world;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  Coroutine c = host->StartCoroutine(host->Failing());
  world.Step(2);
  EXPECT_FALSE(c.IsRunning());
  // With no parent to receive it, the error is logged once.
  EXPECT_EQ(world.CountLog(LogType::Exception, "routine failed"), 1);
  host->StartCoroutine(host->WaitsOnFailingChild());
  world.Step(2);
  EXPECT_EQ(host->log, (std::vector<std::string>{"caught child error"}));
  // Still one entry: the second failure went to the parent, which caught it, so the scheduler had
  // nothing to log.
  EXPECT_EQ(world.CountLog(LogType::Exception, "routine failed"), 1);
}

TEST(RoutineTest, PredicateAndAsyncOperationWaits) {
  HeadlessWorld world;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  bool flag = false;
  host->StartCoroutine(host->Until(&flag));
  auto op = std::make_shared<AsyncOperation>();
  host->StartCoroutine(host->OnOperation(op));
  world.Step(3);
  EXPECT_TRUE(host->log.empty());
  flag = true;
  op->Complete();
  world.Step();
  // Both conditions became true after frame 3, so both routines resume in frame 4, in the order
  // they were started.
  EXPECT_EQ(host->log, (std::vector<std::string>{"until@4", "op done@4"}));
  // Already true: no frame passes.
  host->log.clear();
  host->StartCoroutine(host->Until(&flag));
  // The frame number is still 4 and no step was taken, so the routine ran to its end inside
  // StartCoroutine.
  EXPECT_EQ(host->log, (std::vector<std::string>{"until@4"}));
}

TEST(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
  HeadlessWorld world;
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  Coroutine self;
  self = host->StartCoroutine(host->StopsItself(&self));
  world.Step(3);
  // The stop request lets the current stretch finish, and the frame is destroyed at the following
  // wait, so "never" is not logged.
  EXPECT_EQ(host->log, (std::vector<std::string>{"stopping", "still runs to its next wait"}));
  EXPECT_EQ(world.Engine().Routines().RunningCount(), 0u);
}

}  // namespace
