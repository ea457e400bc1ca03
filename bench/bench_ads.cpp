// The ads' hot paths: a level frame with the flying chest flying against the same frame without
// it (the chest's flight, wobble and tap target must cost next to nothing), and a burst of 100 ad
// revenue events in one frame (each adds to the profile's three lifetime values).
#include <benchmark/benchmark.h>

#include <optional>

#include "engine/core/Random.h"
#include "game/core/ControllerManager.h"
#include "game/rewards/FlyingChestController.h"
#include "platform/ads/SimulatedAdMediationService.h"
#include "testing/ShippedGame.h"

namespace {

using testing_support::ShippedGame;

// A shipped level 5 in play, its flying chest shown and flying when asked.
struct Level {
  explicit Level(bool chestFlying) {
    game.Start();
    engine::Random::InitState(3);
    game.OpenLevel(5);
    chest = game.World().Engine().FindObjectOfType<orvane::FlyingChestController>();
    if (chestFlying && chest != nullptr) {
      chest->ShowFlyingChestItem();
      game.World().StepScaledSeconds(1.0);
    }
    game.World().Step(30);
  }
  ShippedGame game;
  orvane::FlyingChestController* chest = nullptr;
};

void LevelFrame(benchmark::State& state, bool chestFlying) {
  Level level(chestFlying);
  if (level.chest == nullptr) {
    state.SkipWithError("no flying chest in the gameplay scene");
    return;
  }
  for (auto _ : state) level.game.World().Step(1);
  state.counters["chest_shown"] = level.chest->IsShown() ? 1 : 0;
}

void BM_LevelFrameWithoutFlyingChest(benchmark::State& state) { LevelFrame(state, false); }
void BM_LevelFrameWithFlyingChest(benchmark::State& state) { LevelFrame(state, true); }

void BM_RevenueBurstOf100(benchmark::State& state) {
  ShippedGame game;
  game.Start();
  auto& mediation = *platform::SimulatedAdMediationService::Current();
  mediation.SdkInitialized().Invoke(platform::AdMediationConfiguration{});
  const std::optional<platform::AdMediationAdInfo> info = platform::AdMediationAdInfo{"AdMob", "c", 0.001};
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) mediation.InterstitialRevenuePaid().Invoke("level_win", info);
    state.PauseTiming();
    game.World().Step(1);  // the frame's saves are written outside the burst
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_LevelFrameWithoutFlyingChest)->Unit(benchmark::kMillisecond)->Iterations(1500)->Repetitions(3);
BENCHMARK(BM_LevelFrameWithFlyingChest)->Unit(benchmark::kMillisecond)->Iterations(1500)->Repetitions(3);
BENCHMARK(BM_RevenueBurstOf100)->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
