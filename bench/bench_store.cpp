// The store page: opening it over the menu, and a frame with it open while both of its countdowns
// (free gold and the daily video limit) run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/NotificationController.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/profile/UserController.h"
#include "testing/AllocationCounter.h"
#include "testing/ShippedGame.h"

namespace {

using orvane::ControllerManager;

bool StartGame(testing_support::ShippedGame& game, benchmark::State& state) {
  engine::PersistentFiles::SetDurableWrites(false);
  engine::Preferences::Store().SetDurable(false);
  if (game.Start()) return true;
  state.SkipWithError("the game did not reach the menu");
  return false;
}

void Open(orvane::ShowStoreLocations location) {
  ControllerManager::Instance()->PopupController->ShowStorePopup(
      std::make_shared<orvane::StorePopupArgs>(location, nullptr, nullptr, nullptr));
}

// From the show operation to the first layout: the template built, ArrangePopup, the page's start
// and its `Basic` arrangement, in one frame.
void BM_OpenStorePage(benchmark::State& state) {
  testing_support::ShippedGame game;
  if (!StartGame(game, state)) return;
  orvane::PopupController& popups = *ControllerManager::Instance()->PopupController;
  for (auto _ : state) {
    Open(orvane::ShowStoreLocations::MainMenu);
    game.World().Step(1);
    state.PauseTiming();
    if (dynamic_cast<orvane::StorePage*>(popups.GetCurrentActivePopup()) == nullptr) {
      state.SkipWithError("the store did not open");
      break;
    }
    popups.CloseActivePopupImmediate(nullptr);
    game.World().Step(2);
    state.ResumeTiming();
  }
}

// A frame with the store open in its full list, free gold not due and no video left today, so
// both countdowns tick once a second; reports the heap allocations per frame.
void BM_StorePageFrameWithCountdowns(benchmark::State& state) {
  testing_support::ShippedGame game;
  if (!StartGame(game, state)) return;
  ControllerManager& registry = *ControllerManager::Instance();
  registry.UserController->SetFreeGoldNextClaimTimestamp(registry.TimeController->GetClientUTCTimestamp() + 20000);
  registry.UserController->SetRewardedVideoRemainingLimit(0);
  Open(orvane::ShowStoreLocations::MainMenu);
  game.World().StepSeconds(1.0);
  auto* page = dynamic_cast<orvane::StorePage*>(registry.PopupController->GetCurrentActivePopup());
  if (page == nullptr) {
    state.SkipWithError("the store did not open");
    return;
  }
  page->ArrangeItemsAsStoreType(orvane::StoreTypes::Advanced);
  // Past the one-off scheduling of the reminder notifications the game makes after it starts, so
  // the frames measured are the page's steady ones.
  game.World().StepSeconds(orvane::NotificationController::kScheduleDelaySeconds + 1.0);
  const std::uint64_t before = testing_support::AllocationCounter::Count();
  for (auto _ : state) game.World().Step(1);
  state.counters["allocs_per_frame"] =
      static_cast<double>(testing_support::AllocationCounter::Count() - before) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

}  // namespace

BENCHMARK(BM_OpenStorePage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StorePageFrameWithCountdowns)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_MAIN();
