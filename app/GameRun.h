#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/ScriptedClock.h"
#include "game/debug/DebugOptionRunner.h"

namespace orvane_app {

// How the executable was asked to run.
struct RunOptions {
  enum class Mode { Window, Headless, Screenshot };
  Mode mode = Mode::Window;
  std::string dataDir;
  std::string screenshotFile;
  double seconds = 10.0;
  bool secondsGiven = false;
  // --seed: the run's random seed; with it the run is reproducible (see SimulatedStartUtcMs).
  long seed = -1;
  // --start-time: where the simulated clock starts, UTC milliseconds since 1970.
  std::optional<std::int64_t> startUtcMs;
  // At exit, print the statistics events the run sent to the (simulated) distribution channel.
  bool printChannelJournal = false;
  // Level attempts the scripted player plays headless; 0: none, the game runs for `seconds`.
  long autoplayAttempts = 0;
  // --arcade NAME: an arcade game's scene after the real start-up instead of the menu.
  std::string arcade;
  // --debug-option / --debug-options FILE: the testers' debug options to run, in order, each when
  // its scene is next active; --debug-list (headless): list every option and exit.
  std::vector<orvane::DebugOptionRequest> debugRequests;
  bool debugList = false;
};

// Exit codes besides 0: 2 for a bad command line, 3 when the window or its OpenGL context cannot
// be had (the desktop module that draws them among it), 4 when the screenshot cannot be written.
constexpr int kExitNoWindow = 3;
constexpr int kExitNoScreenshot = 4;
// --autoplay: the game did not start, or a level could not be entered or did not end.
constexpr int kExitAutoplayStuck = 5;

// Where a seeded run's simulated clock starts when no --start-time is given: 2026-01-01T00:00:00Z.
constexpr std::int64_t kSeededStartUtcMs = 1767225600000LL;

// The engine's options for a run: the data folder and, with --seed, the fixed random seed (which
// also makes the GUIDs reproducible).
engine::EngineOptions EngineOptionsFor(const RunOptions& options);
// Where the simulated clock starts: --start-time when given, else the fixed instant for a seeded
// run, else the machine's time now.
std::int64_t SimulatedStartUtcMs(const RunOptions& options);

// The game on a simulated clock, without a window.
int RunHeadless(const RunOptions& options);
// The game in a window on the real clock, until the window is closed (or S seconds with --seconds).
// This and RunScreenshot run in the desktop module, which they load first (DesktopModule).
int RunWindowed(const RunOptions& options);
// The game as RunHeadless runs it (or, with --autoplay, as RunAutoplay plays it), its last frame
// drawn off-screen and written as a PNG.
int RunScreenshot(const RunOptions& options);
// The game on a simulated clock from its real start-up, the scripted player playing N level
// attempts from the stored profile's level through the level course and its result popups: a
// lost level's continue is refused and the level played again, a won one leads to the next; with
// no life left it waits on the simulated clock for the refill. One line per attempt on stdout
// ("level 12 won stars=34 seconds=57.2", "level 12 lost fail=TimeOver stars=3 seconds=131.0");
// the support log is not printed. With --channel-journal the channel's journal follows them at
// exit, however the run ends.
//
// With `shot` (--screenshot with --autoplay): `attach` gets the game's engine before it starts,
// and after the attempts the next level is entered, left for S seconds (2 when not given),
// `beforeLastFrame` runs before its last frame and `write` gives the exit code; `detach` runs
// before the game's engine goes, however the run ends.
struct AutoplayShot {
  std::function<void(engine::Engine&)> attach;
  std::function<void()> detach;
  std::function<void()> beforeLastFrame;
  std::function<int()> write;
};
int RunAutoplay(const RunOptions& options, const AutoplayShot* shot = nullptr);

// The names --arcade takes ("bricks", "sidescroller", "crowd").
const std::vector<std::string>& ArcadeGames();
// The scene of an arcade game ("crowd": "CrowdRunnerScene"); empty for an unknown name.
std::string ArcadeSceneName(const std::string& game);
// --headless --arcade NAME: the game started as it ships, then the arcade game's scene; with
// --autoplay N its scripted player plays N rounds, one line each ("bricks level 1 won turns=9
// balls=5 seconds=48.2", "sidescroller run 1 died seconds=17.5"); without, S seconds pass.
int RunArcade(const RunOptions& options);

// With --channel-journal: the statistics events the current engine's simulated channel was sent,
// their count first ("channel journal: 3 events"), then one "channel ..." line each.
void PrintChannelJournal();

// Shared by every mode: prints each scene entered and every
// support-log line (and, when asked, the channel's statistics journal at exit), registers the
// scenes and starts the game loader.
void StartGame(engine::Engine& engine, const RunOptions& options);
// Runs the simulated clock: S seconds at 60 frames per second; `beforeLastFrame` runs just before
// the last one.
void RunSimulated(engine::Engine& engine, engine::ScriptedClock& clock, const RunOptions& options,
                  const std::function<void()>& beforeLastFrame = {});

}  // namespace orvane_app
