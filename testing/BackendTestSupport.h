#pragma once
// Test support for the backend client: the profile world with the backend client in its registry,
// a fake backend on loopback that the client is pointed at, and frame stepping that waits for the
// network between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "game/GameScenes.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SupportLogController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/ProfileTestSupport.h"
#include "testing/FakeBackend.h"

namespace testing_support {

using namespace orvane;

inline constexpr const char* kPepper = "TstPepr9x";
inline constexpr const char* kAdminKey = "admin-key-for-tests";
inline constexpr const char* kToken = "session-token-1";

// Points the client at `backend` (plain http on loopback, as the test setting allows) and sets the
// shared secrets; call before the first request.
inline void UseBackend(const testing_support::FakeBackend& backend) {
  engine::Settings::Override(std::string(GameConstants::TOKEN_HASH_SALT_PASSWORD), kPepper);
  engine::Settings::Override(std::string(NetworkController::kAdminKeySetting), kAdminKey);
  engine::Settings::Override(std::string(NetworkController::kBackendUrlSetting), backend.BaseUrl());
  engine::Settings::Override(std::string(NetworkController::kGeolocationUrlSetting), backend.BaseUrl());
  engine::Settings::Override(std::string(NetworkController::kSurveyStatusUrlSetting),
                             backend.BaseUrl() + std::string(testing_support::FakeBackend::kSurveyStatusPath));
  engine::Settings::Override(std::string(NetworkController::kAllowPlainHttpLoopbackSetting), "true");
}

// Steps frames, letting each wait up to 5 ms for network activity, until `done` or `maxFrames`.
inline bool StepUntilAnswered(testing_support::HeadlessWorld& world, const std::function<bool()>& done,
                              int maxFrames = 3000) {
  return world.StepUntil(
      [&] {
        if (engine::HttpClient* client = engine::Engine::Instance().FindService<engine::HttpClient>()) {
          client->WaitForActivity(5);
        }
        return done();
      },
      maxFrames);
}

// The profile world with the backend client and a started fake backend.
class BackendWorld {
 public:
  explicit BackendWorld(testing_support::WorldOptions options = {}) : profile(options), backend(kPepper, kAdminKey) {
    engine::GameObject* go = profile.registry->GetGameObject();
    profile.registry->NetworkController = network = go->AddComponent<NetworkController>();
    EXPECT_TRUE(backend.Start());
    UseBackend(backend);
    network->Init();
  }

  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    return StepUntilAnswered(profile.world, done, maxFrames);
  }

  testing_support::HeadlessWorld& world() { return profile.world; }

  testing_support::ProfileWorld profile;
  testing_support::FakeBackend backend;
  NetworkController* network = nullptr;
};

// The shipped start-up against a fake backend on loopback, with the session token handed in by the
// test setting (or not), run up to the menu. Counts the menu's openings and keeps the support-log
// lines from the first one on.
class ShippedGameWorld {
 public:
  explicit ShippedGameWorld(bool withToken = true) : backend(kPepper, kAdminKey) {
    EXPECT_TRUE(backend.Start());
    UseBackend(backend);
    if (withToken) engine::Settings::Override("testing.sessionToken", kToken);
    world.Engine().ActiveSceneChanged().Subscribe([this](engine::Scene, engine::Scene to) {
      if (to.name != GameConstants::TOKEN_SCENE_NAME_MENU) return;
      ++menuOpened;
      if (!followed) Follow();
    });
    RegisterGameScenes();
    engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
    EXPECT_TRUE(world.StepUntil([this] { return menuOpened > 0; }, 600));
    EXPECT_TRUE(world.StepUntil([this] { return !loader->IsChangingScene(); }, 600));
    startedAt = engine::Time::TimeSinceStart();
  }
  ~ShippedGameWorld() { engine::Settings::ClearOverrides(); }

  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    return StepUntilAnswered(world, done, maxFrames);
  }
  bool HasSupportLine(const std::string& part) const {
    return std::any_of(supportLines.begin(), supportLines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  testing_support::HeadlessWorld world;
  testing_support::FakeBackend backend;
  ControllerManager* registry = nullptr;
  SyncController* sync = nullptr;
  UserController* user = nullptr;
  SceneLoadingController* loader = nullptr;
  std::vector<std::string> supportLines;
  int menuOpened = 0;
  bool followed = false;
  double startedAt = 0;

 private:
  void Follow() {
    followed = true;
    registry = ControllerManager::Instance();
    sync = registry->SyncController.Get();
    user = registry->UserController.Get();
    loader = registry->SceneLoadingController.Get();
    registry->SupportLogController->OnLineLogged.Subscribe(
        registry->SupportLogController.Get(), [this](const std::string& line) { supportLines.push_back(line); });
  }
};

// Collects the answers a callback receives.
template <class T>
struct Answers {
  std::vector<T> received;
  NetworkController::Callback<T> Callback() {
    return [this](const T& answer) { received.push_back(answer); };
  }
};

}  // namespace testing_support
