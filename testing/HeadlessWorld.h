#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptedClock.h"
#include "testing/TempDir.h"

namespace testing_support {

// One entry of the engine log as a test saw it.
struct LogEntry {
  engine::LogType type;
  std::string message;
  std::string stackTrace;
};

struct WorldOptions {
  std::string dataDir;                        // empty: a fresh temporary folder
  std::int64_t startUtcMs = 1767225600000LL;  // 2026-01-01T00:00:00Z
  int seed = 1;
  // The seed of a reproducible run, as the executable's --seed gives it (EngineOptions::randomSeed).
  std::optional<std::uint32_t> fixedRandomSeed;
  float fixedDeltaTime = 0.02f;
  bool clockFollowsFrames = true;  // the wall clock advances with each frame's real time
  // The screen in pixels (the phone's window), set before any scene is built.
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Each frame ends once the disk writer has written the frame's saves (those a hold keeps back,
  // engine::DiskWriter::Hold, stay waiting as in the game), so a test reads the disk as the frame
  // left it. Off, the frames run as the game's do, the saves written meanwhile.
  bool settleDiskEachFrame = true;
};

// A headless engine for tests: a scripted clock, a temporary data folder, frame stepping in
// scaled or real time, focus and pause injection, and a record of every log entry.
class HeadlessWorld {
 public:
  explicit HeadlessWorld(WorldOptions options = {});
  ~HeadlessWorld();

  engine::Engine& Engine() { return *engine_; }
  engine::ScriptedClock& Clock() { return *clock_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  // Runs frames of `dt` real seconds each.
  void Step(int frames = 1, double dt = 1.0 / 60.0);
  // Runs frames until `seconds` of real time have passed (the last frame may be shorter).
  void StepSeconds(double seconds, double dt = 1.0 / 60.0);
  // Runs frames until the scaled time has advanced by `seconds` (needs a time scale above 0).
  void StepScaledSeconds(double seconds, double dt = 1.0 / 60.0);
  // Runs frames until `done` answers true or `maxFrames` have run; returns whether it did.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000, double dt = 1.0 / 60.0);

  void SetTimeScale(float scale);
  void SetUtcSeconds(std::int64_t seconds) { clock_->SetUtcSeconds(seconds); }
  void Focus(bool focused) { engine_->SetApplicationFocus(focused); }
  void Pause(bool paused) { engine_->SetApplicationPause(paused); }

  // Registers a scene under `name`, loads it and steps until it has loaded.
  void LoadScene(const std::string& name, engine::SceneBuilder builder);
  // Loads a registered scene and steps until it has loaded.
  void LoadScene(const std::string& name);

  const std::vector<LogEntry>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // How many entries of the given type contain `fragment`.
  int CountLog(engine::LogType type, const std::string& fragment = "") const;
  bool HasLog(const std::string& fragment) const;

 private:
  std::unique_ptr<TempDir> tempDir_;
  std::filesystem::path dataDir_;
  std::shared_ptr<engine::ScriptedClock> clock_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Subscription logSubscription_;
  std::vector<LogEntry> log_;
  bool clockFollowsFrames_;
  bool settleDisk_;
  double clockCarry_ = 0.0;
};

}  // namespace testing_support
