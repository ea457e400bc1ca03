/*
 * Plays tweens through their handles in a headless world, stepping fixed frames and comparing the
 * animated values with results worked out by hand. The tests go from plain moves, delays, loops
 * and kills to time scale, shakes, destroyed targets, throwing callbacks, rotations and bad input.
 * Each test starts with a world of its own, so no tween carries over from one to the next. Since
 * tweens advance only when the world is stepped, the number of frames stepped decides which value
 * is expected.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

// Frames of 1/16 s keep the sums of frame times exact.
constexpr double kFrame = 0.0625;

// Sixteen frames make one second, so Frames(4) is a quarter of a one-second tween.
class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n) { world.Step(n, kFrame); }
  static Transform* NewTransform(const char* name = "Item") { return GameObject::Create(name)->GetTransform(); }

  testing_support::HeadlessWorld world;
};

// Two tweens drive different axes of one position at once. Each has to write its own axis alone,
// or it would undo the other's work.
TEST_F(TweenTest, MovesOneAxisWithTheDefaultEaseAndLeavesTheOthersFree) {
  Transform* t = NewTransform();
  t->SetPosition({0, 5, 0});
  int completions = 0;
  Tween x = Tween::MoveX(t, 1.0f, 1.0f).OnComplete([&] { ++completions; });
  Tween y = Tween::MoveY(t, 7.0f, 0.5f).SetEase(Ease::Linear);

  // OutQuad gives 1 - 0.75 * 0.75 = 0.4375 for x. The linear y is halfway through its 0.5 s, so it
  // stands at 6 between 5 and 7.
  Frames(4);                                     // 0.25 s
  EXPECT_FLOAT_EQ(t->GetPosition().x, 0.4375f);  // OutQuad at 0.25
  EXPECT_FLOAT_EQ(t->GetPosition().y, 6.0f);
  EXPECT_EQ(t->GetPosition().z, 0.0f);
  Frames(4);  // 0.5 s
  EXPECT_FLOAT_EQ(t->GetPosition().x, 0.75f);
  EXPECT_FLOAT_EQ(t->GetPosition().y, 7.0f);
  EXPECT_FALSE(y.IsActive());
  EXPECT_TRUE(x.IsActive());
  Frames(8);
  EXPECT_FLOAT_EQ(t->GetPosition().x, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(x.IsActive());
  EXPECT_FALSE(x.IsPlaying());

  // A handle kept after the tween died does nothing.
  x.SetEase(Ease::InBack).SetDelay(1.0f).OnComplete([&] { completions += 10; }).Kill(true);
  Frames(4);
  // The count would be 11 if the dead handle had taken the new callback and run it.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0u);
}

// A world-axis tween under a parent, against a twin under a twin parent whose world position is
// read and set through the transform at every frame with the same ease: the two stay the same to
// the last bit, under turned and scaled parents, with local coordinates of zero (either sign), and
// when the parent moves, turns or is replaced in the middle.
struct WorldAxisCase {
  const char* name;
  Vec3 parentPosition;
  Vec3 parentDegrees;
  Vec3 parentScale;
  Vec3 localPosition;
  // Index into the position vector: 0 is x, 1 is y and 2 is z.
  int axis;
};

class WorldAxisTweenTest : public ::testing::TestWithParam<WorldAxisCase> {
 protected:
  testing_support::HeadlessWorld world;
};

// Both hierarchies are built from the same numbers and treated alike in every frame, so a
// difference can only come from how the two tweens write the position.
TEST_P(WorldAxisTweenTest, LandsWhereReadingAndSettingTheWorldPositionPutsIt) {
  const WorldAxisCase c = GetParam();
  auto build = [&](const char* name) {
    Transform* parent = GameObject::Create(name)->GetTransform();
    parent->SetLocalPosition(c.parentPosition);
    parent->SetLocalEulerAngles(c.parentDegrees);
    parent->SetLocalScale(c.parentScale);
    Transform* child = GameObject::Create("Child")->GetTransform();
    // Passing false takes the local values as they are. The local position is set afterwards, so
    // the child starts at exactly the case's coordinates.
    child->SetParent(parent, false);
    child->SetLocalPosition(c.localPosition);
    return child;
  };
  Transform* tweened = build("Tweened");
  Transform* twin = build("Twin");
  const float end = 3.25f;
  Tween moved = c.axis == 0   ? Tween::MoveX(tweened, end, 1.0f)
                : c.axis == 1 ? Tween::MoveY(tweened, end, 1.0f)
                              : Tween::MoveZ(tweened, end, 1.0f);
  moved.SetEase(Ease::InOutSine);
  // The reference goes the long way: it reads the whole world position, replaces one axis and sets
  // it back, letting the transform work out the local coordinates.
  Tween::To(
      twin, [twin, c] { return twin->GetPosition()[c.axis]; },
      [twin, c](float v) {
        Vec3 p = twin->GetPosition();
        p[c.axis] = v;
        twin->SetPosition(p);
      },
      end, 1.0f)
      .SetEase(Ease::InOutSine);

  Transform* spare[2] = {GameObject::Create("SpareTweened")->GetTransform(),
                         GameObject::Create("SpareTwin")->GetTransform()};
  // The tweens last 16 frames. The two extra frames check that nothing moves apart after the end.
  for (int frame = 0; frame < 18; ++frame) {
    if (frame == 5) {  // the parents move and turn
      for (Transform* t : {tweened, twin}) {
        t->GetParent()->Translate({0.5f, -1.0f, 0.25f});
        t->GetParent()->Rotate({0.0f, 0.0f, 30.0f});
      }
    }
    // Keeping the world pose changes the local coordinates in one go, so a tween that went on
    // using the old parent's conversion would drift from its twin here.
    if (frame == 10) {  // and are replaced, the world pose kept
      tweened->SetParent(spare[0], true);
      twin->SetParent(spare[1], true);
    }
    world.Step(1, kFrame);
    for (int i = 0; i < 3; ++i) {
      // Comparing the bits also tells -0.0f from 0.0f, which compare equal as floats.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(tweened->GetLocalPosition()[i]),
                std::bit_cast<std::uint32_t>(twin->GetLocalPosition()[i]))
          << "frame " << frame << " axis " << i;
    }
  }
  EXPECT_FALSE(moved.IsActive());
  // The world position is worked out again from the local one, so it may miss the end by a
  // rounding error.
  EXPECT_NEAR(tweened->GetPosition()[c.axis], end, 1e-4f);
}

// The cases cover all three axes, and negative scales as well as positive ones. The name of each
// case becomes part of the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Parents, WorldAxisTweenTest,
    ::testing::Values(WorldAxisCase{"Plain", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0.5f, -0.75f, 2}, 0},
                      WorldAxisCase{"TurnedAndScaled", {-4, 0.5f, 9}, {20, -35, 70}, {1.5f, 0.25f, 3}, {1, 2, -1}, 1},
                      WorldAxisCase{"ZerosOfBothSigns", {0, 0, 0}, {0, 90, 0}, {-1, 1, 2}, {-0.0f, 0.0f, -0.0f}, 2},
                      WorldAxisCase{"Mirrored", {7, -3, 0}, {180, 0, 45}, {-2, -2, 0.5f}, {-0.0f, 4, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The getter must be read when the delay ends and not when the tween is created. Otherwise the
// change made to the value during the wait would be lost.
TEST_F(TweenTest, DelayWaitsThenTakesTheStartValueWhenItEnds) {
  float value = 0.0f;
  int updates = 0;
  Tween::To(
      nullptr, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .OnUpdate([&] { ++updates; });
  Frames(4);
  EXPECT_EQ(value, 0.0f);
  value = 2.0f;  // changed during the delay: this is where the tween starts from
  Frames(4);     // 0.5 s: the delay has just passed
  EXPECT_FLOAT_EQ(value, 2.0f);
  // Halfway from 2 to 10 is 6. A start value taken at creation would give 5.
  Frames(8);  // 0.5 s into the tween
  EXPECT_FLOAT_EQ(value, 6.0f);
  Frames(8);
  EXPECT_FLOAT_EQ(value, 10.0f);
  // Of the 24 frames stepped, the first 7 fall inside the delay. Frame 8 ends it and counts as an
  // update, and so do the 16 frames of the tween itself.
  EXPECT_EQ(updates, 17);  // every frame from the end of the delay on
}

// A plain kill freezes the value and runs no callback, while a completing kill jumps to the end
// and runs OnComplete once.
TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  Transform* t = NewTransform();
  int updates = 0;
  int completions = 0;
  Tween plain = Tween::LocalMove(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] {
    ++completions;
  });
  // A quarter of the way to 4 puts x at 1, where the plain kill leaves it.
  Frames(4);
  plain.Kill();
  const int updatesAtKill = updates;
  Frames(8);
  EXPECT_FLOAT_EQ(t->GetLocalPosition().x, 1.0f);  // left where it was
  EXPECT_EQ(updates, updatesAtKill);
  EXPECT_EQ(completions, 0);

  Tween completed = Tween::LocalMove(t, {9, 0, 0}, 1.0f).SetDelay(2.0f).OnComplete([&] { ++completions; });
  Frames(1);
  completed.Kill(true);  // still in its delay: jumps to the end all the same
  EXPECT_FLOAT_EQ(t->GetLocalPosition().x, 9.0f);
  EXPECT_EQ(completions, 1);
  // A second completing kill finds the tween dead already, so the callback must not run again.
  completed.Kill(true);
  Frames(4);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(t->GetLocalPosition().x, 9.0f);
}

TEST_F(TweenTest, KillTweensOfATargetCompletesOnlyThatTargetsTweens) {
  Transform* coin = NewTransform("Coin");
  Transform* other = NewTransform("Other");
  std::vector<std::string> landed;
  Tween::Move(coin, {0, 10, 0}, 1.0f).OnComplete([&] { landed.push_back("move"); });
  Tween::Scale(coin, 2.0f, 0.2f).OnComplete([&] { landed.push_back("scale"); });
  Tween keep = Tween::Move(other, {5, 0, 0}, 1.0f);
  // One frame leaves both coin tweens unfinished, even the 0.2 s one, so the kill below has to
  // complete them itself.
  Frames(1);

  EXPECT_EQ(Tween::KillTweensOf(coin, true), 2);
  // Completions run in the order in which the tweens were started, not by which would have ended
  // first.
  EXPECT_EQ(landed, (std::vector<std::string>{"move", "scale"}));
  EXPECT_EQ(coin->GetPosition(), Vec3(0, 10, 0));
  EXPECT_EQ(coin->GetLocalScale(), Vec3(2.0f));
  EXPECT_TRUE(keep.IsActive());
  // The dead tweens may still be in the manager's list until its next update, but they are neither
  // completed nor counted again.
  EXPECT_EQ(Tween::KillTweensOf(coin, true), 0);
  EXPECT_EQ(Tween::KillTweensOf(other), 1);
  EXPECT_FALSE(keep.IsActive());
  // Null matches nothing, so tweens started without a target can't be swept away by accident.
  EXPECT_EQ(Tween::KillTweensOf(nullptr), 0);
}

TEST_F(TweenTest, ATweenStartedByACompletionRunsFromTheNextFrameAndOutlivesTheKill) {
  Transform* coin = NewTransform("Coin");
  coin->SetLocalScale(Vec3(0.0f));
  Tween grow = Tween::Scale(coin, 1.75f, 0.125f).SetEase(Ease::Linear).OnComplete([coin] {
    Tween::Scale(coin, 1.25f, 0.25f).SetEase(Ease::Linear);
  });
  Frames(2);  // the first ends; the second waits for the next frame
  EXPECT_FLOAT_EQ(coin->GetLocalScale().x, 1.75f);
  // Two of the second tween's four frames take the scale halfway from 1.75 to 1.25, which is 1.5.
  // Had it already run in the frame that created it, it would be further along.
  Frames(2);
  EXPECT_FLOAT_EQ(coin->GetLocalScale().x, 1.5f);

  // Completing the first tween of a fresh chain starts the second, which the kill leaves running.
  coin->SetLocalScale(Vec3(0.0f));
  Tween::Scale(coin, 1.75f, 0.125f).OnComplete([coin] { Tween::Scale(coin, 1.25f, 0.25f).SetEase(Ease::Linear); });
  // The older tween completes first and leaves 1.25, then the new one leaves 1.75. Its completion
  // starts a third tween, which is not among the matches already collected and therefore lives on.
  EXPECT_EQ(Tween::KillTweensOf(coin, true), 2);  // the first chain's second tween and the new first
  EXPECT_FLOAT_EQ(coin->GetLocalScale().x, 1.75f);
  // The surviving tween runs from 1.75 to 1.25, so half its time gives 1.5 again.
  Frames(2);
  EXPECT_FLOAT_EQ(coin->GetLocalScale().x, 1.5f);
  EXPECT_FALSE(grow.IsActive());
}

struct LoopCase {
  const char* name;
  // -1 repeats without end, and 0 plays a single pass.
  int loops;
  LoopType type;
  double seconds;  // time stepped; a pass is 1 s of a linear 0 -> 1
  float value;
  // Whether the tween should still be running once the time has been stepped.
  bool active;
};

// TweenTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, PlaysTheRightPassInTheRightDirection) {
  const LoopCase& c = GetParam();
  // Starts outside the 0 to 1 range, so a setter that is never called can't pass for a correct
  // result.
  float value = -1.0f;
  int completions = 0;
  Tween tween = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                    .SetEase(Ease::Linear)
                    .SetLoops(c.loops, c.type)
                    .OnComplete([&] { ++completions; });
  world.StepSeconds(c.seconds, kFrame);
  EXPECT_FLOAT_EQ(value, c.value);
  EXPECT_EQ(tween.IsActive(), c.active);
  // A finished tween has completed once for all its loops, not once per pass. An endless one has
  // not completed at all.
  EXPECT_EQ(completions, c.active ? 0 : 1);
}

// In a yoyo every second pass runs backwards: 1.25 s is a quarter into the second pass, so the
// value is 1 - 0.25 = 0.75, while 2.25 s is a quarter into the third and gives 0.25. An even
// number of yoyo passes therefore ends at 0 and an odd number at 1.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{"InfiniteRestartThirdPass", -1, LoopType::Restart, 2.25, 0.25f, true},
                      LoopCase{"InfiniteRestartLongRun", -1, LoopType::Restart, 100.75, 0.75f, true},
                      LoopCase{"InfiniteYoyoBackPass", -1, LoopType::Yoyo, 1.25, 0.75f, true},
                      LoopCase{"InfiniteYoyoForwardAgain", -1, LoopType::Yoyo, 2.25, 0.25f, true},
                      LoopCase{"FourYoyoLoopsEndAtTheStart", 4, LoopType::Yoyo, 5.0, 0.0f, false},
                      LoopCase{"ThreeYoyoLoopsEndAtTheEnd", 3, LoopType::Yoyo, 5.0, 1.0f, false},
                      LoopCase{"TwoRestartLoopsEndAtTheEnd", 2, LoopType::Restart, 3.0, 1.0f, false},
                      LoopCase{"ZeroMeansOnce", 0, LoopType::Restart, 1.5, 1.0f, false}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// An endless tween has no last pass, so completing it needs a rule of its own: a restart loop ends
// at 1 and a yoyo back at its start, 0.
TEST_F(TweenTest, CompletingALoopingTweenEndsWhereItsLoopsWouldEnd) {
  struct Case {
    int loops;
    LoopType type;
    float expected;
  };
  for (const Case& c : {Case{4, LoopType::Yoyo, 0.0f}, Case{3, LoopType::Yoyo, 1.0f}, Case{-1, LoopType::Restart, 1.0f},
                        Case{-1, LoopType::Yoyo, 0.0f}}) {
    SCOPED_TRACE(c.loops);
    float value = -1.0f;
    int completions = 0;
    Tween tween = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
    world.StepSeconds(1.5, kFrame);  // inside the second pass, which runs backwards for a yoyo
    tween.Kill(true);
    // At 1.5 s the value is 0.5 in either direction, so the expected 0 or 1 can only come from the
    // completion.
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
  }
}

// The time scale changes twice while both tweens run. Each must keep the progress it has made and
// apply the new scale only to the frames that follow.
TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesStandStill) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; })
      .SetEase(Ease::Linear)
      .SetUpdate(UpdateType::Unscaled);
  Frames(4);
  world.SetTimeScale(0.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  world.SetTimeScale(0.5f);
  // Four frames at half speed add 0.125 to the scaled tween's 0.25, and a full 0.25 to the
  // unscaled one's 0.5.
  Frames(4);
  EXPECT_FLOAT_EQ(scaled, 0.375f);
  EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

// The offsets in between are not predicted. The test checks only that they exist, that the
// position stays within the strength of 0.3, and that the end restores the start.
TEST_F(TweenTest, ShakesMoveAroundTheStartAndEndExactlyOnIt) {
  Transform* t = NewTransform();
  const Vec3 start(1.0f, 2.0f, 3.0f);
  t->SetPosition(start);
  t->SetLocalScale(Vec3(1.0f));
  Tween::ShakePosition(t, 0.5f, 0.3f, 30);
  Tween scale = Tween::ShakeScale(t, 0.3f, 0.4f, 10, 90.0f, true);
  float farthest = 0.0f;
  bool scaleMoved = false;
  // Twelve frames are 0.75 s, longer than either shake, so both have ended by the time the final
  // values are checked.
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    farthest = std::max(farthest, glm::length(t->GetPosition() - start));
    scaleMoved = scaleMoved || t->GetLocalScale() != Vec3(1.0f);
  }
  EXPECT_GT(farthest, 0.05f);
  EXPECT_LE(farthest, 0.3f + 1e-4f);
  EXPECT_TRUE(scaleMoved);
  // Compared exactly, since a shake that left a small remainder would push the object further away
  // each time it is played.
  EXPECT_EQ(t->GetPosition(), start);
  EXPECT_EQ(t->GetLocalScale(), Vec3(1.0f));

  // Completed early, a shake jumps back to its start too.
  Tween again = Tween::ShakeScale(t, 1.0f, 0.5f);
  Frames(3);
  EXPECT_NE(t->GetLocalScale(), Vec3(1.0f));
  again.Kill(true);
  EXPECT_EQ(t->GetLocalScale(), Vec3(1.0f));
}

// The first tween depends on its target and the second, which has no target, on its linked object.
// Losing either must have the same effect.
TEST_F(TweenTest, ADestroyedTargetKillsItsTweenWithoutCallbacks) {
  GameObject* item = GameObject::Create("Item");
  GameObject* popup = GameObject::Create("Popup");
  int callbacks = 0;
  Tween move = Tween::Move(item->GetTransform(), {3, 0, 0}, 1.0f).OnUpdate([&] { ++callbacks; }).OnComplete([&] {
    ++callbacks;
  });
  float faded = 0.0f;
  Tween fade = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { faded = v; }).SetLink(popup).OnComplete([&] {
    ++callbacks;
  });
  Frames(2);
  const int before = callbacks;
  const float fadedBefore = faded;
  Destroy(item);
  Destroy(popup);
  // No frame is stepped between the destruction and this check, so the handle has to notice the
  // loss itself, without waiting for the manager's next pass.
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  move.Kill(true);  // completing a tween whose target is gone runs nothing either
  // Twenty frames are 1.25 s, enough for both one-second tweens to have finished if they were
  // still alive.
  Frames(20);
  EXPECT_EQ(callbacks, before);
  EXPECT_EQ(faded, fadedBefore);
  EXPECT_EQ(world.CountLog(LogType::Error) + world.CountLog(LogType::Exception), 0);

  // A tween started on an object that is already gone never runs.
  GameObject* gone = GameObject::Create("Gone");
  Transform* goneTransform = gone->GetTransform();
  Destroy(gone);
  Tween late = Tween::Scale(goneTransform, 2.0f, 0.1f).OnComplete([&] { ++callbacks; });
  EXPECT_FALSE(late.IsActive());
  Frames(4);
  EXPECT_EQ(callbacks, before);
}

// One exception comes from a completion and the other from a setter. The manager catches each
// around its own tween, so one failure does not stop the tweens after it.
TEST_F(TweenTest, ExceptionsAreLoggedAndTheFrameGoesOn) {
  float value = 0.0f;
  Tween::Value(nullptr, 0.0f, 1.0f, 0.125f, [&](float v) { value = v; }).OnComplete([] {
    throw std::runtime_error("boom in OnComplete");
  });
  int setterCalls = 0;
  Tween broken = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float) {
    ++setterCalls;
    throw std::runtime_error("boom in a setter");
  });
  Frames(4);
  // The setter delivers the end value before OnComplete runs, so the throw comes too late to lose
  // it.
  EXPECT_EQ(value, 1.0f);
  // Four frames are stepped but one log entry is expected, because the tween is killed after the
  // throw and cannot repeat it.
  EXPECT_EQ(world.CountLog(LogType::Exception, "boom in OnComplete"), 1);
  EXPECT_EQ(world.CountLog(LogType::Exception, "boom in a setter"), 1);
  EXPECT_EQ(setterCalls, 1);  // a tween whose setter threw is killed
  EXPECT_FALSE(broken.IsActive());
}

TEST_F(TweenTest, RotationsTakeTheShortestWayOrAddFullTurnsAboutLocalAxes) {
  Transform* t = NewTransform();
  Tween::LocalRotate(t, {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(8);
  // Halfway along the short way from 0 to -10 degrees is -5, the same as 355. The long way would
  // be at 175.
  EXPECT_LT(QuatAngle(t->GetLocalRotation(), EulerToQuat({0, 355, 0})), 0.1f);  // -10 degrees, not +350
  Frames(8);
  EXPECT_LT(QuatAngle(t->GetLocalRotation(), EulerToQuat({0, 350, 0})), 0.1f);

  Transform* spinner = NewTransform("Spinner");
  spinner->SetLocalRotation(EulerToQuat({30, 0, 0}));  // tilted: the spin is about its own Y axis
  const Quat start = spinner->GetLocalRotation();
  // A full turn ends in the orientation it started from, so blending between the two end rotations
  // would not move at all. The angle itself has to be animated.
  Tween::LocalRotateBy(spinner, {0, 360, 0}, 6.4f).SetEase(Ease::Linear).SetLoops(-1);
  world.StepSeconds(1.6, kFrame);
  // A quarter of the 6.4 s turn is 90 degrees. Multiplying on the right of the start rotation
  // applies it about the spinner's own, tilted axis.
  EXPECT_LT(QuatAngle(spinner->GetLocalRotation(), start * EulerToQuat({0, 90, 0})), 0.1f);
  world.StepSeconds(3.2, kFrame);  // 4.8 s: three quarters of a turn, past the half turn
  EXPECT_LT(QuatAngle(spinner->GetLocalRotation(), start * EulerToQuat({0, 270, 0})), 0.1f);
  // In total 12.8 s have passed, so the second loop has also come back to the start.
  world.StepSeconds(1.6 + 6.4, kFrame);  // two whole turns
  EXPECT_LT(QuatAngle(spinner->GetLocalRotation(), start), 0.1f);
}

// Runs integers, colours, a single alpha, a UI coordinate and a curve ease side by side over the
// same second, so one set of frames checks them all.
TEST_F(TweenTest, ValuesOfEveryKindThroughGettersAndSetters) {
  int count = 0;
  Tween::To(
      nullptr, [&] { return count; }, [&](int v) { count = v; }, 5, 1.0f)
      .SetEase(Ease::Linear);
  Color color(1, 0, 0, 1);
  Tween::To(
      nullptr, [&] { return color; }, [&](Color c) { color = c; }, Color(0, 0, 1, 0), 1.0f)
      .SetEase(Ease::Linear);
  Color text(0.2f, 0.4f, 0.6f, 1.0f);
  Tween::ToAlpha(
      nullptr, [&] { return text; }, [&](Color c) { text = c; }, 0.0f, 1.0f)
      .SetEase(Ease::Linear);
  GameObject* ui = GameObject::CreateUI("Label");
  RectTransform* rect = ui->GetRectTransform();
  rect->SetAnchoredPosition({10, 20});
  Tween::AnchorPosY(rect, 70.0f, 1.0f).SetEase(Ease::Linear);
  // A keyframe curve as the ease, stretched over the duration (flat tangents: smoothstep).
  float curved = 0.0f;
  Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) {
    curved = v;
  }).SetEase(AnimationCurve({{0.0f, 0.0f}, {2.0f, 1.0f}}));

  Frames(8);
  EXPECT_EQ(count, 2);  // 2.5 rounds to the even neighbour
  EXPECT_FLOAT_EQ(color.r, 0.5f);
  EXPECT_FLOAT_EQ(color.b, 0.5f);
  EXPECT_FLOAT_EQ(color.a, 0.5f);
  // Only alpha is animated, so red must come back unchanged and is compared exactly.
  EXPECT_EQ(text.r, 0.2f);
  EXPECT_FLOAT_EQ(text.a, 0.5f);
  // The y coordinate is halfway from 20 to 70, and x keeps its 10.
  EXPECT_EQ(rect->GetAnchoredPosition(), Vec2(10, 45));
  EXPECT_FLOAT_EQ(curved, 0.5f);
  Frames(4);
  EXPECT_EQ(count, 4);  // 3.75
  // The curve's keys span 0 to 2, so three quarters of the tween reads it at 1.5. Smoothstep there
  // is 3 * 0.5625 - 2 * 0.421875 = 0.84375.
  EXPECT_NEAR(curved, 0.84375f, 1e-6f);
  Frames(4);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(text.a, 0.0f);
}

// A missing target or setter gives an inactive handle that still accepts chained calls, so callers
// need not check it before adding callbacks.
TEST_F(TweenTest, BadInputStartsNothingAndSaysSo) {
  Tween none = Tween::Move(nullptr, {1, 1, 1}, 1.0f).OnComplete([] {});
  EXPECT_FALSE(none.IsActive());
  Tween noSetter = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, nullptr);
  EXPECT_FALSE(noSetter.IsActive());
  // One warning for the missing target and one for the missing setter.
  EXPECT_EQ(world.CountLog(LogType::Warning, "Tween:"), 2);

  // A negative or undefined duration is a jump to the end on the next update.
  float value = 0.0f;
  Tween::Value(nullptr, 0.0f, 3.0f, -1.0f, [&](float v) { value = v; });
  Tween::Value(nullptr, 0.0f, 3.0f, std::nanf(""), [&](float v) { value += v; });
  Frames(1);
  // The first tween sets 3 and the second adds its own 3. The sum also shows that they ran in the
  // order they were started, since the other way round would leave 3.
  EXPECT_EQ(value, 6.0f);
}

}  // namespace
}  // namespace engine
