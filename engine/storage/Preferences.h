#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

// The typed key-value preference store: one flat JSON object in <data dir>/preferences.json.
// Values change in memory; Save() (and the engine's shutdown) has the disk writer replace the
// file atomically on its thread (DiskWriter); a save that failed there is written again by the
// next Save. A value
// read with another type than it was stored with, or beyond its type's range, reads as the
// default. A damaged file (unreadable, not a JSON object, or beyond the engine's JSON limits) is
// logged with the reason, kept as preferences.json.corrupt, and the store starts empty.
class PreferenceStore {
 public:
  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();

  // The values a stored text holds: a JSON object within the engine's limits; none otherwise,
  // with the reason in `error`.
  static std::optional<Json> ParseStoredText(std::string_view text, std::string* error = nullptr);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  // Hands the store to the disk writer when it changed, or when the writer's last save of it
  // failed; false when the store could not be put into text, with the reason in `error`.
  bool Save(std::string* error = nullptr);
  bool IsDirty() const { return dirty_; }
  const std::filesystem::path& File() const { return file_; }
  // Whether Save() syncs to the disk (on by default).
  void SetDurable(bool durable) { durable_ = durable; }

 private:
  void Load();
  // Stores `value` under `key`; a value equal to the stored one (same kind too) changes nothing,
  // so the next Save writes only when something did change.
  void Put(const std::string& key, Json value);

  std::filesystem::path file_;
  Json values_ = Json::object();
  bool dirty_ = false;
  bool durable_ = true;
};

// The current engine's preference store (created on first use in its data folder).
class Preferences {
 public:
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static int GetInt(const std::string& key, int fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(const std::string& key, float fallback = 0.0f) { return Store().GetFloat(key, fallback); }
  static std::string GetString(const std::string& key, const std::string& fallback = "") {
    return Store().GetString(key, fallback);
  }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  static bool Save() { return Store().Save(); }
  static PreferenceStore& Store();
};

}  // namespace engine
