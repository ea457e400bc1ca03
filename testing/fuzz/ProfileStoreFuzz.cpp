// The profile store's start-up on a stored profile. The first byte of the input says where the
// rest goes: the file copy, the preference entry with its hash, or the preference entry without one
// (an earlier edition's enciphered form). The real store then loads it, fills in its defaults and
// writes it back, as at every start. Whatever copy is left under the profile's names afterwards
// must read back as a profile.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/HashStringHelper.h"
#include "game/core/RegistryTestSupport.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/profile/SyncController.h"
#include "game/profile/User.h"
#include "game/profile/UserController.h"
#include "game/profile/UserStore.h"
#include "testing/HeadlessWorld.h"
#include "testing/fuzz/FuzzSupport.h"

namespace {

constexpr const char* kSalt = "fuzz-salt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  if (size == 0) return 0;
  const std::string text(fuzz_support::Text(data + 1, size - 1));
  testing_support::HeadlessWorld world;
  engine::Settings::Override(std::string(orvane::UserStore::kLocalDataSaltSetting), kSalt);
  engine::Settings::Override("security.legacyPassword", "fuzzpass01");
  engine::Settings::Override("security.legacySalt", "00112233445566778899aabbcc");
  engine::PersistentFiles::SetDurableWrites(false);
  engine::Preferences::Store().SetDurable(false);
  switch (data[0] % 3) {
    case 0: engine::PersistentFiles::WriteAllText("current_user", text); break;
    case 1:
      engine::Preferences::SetString("current_user", text);
      engine::Preferences::SetString("current_user_hash", orvane::HashStringHelper::GetSha256Hash(text, kSalt));
      break;
    default: engine::Preferences::SetString("current_user", text); break;
  }

  engine::GameObject* go = engine::GameObject::Create("ControllerManager");
  auto* registry = go->AddComponent<testing_support::TestControllerManager>();
  registry->TimeController = go->AddComponent<orvane::TimeController>();
  registry->ConfigController = go->AddComponent<orvane::ConfigController>();
  registry->SupportLogController = go->AddComponent<orvane::SupportLogController>();
  registry->SyncController = go->AddComponent<orvane::SyncController>();
  orvane::UserController* user = go->AddComponent<orvane::UserController>();
  registry->UserController = user;
  user->InitUser(nullptr);
  FUZZ_CHECK(user->IsUserDataLoaded());

  const std::string entry = engine::Preferences::GetString("current_user");
  if (engine::Preferences::GetString("current_user_hash") == orvane::HashStringHelper::GetSha256Hash(entry, kSalt)) {
    FUZZ_CHECK(orvane::ParseUser(entry).has_value());
  }
  if (const auto file = engine::PersistentFiles::ReadAllText("current_user")) {
    FUZZ_CHECK(orvane::ParseUser(*file).has_value());
  }
  engine::Settings::ClearOverrides();
  engine::PersistentFiles::SetDurableWrites(true);
  return 0;
}
