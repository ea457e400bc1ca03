#pragma once
// Test support for the profile folder: a headless world with a controller registry, the profile
// store and the controllers it works with, and stored profiles written as the store writes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/HashStringHelper.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/profile/SyncController.h"
#include "game/profile/User.h"
#include "game/profile/UserController.h"
#include "testing/HeadlessWorld.h"

namespace orvane::testing_profile {

inline constexpr const char* kSalt = "lds-test1";
inline constexpr std::int32_t kNow = 1767225600;  // the world's start: 2026-01-01T00:00:00Z

// A registry that claims the instance when it is created, without the start-up work of the game.
class TestControllerManager : public ControllerManager {
 public:
  void Awake() override { TryClaimInstance(this); }
};

// Creates the registry object with a TestControllerManager; components are added by the tests.
inline TestControllerManager* CreateRegistry() {
  engine::GameObject* go = engine::GameObject::Create("ControllerManager");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<TestControllerManager>();
}

// A world with the registry, the profile store and the controllers it works with. The profile is
// not loaded until Start().
class ProfileWorld {
 public:
  explicit ProfileWorld(testing_support::WorldOptions options = {}) : world(options) {
    // Durability against power loss is not under test here; a killed process keeps the page cache.
    engine::PersistentFiles::SetDurableWrites(false);
    engine::Preferences::Store().SetDurable(false);
    engine::Settings::Override(std::string(UserController::kLocalDataSaltSetting), kSalt);
    registry = CreateRegistry();
    engine::GameObject* go = registry->GetGameObject();
    registry->TimeController = go->AddComponent<TimeController>();
    registry->ConfigController = config = go->AddComponent<ConfigController>();
    registry->SupportLogController = supportLog = go->AddComponent<SupportLogController>();
    registry->SyncController = sync = go->AddComponent<SyncController>();
    registry->UserController = user = go->AddComponent<UserController>();
  }
  ~ProfileWorld() {
    engine::Settings::ClearOverrides();
    engine::PersistentFiles::SetDurableWrites(true);
  }

  UserController& Start() {
    user->InitUser(nullptr);
    sync->Init();
    return *user;
  }

  // The preference copy as the store writes it; without the hash it is an earlier edition's.
  static void StoreEntry(const std::string& json, bool withHash = true) {
    engine::Preferences::SetString("current_user", json);
    if (withHash) engine::Preferences::SetString("current_user_hash", HashStringHelper::GetSha256Hash(json, kSalt));
    engine::Preferences::Save();
  }
  static void StoreFile(const std::string& json) {
    ASSERT_TRUE(engine::PersistentFiles::WriteAllText("current_user", json));
  }

  testing_support::HeadlessWorld world;
  TestControllerManager* registry = nullptr;
  ConfigController* config = nullptr;
  SupportLogController* supportLog = nullptr;
  SyncController* sync = nullptr;
  UserController* user = nullptr;
};

// The stored text of a profile called "Stored" with the given gold.
inline std::string ProfileJson(std::int32_t gold, const std::function<void(User&)>& edit = nullptr) {
  User u("1.0.0", "01-01-2026", kNow);
  u.Nickname = "Stored";
  u.Gold = gold;
  if (edit) edit(u);
  return SerializeUser(u);
}

}  // namespace orvane::testing_profile
