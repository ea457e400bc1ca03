// The team event bars' countdown: one refresh of the star chest bar and of the team tournament bar
// (the finish check on the server clock, the time left written as text), as each does once a
// second of real time while the menu shows it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/RegistryTestSupport.h"
#include "game/core/TimeController.h"
#include "game/profile/GuildTournamentDataDTO.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildStarChestController.h"
#include "game/teams/GuildTournamentController.h"
#include "game/teams/screens/GuildStarChestBarUI.h"
#include "game/teams/screens/GuildTournamentBarUI.h"
#include "testing/HeadlessWorld.h"

namespace {

using namespace orvane;

// A world with the controllers both bars work with and one running countdown per bar. The
// constructor fills the registry, sets the two end times, then builds the bars, so each bar finds
// its event data in place when it is activated. The bar pointers are null until then.
struct BarScene {
  testing_support::HeadlessWorld world;
  GuildStarChestBarUI* chestBar = nullptr;
  GuildTournamentBarUI* tournamentBar = nullptr;

  BarScene() {
    auto* registry = testing_support::CreateRegistry();
    engine::GameObject* go = registry->GetGameObject();
    registry->TimeController = go->AddComponent<TimeController>();
    UserController* user = go->AddComponent<UserController>();
    registry->UserController = user;
    registry->GuildController = go->AddComponent<GuildController>();
    registry->GuildStarChestController = go->AddComponent<GuildStarChestController>();
    registry->GuildTournamentController = go->AddComponent<GuildTournamentController>();
    // The controllers are all in the registry before this first frame runs, and the user is
    // initialised after it.
    world.Step(1);
    user->InitUser(nullptr);
    const std::int32_t now = registry->TimeController->GetServerUTCTimestamp();
    // Both ends are counted from the server clock read above: 18,000 seconds ahead for the chest
    // and 93,600 for the tournament, which is one day and two hours. Neither runs out during a
    // short benchmark.
    user->SetGuildStarChestEndTimestamp(now + 5 * 3600);
    user->SetGuildTournamentData(GuildTournamentDataDTO("tournament-2026-12", "group-17", now + 26 * 3600));
    chestBar = Bar<GuildStarChestBarUI>("GuildStarChestBarUI");
    tournamentBar = Bar<GuildTournamentBarUI>("GuildTournamentBarUI");
    world.Step(1);
  }

  // Works for a bar type whose SceneReferences has _timerParent and _timerText.
  template <class B>
  B* Bar(const std::string& name) {
    engine::GameObject* go = engine::GameObject::CreateUI(name);
    engine::GameObject* timer = engine::GameObject::CreateUI("TimerParent", go->GetTransform());
    auto* text = engine::GameObject::CreateUI("TimerText", timer->GetTransform())->AddComponent<engine::Text>();
    // Inactive while the component is added and given its references, so that activating it below
    // happens with the timer object and its text already set.
    go->SetActive(false);
    auto* bar = go->AddComponent<B>();
    typename B::SceneReferences r;
    r._timerParent = timer;
    r._timerText = text;
    bar->SetSceneReferences(std::move(r));
    go->SetActive(true);
    return bar;
  }
};

void BM_StarChestBarCountdownRefresh(benchmark::State& state) {
  BarScene scene;
  // After SkipWithError the loop below runs no iterations, so no return is needed.
  if (!scene.chestBar->IsCountdownRunning()) state.SkipWithError("the chest bar has no countdown");
  for (auto _ : state) {
    scene.chestBar->RefreshCountdown();
    // Using the text's length keeps the compiler from discarding the result.
    benchmark::DoNotOptimize(scene.chestBar->GetSceneReferences()._timerText->GetText().size());
  }
}

// Builds its own scene, outside the timed loop, so nothing carries over from the chest benchmark.
void BM_TournamentBarCountdownRefresh(benchmark::State& state) {
  BarScene scene;
  if (!scene.tournamentBar->IsCountdownRunning()) state.SkipWithError("the tournament bar has no countdown");
  for (auto _ : state) {
    scene.tournamentBar->RefreshCountdown();
    benchmark::DoNotOptimize(scene.tournamentBar->GetSceneReferences()._timerText->GetText().size());
  }
}

}  // namespace

BENCHMARK(BM_StarChestBarCountdownRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TournamentBarCountdownRefresh)->Unit(benchmark::kMicrosecond);
