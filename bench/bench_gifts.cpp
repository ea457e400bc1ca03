// The lucky wheel's spin: the spin controller's own work for one fixed step and one frame (the
// angle, the stop blend and the pointer) while the wheel turns and while it slows down.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptedClock.h"
#include "game/rewards/GiftPopupTemplates.h"
#include "game/rewards/WheelOfFortuneSpinController.h"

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

}  // namespace

BENCHMARK_MAIN();
