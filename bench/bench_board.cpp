// One frame of a level's board: 300 items on the pile with physics, and an item flying into the
// row of match tiles (with the row's shifts and spin) during the measured frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "testing/AllocationCounter.h"
#include "testing/HeadlessWorld.h"

namespace {

using orvane::PairMatchItem;
using testing_support::TestBoard;

constexpr int kItemCount = 300;
// A flight takes 0.28 s: about 17 frames.
constexpr int kFramesPerFlight = 16;

std::vector<PairMatchItem*> SpawnPile() {
  const auto types = TestBoard::Types(50);
  std::vector<PairMatchItem*> items;
  for (int i = 0; i < kItemCount; ++i) {
    const int layer = i / 100;
    const int cell = i % 100;
    const float x = -3.0f + 0.65f * static_cast<float>(cell % 10);
    const float z = 13.5f + 1.0f * static_cast<float>(cell / 10);
    items.push_back(TestBoard::Spawn(types[static_cast<std::size_t>(i / 3 % 50)], {x, 1.0f + 1.5f * layer, z}));
  }
  return items;
}

// Whether a touch on the item reaches it: no touch blocker stands in front of it.
bool Reachable(const TestBoard& board, PairMatchItem* item) {
  const engine::Ray ray = board.camera->ScreenPointToRay(board.ScreenPoint(item->GetTransform()->GetPosition()));
  return !engine::Physics::Raycast(ray.origin, ray.direction, 40.0f, orvane::GameplayBoardLayout::kBlockLayerMask);
}

// Takes one pile item into the row through a touch on the real touch path. Before the row fills
// up its items are removed (a destroyed item leaves its tile empty) rather than thrown back, so the
// pile stays at rest.
void StartFlight(testing_support::HeadlessWorld& world, TestBoard& board, std::size_t& next) {
  orvane::PairMatchController& controller = *board.controller;
  if (controller.GetHoldingMatchTiles().size() >= 5) {
    for (orvane::MatchTile* tile : controller.GetHoldingMatchTiles()) {
      PairMatchItem* held = tile->GetHoldingPairMatchItem();
      held->DestroyPairMatchItem();
    }
    world.Step(1);
  }
  const auto items = controller.GetInstantiatedPairMatchItemList();
  PairMatchItem* item = nullptr;
  for (std::size_t tries = 0; tries < items.size() && item == nullptr; ++tries) {
    PairMatchItem* candidate = items[next++ % items.size()];
    if (Reachable(board, candidate)) item = candidate;
  }
  if (item == nullptr) return;
  engine::Input::PressFinger(0, board.ScreenPoint(item->GetTransform()->GetPosition()));
  world.Step(2);  // the touch reader follows the finger; the board highlights the item
  engine::Input::ReleaseFinger(0);
  world.Step(1);  // the lift: the item is placed and starts its flight
}

// Builds the board, drops the pile onto it, starts the match and lets the pile settle.
std::vector<PairMatchItem*> StartSettledBoard(testing_support::HeadlessWorld& world, TestBoard& board) {
  board.Build();
  world.Step(1);
  board.controller->PreparePairMatchGameArea(5);
  const auto items = SpawnPile();
  board.controller->PreparePairMatch(5, items);
  board.controller->StartPairMatch();
  world.StepSeconds(6.0);
  return items;
}

void BM_BoardFrameWithFlight(benchmark::State& state) {
  testing_support::HeadlessWorld world(testing_support::BoardWorldOptions());
  TestBoard board;
  StartSettledBoard(world, board);

  std::size_t next = 0;
  int framesLeft = 0;
  int flights = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      StartFlight(world, board, next);
      ++flights;
      framesLeft = kFramesPerFlight;
      state.ResumeTiming();
    }
    world.Step(1);
    --framesLeft;
  }
  state.counters["flights"] = flights;
  state.counters["items"] = static_cast<double>(board.controller->GetInstantiatedPairMatchItemList().size());
}
// The same board at rest, for comparison.
void BM_BoardFrameAtRest(benchmark::State& state) {
  testing_support::HeadlessWorld world(testing_support::BoardWorldOptions());
  TestBoard board;
  const auto items = StartSettledBoard(world, board);
  for (auto _ : state) world.Step(1);
  int sleeping = 0;
  for (PairMatchItem* item : items) sleeping += item->GetRigidbody()->IsSleeping();
  state.counters["sleeping"] = sleeping;
}
// Steps until every item of the pile sleeps (at most `maxSeconds`); returns the seconds it took, or
// a negative value when the pile was still awake then.
double SettleUntilAsleep(testing_support::HeadlessWorld& world, const std::vector<PairMatchItem*>& items,
                         double maxSeconds = 60.0) {
  auto allAsleep = [&] {
    return std::all_of(items.begin(), items.end(),
                       [](PairMatchItem* item) { return item->GetRigidbody()->IsSleeping(); });
  };
  const int maxFrames = static_cast<int>(maxSeconds * 60.0);
  for (int frame = 0; frame <= maxFrames; ++frame) {
    if (allAsleep()) return frame / 60.0;
    world.Step(1);
  }
  return -1.0;
}

