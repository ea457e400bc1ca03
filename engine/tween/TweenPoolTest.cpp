// Tweens live in the tween pool: once a round of animations has run, the same round again takes
// nothing from the heap, callbacks of any size included, and what it animates comes out the same.
// Its own binary: it replaces operator new to count allocations.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPool.h"
#include "testing/AllocationCounter.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::AllocationCounter;

constexpr double kFrame = 0.0625;

// What one round leaves behind, to compare the rounds.
struct RoundResult {
  std::vector<std::string> calls;
  Vec3 moved{0.0f};
  Vec3 scaled{0.0f};
  Vec2 anchored{0.0f};
  float value = 0.0f;
  Vec3 shaken{0.0f};

  bool operator==(const RoundResult&) const = default;
};

// Every kind of tween the game starts, each with a callback capturing more than a std::function
// keeps inline (references to engine objects among them), a sequence built out of time order, a curve ease, a shake and
// a kill by target.
void StartRound(Transform* item, RectTransform* rect, Transform* shaken, const AnimationCurve& curve, float& value,
                RoundResult& result) {
  Ref<Transform> itemRef(item);
  Ref<RectTransform> rectRef(rect);
  // More than a std::function keeps inline.
  const std::array<float, 8> tag{};
  item->SetPosition({0, 0, 0});
  item->SetLocalScale({1, 1, 1});
  rect->SetAnchoredPosition({0, 0});
  shaken->SetLocalScale({1, 1, 1});
  value = 0.0f;

  Tween::Move(item, {4, 0, 0}, 0.5f).SetEase(Ease::InBack).OnComplete([&result, itemRef, rectRef, tag] {
    if (itemRef && rectRef) result.calls.push_back("moved " + std::to_string(tag.size()));
  });
  Sequence sequence = Tween::Sequence();
  sequence.Append(Tween::Scale(item, 2.0f, 0.25f))
      .Append(Tween::Scale(item, 1.5f, 0.25f))
      .Insert(0.0f, Tween::AnchorPosY(rect, 30.0f, 0.5f).SetEase(curve))
      .InsertCallback(0.125f, [&result, itemRef] { result.calls.push_back("early"); })
      .AppendCallback([&result, rectRef, tag] { result.calls.push_back("sequence end"); })
      .SetUpdate(UpdateType::Unscaled);
  Tween::To(
      nullptr, [&value] { return value; }, [&value](float v) { value = v; }, 3.0f, 0.375f)
      .SetLoops(2, LoopType::Yoyo)
      .OnUpdate([&result, itemRef, tag] {
        if (result.calls.empty() || result.calls.back() != "update") result.calls.push_back("update");
      });
  Tween::ShakeScale(shaken, 0.25f, 0.3f).SetUpdate(UpdateType::Unscaled);
  // A second shake replaces the first, as a landing icon's does.
  Tween::KillTweensOf(shaken);
  Tween::ShakeScale(shaken, 0.25f, 0.3f).SetUpdate(UpdateType::Unscaled);
}

TEST(TweenPoolTest, ARoundOfTweensAgainTakesNothingFromTheHeapAndPlaysTheSame) {
  testing_support::HeadlessWorld world;
  Transform* item = GameObject::Create("Item")->GetTransform();
  RectTransform* rect = GameObject::CreateUI("Rect")->GetRectTransform();
  Transform* shaken = GameObject::Create("Shaken")->GetTransform();
  TweenManager* manager = TweenManager::Current();
  float value = 0.0f;
  const AnimationCurve curve({{0, 0}, {0.5f, 1.2f}, {1, 1}});

  RoundResult rounds[2];
  for (RoundResult& round : rounds) round.calls.reserve(16);
  std::uint64_t allocations[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    RoundResult& round = rounds[i];
    const std::uint64_t before = AllocationCounter::Count();
    StartRound(item, rect, shaken, curve, value, round);
    world.Step(16, kFrame);
    allocations[i] = AllocationCounter::Count() - before;
    round.moved = item->GetPosition();
    round.scaled = item->GetLocalScale();
    round.anchored = rect->GetAnchoredPosition();
    round.value = value;
    round.shaken = shaken->GetLocalScale();
    ASSERT_EQ(manager->ActiveCount(), 0u);
  }
  EXPECT_GT(allocations[0], 0u) << "the first round fills the pool";
  EXPECT_EQ(allocations[1], 0u);
  EXPECT_EQ(rounds[1], rounds[0]);
  EXPECT_EQ(rounds[0].calls,
            (std::vector<std::string>{"update", "early", "update", "moved 8", "update", "sequence end", "update"}));
  EXPECT_EQ(rounds[0].moved, Vec3(4, 0, 0));
  EXPECT_EQ(rounds[0].scaled, Vec3(1.5f));
  EXPECT_EQ(rounds[0].anchored, Vec2(0, 30));
  EXPECT_EQ(rounds[0].value, 0.0f) << "an even yoyo ends at its start";
  EXPECT_EQ(rounds[0].shaken, Vec3(1.0f));
}

TEST(TweenPoolTest, ACallbackMayReplaceItselfWhileItRunsAndEmptyOnesDoNothing) {
  testing_support::HeadlessWorld world;
  Transform* item = GameObject::Create("Item")->GetTransform();
  std::vector<std::string> calls;
  Tween tween = Tween::MoveX(item, 1.0f, 1.0f);
  const std::string first = "the first callback, with a capture that must outlive its replacement";
  tween.OnUpdate([&calls, &tween, first] {
    tween.OnUpdate([&calls] { calls.push_back("second"); });
    calls.push_back(first.substr(0, 9));  // read after the replacement: still alive
  });
  tween.OnComplete(std::function<void()>());  // empty: nothing to run
  world.Step(3, kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"the first", "second", "second"}));

  Sequence sequence =
      Tween::Sequence().AppendInterval(0.125f).AppendCallback(nullptr).AppendCallback(std::function<void()>());
  world.Step(4, kFrame);
  EXPECT_FALSE(sequence.IsActive()) << "an empty callback is left out; the sequence ends as usual";
}

// A handle may outlive its tween and its engine: the block it holds goes back to the pool then.
TEST(TweenPoolTest, AHandleKeptPastItsEngineIsReleasedSafely) {
  Tween kept;
  const TweenPool::Counts start = TweenPool::GetCounts();
  {
    testing_support::HeadlessWorld world;
    Transform* item = GameObject::Create("Item")->GetTransform();
    kept = Tween::MoveX(item, 1.0f, 1.0f).OnComplete([] {});
    EXPECT_TRUE(kept.IsActive());
    world.Step(2, kFrame);
  }
  EXPECT_FALSE(kept.IsActive());
  kept.Kill(true);
  kept = Tween();
  const TweenPool::Counts end = TweenPool::GetCounts();
  EXPECT_EQ(end.heapBlocks - end.freeBlocks, start.heapBlocks - start.freeBlocks) << "every block is back";
}

}  // namespace
}  // namespace engine
