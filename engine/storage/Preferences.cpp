#include "engine/storage/Preferences.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskWriter.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

PreferenceStore::~PreferenceStore() {
  if (dirty_) Save();
}

void PreferenceStore::Load() {
  DiskWriter::Instance().Settle(file_);
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string why = "it cannot be read";
  if (auto text = ReadWholeFile(file_, JsonLimits{}.maxBytes)) {
    if (auto json = ParseStoredText(*text, &why)) {
      values_ = std::move(*json);
      return;
    }
  }
  std::filesystem::path aside = file_;
  aside += ".corrupt";
  std::filesystem::rename(file_, aside, ec);
  Debug::LogError("Preferences: " + file_.string() + " is damaged (" + why + "); kept as " + aside.filename().string() +
                  (ec ? " (could not move it: " + ec.message() + ")" : "") + "; starting empty");
  values_ = Json::object();
}

std::optional<Json> PreferenceStore::ParseStoredText(std::string_view text, std::string* error) {
  std::string why;
  auto json = ParseJson(text, &why);
  if (!json) {
    if (error) *error = "not JSON within bounds: " + why;
    return std::nullopt;
  }
  if (!json->is_object()) {
    if (error) *error = std::string("expected an object, got ") + json->type_name();
    return std::nullopt;
  }
  return json;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  values_ = Json::object();
  dirty_ = true;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return fallback;
  auto v = it->get<long long>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(v);
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return fallback;
  // A stored double beyond float's range reads as the fallback, never as a wrapped value.
  const double v = it->get<double>();
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) return fallback;
  return static_cast<float>(v);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

void PreferenceStore::Put(const std::string& key, Json value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->type() == value.type() && *it == value) return;
  values_[key] = std::move(value);
  dirty_ = true;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Put(key, value); }

void PreferenceStore::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Debug::LogWarning("Preferences: refused a non-finite value for \"" + key + "\"");
    return;
  }
  // Stored as a JSON float even when whole, so it reads back as a float.
  Put(key, static_cast<double>(value));
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool PreferenceStore::Save(std::string* error) {
  // A save the writer could not write is written again with this one.
  if (DiskWriter::Instance().TakeFailed(file_)) dirty_ = true;
  if (!dirty_) return true;
  std::string text;
  try {
    text = values_.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    Debug::LogException(e);
    if (error) *error = e.what();
    return false;
  }
  DiskWriter::Instance().Save(file_, std::move(text), durable_);
  dirty_ = false;
  return true;
}

PreferenceStore& Preferences::Store() {
  Engine& engine = Engine::Instance();
  if (auto* existing = engine.FindService<std::unique_ptr<PreferenceStore>>()) return **existing;
  auto& slot = engine.Service<std::unique_ptr<PreferenceStore>>();
  slot = std::make_unique<PreferenceStore>(engine.DataDir() / "preferences.json");
  PreferenceStore* store = slot.get();
  engine.Shutdown().Subscribe([store] {
    store->Save();
    DiskWriter::Instance().WaitIdleBounded("as the engine shuts down");
  });
  return *store;
}

}  // namespace engine
