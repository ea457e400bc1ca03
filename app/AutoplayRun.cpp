#include <cstdio>
#include <iostream>

#include "app/GameRun.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemClock.h"
#include "testing/LevelCoursePlayer.h"
#include "testing/ShippedGame.h"

namespace orvane_app {

int RunAutoplay(const RunOptions& options, const AutoplayShot* shot) {
  testing_support::WorldOptions world;
  world.dataDir = options.dataDir.empty() ? engine::DefaultDataDir().string() : options.dataDir;
  // The clock as every headless run starts it (fixed for a seeded run, so two write the same files).
  world.startUtcMs = SimulatedStartUtcMs(options);
  world.seed = options.seed >= 0 ? static_cast<int>(options.seed) : static_cast<int>(world.startUtcMs % 1000000007);
  testing_support::ShippedGame game(world);
  if (shot != nullptr && shot->attach) shot->attach(game.World().Engine());
  // The channel's journal, when asked, follows the run's lines on every way out, while the game's
  // engine and its channel are still there.
  struct PrintJournal {
    bool asked;
    ~PrintJournal() {
      if (asked) PrintChannelJournal();
    }
  } journal{options.printChannelJournal};
  // What was attached goes before the engine it draws, on every way out.
  struct Detach {
    const AutoplayShot* shot;
    ~Detach() {
      if (shot != nullptr && shot->detach) shot->detach();
    }
  } detach{shot};
  if (!game.Start()) {
    std::fprintf(stderr, "orvane: the game did not reach the menu\n");
    return kExitAutoplayStuck;
  }

  // The player a test script would be: it refuses every continue, plays a lost level again and
  // goes on to the next level after a win.
  testing_support::LevelCoursePlayer::Script script;
  script.afterWin = testing_support::LevelCoursePlayer::LevelEndChoice::Next;
  script.afterLoss = testing_support::LevelCoursePlayer::LevelEndChoice::Replay;
  testing_support::LevelCoursePlayer player(game.World(), script);
  for (long i = 0; i < options.autoplayAttempts; ++i) {
    const auto attempt = player.PlayAttempt();
    if (!attempt) {
      std::fprintf(stderr, "orvane: the level could not be entered\n");
      return kExitAutoplayStuck;
    }
    std::cout << testing_support::LevelCoursePlayer::Describe(*attempt) << std::endl;
    if (!attempt->finished) {
      std::fprintf(stderr, "orvane: level %d did not end\n", attempt->level);
      return kExitAutoplayStuck;
    }
    game.World().ClearLog();  // the run keeps no history of its own
  }
  if (shot == nullptr) return 0;

  // The picture: the next level entered, its board left to settle for the run's seconds (2 when
  // none are given), the last frame drawn.
  if (!player.EnterLevel()) {
    std::fprintf(stderr, "orvane: the level could not be entered\n");
    return kExitAutoplayStuck;
  }
  const double seconds = options.secondsGiven ? options.seconds : 2.0;
  if (seconds > 1.0 / 60.0) game.World().StepSeconds(seconds - 1.0 / 60.0);
  if (shot->beforeLastFrame) shot->beforeLastFrame();
  game.World().Step(1);
  return shot->write ? shot->write() : 0;
}

}  // namespace orvane_app
