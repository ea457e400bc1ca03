/*
 * Runs sequences in a headless world with a fixed frame length and checks tweened values, callback
 * order and warnings at chosen moments. The tests cover placement on the timeline, start values,
 * empty sequences, loops, killing, lost targets, links and refused additions. Each test builds its
 * sequence first and then steps the world, because a sequence takes no more items once it has
 * started. Most tweens here are linear, so an expected value is simply the fraction of the tween's
 * time that has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

// A sixteenth of a second is exact in binary, so frames add up without rounding and the play head
// lands exactly on times such as 0.25 or 1.75.
constexpr double kFrame = 0.0625;

class SequenceTest : public ::testing::Test {
 protected:
  void Frames(int n) { world.Step(n, kFrame); }
  // A linear tween of `value` from its value when it starts to `end`.
  static Tween Linear(float& value, float end, float duration) {
    // There is no owner, and both accessors hold a reference to `value`, so the variable must
    // outlive every frame in which the tween runs.
    return Tween::To(
               nullptr, [&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }

  testing_support::HeadlessWorld world;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsCallbacksAndDelayPlaceEverythingInTime) {
  float a = 0, b = 0, c = 0, d = 0, e = 0;
  std::vector<std::string> events;
  Sequence seq = Tween::Sequence();
  // The timeline is 1.75 s long and waits 0.5 s first, which makes 2.25 s or 36 frames, the sum of
  // the Frames calls below. The times noted beside them leave the delay out.
  seq.Append(Linear(a, 1.0f, 0.5f))                    // 0    .. 0.5
      .Join(Linear(b, 1.0f, 0.25f))                    // 0    .. 0.25
      .AppendInterval(0.25f)                           // 0.5  .. 0.75
      .Append(Linear(c, 1.0f, 0.5f))                   // 0.75 .. 1.25
      .Insert(0.25f, Linear(d, 1.0f, 0.5f))            // 0.25 .. 0.75
      .Append(Linear(e, 1.0f, 0.25f).SetDelay(0.25f))  // its own delay: 1.5 .. 1.75
      .InsertCallback(1.0f, [&] { events.push_back("at 1.0"); })
      .AppendCallback([&] { events.push_back("at the end"); })
      .SetDelay(0.5f)
      .OnComplete([&] { events.push_back("complete"); });

  Frames(8);  // 0.5 s: the sequence's own delay has just passed
  EXPECT_EQ(a, 0.0f);
  Frames(4);  // 0.25 s into the timeline
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  // The play head is exactly at d's start, so d has been reached but has not moved yet.
  EXPECT_EQ(d, 0.0f);
  Frames(4);  // 0.5
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(d, 0.5f);
  EXPECT_EQ(c, 0.0f);
  Frames(6);  // 0.875
  EXPECT_FLOAT_EQ(c, 0.25f);
  EXPECT_FLOAT_EQ(d, 1.0f);
  EXPECT_TRUE(events.empty());
  Frames(2);  // 1.0
  EXPECT_EQ(events, std::vector<std::string>{"at 1.0"});
  Frames(6);  // 1.375: between c's end and e's start
  EXPECT_FLOAT_EQ(c, 1.0f);
  EXPECT_EQ(e, 0.0f);
  Frames(4);  // 1.625
  EXPECT_FLOAT_EQ(e, 0.5f);
  EXPECT_TRUE(seq.IsActive());
  Frames(2);  // 1.75: the end
  EXPECT_FLOAT_EQ(e, 1.0f);
  // The callback at the end shares its frame with completion and must come before it.
  EXPECT_EQ(events, (std::vector<std::string>{"at 1.0", "at the end", "complete"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, TweensOfOneTargetInARowTakeTheirStartWhenTheyAreReached) {
  Transform* icon = GameObject::Create("Icon")->GetTransform();
  icon->SetLocalScale(Vec3(1.1f));
  Tween::Sequence()
      .Append(Tween::Scale(icon, 1.3f, 0.125f))
      .Append(Tween::Scale(icon, 1.0f, 0.25f).SetEase(Ease::Linear));
  Frames(2);
  EXPECT_FLOAT_EQ(icon->GetLocalScale().x, 1.3f);
  Frames(2);  // half of the second tween: from 1.3, not from 1.1
  // Halfway from 1.3 to 1.0 is 1.15; a start value taken when the tween was created would give
  // 1.05.
  EXPECT_FLOAT_EQ(icon->GetLocalScale().x, 1.15f);
  Frames(2);
  EXPECT_FLOAT_EQ(icon->GetLocalScale().x, 1.0f);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnTheNextUpdateAndStillCallsBack) {
  struct Case {
    const char* name;
    float timeScale;
    int loops;
  };
  // A sequence of zero length must not wait for time to pass, so it completes even at time scale
  // 0, and an endless loop count must not keep it alive.
  for (const Case& c : {Case{"plain", 1.0f, 1}, Case{"paused game", 0.0f, 1}, Case{"endless loops", 1.0f, -1}}) {
    SCOPED_TRACE(c.name);
    world.SetTimeScale(c.timeScale);
    std::vector<std::string> events;
    Sequence empty = Tween::Sequence().SetLoops(c.loops).OnComplete([&] { events.push_back("complete"); });
    Sequence onlyCallback = Tween::Sequence().AppendCallback([&] { events.push_back("callback"); }).OnComplete([&] {
      events.push_back("callback's sequence complete");
    });
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(empty.IsActive());
    Frames(1);
    // The sequences finish in the order they were created, and the second one's callback runs
    // before its own completion.
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "callback", "callback's sequence complete"}));
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(onlyCallback.IsActive());
    // Further frames must not fire anything a second time.
    Frames(2);
    EXPECT_EQ(events.size(), 3u);
  }
}

TEST_F(SequenceTest, LoopingSequencesRestartOrComeBack) {
  float x = 0.0f;
  int passes = 0;
  Tween::Sequence()
      .Append(Linear(x, 1.0f, 0.5f))
      .Append(Linear(x, 3.0f, 0.5f))
      .AppendCallback([&] { ++passes; })
      .SetLoops(-1, LoopType::Restart);
  // Two passes of 1 s are over. The restart has to put x back to 0, or the first tween would not
  // be at 0.5 halfway through.
  world.StepSeconds(2.25, kFrame);  // third pass, 0.25 in: the first tween again, from 0
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(passes, 2);
  world.StepSeconds(0.5, kFrame);  // 0.75 in: the second tween again, from 1
  EXPECT_FLOAT_EQ(x, 2.0f);

  float y = 0.0f;
  int callbacks = 0;
  Sequence yoyo = Tween::Sequence()
                      .Append(Linear(y, 1.0f, 0.5f))
                      .Append(Linear(y, 3.0f, 0.5f))
                      .InsertCallback(0.25f, [&] { ++callbacks; })
                      .SetLoops(4, LoopType::Yoyo);
  // 0.25 s into the second pass the play head has come back from 1.0 to 0.75, halfway between 1
  // and 3.
  world.StepSeconds(1.25, kFrame);  // back through the second tween
  EXPECT_FLOAT_EQ(y, 2.0f);
  world.StepSeconds(0.5, kFrame);  // back through the first
  EXPECT_FLOAT_EQ(y, 0.5f);
  world.StepSeconds(2.5, kFrame);
  EXPECT_FLOAT_EQ(y, 0.0f);  // four passes: back at the start
  EXPECT_FALSE(yoyo.IsActive());
  // The play head stops exactly on 0.25 in each pass, so this also shows that a callback on a
  // frame boundary is not run twice.
  EXPECT_EQ(callbacks, 4);  // crossed once per pass, either way
}

TEST_F(SequenceTest, KillWithAndWithoutCompletingASequence) {
  float a = 0.0f;
  float b = 0.0f;
  std::vector<std::string> events;
  Tween first = Linear(a, 1.0f, 1.0f).OnComplete([&] { events.push_back("a complete"); });
  Tween kept = Tween::Sequence()  // any handle keeps a sequence
                   .Append(first)
                   .Append(Linear(b, 1.0f, 1.0f))
                   .AppendCallback([&] { events.push_back("callback"); })
                   .OnComplete([&] { events.push_back("complete"); });
  Frames(4);
  kept.Kill();
  Frames(20);
  // Four frames are a quarter of the first tween's second; the 20 frames after the kill must not
  // move it on.
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_TRUE(events.empty());
  // The nested tween dies with its sequence, although its own handle is still held here.
  EXPECT_FALSE(first.IsActive());

  a = b = 0.0f;
  Sequence completed = Tween::Sequence()
                           .Append(Linear(a, 1.0f, 1.0f).OnComplete([&] { events.push_back("a complete"); }))
                           .Append(Linear(b, 1.0f, 1.0f))
                           .AppendCallback([&] { events.push_back("callback"); })
                           .OnComplete([&] { events.push_back("complete"); });
  Frames(4);
  // Completing plays the rest of the timeline in order, so b reaches its end although the play
  // head had not come to it before the kill.
  completed.Kill(true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a complete", "callback", "complete"}));
  Frames(4);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetIsDestroyedDropsOutSilently) {
  GameObject* item = GameObject::Create("Item");
  Transform* other = GameObject::Create("Other")->GetTransform();
  int itemCallbacks = 0;
  bool done = false;
  Tween::Sequence()
      .Append(Tween::MoveX(item->GetTransform(), 5.0f, 0.5f).OnComplete([&] { ++itemCallbacks; }))
      .Join(Tween::MoveX(other, 5.0f, 0.5f))
      .OnComplete([&] { done = true; });
  Frames(2);
  // The item is lost 0.125 s into its half second. Its place on the timeline stays, and the joined
  // tween plays to the end.
  Destroy(item);
  Frames(8);
  EXPECT_TRUE(done);
  // A tween that drops out is killed, not completed, so its OnComplete must stay silent.
  EXPECT_EQ(itemCallbacks, 0);
  EXPECT_FLOAT_EQ(other->GetPosition().x, 5.0f);
  EXPECT_EQ(world.CountLog(LogType::Exception), 0);
}

TEST_F(SequenceTest, ALinkedSequenceDiesWithItsOwnerAndIsFoundByIt) {
  GameObject* popup = GameObject::Create("Popup");
  float value = 0.0f;
  bool completed = false;
  Sequence seq =
      Tween::Sequence().Append(Linear(value, 1.0f, 1.0f)).SetLink(popup).OnComplete([&] { completed = true; });
  Frames(2);
  // The sequence has no target of its own and is found through its link. It counts as one, without
  // its nested tween.
  EXPECT_EQ(Tween::KillTweensOf(popup, true), 1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, 1.0f);

  completed = false;
  Sequence second =
      Tween::Sequence().Append(Linear(value, 0.0f, 1.0f)).SetLink(popup).OnComplete([&] { completed = true; });
  Frames(2);
  // Losing the linked object kills the sequence without completing it, unlike the call above.
  Destroy(popup);
  Frames(20);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(second.IsActive());
}

TEST_F(SequenceTest, RefusesWhatWouldBreakItsTimeline) {
  float v = 0.0f;
  Tween running = Linear(v, 1.0f, 1.0f);
  // One frame is enough for the tween to count as running on its own.
  Frames(1);
  Sequence seq = Tween::Sequence();
  seq.Append(running);  // already running on its own
  EXPECT_EQ(world.CountLog(LogType::Warning, "Sequence:"), 1);

  Tween nested = Linear(v, 2.0f, 1.0f);
  seq.Append(nested);
  Sequence other = Tween::Sequence();
  other.Append(nested);  // already in a sequence
  EXPECT_EQ(world.CountLog(LogType::Warning, "Sequence:"), 2);
  seq.Append(seq);  // itself
  // This one is allowed and adds no warning: `seq` is not nested yet, and neither sequence has
  // started.
  other.Append(seq);
  seq.Append(other);  // would contain itself through `other`
  EXPECT_EQ(world.CountLog(LogType::Warning, "Sequence:"), 4);
  // The call is refused for a nested tween, so the handle stays active.
  nested.Kill();  // only with its sequence
  EXPECT_TRUE(nested.IsActive());

  Frames(1);
  // `seq` has been started through `other`, which is enough to close it to additions.
  seq.AppendInterval(1.0f);  // started: its contents are fixed
  EXPECT_EQ(world.CountLog(LogType::Warning, "Sequence:"), 5);
}

}  // namespace
}  // namespace engine
