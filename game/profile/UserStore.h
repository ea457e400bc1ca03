#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/core/VexoLogController.h"
#include "game/profile/User.h"

namespace orvane {

// The stored copies of the player profile, apart from the record's rules: the preference entry
// "current_user" with its hash "current_user_hash" (SHA-256 over the pepper, the local-data salt
// and the text), and the file "current_user" in the data folder holding the same text. It decides
// which copy a start loads, keeps a copy that cannot be used aside under its name plus ".corrupt",
// and writes both copies.
//
// Load decision: a preference copy whose hash matches wins; else the file copy; else, for an
// earlier edition's entry (no hash), the deciphered entry; else none (the caller starts a new
// profile). Nothing is written during the decision except the keep-aside of a copy that cannot be
// used, so nothing stored is ever lost.
//
// Durability: a kill at any moment leaves the last save the disk writer completed or the one
// under way, never an older one. Both copies are saved on the disk writer's thread
// (engine::DiskWriter), so no frame waits for the disk; each file is replaced atomically (old or
// new content, never torn), and every save asks for the files in one order: the preference
// entries first, then the file copy, which the writer keeps (a newer save of a file that has not
// started replaces it and goes to the back of the line). So the preference copy on disk is never
// older than the file copy, and the load decision, which takes an intact preference copy first,
// always takes the newest save: killed before the preference file is replaced, both copies hold
// the previous save; between the two, the preference copy holds the new one. (A save that changed
// the preference entries only in memory would let the older preference copy on disk win over a
// newer file after a kill, and the next save would then overwrite the newer file.) A write the
// writer could not complete is logged by it, keeps the previous copy and is written again by the
// next save; the older preference copy then still wins at the next start, as the newest copy that
// could be stored with its hash. Callers that must not go on before a save is on disk wait for
// the writer (UserController::FlushPendingSaveToDisk).
//
// What it writes it can read back: a profile whose stored copies (the file, or the preference file
// that holds the entry) would break the limits the loader reads them with is not written; the
// refusal is logged and both previous copies stay.
//
// Failure behaviour: a file that cannot be read or parsed is renamed aside and counts as absent;
// a failed delete is logged as a warning with its reason and the caller goes on.
// Main thread only; the store keeps no profile of its own.
class UserStore {
 public:
  static constexpr std::string_view kCurrentUserKey = "current_user";
  static constexpr std::string_view kCurrentUserHashKey = "current_user_hash";
  static constexpr std::string_view kCurrentUserFileName = "current_user";
  // Where a stored copy that could not be used is kept, beside its original name.
  static constexpr std::string_view kCorruptSuffix = ".corrupt";
  // The setting that holds the salt of the stored profile's hash.
  static constexpr std::string_view kLocalDataSaltSetting = "security.localDataSalt";

  struct LoadResult {
    std::optional<User> user;  // none: nothing stored could be used
    // The profile came from an intact preference copy in the current form; otherwise the caller
    // should write it back so both copies are current again.
    bool fromCurrentPreferenceCopy = false;
  };

  UserStore();

  LoadResult Load();
  // Writes the preference entries, flushes the preference store, then saves the file copy of
  // `user`, both through the disk writer (see Durability above). When the text equals the one both copies hold from the
  // last save or the load, nothing is written; with `force` the preference store is still
  // flushed (other preferences may wait in it).
  void Save(const User& user, bool force);
  // Whether both stored copies of this profile text would be within the loader's limits; false
  // with the reason in `error`.
  bool CopyFits(const std::string& json, std::string* error = nullptr) const;
  // The file copy alone; an intact preference copy still wins at the next start.
  void SaveFileCopy(const User& user);
  // The file copy, or none when it is missing or cannot be read (such a file is kept aside).
  std::optional<User> LoadFileCopy();
  void DeleteFileCopy();
  bool FileCopyExists() const;
  std::string FileCopyPath() const;
  // The stored hash of a profile text.
  std::string HashOf(const std::string& json) const;

 private:
  std::optional<User> TakeFile();
  std::optional<User> ParseStoredText(const std::string& text, const std::string& source);
  std::optional<User> ReadLegacyEntry(const std::string& text);
  void KeepPreferenceAside(const std::string& text, const std::string& reason);
  void KeepFileAside(const std::string& reason);
  bool WriteFileCopy(const std::string& json);
  bool FlushPreferences();
  std::string LocalDataSalt() const;

  VexoLogController _logController;
  // The text both stored copies hold, when the store knows it (from its last save or the load).
  std::optional<std::string> _storedText;
  mutable bool _saltMissingReported = false;
};

}  // namespace orvane
