// The lucky wheel's spin: the spin controller's own work for one fixed step and one frame (the
// angle, the stop blend and the pointer) while the wheel turns and while it slows down. And a menu
// frame of the shipped game with the star widget's fly-in and both quest buttons pulsing, with the
// heap allocations per frame once the icon pool is warm.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptedClock.h"
#include "game/core/PerformanceController.h"
#include "game/core/SessionDataController.h"
#include "game/menu/CollectStarQuestUI.h"
#include "game/menu/MenuTestSupport.h"
#include "game/profile/UserController.h"
#include "game/rewards/GiftPopupTemplates.h"
#include "game/rewards/WheelOfFortuneSpinController.h"
#include "testing/AllocationCounter.h"

namespace {

using namespace engine;

struct SpinScene {
  std::shared_ptr<ScriptedClock> clock = std::make_shared<ScriptedClock>();
  Engine engine{{.dataDir = "/tmp/orvane-bench", .assetsDir = {}, .clock = clock}};
  orvane::WheelOfFortuneSpinController* spin = nullptr;

  SpinScene() {
    GameObject* holder = GameObject::CreateUI("WheelHolder");
    GameObject* wheel = GameObject::CreateUI("WheelImage", holder->GetTransform());
    GameObject* pointer = GameObject::CreateUI("Indicator", holder->GetTransform());
    spin = holder->AddComponent<orvane::WheelOfFortuneSpinController>();
    spin->SetSceneReferences({holder->GetRectTransform(), wheel->GetRectTransform(), pointer->GetRectTransform()});
    orvane::WheelOfFortuneSpinController::Settings settings = orvane::GiftPopupTemplates::WheelSpinSettings();
    // Enough turns that the slow-down outlasts the measurement.
    settings._minStopTurnCountBeforeStop = 1000000;
    settings._maxStopTurnCountBeforeStop = 1000000;
    spin->SetSettings(settings);
    engine.Frame(1.0 / 60.0);
    engine.Frame(1.0 / 60.0);
  }
};

void BM_WheelSpinStepAndFrame(benchmark::State& state) {
  SpinScene scene;
  scene.spin->SpinWheelOfFortune(4);
  if (state.range(0) == 1) {
    for (int i = 0; i < 100; ++i) scene.spin->FixedUpdate();
    scene.spin->StopWheelOfFortune();
  }
  for (auto _ : state) {
    scene.spin->FixedUpdate();
    scene.spin->Update();
    benchmark::DoNotOptimize(scene.spin->GetWheelAngle());
  }
  state.SetLabel(state.range(0) == 1 ? "stopping" : "spinning");
}
BENCHMARK(BM_WheelSpinStepAndFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

void BM_MenuFrameWithStarFlyInAndPulses(benchmark::State& state) {
  testing_support::MenuGame game;
  game.User().SetUserLevel(10);
  game.User().SetReachLevelQuest(orvane::ReachLevelQuestDTO{10});
  game.User().SetCollectStarQuest(orvane::CollectStarQuestDTO{1000, 1000});
  game.Registry().SessionDataController->SetLastQuestStarCollectAmount(40);
  if (!game.OpenMenuAgain()) {
    state.SkipWithError("the menu did not open");
    return;
  }
  auto* widget = testing_support::Find<orvane::CollectStarQuestUI>(
      "MenuCanvas/SafeArea/PageStrip/MainMenuPage/PlayArea/CollectStarQuest");
  // The first fly-in warms the icon pool; each measured pass is a fresh one, started outside the
  // measured frames.
  game.world.StepUntil([&] { return !widget->IsCollecting(); }, 600);
  // Past the start-up's timed work (the reminder notifications scheduled once, the frame-rate
  // check's first verdict), so the frames measured are the menu's steady ones.
  game.world.StepSeconds(orvane::PerformanceController::kStartDelaySeconds +
                         orvane::PerformanceController::kWindowSeconds + 0.5);
  std::uint64_t allocations = 0;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (state.range(0) == 1 && !widget->IsCollecting()) {
      widget->CollectStar(40);
      game.world.Step(2);  // the fly-in's first fixed step and the label start
    }
    state.ResumeTiming();
    const std::uint64_t before = testing_support::AllocationCounter::Count();
    game.world.Step(1);
    allocations += testing_support::AllocationCounter::Count() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
}
// 0: the two pulses only; 1: with the star fly-in running.
BENCHMARK(BM_MenuFrameWithStarFlyInAndPulses)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
