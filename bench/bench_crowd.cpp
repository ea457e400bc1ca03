// The crowd runner's hot paths, in its real scene after the real start-up: one frame of a run with
// 150 members running (agents, bodies, animators, the crowd's rules) and 12 cars crossing (goal
// 2 ms), the navigation agents' step alone for the same 150 members (goal 0.5 ms), and one frame
// of the course's hazard gate alone (10 obstacles and supports, 2 guns, 2 lasers; goal 0.3 ms).
// Opening the skin shop (3 pages, 20 cells, the worn skin bound to the preview): goal 5 ms.
// A frame of the endless course in its first repeat and after twelve (its floor and repeats laid
// ahead and taken away behind as it runs): goal no slower after twelve than in the first.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdEndlessFloor.h"
#include "game/arcade/crowd/CrowdHazardGate.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/arcade/crowd/GunObstacleController.h"
#include "game/arcade/crowd/LaserObstacleStraightMoveController.h"
#include "game/arcade/crowd/SkinBarUI.h"
#include "game/arcade/crowd/SkinBinder.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/arcade/crowd/SkinUI.h"
#include "game/arcade/crowd/TrafficController.h"
#include "game/core/ControllerManager.h"
#include "game/core/SessionDataController.h"
#include "game/profile/UserController.h"
#include "testing/CrowdRunPlayer.h"
#include "testing/ShippedGame.h"

namespace {

using engine::GameObject;

// The crowd runner's scene with a crowd of 150 heading far down the course and 12 lanes of
// traffic ahead of it, one car on each (out of its reach while the bench runs, so all 150 live).
struct CrowdRun {
  testing_support::ShippedGame game;
  orvane::CrowdRunLevelController* level = nullptr;
  std::vector<engine::Ref<engine::Transform>> checkpoints;

