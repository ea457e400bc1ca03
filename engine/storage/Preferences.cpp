/*
 * Keeps preferences as one JSON object in memory and turns it into text for the disk writer when
 * it is saved. Load fills the object once, at construction; after that the getters read only
 * memory, and the setters go through Put, which keeps a running byte count so that the size of the
 * file is known without writing it. The dirty flag links changes to Save, which does nothing when
 * there is neither a change nor a failed earlier write. Preferences::Store creates one store per
 * engine and ties its last save to the engine's shutdown.
 */
#include "engine/storage/Preferences.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/JsonText.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

PreferenceStore::~PreferenceStore() {
  if (dirty_) Save();
}

void PreferenceStore::Load() {
  // An earlier store of the same file may have left a save with the writer, so wait for it before
  // looking at the disk.
  DiskWriter::Instance().Settle(file_);
  std::error_code ec;
  // No file is the normal first start: the store stays empty and nothing is logged.
  if (!std::filesystem::exists(file_, ec)) return;
  // This reason stands when the read gives no text; a parse failure replaces it with its own.
  std::string why = "it cannot be read";
  if (auto text = ReadWholeFile(file_, JsonLimits{}.maxBytes)) {
    if (auto json = ParseStoredText(*text, &why)) {
      values_ = std::move(*json);
      RecountBytes();
      return;
    }
  }
  std::filesystem::path aside = file_;
  aside += ".corrupt";
  std::filesystem::rename(file_, aside, ec);
  Debug::LogError("Preferences: " + file_.string() + " is damaged (" + why + "); kept as " + aside.filename().string() +
                  (ec ? " (could not move it: " + ec.message() + ")" : "") + "; starting empty");
  values_ = Json::object();
  entryBytes_ = 0;
}

std::size_t PreferenceStore::EntryBytes(const std::string& key, const Json& value) {
  // The 1 is the colon: "a":1 takes 3 + 1 + 1 = 5 bytes. Braces and commas are left to TextBytes.
  return JsonStringTextSize(key) + 1 + JsonTextSize(value);
}

std::size_t PreferenceStore::TextBytes() const {
  const std::size_t n = values_.size();
  // Two braces, the entries, and a comma between neighbours: {"a":1,"b":2} is 2 + 10 + 1 = 13
  // bytes.
  return 2 + entryBytes_ + (n > 0 ? n - 1 : 0);
}

void PreferenceStore::RecountBytes() {
  entryBytes_ = 0;
  for (const auto& entry : values_.items()) entryBytes_ += EntryBytes(entry.key(), entry.value());
}

bool PreferenceStore::Fits(const std::vector<std::pair<std::string, std::string>>& strings, std::string* error) const {
  // Works on copies of the totals, so asking changes nothing in the store.
  std::size_t entries = entryBytes_;
  std::size_t count = values_.size();
  for (const auto& [key, value] : strings) {
    if (auto it = values_.find(key); it != values_.end()) {
      entries -= EntryBytes(key, *it);
    } else {
      ++count;
    }
    entries += EntryBytes(key, Json(value));
  }
  const JsonLimits limits;
  const std::size_t bytes = 2 + entries + (count > 0 ? count - 1 : 0);
  // The added 1 counts the object itself beside its entries.
  if (bytes <= limits.maxBytes && count + 1 <= limits.maxValues) return true;
  if (error) {
    *error = "the preference file would hold " + std::to_string(bytes) + " bytes, more than the " +
             std::to_string(limits.maxBytes) + " it can be read back with";
  }
  return false;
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
  auto it = values_.find(key);
  if (it == values_.end()) return;
  // Must come before the erase, while the iterator still reaches the value to measure.
  entryBytes_ -= EntryBytes(key, *it);
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  values_ = Json::object();
  entryBytes_ = 0;
  dirty_ = true;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return fallback;
  auto v = it->get<long long>();
  // Without this check the cast would cut the number down: 4294967297 would read as 1.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(v);
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return fallback;
  // A stored double beyond float's range reads as the fallback, never as a wrapped value.
  const double v = it->get<double>();
  // Written as a negated comparison so that NaN, which compares false with everything, also gives
  // the fallback.
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) return fallback;
  return static_cast<float>(v);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

bool PreferenceStore::Put(const std::string& key, Json value) {
  auto it = values_.find(key);
  // The types are compared as well because the library holds 5 and 5.0 equal; without that,
  // SetFloat after SetInt of the same number would be dropped and GetFloat would keep giving its
  // fallback.
  if (it != values_.end() && it->type() == value.type() && *it == value) return true;
  const std::size_t oldBytes = it != values_.end() ? EntryBytes(key, *it) : 0;
  const std::size_t newBytes = EntryBytes(key, value);
  // A new key in a store that has entries also costs a comma: adding "b":2 to {"a":1} gives 7 - 0
  // + 5 + 1 = 13.
  const std::size_t bytes = TextBytes() - oldBytes + newBytes + (it == values_.end() && !values_.empty() ? 1 : 0);
  if (bytes > JsonLimits{}.maxBytes) {
    Debug::LogWarning("Preferences: refused the value of \"" + key + "\": the file would hold " +
                      std::to_string(bytes) + " bytes, more than the " + std::to_string(JsonLimits{}.maxBytes) +
                      " it can be read back with; the stored value stays");
    return false;
  }
  values_[key] = std::move(value);
  // Uses the sizes measured before the assignment, since the old value is now overwritten and the
  // new one moved from.
  entryBytes_ = entryBytes_ - oldBytes + newBytes;
  dirty_ = true;
  return true;
}

bool PreferenceStore::SetInt(const std::string& key, int value) { return Put(key, value); }

bool PreferenceStore::SetFloat(const std::string& key, float value) {
  // JSON has no form for NaN or infinity, and the library would write null, which does not read
  // back as a float.
  if (!std::isfinite(value)) {
    Debug::LogWarning("Preferences: refused a non-finite value for \"" + key + "\"");
    return false;
  }
  // Stored as a JSON float even when whole, so it reads back as a float.
  return Put(key, static_cast<double>(value));
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) { return Put(key, value); }

bool PreferenceStore::Save(std::string* error) {
  // A save the writer could not write is written again with this one.
  if (DiskWriter::Instance().TakeFailed(file_)) dirty_ = true;
  if (!dirty_) return true;
  std::string text;
  try {
    text = CompactJsonText(values_);
  } catch (const std::exception& e) {
    Debug::LogException(e);
    if (error) *error = e.what();
    // The store stays dirty, so a later Save tries again.
    return false;
  }
  DiskWriter::Instance().Save(file_, std::move(text), durable_);
  // Cleared at the hand-over, not once the file is written; a write that fails later comes back
  // through TakeFailed above.
  dirty_ = false;
  return true;
}

PreferenceStore& Preferences::Store() {
  Engine& engine = Engine::Instance();
  // Looking for an existing store first keeps the creation and the shutdown subscription below to
  // one per engine.
  if (auto* existing = engine.FindService<std::unique_ptr<PreferenceStore>>()) return **existing;
  auto& slot = engine.Service<std::unique_ptr<PreferenceStore>>();
  slot = std::make_unique<PreferenceStore>(engine.DataDir() / "preferences.json");
  // The handler captures the store's own address, which stays the same if the owning pointer is
  // moved.
  PreferenceStore* store = slot.get();
  engine.Shutdown().Subscribe([store] {
    store->Save();
    // Save only queues the text, so shutdown waits here, for a bounded time, to let the writer
    // finish.
    DiskWriter::Instance().WaitIdleBounded("as the engine shuts down");
  });
  return *store;
}

}  // namespace engine