// Whether the item lies on the pile: the tapped item on its way to the row and the items in the
// row have left the simulation and can never sleep, so they do not count when the pile rests.
bool OnPile(PairMatchItem* item) {
  const engine::Rigidbody* body = item->GetRigidbody();
  return body->IsInSimulation() && !body->GetIsKinematic();
}

int SleepingCount(const std::vector<PairMatchItem*>& items) {
  int sleeping = 0;
  for (PairMatchItem* item : items) sleeping += item->GetRigidbody()->IsSleeping();
  return sleeping;
}

// The board with every item of the pile asleep: "at rest" as a player leaves it. Also reports how
// long the pile took to fall asleep after the drop, and the heap allocations of one such frame.
void BM_BoardFrameAsleep(benchmark::State& state) {
  testing_support::HeadlessWorld world(testing_support::BoardWorldOptions());
  TestBoard board;
  const auto items = StartSettledBoard(world, board);
  const double seconds = SettleUntilAsleep(world, items);
  const std::uint64_t allocationsBefore = testing_support::AllocationCounter::Count();
  for (auto _ : state) world.Step(1);
  state.counters["allocs_per_frame"] =
      static_cast<double>(testing_support::AllocationCounter::Count() - allocationsBefore) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["sleeping"] = SleepingCount(items);
  state.counters["asleep_after_s"] = seconds < 0 ? -1.0 : 6.0 + seconds;
}

// The pile as a player keeps it: from the pile at rest, a tap takes an item off it every 16 frames. Reports the
// median and the 99th percentile of the frames, how much of the pile was awake on average, and in
// how many of the gaps between two taps the whole pile fell asleep ("at rest": every item on the
// pile asleep; the tapped item in flight and the row's items are off the pile).
void BM_BoardFrameAwakePile(benchmark::State& state) {
  testing_support::HeadlessWorld world(testing_support::BoardWorldOptions());
  TestBoard board;
  SettleUntilAsleep(world, StartSettledBoard(world, board));
  std::vector<double> frames;
  double awake = 0;
  std::size_t next = 0;
  int framesLeft = 0;
  int gaps = 0;
  int gapsAtRest = 0;
  bool atRestInGap = false;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      if (gaps > 0 && atRestInGap) ++gapsAtRest;
      ++gaps;
      atRestInGap = false;
      StartFlight(world, board, next);
      framesLeft = kFramesPerFlight;
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    world.Step(1);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    --framesLeft;
    state.PauseTiming();
    int onPile = 0;
    int sleeping = 0;
    for (PairMatchItem* item : board.controller->GetInstantiatedPairMatchItemList()) {
      if (!OnPile(item)) continue;
      ++onPile;
      sleeping += item->GetRigidbody()->IsSleeping();
    }
    awake += onPile == 0 ? 0.0 : 1.0 - static_cast<double>(sleeping) / static_cast<double>(onPile);
    atRestInGap = atRestInGap || sleeping == onPile;
    state.ResumeTiming();
  }
  if (atRestInGap) ++gapsAtRest;
  std::sort(frames.begin(), frames.end());
  auto at = [&](double q) { return frames.empty() ? 0.0 : frames[static_cast<std::size_t>(q * (frames.size() - 1))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["awake_pct"] = frames.empty() ? 0.0 : awake / static_cast<double>(frames.size()) * 100.0;
  state.counters["at_rest_gaps_pct"] = gaps > 0 ? 100.0 * gapsAtRest / gaps : 0.0;
}
BENCHMARK(BM_BoardFrameAsleep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoardFrameAwakePile)->Unit(benchmark::kMillisecond)->Iterations(1200);

BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK(BM_BoardFrameWithFlight)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
