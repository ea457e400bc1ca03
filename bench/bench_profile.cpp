// The profile's saves as the game makes them, with the writes synced to the disk as shipped (and,
// for comparison, without): one setter and its frame; a burst of eight setters in one frame; and
// what a won level does, its setters and then the scene change. Counters give the writes of the
// profile file and the flushes of the preference store per iteration, and the sizes of both
// files. The frames run as the game runs them: the writes are the disk writer's, on its thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/RegistryTestSupport.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "testing/FileEventCounter.h"
#include "testing/HeadlessWorld.h"

namespace {

using namespace orvane;
using testing_support::TestControllerManager;

constexpr const char* kNextScene = "BenchNextScene";

// Frames as the game runs them: a save is the disk writer's, and no frame waits for it.
testing_support::WorldOptions GameFrames() {
  testing_support::WorldOptions options;
  options.settleDiskEachFrame = false;
  return options;
}

// A loaded profile of a player some way into the game, so the record has a realistic size, with
// the scene loader of the registry and two empty scenes to change between.
struct ProfileScene {
  testing_support::HeadlessWorld world{GameFrames()};
  UserController* user = nullptr;
  SceneLoadingController* loader = nullptr;
  testing_support::FileEventCounter files{world.DataDir()};
  int sceneChanges = 0;

  explicit ProfileScene(bool durable) {
    engine::PersistentFiles::SetDurableWrites(durable);
    engine::Preferences::Store().SetDurable(durable);
    engine::SceneManager::Register("EmptyScene", [](const engine::Scene&) {});
    engine::SceneManager::Register(kNextScene, [](const engine::Scene&) {});
    engine::GameObject* go = engine::GameObject::Create("ControllerManager");
    engine::DontDestroyOnLoad(go);
    auto* registry = go->AddComponent<TestControllerManager>();
    registry->TimeController = go->AddComponent<TimeController>();
    registry->ConfigController = go->AddComponent<ConfigController>();
    registry->SupportLogController = go->AddComponent<SupportLogController>();
    registry->SyncController = go->AddComponent<SyncController>();
    registry->SceneLoadingController = loader = go->AddComponent<SceneLoadingController>();
    registry->UserController = user = go->AddComponent<UserController>();
    user->InitUser(nullptr);
    for (int level = 2; level <= 40; ++level) user->SetUserLevel(level);
    for (int pack = 2; pack <= 12; ++pack) {
      user->AddPairMatchPackToPairMatchPackInventory(static_cast<PairMatchPacks>(pack));
    }
    world.Step();
    loader->SceneChanged.Subscribe([this](engine::Scene, engine::Scene) { ++sceneChanges; });
  }
  ~ProfileScene() { engine::PersistentFiles::SetDurableWrites(true); }

  void ChangeScene() {
    const int before = sceneChanges;
    loader->OpenScene(kNextScene, false);
    world.StepUntil([&] { return sceneChanges > before; }, 30);
  }

  void Report(benchmark::State& state) {
    engine::DiskWriter::Instance().WaitIdle();  // the counts include the saves still under way
    const double n = static_cast<double>(state.iterations());
    state.counters["profile_writes"] = files.Writes("current_user") / n;
    state.counters["pref_flushes"] = files.Writes("preferences.json") / n;
    std::error_code ec;
    state.counters["profile_bytes"] =
        static_cast<double>(std::filesystem::file_size(world.DataDir() / "current_user", ec));
    state.counters["pref_bytes"] =
        static_cast<double>(std::filesystem::file_size(world.DataDir() / "preferences.json", ec));
    state.SetLabel(state.range(0) != 0 ? "synced to disk" : "without disk sync");
  }
};

// One setter and the frame that saves it.
void BM_SetGoldWithSave(benchmark::State& state) {
  ProfileScene scene(state.range(0) != 0);
  std::int32_t gold = 0;
  scene.files.Reset();
  for (auto _ : state) {
    scene.user->SetGold(++gold);
    scene.world.Step();
  }
  scene.Report(state);
}

// Eight setters of one frame, plain and forced, and the frame.
void BM_SetterBurstInOneFrame(benchmark::State& state) {
  ProfileScene scene(state.range(0) != 0);
  std::int32_t n = 0;
  scene.files.Reset();
  for (auto _ : state) {
    ++n;
    scene.user->SetGold(n);
    scene.user->SetDiamond(n);
    scene.user->SetUserHighScore(n);
    scene.user->SetNickname("Player" + std::to_string(n));
    scene.user->SetTotalPlayTime(n);
    scene.user->SetLastRetentionSendDay(n);
    scene.user->SetRewardedVideoShowCountPerDay(n);
    scene.user->IncreasePowerUpAmount(PowerUpTypes::Hint, 1);
    scene.world.Step();
  }
  scene.Report(state);
}

// What a won level stores: the level, the win streak, a difficulty tier, the life given back, the
// UFO Rush tier, the stars for the quests, the tournament and the team events, the pack progress,
// in the frame the level ends; then the scene change to the next level.
void BM_WonLevel(benchmark::State& state) {
  ProfileScene scene(state.range(0) != 0);
  scene.files.Reset();
  for (auto _ : state) {
    UserController& u = *scene.user;
    const std::int32_t stars = 37;
    u.SetUserLevel(u.GetUserLevel() + 1);
    u.SetWinSequence(u.GetWinSequence() + 1);
    u.SetUserDifficultyTier(u.GetUserDifficultyTier() + 1);
    u.SetFullLifeTimestamp(u.GetFullLifeTimestamp() - 1800);
    u.SetCrownRushTier(u.GetCrownRushTier() == CrownRushTiers::Tier3 ? CrownRushTiers::Tier1 : CrownRushTiers::Tier3);
    u.IncreaseCollectStarQuest(stars);
    u.AddStarAmountDelta(stars);
    u.AddGuildChestStarAmountDelta(stars);
    u.AddGuildTournamentStarAmountDelta(stars);
    u.IncreasePairMatchPackLevelProgress();
    scene.world.Step();
    scene.ChangeScene();
  }
  scene.Report(state);
}

BENCHMARK(BM_SetGoldWithSave)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SetterBurstInOneFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WonLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
