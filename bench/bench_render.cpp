// One frame of the 300-item board with its UI: building it from the scene (FrameBuilder::Build,
// the engine's own CPU work), and building plus submitting it to OpenGL (GlRenderer::Submit, with
// glFinish outside the timing) with the draw calls of that frame. The submitting run needs a
// display (run it under xvfb-run); with Mesa's software renderer its CPU time includes the
// drawing itself, which a graphics card would do.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/PairMatchItemPrefabs.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "testing/HeadlessWorld.h"

namespace {

using testing_support::TestBoard;

constexpr int kItemCount = 300;

// The board as its scene builder makes it, 300 items settled on it, and a HUD-like canvas: a top
// bar with counters, a timer bar and four power-up buttons with their labels.
void BuildScene() {
  orvane::RegisterGameplaySceneContent();
  orvane::GameplaySceneOptions options;
  options.levelCourse = false;
  orvane::BuildGameplayScene(options);
  const auto types = TestBoard::Types(50);
  for (int i = 0; i < kItemCount; ++i) {
    const int layer = i / 100;
    const int cell = i % 100;
    const float x = -3.0f + 0.65f * static_cast<float>(cell % 10);
    const float z = 13.5f + 1.0f * static_cast<float>(cell / 10);
    TestBoard::Spawn(types[static_cast<std::size_t>(i / 3 % 50)], {x, 1.0f + 1.5f * static_cast<float>(layer), z});
  }
  engine::GameObject* canvasObject = engine::GameObject::CreateUI("Hud");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({1080, 1920});
  auto rect = [&](const char* name, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* go = engine::GameObject::CreateUI(name, canvasObject->GetTransform());
    go->GetRectTransform()->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
    return go;
  };
  rect("TopBar", {0.5f, 1}, {0, -90}, {1040, 150})->AddComponent<engine::Image>()->SetSprite("PanelDark");
  auto* timer = rect("Timer", {0.5f, 1}, {0, -200}, {700, 40})->AddComponent<engine::Image>();
  timer->SetSprite("TimerFill");
  timer->SetType(engine::Image::Type::Filled);
  timer->SetFillMethod(engine::Image::FillMethod::Horizontal);
  timer->SetFillAmount(0.6f);
  const char* icons[] = {"HintIcon", "ShuffleIcon", "MagnetIcon", "ExtraTimeIcon"};
  for (int i = 0; i < 4; ++i) {
    const float x = -390.0f + 260.0f * static_cast<float>(i);
    rect("PowerUp", {0.5f, 0}, {x, 120}, {170, 170})->AddComponent<engine::Image>()->SetSprite(icons[i]);
    auto* label = rect("Count", {0.5f, 0}, {x + 60, 60}, {80, 60})->AddComponent<engine::Text>();
    label->SetText(std::to_string(3 + i));
    label->SetFontSize(44);
  }
  for (const char* counter : {"关卡 150", "02:31", "x12"}) {
    auto* text = rect("Counter", {0.5f, 1}, {-300.0f + 300.0f * static_cast<float>(counter[0] % 3), -90}, {280, 80})
                     ->AddComponent<engine::Text>();
    text->SetText(counter);
    text->SetFontSize(56);
  }
}

void BM_RenderBoardFrame(benchmark::State& state) {
  testing_support::HeadlessWorld world(testing_support::BoardWorldOptions());
  std::string error;
  engine::WindowOptions wo;
  wo.hidden = true;
  wo.vsync = false;
  std::unique_ptr<engine::Window> window = engine::Window::Open(wo, error);
  world.LoadScene("RenderBench", [](const engine::Scene&) { BuildScene(); });
  world.StepSeconds(5.0);  // the pile settles
  engine::FrameBuilder builder;
  std::unique_ptr<engine::OffscreenTarget> target;
  std::unique_ptr<engine::GlRenderer> gl;
  if (window) {
    target = std::make_unique<engine::OffscreenTarget>(engine::Screen::Width(), engine::Screen::Height());
    gl = std::make_unique<engine::GlRenderer>();
    target->Bind();
    gl->Submit(builder.Build(world.Engine(), target->Width(), target->Height()), builder.Atlas());  // warm-up
    glFinish();
  } else {
    state.SetLabel("no display: building only (" + error + ")");
  }
  for (auto _ : state) {
    const engine::FrameData& frame = builder.Build(world.Engine(), engine::Screen::Width(), engine::Screen::Height());
    if (gl) gl->Submit(frame, builder.Atlas());
    state.PauseTiming();
    if (gl) glFinish();  // the GPU's work is not the CPU's
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = gl ? static_cast<double>(gl->LastStats().drawCalls) : 0.0;
  state.counters["mesh_instances"] = static_cast<double>(builder.Frame().MeshInstanceCount());
  state.counters["ui_vertices"] = static_cast<double>(builder.Frame().uiVertices.size());
  gl.reset();
  target.reset();
}

// Building alone: what the engine's own code costs the CPU per frame, whatever draws it.
void BM_BuildBoardFrame(benchmark::State& state) {
  testing_support::HeadlessWorld world(testing_support::BoardWorldOptions());
  world.LoadScene("RenderBench", [](const engine::Scene&) { BuildScene(); });
  world.StepSeconds(5.0);
  engine::FrameBuilder builder;
  builder.Build(world.Engine(), engine::Screen::Width(), engine::Screen::Height());
  std::size_t batches = 0;
  for (auto _ : state) {
    const engine::FrameData& frame = builder.Build(world.Engine(), engine::Screen::Width(), engine::Screen::Height());
    batches = 0;
    for (const engine::CameraPass& pass : frame.cameras) batches += pass.batches.size() + pass.outlines.size() * 2;
  }
  state.counters["mesh_batches"] = static_cast<double>(batches);
  state.counters["mesh_instances"] = static_cast<double>(builder.Frame().MeshInstanceCount());
}

}  // namespace

BENCHMARK(BM_BuildBoardFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderBoardFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
