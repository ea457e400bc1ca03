// The UI's per-frame work over a 2,000-node screen: one layout pass plus hit tests, and a whole
// engine frame (its three layout passes and the event system) plus hit tests.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/ScriptedClock.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

constexpr int kRows = 200;
constexpr int kCellsPerRow = 9;  // 200 rows + 1,800 cells = 2,000 nodes below the list
constexpr int kHitTestsPerPass = 10;

// A level-map-like list: a scroll view whose content is a vertical list of rows, each a
// horizontal row of image buttons.
struct UiScene {
  std::shared_ptr<ScriptedClock> clock = std::make_shared<ScriptedClock>();
  Engine engine{{.dataDir = "/tmp/orvane-bench", .assetsDir = {}, .clock = clock}};
  RectTransform* content = nullptr;
  Text* label = nullptr;  // on the first cell of the tenth row

  UiScene() {
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1080, 1920});
    GameObject* view = GameObject::CreateUI("ScrollView", canvasObject->GetTransform());
    view->GetRectTransform()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -200});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    GameObject* contentObject = GameObject::CreateUI("Content", view->GetTransform());
    content = contentObject->GetRectTransform();
    content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kRows * 110.0f});
    auto* list = contentObject->AddComponent<VerticalLayoutGroup>();
    list->SetSpacing(10);
    list->SetChildControlWidth(true);
    list->SetChildControlHeight(false);
    list->SetChildForceExpandHeight(false);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    for (int r = 0; r < kRows; ++r) {
      GameObject* row = GameObject::CreateUI("Row" + std::to_string(r), content);
      row->GetRectTransform()->SetSizeDelta({0, 100});
      auto* rowLayout = row->AddComponent<HorizontalLayoutGroup>();
      rowLayout->SetSpacing(8);
      rowLayout->SetChildControlWidth(true);
      rowLayout->SetChildControlHeight(true);
      for (int c = 0; c < kCellsPerRow; ++c) {
        GameObject* cell = GameObject::CreateUI("Cell", row->GetTransform());
        cell->AddComponent<Image>()->SetSprite("LevelBadge");
        cell->AddComponent<Button>();
        if (r == 9 && c == 0) {
          label = GameObject::CreateUI("Label", cell->GetTransform())->AddComponent<Text>();
          label->SetText("0");
        }
      }
    }
    UiSystem::Current().UpdateLayout();
  }
};

void HitTests(benchmark::State& state, UiSystem& ui, Rng& rng) {
  (void)state;
  for (int i = 0; i < kHitTestsPerPass; ++i) {
    Vec2 p(rng.Range(0.0f, 1080.0f), rng.Range(0.0f, 1920.0f));
    benchmark::DoNotOptimize(ui.Raycast(p));
  }
}

// Nothing changed since the last pass.
void BM_LayoutAndHitTest_Unchanged(benchmark::State& state) {
  UiScene scene;
  UiSystem& ui = UiSystem::Current();
  Rng rng(7);
  for (auto _ : state) {
    ui.UpdateLayout();
    HitTests(state, ui, rng);
  }
  state.counters["nodes"] = static_cast<double>(ui.Nodes().size());
}
BENCHMARK(BM_LayoutAndHitTest_Unchanged)->Unit(benchmark::kMicrosecond);

// The list scrolled: every node's world rectangle moves.
void BM_LayoutAndHitTest_Scrolled(benchmark::State& state) {
  UiScene scene;
  UiSystem& ui = UiSystem::Current();
  Rng rng(7);
  float y = 0.0f;
  for (auto _ : state) {
    y = y > 10000.0f ? 0.0f : y + 13.0f;
    scene.content->SetAnchoredPosition({0, y});
    ui.UpdateLayout();
    HitTests(state, ui, rng);
  }
  state.counters["nodes"] = static_cast<double>(ui.Nodes().size());
}
BENCHMARK(BM_LayoutAndHitTest_Scrolled)->Unit(benchmark::kMicrosecond);

// The list resized: every row and cell is laid out anew.
void BM_LayoutAndHitTest_Resized(benchmark::State& state) {
  UiScene scene;
  UiSystem& ui = UiSystem::Current();
  Rng rng(7);
  float inset = 0.0f;
  for (auto _ : state) {
    inset = inset > 100.0f ? 0.0f : inset + 1.0f;
    scene.content->SetSizeDelta({-inset, kRows * 110.0f});
    ui.UpdateLayout();
    HitTests(state, ui, rng);
  }
  state.counters["nodes"] = static_cast<double>(ui.Nodes().size());
}
BENCHMARK(BM_LayoutAndHitTest_Resized)->Unit(benchmark::kMicrosecond);

// A whole engine frame: the layout passes of the input, tween and render phases and the event
// system, plus the same hit tests.
void BM_UiFrame_Unchanged(benchmark::State& state) {
  UiScene scene;
  UiSystem& ui = UiSystem::Current();
  Rng rng(7);
  for (auto _ : state) {
    scene.engine.Frame(1.0 / 60.0);
    HitTests(state, ui, rng);
  }
  state.counters["nodes"] = static_cast<double>(ui.Nodes().size());
}
BENCHMARK(BM_UiFrame_Unchanged)->Unit(benchmark::kMicrosecond);

void BM_UiFrame_Scrolled(benchmark::State& state) {
  UiScene scene;
  UiSystem& ui = UiSystem::Current();
  Rng rng(7);
  float y = 0.0f;
  for (auto _ : state) {
    y = y > 10000.0f ? 0.0f : y + 13.0f;
    scene.content->SetAnchoredPosition({0, y});
    scene.engine.Frame(1.0 / 60.0);
    HitTests(state, ui, rng);
  }
  state.counters["nodes"] = static_cast<double>(ui.Nodes().size());
}
BENCHMARK(BM_UiFrame_Scrolled)->Unit(benchmark::kMicrosecond);

void BM_UiFrame_Resized(benchmark::State& state) {
  UiScene scene;
  UiSystem& ui = UiSystem::Current();
  Rng rng(7);
  float inset = 0.0f;
  for (auto _ : state) {
    inset = inset > 100.0f ? 0.0f : inset + 1.0f;
    scene.content->SetSizeDelta({-inset, kRows * 110.0f});
    scene.engine.Frame(1.0 / 60.0);
    HitTests(state, ui, rng);
  }
  state.counters["nodes"] = static_cast<double>(ui.Nodes().size());
}
BENCHMARK(BM_UiFrame_Resized)->Unit(benchmark::kMicrosecond);

// One cell's label changes each frame: its row and the list are laid out again, nothing else.
void BM_UiFrame_OneTextChanged(benchmark::State& state) {
  UiScene scene;
  UiSystem& ui = UiSystem::Current();
  Rng rng(7);
  int n = 0;
  for (auto _ : state) {
    scene.label->SetText(std::to_string(++n % 1000));
    scene.engine.Frame(1.0 / 60.0);
    HitTests(state, ui, rng);
  }
  state.counters["nodes"] = static_cast<double>(ui.Nodes().size());
}
BENCHMARK(BM_UiFrame_OneTextChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
