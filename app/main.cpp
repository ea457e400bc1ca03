// orvane: the game's executable.
//   orvane --headless [--data-dir DIR] [--seconds S] [--seed N]
// runs the game without a window for S seconds of simulated time at 60 frames per second, as fast
// as the machine allows, printing each scene it enters.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ScriptedClock.h"
#include "engine/core/SystemClock.h"
#include "game/GameScenes.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SupportLogController.h"

namespace {

struct Options {
  bool headless = false;
  std::string dataDir;
  double seconds = 10.0;
  long seed = -1;
};

void Usage() {
  std::fprintf(stderr, "usage: orvane --headless [--data-dir DIR] [--seconds S] [--seed N]\n");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "orvane: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      if (!v) return false;
      char* end = nullptr;
      o.seconds = std::strtod(v, &end);
      if (*end != '\0' || !(o.seconds >= 0)) {
        std::fprintf(stderr, "orvane: --seconds wants a number of seconds\n");
        return false;
      }
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return false;
      char* end = nullptr;
      o.seed = std::strtol(v, &end, 10);
      if (*end != '\0') {
        std::fprintf(stderr, "orvane: --seed wants a whole number\n");
        return false;
      }
    } else if (a == "--help" || a == "-h") {
      Usage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "orvane: unknown option %s\n", a.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  if (!options.headless) {
    std::fprintf(stderr, "orvane: the windowed game is not built yet; running headless\n");
  }
  // Simulated time: the wall clock starts at the real time and advances with the frames.
  auto clock = std::make_shared<engine::ScriptedClock>(engine::SystemClock().UtcNowMilliseconds());
  engine::EngineOptions eo;
  if (!options.dataDir.empty()) eo.dataDir = options.dataDir;
  eo.clock = clock;
  engine::Engine engine(eo);
  if (options.seed >= 0) engine::Random::InitState(static_cast<int>(options.seed));
  // Show what the game does: every scene it enters and every support-log line as it is written.
  engine::Ref<orvane::SupportLogController> followedLog;
  engine.ActiveSceneChanged().Subscribe([&followedLog](engine::Scene, engine::Scene to) {
    std::cout << to.name << std::endl;
    orvane::ControllerManager* registry = orvane::ControllerManager::Instance();
    orvane::SupportLogController* log = registry ? registry->SupportLogController.Get() : nullptr;
    if (log != nullptr && followedLog.Get() != log) {
      followedLog = log;
      log->OnLineLogged.Subscribe(log, [](const std::string& line) { std::cout << line << std::endl; });
    }
  });
  orvane::RegisterGameScenes();
  engine::SceneManager::LoadScene(std::string(orvane::GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));

  constexpr double kFrame = 1.0 / 60.0;
  const auto frames = static_cast<long long>(options.seconds * 60.0 + 0.5);
  for (long long i = 0; i < frames && !engine.App().quitRequested; ++i) {
    clock->AdvanceMilliseconds(i % 3 == 2 ? 16 : 17);  // 50 ms every 3 frames
    engine.Frame(kFrame);
  }
  return 0;
}
