#pragma once
#include <functional>
#include <string>

#include "engine/core/ScriptedClock.h"

namespace engine {
class Engine;
}

namespace orvane_app {

// How the executable was asked to run.
struct RunOptions {
  enum class Mode { Window, Headless, Screenshot };
  Mode mode = Mode::Window;
  std::string dataDir;
  std::string screenshotFile;
  double seconds = 10.0;
  bool secondsGiven = false;
  long seed = -1;
  // At exit, print the statistics events the run sent to the (simulated) distribution channel.
  bool printChannelJournal = false;
};

// Exit codes besides 0: 2 for a bad command line, 3 when the window or its OpenGL context cannot
// be had, 4 when the screenshot cannot be written.
constexpr int kExitNoWindow = 3;
constexpr int kExitNoScreenshot = 4;

// The game on a simulated clock, without a window.
int RunHeadless(const RunOptions& options);
// The game in a window on the real clock, until the window is closed (or S seconds with --seconds).
int RunWindowed(const RunOptions& options);
// The game as RunHeadless runs it, its last frame drawn off-screen and written as a PNG.
int RunScreenshot(const RunOptions& options);

// Shared by every mode: seeds the random generator, prints each scene entered and every
// support-log line (and, when asked, the channel's statistics journal at exit), registers the
// scenes and starts the game loader.
void StartGame(engine::Engine& engine, const RunOptions& options);
// Runs the simulated clock: S seconds at 60 frames per second; `beforeLastFrame` runs just before
// the last one.
void RunSimulated(engine::Engine& engine, engine::ScriptedClock& clock, const RunOptions& options,
                  const std::function<void()>& beforeLastFrame = {});

}  // namespace orvane_app
