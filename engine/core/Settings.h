#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// Values a deployment changes (service addresses, keys, peppers, salts): read from the flat JSON
// object in assets/settings.json and overridable by environment variables named ORVANE_ followed
// by the key in upper case with every other character as "_" ("backend.url" → ORVANE_BACKEND_URL).
// Values are never logged.
class Settings {
 public:
  static std::optional<std::string> Get(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static int GetInt(const std::string& key, int fallback);
  static double GetDouble(const std::string& key, double fallback);
  static bool GetBool(const std::string& key, bool fallback);
  // Overrides a value for this process (tests).
  static void Override(const std::string& key, std::string value);
  static void ClearOverrides();
  // Drops the cached file so the next read loads it again.
  static void Reload();
  static std::string EnvironmentName(const std::string& key);
};

}  // namespace engine
