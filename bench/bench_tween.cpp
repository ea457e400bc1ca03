// Tween updates: 10,000 running tweens advanced by one frame (reported per tween).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptedClock.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

// Must stay a multiple of 10: the sequence benchmark makes kCount / 10 groups of 10, while Report
// counts kCount tweens per iteration.
constexpr int kCount = 10000;
constexpr float kDelta = 1.0f / 60.0f;

engine::EngineOptions Options() {
  return {.dataDir = "/tmp/orvane-bench", .assetsDir = {}, .clock = std::make_shared<engine::ScriptedClock>()};
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kCount);
  // kIsRate divides by the elapsed time and kInvert flips the result, giving seconds per tween.
  // 100 iterations in 0.05 s are 1,000,000 updates, so 50 ns each.
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunFrames(benchmark::State& state) {
  // The caller must already have created its Engine and its tweens.
  engine::TweenManager* manager = engine::TweenManager::Current();
  manager->Update(kDelta, kDelta);  // every tween takes its start value outside the measurement
  for (auto _ : state) {
    manager->Update(kDelta, kDelta);
    benchmark::ClobberMemory();
  }
  Report(state);
}

// Floats through a getter and a setter, bouncing forever.
void BM_10000FloatTweens(benchmark::State& state) {
  engine::Engine engine(Options());
  // The vector has its full size before the first pointer is taken; growing it later would move
  // the floats and leave the getters and setters with dangling pointers.
  std::vector<float> values(kCount, 0.0f);
  for (int i = 0; i < kCount; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    // The durations spread from 1 s to 1.9999 s, so the tweens do not all turn round in the same
    // frame.
    engine::Tween::To(
        nullptr, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.0001f * static_cast<float>(i))
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunFrames(state);
}
BENCHMARK(BM_10000FloatTweens)->Unit(benchmark::kMicrosecond);

// Local moves of 10,000 transforms, half of them in unscaled time.
void BM_10000TransformMoves(benchmark::State& state) {
  engine::Engine engine(Options());
  for (int i = 0; i < kCount; ++i) {
    engine::Transform* t = engine::GameObject::Create("Item")->GetTransform();
    // Endless loops keep all 10,000 tweens running however many frames are timed, which Report
    // counts on. Even i runs scaled and odd i unscaled, 5,000 each.
    engine::Tween::LocalMove(t, {1.0f, 2.0f, 3.0f}, 0.8f)
        .SetEase(engine::Ease::OutBack)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(i % 2 == 0 ? engine::UpdateType::Scaled : engine::UpdateType::Unscaled);
  }
  RunFrames(state);
}
BENCHMARK(BM_10000TransformMoves)->Unit(benchmark::kMicrosecond);

// 1,000 endless sequences of 10 spins each, like the rows of the match board.
void BM_10000SpinsIn1000Sequences(benchmark::State& state) {
  engine::Engine engine(Options());
  for (int s = 0; s < kCount / 10; ++s) {
    engine::Sequence seq = engine::Tween::Sequence();
    for (int k = 0; k < 10; ++k) {
      engine::Transform* t = engine::GameObject::Create("Item")->GetTransform();
      // Join lets the ten spins run side by side, so each frame advances all of them; placed one
      // after another, only one per sequence would be running.
      seq.Join(engine::Tween::LocalRotateBy(t, {0.0f, 360.0f, 0.0f}, 6.4f).SetEase(engine::Ease::Linear));
    }
    seq.SetLoops(-1);
  }
  RunFrames(state);
}
BENCHMARK(BM_10000SpinsIn1000Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace
