// The UI's per-frame work over a 2,000-node screen: one layout pass plus hit tests, and a whole
// engine frame (its three layout passes and the event system) plus hit tests.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/ScriptedClock.h"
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

// Runs one measured step per iteration: `change` (what moves on the screen), then one layout pass
// or a whole engine frame (its three layout passes and the event system), then the hit tests.
template <class Change>
void Run(benchmark::State& state, bool wholeFrame, Change change) {
  UiScene scene;
  UiSystem& ui = UiSystem::Current();
  Rng rng(7);
  for (auto _ : state) {
    change(scene);
    if (wholeFrame) {
      scene.engine.Frame(1.0 / 60.0);
    } else {
      ui.UpdateLayout();
    }
    HitTests(state, ui, rng);
  }
  state.counters["nodes"] = static_cast<double>(ui.Nodes().size());
}

// Nothing changed since the last pass.
auto Unchanged() {
  return [](UiScene&) {};
}
// The list scrolled: every node's world rectangle moves.
auto Scrolled() {
  return [y = 0.0f](UiScene& scene) mutable {
    y = y > 10000.0f ? 0.0f : y + 13.0f;
    scene.content->SetAnchoredPosition({0, y});
  };
}
// The list resized: every row and cell is laid out anew.
auto Resized() {
  return [inset = 0.0f](UiScene& scene) mutable {
    inset = inset > 100.0f ? 0.0f : inset + 1.0f;
    scene.content->SetSizeDelta({-inset, kRows * 110.0f});
  };
}
// One cell's label changes: its row and the list are laid out again.
auto OneTextChanged() {
  return [n = 0](UiScene& scene) mutable { scene.label->SetText(std::to_string(++n % 1000)); };
}

void BM_LayoutAndHitTest_Unchanged(benchmark::State& state) { Run(state, false, Unchanged()); }
void BM_LayoutAndHitTest_Scrolled(benchmark::State& state) { Run(state, false, Scrolled()); }
void BM_LayoutAndHitTest_Resized(benchmark::State& state) { Run(state, false, Resized()); }
void BM_UiFrame_Unchanged(benchmark::State& state) { Run(state, true, Unchanged()); }
void BM_UiFrame_Scrolled(benchmark::State& state) { Run(state, true, Scrolled()); }
void BM_UiFrame_Resized(benchmark::State& state) { Run(state, true, Resized()); }
void BM_UiFrame_OneTextChanged(benchmark::State& state) { Run(state, true, OneTextChanged()); }
BENCHMARK(BM_LayoutAndHitTest_Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutAndHitTest_Scrolled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutAndHitTest_Resized)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrame_Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrame_Scrolled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrame_Resized)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrame_OneTextChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
