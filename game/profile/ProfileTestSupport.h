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
#include "game/core/CryptoHelper.h"
#include "game/core/HashStringHelper.h"
#include "game/core/RegistryTestSupport.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoLogController.h"
#include "game/profile/SyncController.h"
#include "game/profile/User.h"
#include "game/profile/UserController.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

using namespace orvane;

inline constexpr const char* kSalt = "lds-test1";
inline constexpr std::int32_t kNow = 1767225600;  // the world's start: 2026-01-01T00:00:00Z

// The game's debug log switched on, for as long as it lives.
struct LoggingOn {
  LoggingOn() { VexoLogController::IsLoggingEnabled = true; }
  ~LoggingOn() { VexoLogController::IsLoggingEnabled = false; }
};

// The test salt and fast writes, for as long as it lives. Durability against power loss is not
// under test here; a killed process keeps the page cache.
struct ProfileSettings {
  ProfileSettings() {
    engine::PersistentFiles::SetDurableWrites(false);
    engine::Settings::Override(std::string(UserStore::kLocalDataSaltSetting), kSalt);
  }
  ~ProfileSettings() {
    engine::Settings::ClearOverrides();
    engine::PersistentFiles::SetDurableWrites(true);
  }
};

// A world with the registry, the profile store and the controllers it works with. The profile is
// not loaded until Start(). The settings outlive the world, so the save at its end still hashes
// with the test salt.
class ProfileWorld {
 public:
  explicit ProfileWorld(testing_support::WorldOptions options = {}) : world(options) {
    engine::Preferences::Store().SetDurable(false);
    registry = CreateRegistry();
    engine::GameObject* go = registry->GetGameObject();
    registry->TimeController = go->AddComponent<TimeController>();
    registry->ConfigController = config = go->AddComponent<ConfigController>();
    registry->SupportLogController = supportLog = go->AddComponent<SupportLogController>();
    registry->SyncController = sync = go->AddComponent<SyncController>();
    registry->UserController = user = go->AddComponent<UserController>();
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

  ProfileSettings settings;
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

// What a start can find stored: the preference copy and the file copy, each in a few states.
enum class StoredEntry { None, GoodPair, WrongHash, Legacy, DamagedLegacy, HashedGarbage };
enum class StoredFile { None, Good, Broken };
inline constexpr const char* kBrokenFileText = "{\"Gold\": 5, broken";
inline constexpr const char* kDamagedLegacyText = "%%% this is not an enciphered profile %%%";

// Stores the copies: the entry's profile has gold 100 (300 for an earlier edition's entry), the
// file's 200, both called "Stored". Returns the text stored under "current_user" (empty: none).
inline std::string StageStoredCopies(StoredEntry entry, StoredFile file) {
  std::string entryText;
  switch (entry) {
    case StoredEntry::None: break;
    case StoredEntry::GoodPair:
      entryText = ProfileJson(100);
      ProfileWorld::StoreEntry(entryText);
      break;
    case StoredEntry::WrongHash:
      entryText = ProfileJson(100);
      engine::Preferences::SetString("current_user", entryText);
      engine::Preferences::SetString("current_user_hash", HashStringHelper::GetSha256Hash(entryText, "othersalt"));
      break;
    case StoredEntry::Legacy:
      entryText = CryptoHelper::Encrypt(ProfileJson(300));
      ProfileWorld::StoreEntry(entryText, false);
      break;
    case StoredEntry::DamagedLegacy:
      entryText = kDamagedLegacyText;
      ProfileWorld::StoreEntry(entryText, false);
      break;
    case StoredEntry::HashedGarbage:
      entryText = "{\"Gold\":\"not a number\"}";
      ProfileWorld::StoreEntry(entryText);
      break;
  }
  if (file == StoredFile::Good) ProfileWorld::StoreFile(ProfileJson(200));
  if (file == StoredFile::Broken) ProfileWorld::StoreFile(kBrokenFileText);
  return entryText;
}

}  // namespace testing_support
