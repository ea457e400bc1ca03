// The recycled vertical list, alone and as the level map: whole engine frames of a 10,000,000-entry
// list that a fling scrolls by one row height a frame, each value-changed notification moving one
// row (goal: 0.2 ms a frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/ScriptedClock.h"
#include "game/core/ScrollPoolTestSupport.h"
#include "game/core/UiBuilder.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "game/gameplay/map/LevelMapBuilder.h"
#include "game/gameplay/map/LevelMapUI.h"

namespace {

using namespace testing_support;

constexpr int kTenMillion = 10000000;
constexpr double kFrame = 1.0 / 60.0;

struct ListScene {
  explicit ListScene(int perRow) : scene({.viewHeight = 1600, .perRow = perRow, .buffer = 2, .zigzag = perRow > 1}) {
    engine.Frame(kFrame);
    scene.list->Setup(0, kTenMillion);
    engine.Frame(kFrame);
  }
  std::shared_ptr<engine::ScriptedClock> clock = std::make_shared<engine::ScriptedClock>();
  engine::Engine engine{{.dataDir = "/tmp/orvane-bench", .assetsDir = {}, .clock = clock}};
  ScrollPoolScene scene;
};

void Counters(benchmark::State& state, const ListScene& s) {
  state.counters["cells"] = static_cast<double>(s.scene.list->GetPoolItems().size());
  state.counters["top_row"] = static_cast<double>(s.scene.list->TopGroupIndex());
}

// The list standing still: what a frame costs without any recycling.
void BM_RecycledList_AtRest(benchmark::State& state) {
  ListScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.engine.Frame(kFrame);
  Counters(state, s);
}
BENCHMARK(BM_RecycledList_AtRest)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// A fling at one row a frame: every frame moves the content one row and recycles one row.
void BM_RecycledList_FlingOneRowPerFrame(benchmark::State& state) {
  ListScene s(static_cast<int>(state.range(0)));
  s.scene.Fling(1.0f);
  for (auto _ : state) s.engine.Frame(kFrame);
  Counters(state, s);
}
BENCHMARK(BM_RecycledList_FlingOneRowPerFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// The level map as the menu builds it (five levels a row, each level button with its texts, marks
// and arrows), flung by one row height a frame.
struct LevelMapScene {
  LevelMapScene() {
    orvane::LevelMapBuilder::Register();
    engine::Canvas* canvas = orvane::UiBuilder::Canvas("MapCanvas", nullptr, 0);
    engine::RectTransform* area =
        orvane::UiBuilder::Rect("DragArea", canvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {1000, 1400});
    map = orvane::LevelMapBuilder::Build(area, {0.5f, 0.5f}, {0, 0}, 960, area);
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  }
  std::shared_ptr<engine::ScriptedClock> clock = std::make_shared<engine::ScriptedClock>();
  engine::Engine engine{{.dataDir = "/tmp/orvane-bench", .assetsDir = {}, .clock = clock}};
  orvane::LevelMapUI* map = nullptr;
};

void BM_LevelMap_FlingOneRowPerFrame(benchmark::State& state) {
  LevelMapScene s;
  orvane::VexoVerticalScrollRectPoolController* list = s.map->GetSceneReferences()._levelScrollRect.Get();
  engine::ScrollRect* scroll = list->GetSceneReferences()._scrollRect.Get();
  scroll->SetDecelerationRate(1.0f);
  scroll->SetVelocity({0.0f, list->GetTotalItemHeight() * 60.0f});
  for (auto _ : state) s.engine.Frame(kFrame);
  state.counters["cells"] = static_cast<double>(list->GetPoolItems().size());
  state.counters["top_row"] = static_cast<double>(list->TopGroupIndex());
}
BENCHMARK(BM_LevelMap_FlingOneRowPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