  CrowdRun() {
    game.Start();
    engine::SceneManager::LoadScene("CrowdRunnerScene");
    game.World().StepUntil(
        [] { return engine::Engine::Instance().FindObjectOfType<orvane::CrowdRunLevelController>() != nullptr; }, 600);
    game.World().Step(2);
    level = engine::Engine::Instance().FindObjectOfType<orvane::CrowdRunLevelController>();
    orvane::CrowdController* crowd = level->Crowd();
    crowd->DestroyAllCrowd();
    // The hazard gate would cut into the crowd as it passes; it is timed on its own below.
    if (GameObject* gate = level->HazardGate()) engine::Destroy(gate);
    for (float z : {-60.0f, 150.0f, 200.0f}) {
      GameObject* go = GameObject::Create("BenchCheckpoint");
      go->GetTransform()->SetPosition({0, 0.8f, z});
      checkpoints.emplace_back(go->GetTransform());
    }
    orvane::ControllerManager* registry = orvane::ControllerManager::Instance();
    const orvane::SkinConfig* skin =
        registry->SkinController->GetAppropriateSkinConfigFromSkinType(registry->UserController->GetEquippedSkinType());
    crowd->InitializeCrowd(150, *skin, checkpoints);
    std::vector<orvane::TrafficLineConfig> lines;
    for (int i = 0; i < 12; ++i) {
      orvane::TrafficLineConfig line;
      GameObject* from = GameObject::Create("BenchLaneFrom");
      from->GetTransform()->SetPosition({i % 2 == 0 ? -40.0f : 40.0f, 0, 120.0f + 12.0f * i});
      GameObject* to = GameObject::Create("BenchLaneTo");
      to->GetTransform()->SetPosition({i % 2 == 0 ? 40.0f : -40.0f, 0, 120.0f + 12.0f * i});
      line.LineFrom = from->GetTransform();
      line.LineTo = to->GetTransform();
      line.LineMinSpeed = 2.0f;
      line.LineMaxSpeed = 3.0f;
      line.LineMinSpawnOffset = 1000.0f;
      line.LineMaxSpawnOffset = 1000.0f;
      lines.push_back(line);
    }
    level->Traffic()->SetLines(std::move(lines));
    crowd->ReleaseCrowd();
    level->Traffic()->StartCarSpawn();
    game.World().Step(60, 0.02);  // running, every car on its lane
  }
};

void BM_CrowdRunFrame150Members12Cars(benchmark::State& state) {
  CrowdRun run;
  for (auto _ : state) run.game.World().Step(1, 0.02);
  state.counters["members"] = static_cast<double>(run.level->Crowd()->CurrentCrowdAmount);
  state.counters["cars"] = static_cast<double>(run.level->Traffic()->InstantiatedCars().size());
}
BENCHMARK(BM_CrowdRunFrame150Members12Cars)->Unit(benchmark::kMicrosecond);

void BM_CrowdAgentsStep150(benchmark::State& state) {
  CrowdRun run;
  engine::NavMesh& mesh = engine::NavMesh::Current();
  for (auto _ : state) mesh.Step(0.02f);
  state.counters["agents"] = static_cast<double>(mesh.ActiveAgentCount());
}
BENCHMARK(BM_CrowdAgentsStep150)->Unit(benchmark::kMicrosecond);

// The crowd runner's scene as it opens, with the crowd and the traffic gone, so a frame is the
// gate's: its bodies moved and stepped, the guns' shots flying and tested against the blockers, the
// lasers' rays cast, the hit effects played.
void BM_CrowdHazardGateFrame(benchmark::State& state) {
  testing_support::ShippedGame game;
  game.Start();
  engine::SceneManager::LoadScene("CrowdRunnerScene");
  game.World().StepUntil(
      [] { return engine::Engine::Instance().FindObjectOfType<orvane::CrowdRunLevelController>() != nullptr; }, 600);
  game.World().Step(2);
  auto* level = engine::Engine::Instance().FindObjectOfType<orvane::CrowdRunLevelController>();
  level->Crowd()->DestroyAllCrowd();
  level->Traffic()->StopCarSpawn();
  level->Traffic()->DestroyCars();
  game.World().Step(300, 0.02);  // every gun has shots in the air
  for (auto _ : state) game.World().Step(1, 0.02);
  GameObject* gate = level->HazardGate();
  state.counters["collidables"] =
      static_cast<double>(gate->GetComponentsInChildren<orvane::BaseCollidableController>().size());
  state.counters["guns"] = static_cast<double>(gate->GetComponentsInChildren<orvane::GunObstacleController>().size());
  state.counters["lasers"] =
      static_cast<double>(gate->GetComponentsInChildren<orvane::LaserObstacleStraightMoveController>().size());
}
BENCHMARK(BM_CrowdHazardGateFrame)->Unit(benchmark::kMicrosecond);

// The endless course from its real start, its crowd kept to 25 members that nothing on the course
// kills (the scripted player's hooks, untimed, each frame), timed once the leader has run
// `state.range(0)` repeats: one frame of 1/60 s as the run goes on. With `state.range(1)` 0 the
// traffic stops first, so the frame is the crowd's and the course's alone (each repeat's traffic is
// faster by design, and cars come and go more often).
void BM_CrowdEndlessFrame(benchmark::State& state) {
  testing_support::ShippedGame game;
  game.Start();
  orvane::ControllerManager::Instance()->SessionDataController->CrowdRunnerEndless = true;
  engine::SceneManager::LoadScene("CrowdRunnerScene");
  game.World().StepUntil(
      [] { return engine::Engine::Instance().FindObjectOfType<orvane::CrowdRunLevelController>() != nullptr; }, 600);
  game.World().Step(2);
  auto* level = engine::Engine::Instance().FindObjectOfType<orvane::CrowdRunLevelController>();
  if (level == nullptr || !level->IsEndless()) {
    state.SkipWithError("the crowd runner's scene did not open with its endless course");
    return;
  }
  using testing_support::CrowdRunPlayer;
  auto hooks = [level] {
    CrowdRunPlayer::DisarmCourse(*level);
    CrowdRunPlayer::ThinCrowd(*level, 25);
  };
  auto leaderZ = [level] {
    const orvane::CrowdAIController* leader = level->Crowd()->CrowdLeader.Get();
    return leader != nullptr ? leader->GetTransform()->GetPosition().z : 0.0f;
  };
  hooks();
  level->ReleaseRun();
  const float startZ = leaderZ();
  const float goalZ = startZ + static_cast<float>(state.range(0)) * level->EndlessRepeatLength() + 30.0f;
  for (int frame = 0; frame < 60 * 60 * 20 && leaderZ() < goalZ; ++frame) {
    hooks();
    game.World().Step(1);
  }
  if (state.range(1) == 0) {
    level->Traffic()->StopCarSpawn();
    level->Traffic()->DestroyCars();
  }
  for (auto _ : state) {
    state.PauseTiming();
    hooks();
    state.ResumeTiming();
    game.World().Step(1);
  }
  state.counters["repeat"] = (leaderZ() - startZ) / level->EndlessRepeatLength();
  state.counters["members"] = static_cast<double>(level->Crowd()->CurrentCrowdAmount);
  state.counters["segments"] = static_cast<double>(level->GetEndlessFloor()->SegmentCount());
  state.counters["tiles"] = static_cast<double>(engine::NavMesh::Current().TileCount());
  state.counters["objects"] = static_cast<double>(engine::Engine::Instance().Objects().size());
}
// Twenty seconds of the run: within the one repeat.
BENCHMARK(BM_CrowdEndlessFrame)
    ->ArgsProduct({{0, 12}, {1, 0}})
    ->ArgNames({"repeat", "traffic"})
    ->Iterations(1200)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// The skin shop's button tapped on the waiting run: the panel opens, binds the worn skin to its
// preview and initialises its three pages of cells. Each closing (untimed) is followed by a frame,
// so the preview model of the last opening is gone before the next one.
void BM_SkinShopOpen(benchmark::State& state) {
  testing_support::ShippedGame game;
  game.Start();
  engine::SceneManager::LoadScene("CrowdRunnerScene");
  game.World().StepUntil(
      [] { return engine::Engine::Instance().FindObjectOfType<orvane::CrowdRunLevelController>() != nullptr; }, 600);
  game.World().Step(2);
  auto* bar = engine::Engine::Instance().FindObjectOfType<orvane::SkinBarUI>();
  auto* shop = engine::Engine::Instance().FindObjectOfType<orvane::SkinUI>(true);
  if (bar == nullptr || shop == nullptr) {
    state.SkipWithError("no skin shop in the crowd runner's scene");
    return;
  }
  for (auto _ : state) {
    bar->OnSkinButtonClicked();
    state.PauseTiming();
    benchmark::DoNotOptimize(shop->SkinItems().size());
    shop->HideSkinUI();
    game.World().Step(1);
    state.ResumeTiming();
  }
  bar->OnSkinButtonClicked();
  state.counters["pages"] = static_cast<double>(shop->GetSceneReferences()._skinGroupUIList.size());
  state.counters["cells"] = static_cast<double>(shop->SkinItems().size());
  state.counters["preview"] = shop->GetSceneReferences()._skinBinderPreview->ActiveSkinPrefab() != nullptr ? 1 : 0;
}
BENCHMARK(BM_SkinShopOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
