#pragma once
// Test support for the backend client: the profile world with the backend client in its registry,
// a fake backend on loopback that the client is pointed at, and frame stepping that waits for the
// network between frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "game/core/GameConstants.h"
#include "game/profile/NetworkController.h"
#include "game/profile/ProfileTestSupport.h"
#include "testing/FakeBackend.h"

namespace orvane::testing_backend {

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
  explicit BackendWorld(testing_support::WorldOptions options = {})
      : profile(options), backend(kPepper, kAdminKey) {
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

  testing_profile::ProfileWorld profile;
  testing_support::FakeBackend backend;
  NetworkController* network = nullptr;
};

// Collects the answers a callback receives.
template <class T>
struct Answers {
  std::vector<T> received;
  NetworkController::Callback<T> Callback() {
    return [this](const T& answer) { received.push_back(answer); };
  }
};

}  // namespace orvane::testing_backend
