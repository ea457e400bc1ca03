/*
 * Checks which stored copy a load turns into the profile, what a save leaves on disk and how
 * failed disk work is reported. The staged copies differ in their gold, so the loaded amount tells
 * which one won: 100 for the intact preference pair, 200 for the file, 300 for the deciphered
 * legacy entry. Each test builds a ProfileWorld before its UserStore and then looks past the
 * store, straight at Preferences and PersistentFiles, so a mistake shared by the store's reading
 * and writing cannot hide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/VexoLogController.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/profile/UserStore.h"

using namespace orvane;
using engine::LogType;
using engine::PersistentFiles;
using engine::Preferences;

namespace {

using testing_support::kBrokenFileText;
using testing_support::LoggingOn;
using testing_support::ProfileWorld;
using testing_support::StageStoredCopies;
using testing_support::StoredEntry;
using testing_support::StoredFile;

// Which copy becomes the profile, and what happens to the copies that cannot be used.
TEST(UserStoreTest, LoadDecisionTable) {
  // One row: the two staged copies, then everything a load of them must produce.
  struct Case {
    const char* name;
    StoredEntry entry;
    StoredFile file;
    int expectedGold;  // -1: nothing usable, a new profile
    // True just for the rows with an intact pair; false tells the caller to write the profile
    // back.
    bool currentPreferenceCopy;
    // A legacy entry that loses to the file is still usable, so it is not kept aside; a wrong
    // hash, failed deciphering or unreadable text does cause it.
    bool entryKeptAside;
    // Needs the file to be read first: the broken file behind a good pair stays where it is.
    bool fileKeptAside;
    const char* log;
  };
  using E = StoredEntry;
  using F = StoredFile;
  // clang-format off
  const Case cases[] = {
      {"good pair wins over the file", E::GoodPair, F::Good, 100, true, false, false, "Loading user data from local!"},
      {"good pair alone", E::GoodPair, F::None, 100, true, false, false, "Loading user data from local!"},
      {"hash mismatch takes the file", E::WrongHash, F::Good, 200, false, true, false, "hash does not match"},
      {"hash mismatch without file", E::WrongHash, F::None, -1, false, true, false, "There is no user in local data!"},
      {"legacy entry takes the file", E::Legacy, F::Good, 200, false, false, false, "Loading user data from local!"},
      {"legacy entry deciphered", E::Legacy, F::None, 300, false, false, false, "Loading user data from local!"},
      {"damaged legacy entry", E::DamagedLegacy, F::None, -1, false, true, false, "cannot be deciphered"},
      {"broken file behind a good pair is not read", E::GoodPair, F::Broken, 100, true, false, false, ""},
      {"broken file, legacy entry", E::Legacy, F::Broken, 300, false, false, true, "Load current user from local error"},
      {"broken file, hash mismatch", E::WrongHash, F::Broken, -1, false, true, true, "There is no user in local data!"},
      {"broken file alone", E::None, F::Broken, -1, false, false, true, "There is no user data in local!"},
      {"file alone", E::None, F::Good, 200, false, false, false, ""},
      {"hash matches text that is no profile", E::HashedGarbage, F::Good, 200, false, true, false, "cannot be read"},
      {"nothing stored", E::None, F::None, -1, false, false, false, "There is no user data in local!"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoggingOn logging;
    // Built anew for each row. A copy kept aside by the hash mismatch rows would otherwise fail
    // the legacy row after them, which expects none.
    ProfileWorld w;
    const std::string entryText = StageStoredCopies(c.entry, c.file);

    UserStore store;
    UserStore::LoadResult loaded = store.Load();
    if (c.expectedGold < 0) {
      EXPECT_FALSE(loaded.user.has_value());
    } else {
      // Ends the whole test, remaining rows included, since the next lines dereference the
      // optional.
      ASSERT_TRUE(loaded.user.has_value());
      EXPECT_EQ(loaded.user->Gold, c.expectedGold);
      EXPECT_EQ(loaded.user->Nickname, "Stored");
    }
    EXPECT_EQ(loaded.fromCurrentPreferenceCopy, c.currentPreferenceCopy);
    if (*c.log != '\0') {
      EXPECT_TRUE(w.world.HasLog(c.log)) << c.log;
    }

    // What could not be used is kept aside, never lost.
    EXPECT_EQ(Preferences::HasKey("current_user.corrupt"), c.entryKeptAside);
    if (c.entryKeptAside) {
      // The kept text must equal the staged one byte for byte, so nothing of the rejected entry is
      // lost.
      EXPECT_EQ(Preferences::GetString("current_user.corrupt"), entryText);
    }
    EXPECT_EQ(PersistentFiles::Exists("current_user.corrupt"), c.fileKeptAside);
    if (c.fileKeptAside) {
      // The fallback turns a missing file into a failed comparison instead of an access to an
      // empty optional.
      EXPECT_EQ(PersistentFiles::ReadAllText("current_user.corrupt").value_or(""), kBrokenFileText);
    }
    if (c.entryKeptAside || c.fileKeptAside) {
      // At least one rather than exactly one, because the row with a wrong hash and a broken file
      // keeps two copies aside.
      EXPECT_GE(w.world.CountLog(LogType::Error, "kept"), 1);
    }
    // The decision itself writes no copy.
    EXPECT_EQ(Preferences::GetString("current_user"), entryText);
  }
}

TEST(UserStoreTest, SaveWritesBothCopiesWithTheHash) {
  ProfileWorld w;
  UserStore store;
  User user("1.0.0", "01-01-2026", testing_support::kNow);
  user.Gold = 77;
  store.Save(user, true);
  const std::string text = SerializeUser(user);
  EXPECT_EQ(Preferences::GetString("current_user"), text);
  EXPECT_EQ(Preferences::GetString("current_user_hash"), store.HashOf(text));
  // Computed again without the store, from the known salt; the comparison with HashOf alone would
  // pass even if the store used a wrong salt both times.
  EXPECT_EQ(Preferences::GetString("current_user_hash"), HashStringHelper::GetSha256Hash(text, testing_support::kSalt));
  EXPECT_EQ(PersistentFiles::ReadAllText("current_user").value_or(""), text);
  EXPECT_EQ(store.FileCopyPath(), (w.world.DataDir() / "current_user").string());
  // Not dirty means the entries were handed on by a flush and do not merely wait in memory.
  EXPECT_FALSE(Preferences::Store().IsDirty());
  ASSERT_TRUE(store.LoadFileCopy().has_value());
  EXPECT_EQ(store.LoadFileCopy()->Gold, 77);
  store.DeleteFileCopy();
  EXPECT_FALSE(store.FileCopyExists());
  store.DeleteFileCopy();  // nothing to delete is no error
  EXPECT_FALSE(store.LoadFileCopy().has_value());
}

TEST(UserStoreTest, FailedWritesAndDeletesAreLoggedWithTheirReason) {
  LoggingOn logging;
  ProfileWorld w;
  UserStore store;
  // A folder with something in it stands where the file copy belongs.
  const auto folder = w.world.DataDir() / "current_user";
  // The inner folder matters for the delete below: an empty folder could be removed, and there
  // would be no error to log.
  std::filesystem::create_directories(folder / "inside");
  User user("1.0.0", "01-01-2026", testing_support::kNow);
  user.Gold = 12;
  // The preference entries are saved before the file copy, so the failure of the second does not
  // hold back the first.
  store.Save(user, false);
  // The disk writer's failure is logged on the main thread, in the frame after it.
  w.world.Step(2);
  EXPECT_EQ(w.world.CountLog(LogType::Error, "current_user failed (Cannot replace"), 1);
  EXPECT_EQ(w.world.CountLog(LogType::Error, "Is a directory"), 1);
  // The preference copy was stored all the same.
  EXPECT_EQ(Preferences::GetString("current_user"), SerializeUser(user));
  EXPECT_FALSE(Preferences::Store().IsDirty());

  store.DeleteFileCopy();
  // A failed delete is a warning, unlike the failed write above, because the caller goes on after
  // it.
  EXPECT_EQ(w.world.CountLog(LogType::Warning, "Delete current user from local error -> Cannot delete"), 1);
  EXPECT_EQ(w.world.CountLog(LogType::Warning, "Directory not empty"), 1);

  // The failed save is not taken as stored: saving the same record again writes the file.
  std::filesystem::remove_all(folder);
  // Unforced and with unchanged text: a store that took the failed save as stored would skip this
  // one, and the file would stay missing.
  store.Save(user, false);
  EXPECT_EQ(PersistentFiles::ReadAllText("current_user").value_or(""), SerializeUser(user));
}

}  // namespace
