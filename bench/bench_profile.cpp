// One SetGold with its full save: the JSON of the whole profile, its SHA-256, the preference
// entries flushed to disk and the atomic rewrite of the file copy; with and without syncing the
// writes to the disk.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "testing/HeadlessWorld.h"

namespace {

using namespace orvane;

class BenchControllerManager : public ControllerManager {
 public:
  void Awake() override { TryClaimInstance(this); }
};

// A loaded profile of a player some way into the game, so the record has a realistic size.
struct ProfileScene {
  testing_support::HeadlessWorld world;
  UserController* user = nullptr;

  explicit ProfileScene(bool durable) {
    engine::PersistentFiles::SetDurableWrites(durable);
    engine::Preferences::Store().SetDurable(durable);
    engine::GameObject* go = engine::GameObject::Create("ControllerManager");
    auto* registry = go->AddComponent<BenchControllerManager>();
    registry->TimeController = go->AddComponent<TimeController>();
    registry->ConfigController = go->AddComponent<ConfigController>();
    registry->SupportLogController = go->AddComponent<SupportLogController>();
    registry->SyncController = go->AddComponent<SyncController>();
    registry->UserController = user = go->AddComponent<UserController>();
    user->InitUser(nullptr);
    for (int level = 2; level <= 40; ++level) user->SetUserLevel(level);
    for (int pack = 2; pack <= 12; ++pack) {
      user->AddPairMatchPackToPairMatchPackInventory(static_cast<PairMatchPacks>(pack));
    }
  }
  ~ProfileScene() { engine::PersistentFiles::SetDurableWrites(true); }
};

void BM_SetGoldWithSave(benchmark::State& state) {
  const bool durable = state.range(0) != 0;
  ProfileScene scene(durable);
  std::int32_t gold = 0;
  for (auto _ : state) {
    scene.user->SetGold(++gold);
  }
  state.SetLabel(durable ? "synced to disk" : "without disk sync");
}
BENCHMARK(BM_SetGoldWithSave)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
