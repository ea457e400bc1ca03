#pragma once
// Test support for purchases, ads and rewards: the game started headless through its real
// start-up until the menu has started, with the registry's controllers and the simulated channel
// at hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/GameScenes.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SupportLogController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"
#include "game/rewards/RewardController.h"
#include "platform/ads/SimulatedAdMediationService.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "platform/channel/SimulatedChannelPaymentService.h"
#include "platform/channel/SimulatedChannelStatisticsService.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

using namespace orvane;

inline int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos;
  return n;
}

// The game after its start-up: the menu has started once (its lost-order delivery included).
// `atRegistry` runs as soon as the registry exists, before any of its controllers started, so a
// test can script the channel or subscribe to events the start-up raises.
class StartedGame {
 public:
  explicit StartedGame(testing_support::WorldOptions options = {},
                       const std::function<void(StartedGame&)>& atRegistry = {})
      : world(options) {
    // Durability against power loss is not under test here; a killed process keeps the page cache.
    engine::PersistentFiles::SetDurableWrites(false);
    engine::Preferences::Store().SetDurable(false);
    RegisterGameScenes();
    world.Engine().ActiveSceneChanged().Subscribe([this, atRegistry](engine::Scene, engine::Scene to) {
      if (to.name == GameConstants::TOKEN_SCENE_NAME_STARTER) {
        FollowSupportLog();
        if (atRegistry) atRegistry(*this);
      }
      if (to.name == GameConstants::TOKEN_SCENE_NAME_MENU) ++menuScenesEntered;
    });
    engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
    EXPECT_TRUE(WaitForMenuStart(1)) << "the start-up never reached the menu";
  }

  ControllerManager& Registry() { return *ControllerManager::Instance(); }
  PurchaseController& Purchases() { return *Registry().PurchaseController; }
  AdvertisementController& Ads() { return *Registry().AdvertisementController; }
  UserController& User() { return *Registry().UserController; }
  RewardController& Rewards() { return *Registry().RewardController; }
  PopupController& Popups() { return *Registry().PopupController; }
  static platform::SimulatedChannelPaymentService& Payment() {
    return *platform::SimulatedChannelPaymentService::Current();
  }
  static platform::SimulatedChannelAdService& AdService() { return *platform::SimulatedChannelAdService::Current(); }
  static platform::SimulatedChannelStatisticsService& Statistics() {
    return *platform::SimulatedChannelStatisticsService::Current();
  }
  static platform::SimulatedAdMediationService& Mediation() {
    return *platform::SimulatedAdMediationService::Current();
  }

  // Opens "MenuScene" again (without the fade) and steps until its start has run.
  bool OpenMenuAgain() {
    const int before = menuScenesEntered;
    Registry().SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), false);
    return WaitForMenuStart(before + 1);
  }

  // Runs frames until the n-th menu scene has started (its controller's Start runs the frame
  // after the scene became active) and its scene change has ended (the fade is over).
  bool WaitForMenuStart(int n) {
    if (!world.StepUntil([&] { return menuScenesEntered >= n && menuScenesChanged >= n; }, 1200)) return false;
    world.Step(2);
    return true;
  }

  int SupportLinesContaining(const std::string& part) const { return CountContaining(supportLines, part); }

  // Before the world, so they outlive the engine's shutdown.
  int menuScenesEntered = 0;
  int menuScenesChanged = 0;
  std::vector<std::string> supportLines;
  testing_support::HeadlessWorld world;

 private:
  void FollowSupportLog() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) return;
    if (SupportLogController* log = registry->SupportLogController.Get()) {
      log->OnLineLogged.Subscribe(log, [this](const std::string& line) { supportLines.push_back(line); });
    }
    if (SceneLoadingController* loader = registry->SceneLoadingController.Get()) {
      loader->SceneChanged.Subscribe(loader, [this](engine::Scene, engine::Scene next) {
        if (next.name == GameConstants::TOKEN_SCENE_NAME_MENU) ++menuScenesChanged;
      });
    }
  }
};

}  // namespace testing_support
