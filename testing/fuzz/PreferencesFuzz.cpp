// The preference store's file: loaded as the game loads it (a damaged file is moved aside), read
// with every typed getter under the game's keys, and written back. Whatever the store writes, it
// must load again whole.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/Preferences.h"
#include "testing/fuzz/FuzzSupport.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("orvane-fuzz-preferences-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return path;
  }();
  return folder;
}

const char* const kKeys[] = {"current_user",      "current_user_hash",   "current_user.corrupt",
                             "settings",          "AbTestValue",         "Levels",
                             "LastUpdateVersion", "LastUpdateTimestamp", "UserPerformanceLevel"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const auto file = Folder() / "preferences.json";
  const auto aside = Folder() / "preferences.json.corrupt";
  std::filesystem::remove(aside);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << fuzz_support::Text(data, size);
  {
    engine::PreferenceStore store(file);
    store.SetDurable(false);
    for (const char* key : kKeys) {
      if (!store.HasKey(key)) continue;
      (void)store.GetInt(key, 1);
      (void)store.GetFloat(key, 1.0f);
      (void)store.GetString(key, "fallback");
    }
    store.SetString("fuzz", "written");
    FUZZ_CHECK(store.Save());
  }
  std::filesystem::remove(aside);
  engine::PreferenceStore again(file);
  FUZZ_CHECK(!std::filesystem::exists(aside));
  FUZZ_CHECK(again.GetString("fuzz") == "written");
  return 0;
}
