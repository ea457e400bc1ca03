// One whole level of 300 items played headless at 60 frames per second by the scripted player:
// the shipped game after its real start-up, "GameplayScene" opened the way the play button does,
// the level course from the start of play to its result popups. The counter `x_real_time` is the
// simulated time of the attempt over the wall time it took (the goal is at least 100).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/rewards/LifeController.h"
#include "testing/LevelCoursePlayer.h"
#include "testing/ShippedGame.h"

namespace {

using testing_support::LevelCoursePlayer;

// The level whose record is made a board of 15 x 20 cells: 300 items, five sets of each kind, at
// the item size that lets a pile of 300 come to rest on the board (at the shipped levels' size of
// 1 it is three times what the board holds and never rests), with time enough for a player at two
// taps a second.
constexpr int kLevelId = 300;
constexpr float kItemScale = 0.7f;
constexpr int kRows = 15;
constexpr int kColumns = 20;
constexpr int kPairCount = 5;
constexpr int kLevelSeconds = 900;

void BM_PlayThreeHundredItemLevel(benchmark::State& state) {
  testing_support::ShippedGame game;
  engine::PersistentFiles::SetDurableWrites(false);
  engine::Preferences::Store().SetDurable(false);
  if (!game.Start()) {
    state.SkipWithError("the game did not reach the menu");
    return;
  }
  auto levels = orvane::LevelData::Parse(engine::Resources::LoadText("Levels/Levels").value_or(""));
  if (!levels) {
    state.SkipWithError("the level file does not parse");
    return;
  }
  for (orvane::LevelDTO& level : levels->levels) {
    if (level.levelId != kLevelId) continue;
    level.rowCount = kRows;
    level.columnCount = kColumns;
    level.pairCount = kPairCount;
    level.levelTime = kLevelSeconds;
    level.itemScale = engine::Vec3(kItemScale);
  }
  engine::Preferences::SetString("Levels", engine::ToJson(*levels));

  LevelCoursePlayer::Script script;
  script.afterWin = LevelCoursePlayer::LevelEndChoice::Home;
  script.afterLoss = LevelCoursePlayer::LevelEndChoice::Home;
  LevelCoursePlayer player(game.World(), script);
  double simulated = 0.0;
  double wall = 0.0;
  int won = 0;
  int attempts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.SetProgressTo(kLevelId);
    orvane::ControllerManager::Instance()->LifeController->InfiniteLifeWithFullLife(60);
    state.ResumeTiming();
    const auto wallStart = std::chrono::steady_clock::now();
    const double simulatedStart = engine::Time::TimeSinceStart();
    const auto attempt = player.PlayAttempt();
    simulated += engine::Time::TimeSinceStart() - simulatedStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    ++attempts;
    if (!attempt || !attempt->finished) {
      state.SkipWithError("the level did not end");
      return;
    }
    won += attempt->won ? 1 : 0;
    state.PauseTiming();
    game.World().ClearLog();
    state.ResumeTiming();
  }
  state.counters["simulated_s"] = simulated / attempts;
  state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0.0;
  state.counters["won"] = won;
}
BENCHMARK(BM_PlayThreeHundredItemLevel)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
