// One whole level of 300 items played headless at 60 frames per second by the scripted player:
// the shipped game after its real start-up, "GameplayScene" opened the way the play button does,
// the level course from the start of play to its result popups. The counter `x_real_time` is the
// simulated time of the attempt over the wall time it took (the goal is at least 100).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/course/GamePlaySceneController.h"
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

// The wall time of every frame, from the engine's first hook of a frame to its last, and the
// time from the frame a level ends in to the first frame of the next level's scene.
class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameClock(engine::Engine& engine) : engine_(engine) {
    first_ = engine.AddSystem(
        engine::FramePhase::Input, [this] { start_ = Clock::now(); }, INT_MIN);
    last_ = engine.AddSystem(
        engine::FramePhase::Render, [this] { FrameEnded(); }, INT_MAX);
  }
  ~FrameClock() {
    engine_.RemoveSystem(first_);
    engine_.RemoveSystem(last_);
  }

  // The longest frame since the last call, in milliseconds.
  double TakeWorstFrameMs() {
    const double worst = worstMs_;
    worstMs_ = 0.0;
    return worst;
  }
  const std::vector<double>& LevelChangesMs() const { return levelChangesMs_; }
  const std::vector<double>& SceneChangesMs() const { return sceneChangesMs_; }
  // The frames from the one a level ends in to the next level's first, that one included.
  const std::vector<double>& LevelChangeFrames() const { return levelChangeFrames_; }
  // The frames of each scene change to the next level, its first frame included, and the longest.
  const std::vector<double>& SceneChangeFrames() const { return sceneChangeFramesList_; }
  const std::vector<double>& SceneChangeWorstMs() const { return sceneChangeWorstList_; }
  // The same spans counting the game's frames alone (from a frame's first hook to its last), not
  // the scripted player's work between frames: the level's end frame is not counted, the next
  // level's first is.
  const std::vector<double>& LevelChangesGameMs() const { return levelChangesGameMs_; }
  const std::vector<double>& SceneChangesGameMs() const { return sceneChangesGameMs_; }

 private:
  void FrameEnded() {
    const Clock::time_point end = Clock::now();
    worstMs_ = std::max(worstMs_, std::chrono::duration<double, std::milli>(end - start_).count());
    const double frameMs = std::chrono::duration<double, std::milli>(end - start_).count();
    if (endedAt_) {
      ++framesSinceEnd_;
      levelChangeGameMs_ += frameMs;
    }
    if (changeStartedAt_) {
      ++sceneChangeFrames_;
      sceneChangeGameMs_ += frameMs;
      sceneChangeWorstMs_ = std::max(sceneChangeWorstMs_, frameMs);
    }
    // The course is searched for only while there is none, and only while a level's scene is the
    // active one (the course lives there alone): a search casts every component, and the menu's
    // frames on the way to the next level would each spend more on it than a frame of the game.
    orvane::GamePlaySceneController* course = course_.Get();
    if (course == nullptr &&
        engine::SceneManager::GetActiveScene().name == orvane::GameConstants::TOKEN_SCENE_NAME_GAMEPLAY &&
        (course = engine_.FindObjectOfType<orvane::GamePlaySceneController>()) != nullptr) {
      // A new level's scene, in its first frame.
      if (endedAt_) {
        levelChangesMs_.push_back(std::chrono::duration<double, std::milli>(end - *endedAt_).count());
        levelChangeFrames_.push_back(framesSinceEnd_);
        levelChangesGameMs_.push_back(levelChangeGameMs_);
      }
      if (changeStartedAt_) {
        sceneChangesMs_.push_back(std::chrono::duration<double, std::milli>(end - *changeStartedAt_).count());
        sceneChangeFramesList_.push_back(sceneChangeFrames_);
        sceneChangeWorstList_.push_back(sceneChangeWorstMs_);
        sceneChangesGameMs_.push_back(sceneChangeGameMs_);
      }
      endedAt_.reset();
      changeStartedAt_.reset();
      course_ = engine::Ref<orvane::GamePlaySceneController>(course);
      wasInGame_ = false;
    }
    if (endedAt_) {
      orvane::ControllerManager* registry = orvane::ControllerManager::Instance();
      const bool changing = registry != nullptr && registry->SceneLoadingController &&
                            registry->SceneLoadingController->IsChangingScene();
      if (changing && !changeStartedAt_) {
        changeStartedAt_ = start_;
        sceneChangeFrames_ = 1;
        sceneChangeGameMs_ = frameMs;
        sceneChangeWorstMs_ = frameMs;
      }
      // A change that ended in the menu is not the one to the next level.
      if (!changing && course == nullptr) changeStartedAt_.reset();
    }
    if (course == nullptr) {
      wasInGame_ = false;
      return;
    }
    const bool inGame = course->CurrentState == orvane::GameStates::InGame;
    if (wasInGame_ && course->CurrentState == orvane::GameStates::AfterGame) {
      endedAt_ = end;
      framesSinceEnd_ = 0;
      levelChangeGameMs_ = 0.0;
    }
    wasInGame_ = inGame;
  }

  engine::Engine& engine_;
  int first_ = 0;
  int last_ = 0;
  Clock::time_point start_{};
  double worstMs_ = 0.0;
  engine::Ref<orvane::GamePlaySceneController> course_;
  bool wasInGame_ = false;
  int framesSinceEnd_ = 0;
  std::vector<double> levelChangeFrames_;
  int sceneChangeFrames_ = 0;
  double sceneChangeWorstMs_ = 0.0;
  std::vector<double> sceneChangeFramesList_;
  std::vector<double> sceneChangeWorstList_;
  double levelChangeGameMs_ = 0.0;
  double sceneChangeGameMs_ = 0.0;
  std::vector<double> levelChangesGameMs_;
  std::vector<double> sceneChangesGameMs_;
  std::optional<Clock::time_point> endedAt_;
  std::optional<Clock::time_point> changeStartedAt_;  // the frame the scene change began in
  std::vector<double> levelChangesMs_;
  std::vector<double> sceneChangesMs_;
};

