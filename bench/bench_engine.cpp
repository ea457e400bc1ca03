// Frame-loop hot paths: per-component Update dispatch and routine resumption.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/ScriptedClock.h"

namespace {

// Times whole engine frames under two loads: 1,000 objects with ten ticking components each, or
// 1,000 hosts with ten endless coroutines each. Each benchmark fills its own engine, runs one
// untimed frame, then times one frame per iteration. The loads do almost nothing themselves, so
// the time is mostly the engine's.
struct Ticker : engine::Component {
  int ticks = 0;
  void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct RoutineHost : engine::Component {
  engine::Routine Loop(int* counter) {
    // Never finishes, so routines started once serve all the measured frames; without the wait it
    // would never hand control back.
    for (;;) {
      co_await engine::NextFrame{};
      ++*counter;
    }
  }
};

// One frame of 10,000 components with Update (reported per Update call).
void BM_FrameOf10000Updates(benchmark::State& state) {
  auto clock = std::make_shared<engine::ScriptedClock>();
  engine::Engine engine({.dataDir = "/tmp/orvane-bench", .assetsDir = {}, .clock = clock});
  constexpr int kCount = 10000;
  for (int i = 0; i < kCount / 10; ++i) {
    auto* go = engine::GameObject::Create("Obj");
    for (int k = 0; k < 10; ++k) go->AddComponent<Ticker>();
  }
  // Keeps any first-frame work on the new components out of the timing.
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kCount);
  // The inverted rate is in seconds per update: a 200 us frame gives 200e-6 / 10,000 = 2e-8,
  // printed as 20n.
  state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10000Updates)->Unit(benchmark::kMicrosecond);

// One frame resuming 10,000 routines that wait for the next frame (reported per resume).
void BM_FrameResuming10000Routines(benchmark::State& state) {
  auto clock = std::make_shared<engine::ScriptedClock>();
  engine::Engine engine({.dataDir = "/tmp/orvane-bench", .assetsDir = {}, .clock = clock});
  constexpr int kCount = 10000;
  int counter = 0;
  for (int i = 0; i < kCount / 10; ++i) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    // Every routine writes to the one local counter through its address, so it must outlive the
    // frames that resume them.
    for (int k = 0; k < 10; ++k) host->StartCoroutine(host->Loop(&counter));
  }
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameResuming10000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
