/*
 * Looks a setting up in three places in order: overrides made in this process, the environment,
 * then the JSON file, which is read on first need and cached. The typed getters build on Get and
 * return the caller's fallback when the value is absent or does not parse. These calls share one
 * static store; Reload drops its file part, while overrides stay until ClearOverrides.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
struct Store {
  bool loaded = false;
  std::map<std::string, std::string> file;
  std::map<std::string, std::string> overrides;
};

Store& TheStore() {
  static Store store;
  return store;
}

void Load(Store& s) {
  if (s.loaded) return;
  // Set before reading, so a missing or malformed file is not tried again at the next lookup, only
  // after Reload.
  s.loaded = true;
  auto text = Resources::LoadText("settings.json");
  if (!text) return;
  auto json = ParseJson(*text);
  if (!json || !json->is_object()) {
    Debug::LogError("Settings: assets/settings.json is not a JSON object; using built-in fallbacks");
    return;
  }
  for (auto it = json->begin(); it != json->end(); ++it) {
    if (it.value().is_string()) {
      s.file[it.key()] = it.value().get<std::string>();
    } else if (it.value().is_primitive()) {
      // Numbers, booleans and null are kept as JSON text, so 5 becomes "5" for GetInt to parse;
      // arrays and objects are skipped.
      s.file[it.key()] = it.value().dump();
    }
  }
}
}  // namespace

std::string Settings::EnvironmentName(const std::string& key) {
  std::string out = "ORVANE_";
  // Different keys can share a variable: "a.b" and "a_b" both end in A_B.
  for (char c : key) out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
  return out;
}

std::optional<std::string> Settings::Get(const std::string& key) {
  Store& s = TheStore();
  if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  // A variable that is set but empty still hides the file's value.
  if (const char* env = std::getenv(EnvironmentName(key).c_str()); env != nullptr) return std::string(env);
  Load(s);
  if (auto it = s.file.find(key); it != s.file.end()) return it->second;
  return std::nullopt;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  return Get(key).value_or(fallback);
}

int Settings::GetInt(const std::string& key, int fallback) {
  auto v = Get(key);
  if (!v) return fallback;
  try {
    std::size_t used = 0;
    int n = std::stoi(*v, &used);
    // The whole text must be a number: "12px" stops after 2 of 4 characters, so the fallback is
    // returned.
    return used == v->size() ? n : fallback;
  } catch (...) {
    return fallback;
  }
}

double Settings::GetDouble(const std::string& key, double fallback) {
  auto v = Get(key);
  if (!v) return fallback;
  try {
    std::size_t used = 0;
    double n = std::stod(*v, &used);
    return used == v->size() ? n : fallback;
  } catch (...) {
    return fallback;
  }
}

bool Settings::GetBool(const std::string& key, bool fallback) {
  auto v = Get(key);
  if (!v) return fallback;
  if (*v == "true" || *v == "1") return true;
  if (*v == "false" || *v == "0") return false;
  return fallback;
}

void Settings::Override(const std::string& key, std::string value) { TheStore().overrides[key] = std::move(value); }
void Settings::ClearOverrides() { TheStore().overrides.clear(); }
void Settings::Reload() {
  TheStore().loaded = false;
  TheStore().file.clear();
}

}  // namespace engine
