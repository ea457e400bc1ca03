/*
 * Builds an engine on a scripted clock and drives it frame by frame from the test's thread of
 * calls. The stepping methods and scene loads all end in Step, which moves the clock, runs one
 * engine frame and, if so configured, waits for the disk writer. Log messages arrive through a
 * subscription held from construction to destruction and pile up in log_, which the log queries
 * search.
 */
#include "testing/HeadlessWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/storage/DiskWriter.h"

namespace testing_support {

HeadlessWorld::HeadlessWorld(WorldOptions options)
    : clockFollowsFrames_(options.clockFollowsFrames), settleDisk_(options.settleDiskEachFrame) {
  if (options.dataDir.empty()) {
    tempDir_ = std::make_unique<TempDir>("orvane-world");
    dataDir_ = tempDir_->Path();
  } else {
    dataDir_ = options.dataDir;
  }
  clock_ = std::make_shared<engine::ScriptedClock>(options.startUtcMs);
  engine::EngineOptions eo;
  eo.dataDir = dataDir_;
  eo.clock = clock_;
  eo.fixedDeltaTime = options.fixedDeltaTime;
  eo.randomSeed = options.fixedRandomSeed;
  engine_ = std::make_unique<engine::Engine>(eo);
  engine::Screen::SetSize(options.screenWidth, options.screenHeight);
  // A fixed seed has already gone to the engine through its options; seeding again here would
  // override it.
  if (!options.fixedRandomSeed) {
    engine::Random::InitState(options.seed);
    engine::Guid::Seed(static_cast<std::uint32_t>(options.seed));
  }
  logSubscription_ = engine::Debug::LogMessageReceived().Subscribe(
      [this](const std::string& message, const std::string& stack, engine::LogType type) {
        log_.push_back({type, message, stack});
      });
}

HeadlessWorld::~HeadlessWorld() {
  // The engine goes first, while the subscription and log_ still exist, so messages logged during
  // its teardown are recorded. The handler captures this, so it must not outlive the object.
  engine_.reset();
  engine::Debug::LogMessageReceived().Unsubscribe(logSubscription_);
}

void HeadlessWorld::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) {
    if (clockFollowsFrames_) {
      // Carry the fraction over so many short frames add up exactly.
      clockCarry_ += dt * 1000.0;
      // At 1/60 s the clock gets 16, 17 and 17 ms, 50 in three frames. The 1e-6 keeps a sum
      // rounded just below a whole millisecond from losing it.
      auto whole = static_cast<std::int64_t>(std::floor(clockCarry_ + 1e-6));
      clockCarry_ -= static_cast<double>(whole);
      clock_->AdvanceMilliseconds(whole);
    }
    engine_->Frame(dt);
    if (settleDisk_) engine::DiskWriter::Instance().WaitUnheld();
  }
}

void HeadlessWorld::StepSeconds(double seconds, double dt) {
  double left = seconds;
  // The tolerance keeps a rounding remainder from costing an extra, almost empty frame.
  while (left > 1e-9) {
    double step = std::min(dt, left);
    Step(1, step);
    left -= step;
  }
}

void HeadlessWorld::StepScaledSeconds(double seconds, double dt) {
  const double target = engine_->GetTime().time + seconds - 1e-9;
  int guard = 0;
  while (engine_->GetTime().time < target && guard++ < 10'000'000) {
    // At scale 0 scaled time stands still, so the target would never be reached.
    if (engine_->GetTime().timeScale <= 0) break;
    Step(1, dt);
  }
}

bool HeadlessWorld::StepUntil(const std::function<bool()>& done, int maxFrames, double dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step(1, dt);
  }
  // Checks once more, since the last frame may have fulfilled the condition.
  return done();
}

void HeadlessWorld::SetTimeScale(float scale) { engine_->GetTime().timeScale = std::max(0.0f, scale); }

void HeadlessWorld::LoadScene(const std::string& name, engine::SceneBuilder builder) {
  engine::SceneManager::Register(name, std::move(builder));
  LoadScene(name);
}

void HeadlessWorld::LoadScene(const std::string& name) {
  auto op = engine_->Scenes().Load(name, engine::LoadSceneMode::Single);
  if (!op) return;
  StepUntil([&] { return op->IsDone(); }, 10);
}

int HeadlessWorld::CountLog(engine::LogType type, const std::string& fragment) const {
  return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const LogEntry& e) {
    // An empty fragment is found in every message, so the type alone decides.
    return e.type == type && e.message.find(fragment) != std::string::npos;
  }));
}

bool HeadlessWorld::HasLog(const std::string& fragment) const {
  return std::any_of(log_.begin(), log_.end(),
                     [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

}  // namespace testing_support
