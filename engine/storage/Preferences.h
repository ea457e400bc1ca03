#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

// The typed key-value preference store: one flat JSON object in <data dir>/preferences.json.
// Values change in memory; Save() (and the engine's shutdown) has the disk writer replace the
// file atomically on its thread (DiskWriter); a save that failed there is written again by the
// next Save. A value
// read with another type than it was stored with, or beyond its type's range, reads as the
// default. A damaged file (unreadable, not a JSON object, or beyond the engine's JSON limits) is
// logged with the reason, kept as preferences.json.corrupt, and the store starts empty.
//
// What the store writes it can read back: a set that would make the file larger than the engine's
// JSON limits accept is refused with a warning, and the stored value stays as it was.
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
  // Each answers whether the value is stored (false: refused, the old value stays).
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  // Whether the file would still be within the engine's JSON limits with these text values set;
  // false with the reason in `error`.
  bool Fits(const std::vector<std::pair<std::string, std::string>>& strings, std::string* error = nullptr) const;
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
  // so the next Save writes only when something did change. A value that would take the file past
  // the limits is refused (false).
  bool Put(const std::string& key, Json value);
  // The bytes `"key":value` takes in the written file.
  static std::size_t EntryBytes(const std::string& key, const Json& value);
  // The size of the file the store would write now.
  std::size_t TextBytes() const;
  void RecountBytes();

  std::filesystem::path file_;
  Json values_ = Json::object();
  // The sum of EntryBytes over the values, kept with every change.
  std::size_t entryBytes_ = 0;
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
  static bool SetInt(const std::string& key, int value) { return Store().SetInt(key, value); }
  static bool SetFloat(const std::string& key, float value) { return Store().SetFloat(key, value); }
  static bool SetString(const std::string& key, const std::string& value) { return Store().SetString(key, value); }
  static bool Save() { return Store().Save(); }
  static PreferenceStore& Store();
};

}  // namespace engine