// Whole attempts at the shipped levels as a player plays them, winning and going on to the next
// level, with the saves synced to this machine's disk as shipped, and frames that do not wait for
// anything but the game: the worst frame of each attempt; the wall time from the frame a level
// ends in to the next level's first frame, its result popups' frames included
// (`level_change_ms_median`); and from the frame the scene change to the next level begins in to
// that first frame (`scene_change_ms_median`). `worst_frame_ms_max` has the goal 16.7.
void BM_WorstFrameOfWholeAttemptsWithDurableSaves(benchmark::State& state) {
  testing_support::WorldOptions options;
  options.settleDiskEachFrame = false;
  testing_support::ShippedGame game(options);
  if (!game.Start()) {
    state.SkipWithError("the game did not reach the menu");
    return;
  }
  game.SetProgressTo(10);
  LevelCoursePlayer::Script script;
  script.afterWin = LevelCoursePlayer::LevelEndChoice::Next;
  script.afterLoss = LevelCoursePlayer::LevelEndChoice::Replay;
  LevelCoursePlayer player(game.World(), script);
  FrameClock frames(game.World().Engine());
  std::vector<double> worst;
  int won = 0;
  for (auto _ : state) {
    state.PauseTiming();
    orvane::ControllerManager::Instance()->LifeController->InfiniteLifeWithFullLife(60);
    frames.TakeWorstFrameMs();
    state.ResumeTiming();
    const auto attempt = player.PlayAttempt();
    if (!attempt || !attempt->finished) {
      state.SkipWithError("the level did not end");
      return;
    }
    worst.push_back(frames.TakeWorstFrameMs());
    won += attempt->won ? 1 : 0;
  }
  state.counters["won"] = won;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["worst_frame_ms_max"] = worst.empty() ? 0.0 : *std::max_element(worst.begin(), worst.end());
  state.counters["worst_frame_ms_min"] = worst.empty() ? 0.0 : *std::min_element(worst.begin(), worst.end());
  state.counters["level_change_ms_median"] = median(frames.LevelChangesMs());
  state.counters["scene_change_ms_median"] = median(frames.SceneChangesMs());
  state.counters["level_change_game_ms_median"] = median(frames.LevelChangesGameMs());
  state.counters["scene_change_game_ms_median"] = median(frames.SceneChangesGameMs());
  state.counters["level_change_frames_median"] = median(frames.LevelChangeFrames());
  state.counters["scene_change_frames_median"] = median(frames.SceneChangeFrames());
  state.counters["scene_change_worst_frame_ms_median"] = median(frames.SceneChangeWorstMs());
  state.counters["level_changes"] = static_cast<double>(frames.LevelChangesMs().size());
}
BENCHMARK(BM_WorstFrameOfWholeAttemptsWithDurableSaves)->Unit(benchmark::kSecond)->Iterations(10)->UseRealTime();

}  // namespace
