#include "app/GameRun.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SystemClock.h"
#include "engine/net/HttpClient.h"
#include "game/GameScenes.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "platform/analytics/SimulatedAdjustSdk.h"
#include "platform/analytics/SimulatedAppsFlyerSdk.h"
#include "platform/analytics/SimulatedGameAnalyticsSdk.h"
#include "platform/analytics/SimulatedTenjinSdk.h"
#include "platform/channel/SimulatedChannelStatisticsService.h"
#include "platform/notifications/SimulatedLocalNotifications.h"

namespace orvane_app {

engine::EngineOptions EngineOptionsFor(const RunOptions& options) {
  engine::EngineOptions eo;
  if (!options.dataDir.empty()) eo.dataDir = options.dataDir;
  if (options.seed >= 0) eo.randomSeed = static_cast<std::uint32_t>(options.seed);
  return eo;
}

std::int64_t SimulatedStartUtcMs(const RunOptions& options) {
  if (options.startUtcMs) return *options.startUtcMs;
  if (options.seed >= 0) return kSeededStartUtcMs;
  return engine::SystemClock().UtcNowMilliseconds();
}

void PrintChannelJournal() {
  platform::SimulatedChannelStatisticsService* statistics = platform::SimulatedChannelStatisticsService::Current();
  if (statistics == nullptr) return;
  std::cout << "channel journal: " << statistics->Journal().size() << " events" << std::endl;
  for (const std::string& line : statistics->JournalLines()) std::cout << "channel " << line << std::endl;
  // The attribution and analytics services after the channel's: what each simulated SDK was sent.
  auto print = [](const char* service, const std::vector<std::string>* lines) {
    if (lines == nullptr) return;
    std::cout << service << " journal: " << lines->size() << " entries" << std::endl;
    for (const std::string& line : *lines) std::cout << service << " " << line << std::endl;
  };
  auto* appsFlyer = platform::SimulatedAppsFlyerSdk::Current();
  auto* adjust = platform::SimulatedAdjustSdk::Current();
  auto* tenjin = platform::SimulatedTenjinSdk::Current();
  auto* gameAnalytics = platform::SimulatedGameAnalyticsSdk::Current();
  print("appsflyer", appsFlyer != nullptr ? &appsFlyer->JournalLines() : nullptr);
  print("adjust", adjust != nullptr ? &adjust->JournalLines() : nullptr);
  print("tenjin", tenjin != nullptr ? &tenjin->JournalLines() : nullptr);
  print("gameanalytics", gameAnalytics != nullptr ? &gameAnalytics->JournalLines() : nullptr);
}

void StartGame(engine::Engine& engine, const RunOptions& options) {
  // Show what the game does: every scene it enters and every support-log line as it is written.
  auto followedLog = std::make_shared<engine::Ref<orvane::SupportLogController>>();
  engine.ActiveSceneChanged().Subscribe([followedLog](engine::Scene, engine::Scene to) {
    std::cout << to.name << std::endl;
    orvane::ControllerManager* registry = orvane::ControllerManager::Instance();
    orvane::SupportLogController* log = registry ? registry->SupportLogController.Get() : nullptr;
    if (log != nullptr && followedLog->Get() != log) {
      *followedLog = log;
      log->OnLineLogged.Subscribe(log, [](const std::string& line) { std::cout << line << std::endl; });
    }
  });
  // A local notification, where a phone would show it, is printed as it fires.
  if (auto* notifications = platform::SimulatedLocalNotifications::Current()) {
    notifications->Fired().Subscribe([](const platform::FiredNotification& fired) {
      std::cout << "Notification: " << fired.title << " - " << fired.text << std::endl;
    });
  }
  if (options.printChannelJournal) {
    // At shutdown the objects are gone but the engine's services, the channel's among them, remain.
    engine.Shutdown().Subscribe([] { PrintChannelJournal(); });
  }
  if (const std::string arcade = ArcadeSceneName(options.arcade); !arcade.empty()) {
    // --arcade NAME: once the start-up reaches the menu, the arcade game's scene opens.
    auto opened = std::make_shared<bool>(false);
    const bool endless = options.arcade == "crowd-endless";
    engine.ActiveSceneChanged().Subscribe([arcade, opened, endless](engine::Scene, engine::Scene to) {
      if (*opened || to.name != orvane::GameConstants::TOKEN_SCENE_NAME_MENU) return;
      *opened = true;
      // The crowd runner's scene plays its endless course when the session asks for it.
      orvane::ControllerManager* registry = orvane::ControllerManager::Instance();
      if (endless && registry != nullptr && registry->SessionDataController) {
        registry->SessionDataController->CrowdRunnerEndless = true;
      }
      engine::SceneManager::LoadScene(arcade);
    });
  }
  if (!options.debugRequests.empty() || options.debugList) {
    orvane::DebugOptionRunner::Create(options.debugRequests, options.debugList,
                                      [](const std::string& line) { std::cout << line << std::endl; });
  }
  orvane::RegisterGameScenes();
  engine::SceneManager::LoadScene(std::string(orvane::GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
}

void RunSimulated(engine::Engine& engine, engine::ScriptedClock& clock, const RunOptions& options,
                  const std::function<void()>& beforeLastFrame) {
  constexpr double kFrame = 1.0 / 60.0;
  const auto frames = static_cast<long long>(options.seconds * 60.0 + 0.5);
  for (long long i = 0; i < frames && !engine.App().quitRequested; ++i) {
    if (i + 1 == frames && beforeLastFrame) beforeLastFrame();
    clock.AdvanceMilliseconds(i % 3 == 2 ? 16 : 17);  // 50 ms every 3 frames
    // Simulated time runs ahead of the network: while an exchange is under way each frame gives it
    // a millisecond, so a peer on the same machine answers within a few frames.
    if (engine::HttpClient* http = engine.FindService<engine::HttpClient>(); http && http->InFlightCount() > 0) {
      http->WaitForActivity(1);
    }
    engine.Frame(kFrame);
  }
}

int RunHeadless(const RunOptions& options) {
  // Simulated time: the wall clock starts where SimulatedStartUtcMs says and advances with the
  // frames.
  auto clock = std::make_shared<engine::ScriptedClock>(SimulatedStartUtcMs(options));
  engine::EngineOptions eo = EngineOptionsFor(options);
  eo.clock = clock;
  engine::Engine engine(eo);
  StartGame(engine, options);
  RunSimulated(engine, *clock, options);
  return 0;
}

}  // namespace orvane_app
