/*
 * Keeps the user's profile as JSON text in two places, a preference entry with a hash beside it
 * and a file, so that one can replace the other. Loading tries the preference entry first and
 * falls back to the file; text that fails its check is kept under a second name before anything
 * overwrites it. Saving serialises the user and skips the write when the text equals _storedText.
 * That member is the shared state: it is filled when both copies are taken to hold the same text,
 * and cleared before any step that could make them differ.
 */
#include "game/profile/UserStore.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/CryptoHelper.h"
#include "game/core/HashStringHelper.h"

namespace orvane {
namespace {
std::string Key(std::string_view key) { return std::string(key); }
}  // namespace

UserStore::UserStore() : _logController(VexoLogLevels::Log, "UserController") {}

// Picks a copy by the state of the preference entry. A matching hash leads to parsing it, a
// missing hash to the file and then the earlier format, and a wrong hash or no entry to the file
// alone.
UserStore::LoadResult UserStore::Load() {
  _storedText.reset();
  LoadResult result;
  const std::string key = Key(kCurrentUserKey);
  const std::string hashKey = Key(kCurrentUserHashKey);
  if (engine::Preferences::HasKey(key)) {
    _logController.Log(VexoLogLevels::Log, "Loading user data from local!");
    const std::string text = engine::Preferences::GetString(key);
    // An entry without a hash is taken for the earlier, encrypted format. The file wins over it,
    // and the entry is deciphered only when the file gives no user.
    if (!engine::Preferences::HasKey(hashKey)) {
      result.user = TakeFile();
      if (!result.user) result.user = ReadLegacyEntry(text);
    } else if (HashOf(text) == engine::Preferences::GetString(hashKey)) {
      result.user = ParseStoredText(text, "the stored profile entry");
      if (result.user) {
        // Set on this path alone, so a user taken from the file or from an earlier entry does not
        // carry the mark.
        result.fromCurrentPreferenceCopy = true;
        // The file copy is read only to learn whether it is current too; a later save of the
        // same text then writes nothing.
        if (engine::PersistentFiles::ReadAllText(Key(kCurrentUserFileName), engine::JsonLimits{}.maxBytes) == text)
          _storedText = text;
      } else {
        result.user = TakeFile();
      }
    } else {
      // The text is not parsed here, even if it is valid JSON. The salt goes into the hash, so
      // changing that setting sends an intact entry down this path too.
      KeepPreferenceAside(text, "its hash does not match");
      result.user = TakeFile();
      if (!result.user) _logController.Log(VexoLogLevels::Log, "There is no user in local data!");
    }
  } else {
    result.user = TakeFile();
    if (!result.user) _logController.Log(VexoLogLevels::Log, "There is no user data in local!");
  }
  return result;
}

// Checks for the file first because LoadFileCopy logs a warning when it is missing, which is
// normal on a first start.
std::optional<User> UserStore::TakeFile() {
  if (!FileCopyExists()) return std::nullopt;
  return LoadFileCopy();
}

std::optional<User> UserStore::ParseStoredText(const std::string& text, const std::string& source) {
  std::string why;
  if (auto user = ParseUser(text, &why)) return user;
  KeepPreferenceAside(text, source + " cannot be read (" + why + ")");
  return std::nullopt;
}

// Deciphering can fail by exception or by leaving json empty, and both end in the same branch.
// Without an exception why stays empty, so the message omits the brackets.
std::optional<User> UserStore::ReadLegacyEntry(const std::string& text) {
  std::optional<std::string> json;
  std::string why;
  try {
    json = CryptoHelper::Decrypt(text);
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!json) {
    KeepPreferenceAside(text, "the earlier edition's profile entry cannot be deciphered" +
                                  (why.empty() ? std::string() : " (" + why + ")"));
    return std::nullopt;
  }
  if (auto user = ParseUser(*json, &why)) return user;
  KeepPreferenceAside(text, "the earlier edition's profile entry cannot be read (" + why + ")");
  return std::nullopt;
}

// There is one slot for kept text, so a later call replaces what an earlier one stored. The
// immediate save puts the copy in the store before a later profile save overwrites the main entry.
void UserStore::KeepPreferenceAside(const std::string& text, const std::string& reason) {
  const std::string aside = Key(kCurrentUserKey) + std::string(kCorruptSuffix);
  engine::Preferences::SetString(aside, text);
  engine::Preferences::Save();
  engine::Debug::LogError("UserController: the preference entry \"" + Key(kCurrentUserKey) +
                          "\" is not used: " + reason + "; its text is kept under \"" + aside + "\"");
}

void UserStore::KeepFileAside(const std::string& reason) {
  const std::string name = Key(kCurrentUserFileName);
  const std::string aside = name + std::string(kCorruptSuffix);
  std::error_code ec;
  // The error_code form reports failure without throwing. A file already kept under the aside name
  // is replaced, and on failure the unusable file stays where it was.
  std::filesystem::rename(engine::PersistentFiles::Path(name), engine::PersistentFiles::Path(aside), ec);
  if (ec) {
    engine::Debug::LogError("UserController: the file \"" + name + "\" is not used: " + reason +
                            "; it could not be kept aside (" + ec.message() + ")");
    return;
  }
  engine::Debug::LogError("UserController: the file \"" + name + "\" is not used: " + reason + "; it is kept as \"" +
                          aside + "\"");
}

std::optional<User> UserStore::LoadFileCopy() {
  const std::string name = Key(kCurrentUserFileName);
  if (!FileCopyExists()) {
    _logController.Log(VexoLogLevels::Warning, "There is no current user file in local!");
    return std::nullopt;
  }
  auto text = engine::PersistentFiles::ReadAllText(name, engine::JsonLimits{}.maxBytes);
  // This reason stands when reading gives no text; ParseUser gets the same string to replace it
  // with its own.
  std::string why = "it cannot be read";
  if (text) {
    if (auto user = ParseUser(*text, &why)) return user;
  }
  _logController.Log(VexoLogLevels::Warning, "Load current user from local error -> " + why);
  KeepFileAside(why);
  return std::nullopt;
}

// Refuses a profile that could be written but not loaded again, using the same maxBytes limit as
// the file reads. A text of exactly maxBytes passes, one byte more does not.
bool UserStore::CopyFits(const std::string& json, std::string* error) const {
  const engine::JsonLimits limits;
  if (json.size() > limits.maxBytes) {
    if (error) {
      *error = "the profile would take " + std::to_string(json.size()) + " bytes, more than the " +
               std::to_string(limits.maxBytes) + " it can be read back with";
    }
    return false;
  }
  // A text shorter than the value bound cannot hold more values than it; a longer one is counted.
  std::string why;
  if (json.size() > limits.maxValues && !engine::ParseJson(json, &why, limits)) {
    if (error) *error = "the profile could not be read back: " + why;
    return false;
  }
  // A SHA-256 digest in hex has 64 characters, 32 bytes at two digits each, so the hash entry is
  // measured at full length before the hash is computed.
  return engine::Preferences::Store().Fits(
      {{Key(kCurrentUserKey), json}, {Key(kCurrentUserHashKey), std::string(64, '0')}}, error);
}

// The force flag matters on the two early returns, where it still flushes preferences; a full save
// flushes regardless.
void UserStore::Save(const User& user, bool force) {
  // A file copy the writer could not write is written again with this save.
  if (engine::DiskWriter::Instance().TakeFailed(engine::PersistentFiles::Path(Key(kCurrentUserFileName)))) {
    _storedText.reset();
  }
  std::string json = SerializeUser(user);
  // An empty _storedText equals no string, so after a reset even an unchanged profile is written
  // again.
  if (_storedText == json) {
    if (force) FlushPreferences();
    return;
  }
  std::string why;
  if (!CopyFits(json, &why)) {
    engine::Debug::LogError("UserController: the profile is not saved: " + why + "; the stored copies stay");
    if (force) FlushPreferences();
    return;
  }
  // Cleared before the first write, so a failure partway cannot leave a claim that both copies are
  // current.
  _storedText.reset();
  engine::Preferences::SetString(Key(kCurrentUserKey), json);
  // Text and hash are both set before the flush. New text stored with the old hash would be
  // rejected by the next Load.
  engine::Preferences::SetString(Key(kCurrentUserHashKey), HashOf(json));
  const bool flushed = FlushPreferences();
  // Written even when the flush failed: it can still restore the profile if the preference copy
  // is lost later.
  if (WriteFileCopy(json) && flushed) _storedText = std::move(json);
}

bool UserStore::FlushPreferences() {
  std::string error;
  if (engine::Preferences::Store().Save(&error)) return true;
  _logController.Log(VexoLogLevels::Warning, "Save current user local error -> " + error);
  return false;
}

// Leaves the preference entry alone, so the two copies may now differ; the reset makes the next
// Save write both.
void UserStore::SaveFileCopy(const User& user) {
  _storedText.reset();
  WriteFileCopy(SerializeUser(user));
}

// True does not settle the write: it may still fail later, which Save learns through TakeFailed.
bool UserStore::WriteFileCopy(const std::string& json) {
  return engine::PersistentFiles::SaveInBackground(Key(kCurrentUserFileName), json);
}

// The reset lets a later Save recreate the file even when the profile is unchanged. A false result
// with no error text is not logged.
void UserStore::DeleteFileCopy() {
  _storedText.reset();
  std::string error;
  if (!engine::PersistentFiles::Delete(Key(kCurrentUserFileName), &error) && !error.empty()) {
    _logController.Log(VexoLogLevels::Warning, "Delete current user from local error -> " + error);
  }
}

bool UserStore::FileCopyExists() const { return engine::PersistentFiles::Exists(Key(kCurrentUserFileName)); }

std::string UserStore::FileCopyPath() const {
  return engine::PersistentFiles::Path(Key(kCurrentUserFileName)).string();
}

std::string UserStore::LocalDataSalt() const {
  auto salt = engine::Settings::Get(std::string(kLocalDataSaltSetting));
  if (!salt) {
    if (!_saltMissingReported) {
      _saltMissingReported = true;
      engine::Debug::LogError("UserController: the setting \"" + std::string(kLocalDataSaltSetting) +
                              "\" is missing; the stored profile is hashed without a salt");
    }
    return {};
  }
  return *salt;
}

// Load and Save both hash through here, so a stored hash matches only while the salt stays the
// same.
std::string UserStore::HashOf(const std::string& json) const {
  return HashStringHelper::GetSha256Hash(json, LocalDataSalt());
}

}  // namespace orvane
