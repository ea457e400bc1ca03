// Level data and board generation: reading and parsing a level file of 1,000 levels (the lookup of
// one level number reads and parses the whole file), generating a 300-item board (the kinds, the
// spawn order and the 300 items created and prepared, without letting physics settle them), and
// tearing a settled board down and building it again as a restart of the level does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/RegistryTestSupport.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/gameplay/levels/LevelGeneratorController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "testing/HeadlessWorld.h"

namespace {

using namespace orvane;
using testing_support::TestControllerManager;

// The registry with a loaded profile owning a dozen packs, the item registry and templates, and the
// gameplay scene with the level controller and its generator.
struct LevelScene {
  testing_support::HeadlessWorld world;
  LevelController* levels = nullptr;
  LevelGeneratorController* generator = nullptr;
  PairMatchController* board = nullptr;

  LevelScene() {
    engine::PersistentFiles::SetDurableWrites(false);
    engine::Preferences::Store().SetDurable(false);
    RegisterGameplaySceneContent();
    engine::GameObject* go = engine::GameObject::Create("ControllerManager");
    auto* registry = go->AddComponent<TestControllerManager>();
    registry->TimeController = go->AddComponent<TimeController>();
    registry->ConfigController = go->AddComponent<ConfigController>();
    registry->SupportLogController = go->AddComponent<SupportLogController>();
    registry->SyncController = go->AddComponent<SyncController>();
    UserController* user = go->AddComponent<UserController>();
    registry->UserController = user;
    registry->PairController = go->AddComponent<PairController>();
    user->InitUser(nullptr);
    std::vector<PairMatchPacks> packs;
    for (int pack = 1; pack <= 12; ++pack) packs.push_back(static_cast<PairMatchPacks>(pack));
    user->SetPairMatchPackInventory(packs);
    user->SetLastEarnedPairMatchPack(PairMatchPacks::Pack11);
    GameplaySceneOptions options;
    options.levelCourse = false;
    const GameplayScene scene = BuildGameplayScene(options);
    generator = scene.LevelGenerator.Get();
    levels = scene.Levels.Get();
    board = scene.Board.Get();
    world.Step();
  }
  ~LevelScene() { engine::PersistentFiles::SetDurableWrites(true); }
};

// The shipped levels renumbered and repeated up to 1,000 records, so the records have the
// shipped size and mix (two tutorials among them).
std::string ThousandLevelFile() {
  auto shipped = LevelData::Parse(engine::Resources::LoadText("Levels/Levels").value_or(""));
  LevelsDTO out;
  out.version = 1;
  std::vector<LevelDTO> source;
  if (shipped) {
    for (const LevelDTO& level : shipped->levels) {
      if (level.levelId >= 1) source.push_back(level);
    }
  }
  for (int id = 1; id <= 1000 && !source.empty(); ++id) {
    LevelDTO level = source[static_cast<std::size_t>(id - 1) % source.size()];
    level.levelId = id;
    out.levels.push_back(level);
  }
  return engine::Json(out).dump();
}

void BM_ReadAndParseThousandLevels(benchmark::State& state) {
  LevelScene scene;
  const std::string text = ThousandLevelFile();
  engine::Preferences::SetString("Levels", text);
  int levelId = 0;
  for (auto _ : state) {
    auto level = scene.levels->LoadLevelData(1 + (levelId++ % 1000));
    benchmark::DoNotOptimize(level);
  }
  state.SetLabel(std::to_string(text.size() / 1024) + " KiB");
}
BENCHMARK(BM_ReadAndParseThousandLevels)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GenerateThreeHundredItemBoard(benchmark::State& state) {
  LevelScene scene;
  std::size_t items = 0;
  for (auto _ : state) {
    // 15 x 20 cells, five sets per kind: 100 sets, 300 items.
    scene.generator->PrepareLevelGeneration(100, 0, 0, 15, 20, 5, engine::Vec3(1.1f));
    state.PauseTiming();
    items = scene.generator->GetInstantiatedPairMatchItemList().size();
    scene.generator->DestroyLevelGeneration();
    scene.world.Step(1, 1e-4);  // frees the destroyed items; too short for a physics step
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(items) + " items");
}
BENCHMARK(BM_GenerateThreeHundredItemBoard)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A settled board of N items torn down and built again the way a restart of the level does it:
// the level controller destroys the level's items, the board clears its row, and the frame after
// frees them; then the generator lays out a board of the same size and releases it one frame later,
// and the new bodies join the simulation. Between two rounds the new pile settles, untimed.
// Boards of other sizes than 300 keep the pile's volume (the items scaled by the cube root of
// 300 / N), so each item has as many neighbours in every board. Reports the mean destroy (with its
// frame) and rebuild apart; the benchmark's time is both together.
void BM_BoardDestroyAndRebuild(benchmark::State& state) {
  LevelScene scene;
  const int count = static_cast<int>(state.range(0));
  // The 300-item board of a level has 15 x 20 cells; the others keep about its shape.
  const int rows = count <= 150 ? 10 : count <= 300 ? 15 : count <= 600 ? 20 : 30;
  const int columns = count / rows;
  const int pairCount = std::max(1, count / 60);
  const engine::Vec3 itemScale(1.1f * static_cast<float>(std::cbrt(300.0 / count)));
  auto build = [&] {
    scene.generator->PrepareLevelGeneration(1, 0, 0, rows, columns, pairCount, itemScale);
    scene.world.Step(1, 1e-4);  // the release; too short for a physics step
    engine::PhysicsWorld::Current().SyncTransforms();
  };
  auto destroy = [&] {
    scene.levels->DestroyLevel();
    scene.board->DestroyPairMatch();
    scene.world.Step(1, 1.0 / 60.0);
  };
  auto settle = [&] { scene.world.Step(150, 1.0 / 60.0); };
  build();
  settle();
  using Clock = std::chrono::steady_clock;
  double destroySeconds = 0;
  double rebuildSeconds = 0;
  std::size_t items = 0;
  double pairs = 0;  // overlapping bounds in the settled pile, removed with its bodies
  for (auto _ : state) {
    pairs += static_cast<double>(engine::PhysicsWorld::Current().PairCount());
    const auto t0 = Clock::now();
    destroy();
    const auto t1 = Clock::now();
    build();
    const auto t2 = Clock::now();
    destroySeconds += std::chrono::duration<double>(t1 - t0).count();
    rebuildSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.PauseTiming();
    items = scene.generator->GetInstantiatedPairMatchItemList().size();
    settle();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["destroy_ms"] = destroySeconds / n * 1e3;
  state.counters["rebuild_ms"] = rebuildSeconds / n * 1e3;
  state.counters["items"] = static_cast<double>(items);
  state.counters["pairs"] = pairs / n;
}
BENCHMARK(BM_BoardDestroyAndRebuild)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
