/*
 * Exercises the stored player profile end to end: how a start loads, completes, limits and
 * rewrites it, what the setters change, and when changes reach the disk. Tests build a
 * ProfileWorld, may put a stored entry or file in place, call Start, act through UserController
 * and then compare the preference entry, the file copy, the sync flags and the events. Setters
 * leave a save pending, so a test runs a frame with Step, or flushes, before reading a stored
 * copy. Of the two fixtures, one drives tables of setter cases through a common Check and the
 * other counts file writes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/CryptoHelper.h"
#include "game/core/HashStringHelper.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoLogController.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "testing/FileEventCounter.h"

using namespace orvane;
using engine::LogType;
using engine::PersistentFiles;
using engine::Preferences;
using testing_support::HeadlessWorld;

namespace {

using testing_support::kNow;
using testing_support::kSalt;
using testing_support::LoggingOn;
using testing_support::ProfileJson;
using testing_support::ProfileWorld;

// ---- Start-up ---------------------------------------------------------------------------------

TEST(UserControllerStartTest, FirstStartCreatesAFilledInProfileAndWritesBothCopies) {
  // Declared ahead of the world, so it is destroyed after it and covers the whole start, whose log
  // message is checked below.
  LoggingOn logging;
  ProfileWorld w;
  bool called = false;
  int loadedEvents = 0;
  // Subscribed before InitUser because the event is raised inside that call. No frame runs in
  // between, so both the callback and exactly one event must have arrived by the time InitUser
  // returns.
  w.user->OnUserDataLoaded.Subscribe([&] { ++loadedEvents; });
  w.user->InitUser([&] { called = true; });
  UserController& u = *w.user;

  EXPECT_TRUE(called);
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_TRUE(u.IsUserDataLoaded());
  EXPECT_TRUE(w.world.HasLog("There is no user data in local!"));
  // The generated name is "Player" (6 characters) plus 5 more, 11 in all. IsNicknameChanged
  // recognises such a name by its prefix and length, so changing either here also changes what
  // counts as a name the player chose.
  ASSERT_EQ(u.GetNickname().size(), 11u);
  EXPECT_EQ(u.GetNickname().rfind("Player", 0), 0u);
  EXPECT_FALSE(u.IsNicknameChanged());
  EXPECT_EQ(u.GetTrackerType(), "None");
  // Vector equality compares order too, so this also fixes the order in which a new stock lists
  // its types: Hint, Shuffle, Magnet, ExtraTime. Other tests index into the lists by that order.
  const std::vector<PowerUpDTO> threeEach = {
      {PowerUpTypes::Hint, 3}, {PowerUpTypes::Shuffle, 3}, {PowerUpTypes::Magnet, 3}, {PowerUpTypes::ExtraTime, 3}};
  EXPECT_EQ(u.GetPowerUpList(), threeEach);
  // A new stock counts as a gain still to be reported, so the companion list starts equal to the
  // stock rather than at zero.
  EXPECT_EQ(u.GetPowerUpListDelta(), threeEach);
  const std::vector<PowerUpUsageDTO> noneUsed = {
      {PowerUpTypes::Hint, 0}, {PowerUpTypes::Shuffle, 0}, {PowerUpTypes::Magnet, 0}, {PowerUpTypes::ExtraTime, 0}};
  EXPECT_EQ(u.GetPowerUpUsageList(), noneUsed);
  EXPECT_EQ(u.GetPowerUpUsageListDelta(), noneUsed);
  // The required level is the next multiple of five strictly above the current level; a new
  // profile is at level 1, which gives 5.
  EXPECT_EQ(u.GetReachLevelQuest()->requiredLevel, 5);
  EXPECT_EQ(*u.GetCollectStarQuestQuest(), (CollectStarQuestDTO{1000, 0}));
  EXPECT_EQ(u.GetSkinInventory(), std::vector<SkinTypes>{SkinTypes::Skin1});
  EXPECT_EQ(u.GetSkinInventoryDelta(), std::vector<SkinTypes>{SkinTypes::Skin1});
  EXPECT_EQ(u.GetPairMatchPackInventory(), std::vector<PairMatchPacks>{PairMatchPacks::Default});
  EXPECT_EQ(u.GetSprayPaletteInventory().size(), 5u);
  ASSERT_TRUE(u.GetTournamentData().has_value());
  // The record exists but is blank. Code that reads it can rely on the optional having a value and
  // has to look at the id to tell whether a tournament is set.
  EXPECT_TRUE(u.GetTournamentData()->tournamentBaseId.empty());
  ASSERT_TRUE(u.GetGuildData().has_value());
  ASSERT_TRUE(u.GetGuildTournamentData().has_value());
  // The date is written day-month-year with leading zeros, and it comes from the same fixed clock
  // as the timestamp on the next line.
  EXPECT_EQ(u.GetFirstOpenDate(), "01-01-2026");
  EXPECT_EQ(u.GetFirstOpenTimestamp(), kNow);
  EXPECT_EQ(u.GetUserLevel(), 1);
  // The starting level is itself recorded as reached, so the list of levels is never empty after a
  // first start.
  EXPECT_EQ(u.GetLevelsDelta(), std::vector<std::int32_t>{1});

  // Both copies hold the same text; the hash is over the pepper, the local salt and that text.
  ASSERT_TRUE(Preferences::HasKey("current_user"));
  const std::string text = Preferences::GetString("current_user");
  // The expected hash is computed from the text as stored, not from a profile serialized again, so
  // a mismatch means the entry and its hash were not written from the same text.
  EXPECT_EQ(Preferences::GetString("current_user_hash"), HashStringHelper::GetSha256Hash(text, kSalt));
  // A SHA-256 digest is 32 bytes, which makes 64 characters in hexadecimal.
  EXPECT_EQ(Preferences::GetString("current_user_hash").size(), 64u);
  EXPECT_EQ(PersistentFiles::ReadAllText("current_user").value_or(""), text);
  EXPECT_EQ(u.GetCurrentUserPath(), (w.world.DataDir() / "current_user").string());
  // The first start is flushed to disk at once.
  EXPECT_FALSE(Preferences::Store().IsDirty());
}

// The first world closes at the end of the inner block, before the second one opens the same
// directory. No frame runs after the setters, so the values can reach the second world only
// because closing the first writes the pending save.
TEST(UserControllerStartTest, RestartLoadsTheSameProfile) {
  testing_support::TempDir dir;
  std::string nickname;
  {
    // The directory belongs to the test rather than to the world, so its files outlive the first
    // world and the second start finds them.
    ProfileWorld w({.dataDir = dir.Path().string()});
    UserController& u = w.Start();
    u.SetGold(321);
    u.SetUserLevel(4);
    nickname = u.GetNickname();
  }
  ProfileWorld w({.dataDir = dir.Path().string()});
  UserController& u = w.Start();
  EXPECT_EQ(u.GetGold(), 321);
  EXPECT_EQ(u.GetUserLevel(), 4);
  EXPECT_EQ(u.GetNickname(), nickname);
  // The companion travels with the profile. 321 gold was gained and not yet reported, so the
  // restart must bring back both the total and the 321 still to report.
  EXPECT_EQ(u.GetGoldDelta(), 321);
}

// Whatever the start loaded (the decision itself is UserStore's) is written back in the current
// form at once: both copies agree and the hash matches, so an earlier edition's entry is read
// only once and a damaged copy is replaced.
TEST(UserControllerStartTest, TheLoadedProfileIsWrittenBackInTheCurrentForm) {
  using testing_support::StoredEntry;
  using testing_support::StoredFile;
  // Six entry states times three file states give 18 starts, each in its own world so that nothing
  // staged for one combination is seen by the next. The trace prints the two enumerators as
  // numbers, such as "1/2", to tell which combination failed.
  for (StoredEntry entry : {StoredEntry::None, StoredEntry::GoodPair, StoredEntry::WrongHash, StoredEntry::Legacy,
                            StoredEntry::DamagedLegacy, StoredEntry::HashedGarbage}) {
    for (StoredFile file : {StoredFile::None, StoredFile::Good, StoredFile::Broken}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(entry)) + "/" + std::to_string(static_cast<int>(file)));
      ProfileWorld w;
      // Staged after the world is built and before Start, since Start is the call that reads the
      // copies.
      testing_support::StageStoredCopies(entry, file);
      UserController& u = w.Start();
      const std::string stored = Preferences::GetString("current_user");
      EXPECT_EQ(Preferences::GetString("current_user_hash"), HashStringHelper::GetSha256Hash(stored, kSalt));
      EXPECT_EQ(PersistentFiles::ReadAllText("current_user").value_or(""), stored);
      // Compared with the gold in memory rather than with a fixed number, because which copy wins
      // differs between combinations. What has to hold in all of them is that the stored text
      // describes the profile in use.
      EXPECT_EQ(ParseUser(stored)->Gold, u.GetGold());
      EXPECT_FALSE(Preferences::Store().IsDirty());
    }
  }
}

TEST(UserControllerStartTest, StoredTextsBeyondTheLimitsAreKeptAsideNotLoaded) {
  // Valid JSON that a damaged disk or a curious player could leave: too deep or too large for a
  // profile. Neither copy is loaded; both are kept aside and a new profile starts.
  const std::string deep = "{\"Gold\":5,\"x\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  // The name alone is as long as the byte limit, so the 15 characters of JSON around it put the
  // text just over. It follows the limit if that constant changes.
  const std::string large = "{\"Nickname\":\"" + std::string(engine::JsonLimits::kDefaultMaxBytes, 'n') + "\"}";
  // One pair of stored copies and the outcome expected from a start. The copies are whole texts,
  // so a row can describe an entry alone, a file alone, or both together.
  struct Case {
    const char* name;
    std::string entry;  // stored with its hash; empty: none
    std::string file;   // empty: none
    // Part of the log message that must name why the copy was refused. Text that is too deep and a
    // file that is too large are reported differently.
    const char* reason;
    // True when the file is good and its profile must be loaded although the entry was refused. It
    // selects the expected gold and tells whether the file should have been moved aside.
    bool fileWins;
  };
  // The deep text nests 100,000 arrays inside an object, far beyond the 64 levels allowed. The
  // last row matters most: a refused entry must not stop the start from using the good file, so
  // the 200 gold in it survives.
  const Case cases[] = {
      {"deep entry", deep, "", "nested deeper than 64 levels", false},
      {"deep file", "", deep, "nested deeper than 64 levels", false},
      {"large file", "", large, "cannot be read", false},
      {"deep entry, good file", deep, ProfileJson(200), "nested deeper than 64 levels", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileWorld w;
    if (!c.entry.empty()) ProfileWorld::StoreEntry(c.entry);
    if (!c.file.empty()) ProfileWorld::StoreFile(c.file);
    UserController& u = w.Start();
    // With no usable copy a new profile starts, and that holds 0 gold. The good file was built
    // with 200, so the number alone tells which way the start went.
    EXPECT_EQ(u.GetGold(), c.fileWins ? 200 : 0);
    EXPECT_TRUE(w.world.HasLog(c.reason)) << c.reason;
    if (!c.entry.empty()) {
      // The refused entry is kept unchanged under a second key, so its content can still be looked
      // at after the main key has been overwritten by the new profile.
      EXPECT_EQ(Preferences::GetString("current_user.corrupt"), c.entry);
    }
    if (!c.file.empty() && !c.fileWins) {
      // Comparing sizes keeps a failure message to two numbers, where comparing the texts would
      // print them whole. A missing file reads as empty and so fails the check.
      EXPECT_EQ(PersistentFiles::ReadAllText("current_user.corrupt").value_or("").size(), c.file.size());
    }
    // The profile in use is written back in its sound form.
    EXPECT_EQ(PersistentFiles::ReadAllText("current_user").value_or(""), Preferences::GetString("current_user"));
  }
}

// The stored time at which lives are full is limited to a distance from now that depends on the
// group: 9000 seconds (2.5 hours) in group 0 and 18000 seconds (5 hours) in group 1. A time within
// the limit, or exactly at it, stays as it is.
TEST(UserControllerStartTest, FullLifeTimeIsCappedByTheLifeGroup) {
  struct Case {
    int energyGroup;
    std::int32_t stored;
    std::int32_t expected;
  };
  // First row: four hours is 14400 seconds, over the 9000 of group 0, so the time is cut to kNow +
  // 9000 and the companion becomes -5400. Second row: the same 14400 fits within the 18000 of
  // group 1 and stays. Third row: six hours is 21600 and is cut by 3600. Last row: a time exactly
  // at the limit changes by 0.
  const Case cases[] = {
      {0, kNow + 4 * 3600, kNow + 9000},
      {1, kNow + 4 * 3600, kNow + 4 * 3600},
      {1, kNow + 6 * 3600, kNow + 18000},
      {0, kNow + 9000, kNow + 9000},
  };
  for (const Case& c : cases) {
    ProfileWorld w;
    ProfileWorld::StoreEntry(ProfileJson(0, [&](User& u) {
      u.EnergyABStatus = c.energyGroup;
      u.FullLifeTimestamp = c.stored;
    }));
    UserController& u = w.Start();
    EXPECT_EQ(u.GetFullLifeTimestamp(), c.expected) << c.energyGroup << " " << c.stored - kNow;
    // Cutting the time goes through the companion like any other change, so the reduction is
    // reported too and is not merely a local correction.
    EXPECT_EQ(u.GetFullLifeTimestampDelta(), c.expected - c.stored);
  }
}

// A start gives the profile a level quest and a star quest if it lacks them. The level quest aims
// at the next multiple of five, and the star quest takes its progress from the first number of the
// older DestroyBricksQuest record when there is one.
TEST(UserControllerStartTest, QuestsAreSeededFromLevelAndArcadeQuest) {
  struct Case {
    std::int32_t level;
    std::optional<DestroyBricksQuestDTO> bricks;
    std::int32_t requiredLevel;
    std::int32_t currentStars;
  };
  // Level 7 gives 10, while level 10 gives 15, because the target has to lie above the current
  // level or the quest would be complete from its start. Progress of 40 is carried over as 40, and
  // a negative -7 becomes 0.
  const Case cases[] = {
      {7, std::nullopt, 10, 0},
      {10, std::nullopt, 15, 0},
      {1, DestroyBricksQuestDTO{40, 3}, 5, 40},
      {3, DestroyBricksQuestDTO{-7, 0}, 5, 0},
  };
  for (const Case& c : cases) {
    ProfileWorld w;
    ProfileWorld::StoreEntry(ProfileJson(0, [&](User& u) {
      u.Level = c.level;
      u.DestroyBricksQuest = c.bricks;
    }));
    UserController& u = w.Start();
    EXPECT_EQ(u.GetReachLevelQuest()->requiredLevel, c.requiredLevel) << c.level;
    EXPECT_EQ(u.GetCollectStarQuestQuest()->currentStarAmount, c.currentStars) << c.level;
    // The goal is 1000 whatever the older record held; its second number is not carried into the
    // star quest.
    EXPECT_EQ(u.GetCollectStarQuestQuest()->requiredStarAmount, 1000);
  }
}

// The stock's companion is seeded with +3 each only together with a stock created at this start;
// once an upload emptied it, a restart must not report the starting power-ups again.
TEST(UserControllerStartTest, PowerUpCompanionIsSeededOnlyWithANewStock) {
  {
    ProfileWorld w;
    ProfileWorld::StoreEntry(ProfileJson(0, [](User& u) {
      // A stock that already has entries is taken as it is. The two missing types are not added,
      // and the empty companion stays empty because nothing was gained at this start.
      u.PowerUpList = {{PowerUpTypes::Hint, 1}, {PowerUpTypes::Shuffle, 7}};
      u.PowerUpListDelta = {};
    }));
    UserController& u = w.Start();
    EXPECT_TRUE(u.GetPowerUpListDelta().empty());
    EXPECT_EQ(u.GetPowerUpList().size(), 2u);
  }
  {
    ProfileWorld w;
    ProfileWorld::StoreEntry(ProfileJson(0, [](User& u) {
      // With no stock at all the start creates one, so this time both lists are filled with 3 of
      // each type.
      u.PowerUpList = {};
      u.PowerUpListDelta = {};
    }));
    UserController& u = w.Start();
    ASSERT_EQ(u.GetPowerUpListDelta().size(), 4u);
    // Index 2 is Magnet because a new stock lists its types in a fixed order.
    EXPECT_EQ(u.GetPowerUpListDelta()[2], (PowerUpDTO{PowerUpTypes::Magnet, 3}));
    // The seeded companion reached the stored copy with the stock.
    auto stored = ParseUser(Preferences::GetString("current_user"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->PowerUpListDelta.size(), 4u);
  }
}

TEST(UserControllerStartTest, ClearUserStartsANewProfileWithoutANewLoadEvent) {
  ProfileWorld w;
  ProfileWorld::StoreEntry(ProfileJson(900, [](User& u) { u.Level = 30; }));
  UserController& u = w.Start();
  ASSERT_EQ(u.GetUserLevel(), 30);
  int loadedEvents = 0;
  // Subscribed after Start, so the event of the first load is not counted and anything recorded
  // here must come from ClearUser.
  u.OnUserDataLoaded.Subscribe([&] { ++loadedEvents; });
  u.ClearUser();
  w.world.Step();  // the frame's save
  // The profile counts as loaded right through the reset. Code that waits for loading is not sent
  // back to waiting, and listeners do not run their start-up work a second time.
  EXPECT_TRUE(u.IsUserDataLoaded());
  EXPECT_EQ(loadedEvents, 0);
  // Level 30 and 900 gold are gone and the defaults are filled in again, including the four
  // power-up types, just as at a first start.
  EXPECT_EQ(u.GetUserLevel(), 1);
  EXPECT_EQ(u.GetGold(), 0);
  EXPECT_EQ(u.GetPowerUpList().size(), 4u);
  // Both copies are checked, because an old profile left in either one could come back at the next
  // start.
  auto stored = ParseUser(PersistentFiles::ReadAllText("current_user").value_or(""));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Level, 1);
  EXPECT_EQ(ParseUser(Preferences::GetString("current_user"))->Level, 1);
}

// Uses w.user without calling Start, so no profile has been loaded. Writing at this point would
// replace the stored player with an empty profile, so even a forced save is refused and logged as
// an error, the entry keeps its 100 gold and no file appears.
TEST(UserControllerStartTest, NothingIsSavedBeforeTheProfileIsLoaded) {
  ProfileWorld w;
  ProfileWorld::StoreEntry(ProfileJson(100));
  w.user->SaveUserDataToLocal(true);
  EXPECT_EQ(ParseUser(Preferences::GetString("current_user"))->Gold, 100);
  EXPECT_FALSE(PersistentFiles::Exists("current_user"));
  EXPECT_GE(w.world.CountLog(LogType::Error, "before the profile was loaded"), 1);
}

TEST(UserControllerStartTest, FirstOpenDateIsTheUtcDate) {
  ProfileWorld w;
  w.world.SetUtcSeconds(1772323199);  // 2026-02-28T23:59:59Z
  // The clock is one second before midnight UTC and local time is an hour ahead, already 1 March
  // at 00:59:59. The result must still be 28 February, so the offset has no influence on the date.
  w.world.Clock().SetFixedOffset(3600);
  EXPECT_EQ(w.user->GetUTCFirstOpenDateTime(), "28-02-2026");
}

// ---- Setters -----------------------------------------------------------------------------------

enum class Save { None, Plain, Forced };

// Everything one setter call does, observed from outside.
struct SetterCase {
  const char* name;
  std::function<void(UserController&)> prepare;  // brings the old value in place (may be null)
  // The one call under test. Saves, flags and events are judged on what happens from here on.
  std::function<void(UserController&)> act;
  // Reads the field back as text, so that numbers, switches, enumerators and records can share one
  // table and one comparison.
  std::function<std::string(UserController&)> read;
  std::string expected;
  std::function<std::int64_t(UserController&)> companion;  // null: the field has none
  // The change in the companion caused by the call, not its final value. If preparing adds 100 and
  // the call adds 40, this is 40.
  std::int64_t companionChange;
  // None means that neither copy may change. Plain and Forced are checked alike here, since the
  // two look the same from outside whenever the profile really changed; how they differ is tested
  // with UserControllerSaveTest.
  Save save;
  // The single flag the call must leave in the list. No value means the list must stay empty, so a
  // setter that begins to raise a flag fails its row until the table says so.
  std::optional<SyncFlagEnum> flag;
  std::string event;  // "Name(argument)"; empty: no event
};

// Starts one world per test and records the profile's events as text, so that a whole table of
// setters can run against it. Check puts the profile back to its first state before each row,
// which makes rows independent of their order.
class UserControllerSetterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u = &w.Start();
    // Taken straight after the start, before a test touches the profile. The text and its hash are
    // kept together, because restoring one without the other would leave an entry that does not
    // match its hash.
    pristineEntry = Preferences::GetString("current_user");
    pristineHash = Preferences::GetString("current_user_hash");
    auto record = [this](std::string text) { events.push_back(std::move(text)); };
    // Builds a listener that writes "Name(value)". The name is kept as a plain pointer and read
    // when the event arrives, so it has to be a string literal or something that lives as long as
    // the subscription.
    auto num = [record](const char* name) {
      return [record, name](std::int32_t v) { record(std::string(name) + "(" + std::to_string(v) + ")"); };
    };
    // The same for events that carry text. The argument is recorded exactly as sent, which is how
    // the tables notice a getter and an event that differ in letter case.
    auto str = [record](const char* name) {
      return [record, name](const std::string& v) { record(std::string(name) + "(" + v + ")"); };
    };
    u->OnGoldUpdated.Subscribe(num("OnGoldUpdated"));
    u->OnDiamondUpdated.Subscribe(num("OnDiamondUpdated"));
    u->OnCollectedBonusUpdated.Subscribe(num("OnCollectedBonusUpdated"));
    u->OnRewardedVideoRemainingLimitChanged.Subscribe(num("OnRewardedVideoRemainingLimitChanged"));
    u->OnGuildStarChestEndTimestampUpdated.Subscribe(num("OnGuildStarChestEndTimestampUpdated"));
    u->OnGuildTournamentEndTimestampUpdated.Subscribe(num("OnGuildTournamentEndTimestampUpdated"));
    u->OnNicknameChanged.Subscribe(str("OnNicknameChanged"));
    u->OnDeviceUniqueIdChanged.Subscribe(str("OnDeviceUniqueIdChanged"));
    u->OnFacebookIdChanged.Subscribe(str("OnFacebookIdChanged"));
    u->OnGameCenterIdChanged.Subscribe(str("OnGameCenterIdChanged"));
    u->OnGooglePlayGameIdChanged.Subscribe(str("OnGooglePlayGameIdChanged"));
    u->OnCountryCodeChanged.Subscribe(str("OnCountryCodeChanged"));
    u->OnReferrerUserIdChanged.Subscribe(str("OnReferrerUserIdChanged"));
    // This event has no argument and is recorded with empty brackets, so it still differs from the
    // empty string that means no event at all.
    u->OnLifeInventoryUpdated.Subscribe([record] { record("OnLifeInventoryUpdated()"); });
    u->OnCurrentInAppOfferTypeChanged.Subscribe([record](InAppOfferTypes t) {
      record("OnCurrentInAppOfferTypeChanged(" + std::to_string(static_cast<int>(t)) + ")");
    });
    u->OnCurrentSpecialOfferTypeChanged.Subscribe([record](SpecialOfferTypes t) {
      record("OnCurrentSpecialOfferTypeChanged(" + std::to_string(static_cast<int>(t)) + ")");
    });
  }

  // Runs one row: restore the first profile, prepare, clear what preparing left behind, call the
  // setter, run one frame, then compare the value, the companion, the stored copies, the flags and
  // the events. The order of the clearing steps matters, since whatever preparing leaves would
  // otherwise be blamed on the call under test.
  void Check(const SetterCase& c) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same freshly started profile.
    Preferences::SetString("current_user", pristineEntry);
    Preferences::SetString("current_user_hash", pristineHash);
    // Replaces the profile in memory with the restored entry. The subscriptions from SetUp stay in
    // place, as the controller itself is not created again.
    u->LoadUserDataFromLocal();
    if (c.prepare) c.prepare(*u);
    // Clears the flags raised by preparing, so a flag found later was raised by the call itself. A
    // flag already in the list is not added twice and would hide a setter that raises none.
    u->SetSyncFlagEnumList({});
    // Brings the preference store to a state with nothing waiting. Without this the restored entry
    // would keep it dirty, and rows that expect no save would fail at the IsDirty check.
    ASSERT_TRUE(Preferences::Save());
    events.clear();
    // A save rewrites the file copy, so its absence afterwards means no save.
    PersistentFiles::Delete("current_user");
    const std::string entryBefore = Preferences::GetString("current_user");
    // Read after preparing, so whatever preparing added to the companion drops out of the
    // difference.
    const std::int64_t companionBefore = c.companion ? c.companion(*u) : 0;

    c.act(*u);
    // The setter only asks for a save. The frame's end is what writes it, so checking before this
    // step would find the old copies.
    w.world.Step();  // the frame's save

    EXPECT_EQ(c.read(*u), c.expected);
    if (c.companion) {
      EXPECT_EQ(c.companion(*u) - companionBefore, c.companionChange);
    }
    const std::string entryAfter = Preferences::GetString("current_user");
    switch (c.save) {
      case Save::None:
        // The entry, the file and the store's dirty mark are all checked, since a save could show
        // in just one of them.
        EXPECT_EQ(entryAfter, entryBefore);
        EXPECT_FALSE(PersistentFiles::Exists("current_user"));
        EXPECT_FALSE(Preferences::Store().IsDirty());
        break;
      case Save::Plain:
      case Save::Forced: {
        // A missing file reads as "missing", which cannot equal the entry, so an absent copy fails
        // rather than passing by accident.
        EXPECT_EQ(PersistentFiles::ReadAllText("current_user").value_or("missing"), entryAfter);
        // Plain or forced, the preference copy is on disk too, so it is never older than the file.
        EXPECT_FALSE(Preferences::Store().IsDirty());
        // Reads the preference file itself and not the store in memory. GetString would return the
        // new text even if it had not been flushed.
        auto onDisk = engine::ParseJson(PersistentFiles::ReadAllText("preferences.json").value_or(""));
        ASSERT_TRUE(onDisk.has_value());
        EXPECT_EQ(onDisk->value("current_user", std::string("missing")), entryAfter);
        break;
      }
    }
    if (c.flag) {
      // Compares the whole list, so an additional flag or a duplicate fails as well as a missing
      // one.
      EXPECT_EQ(u->GetSyncFlagEnumList(), std::vector<SyncFlagEnum>{*c.flag});
      // The flag reached the disk together with the change.
      auto stored = ParseUser(entryAfter);
      ASSERT_TRUE(stored.has_value());
      EXPECT_EQ(stored->SyncFlagEnumList, std::vector<SyncFlagEnum>{*c.flag});
    } else {
      EXPECT_TRUE(u->GetSyncFlagEnumList().empty());
    }
    if (c.event.empty()) {
      EXPECT_TRUE(events.empty()) << (events.empty() ? "" : events[0]);
    } else {
      // Exactly one event with exactly this argument. A setter that announces itself twice, or
      // sends the new total where the change is expected, fails here.
      EXPECT_EQ(events, std::vector<std::string>{c.event});
    }
  }

  // First among the members, so it is built before the others and destroyed after them. The
  // pointer below refers to an object in this world and does not own it.
  ProfileWorld w;
  UserController* u = nullptr;
  std::vector<std::string> events;
  std::string pristineEntry;
  std::string pristineHash;
};

using R = std::function<std::string(UserController&)>;
using C = std::function<std::int64_t(UserController&)>;
// The helpers from here on turn a getter, given as a pointer to a member function, into the reader
// a table row needs. Numbers go through std::to_string, which prints a float with six decimals
// (1.5 becomes "1.500000"), so rows with fractions build their expected text the same way.
template <class Getter>
R Num(Getter g) {
  return [g](UserController& u) { return std::to_string((u.*g)()); };
}
// Makes a std::string of its own from whatever the getter returns, so the reader's result does not
// depend on the profile staying unchanged.
template <class Getter>
R Text(Getter g) {
  return [g](UserController& u) { return std::string((u.*g)()); };
}
// Enumerators are compared by number, so a row's expected text is the enumerator's value and not
// necessarily the digit in its name.
template <class Getter>
R Enum(Getter g) {
  return [g](UserController& u) { return std::to_string(static_cast<int>((u.*g)())); };
}
template <class Getter>
R Flag(Getter g) {
  return [g](UserController& u) { return std::string((u.*g)() ? "true" : "false"); };
}
// Widened to 64 bits, so that Check subtracts two companions without overflowing even when they
// lie at opposite ends of the 32-bit range.
template <class Getter>
C Comp(Getter g) {
  return [g](UserController& u) { return static_cast<std::int64_t>((u.*g)()); };
}

// None of these fields has a companion, and all are saved plainly. Country and CountryCode are
// read back in lower case, while the event of CountryCode carries the text as given: "TR" is sent,
// "tr" is read. Identifiers that belong to the account raise the Default flag and an event;
// TrackerType and AdId raise neither.
TEST_F(UserControllerSetterTest, TextSetters) {
  using U = UserController;
  // clang-format off
  const SetterCase cases[] = {
      {"TrackerType", nullptr, [](U& u) { u.SetTrackerType("Google"); }, Text(&U::GetTrackerType), "Google", nullptr, 0, Save::Plain, {}, ""},
      {"AdId", nullptr, [](U& u) { u.SetAdId("ad-1"); }, Text(&U::GetAdId), "ad-1", nullptr, 0, Save::Plain, {}, ""},
      {"DeviceUniqueId", nullptr, [](U& u) { u.SetDeviceUniqueId("dev-1"); }, Text(&U::GetDeviceUniqueId), "dev-1", nullptr, 0, Save::Plain, SyncFlagEnum::Default, "OnDeviceUniqueIdChanged(dev-1)"},
      {"FacebookId", nullptr, [](U& u) { u.SetFacebookId("fb"); }, Text(&U::GetFacebookId), "fb", nullptr, 0, Save::Plain, SyncFlagEnum::Default, "OnFacebookIdChanged(fb)"},
      {"GameCenterId", nullptr, [](U& u) { u.SetGameCenterId("gc"); }, Text(&U::GetGameCenterId), "gc", nullptr, 0, Save::Plain, SyncFlagEnum::Default, "OnGameCenterIdChanged(gc)"},
      {"GooglePlayGamesId", nullptr, [](U& u) { u.SetGooglePlayGamesId("gp"); }, Text(&U::GetGooglePlayGamesId), "gp", nullptr, 0, Save::Plain, SyncFlagEnum::Default, "OnGooglePlayGameIdChanged(gp)"},
      {"Nickname", nullptr, [](U& u) { u.SetNickname("Bob"); }, Text(&U::GetNickname), "Bob", nullptr, 0, Save::Plain, SyncFlagEnum::Nickname, "OnNicknameChanged(Bob)"},
      {"Country", nullptr, [](U& u) { u.SetCountry("Turkey"); }, Text(&U::GetCountry), "turkey", nullptr, 0, Save::Plain, SyncFlagEnum::Country, ""},
      {"CountryCode", nullptr, [](U& u) { u.SetCountryCode("TR"); }, Text(&U::GetCountryCode), "tr", nullptr, 0, Save::Plain, SyncFlagEnum::Country, "OnCountryCodeChanged(TR)"},
      {"ReferrerUserId", nullptr, [](U& u) { u.SetReferrerUserId("ref"); }, Text(&U::GetReferrerUserId), "ref", nullptr, 0, Save::Plain, {}, "OnReferrerUserIdChanged(ref)"},
      {"LastClaimedGuildStarChestId", nullptr, [](U& u) { u.SetLastClaimedGuildStarChestId("c1"); }, Text(&U::GetLastClaimedGuildStarChestId), "c1", nullptr, 0, Save::Plain, {}, ""},
      {"LastJoinedGuildTournamentId", nullptr, [](U& u) { u.SetLastJoinedGuildTournamentId("t1"); }, Text(&U::GetLastJoinedGuildTournamentId), "t1", nullptr, 0, Save::Plain, {}, ""},
      {"LastFyberOfferWallTransactionId", nullptr, [](U& u) { u.SetLastFyberOfferWallTransactionId("x"); }, Text(&U::GetLastFyberOfferWallTransactionId), "x", nullptr, 0, Save::Plain, {}, ""},
  };
  // clang-format on
  for (const SetterCase& c : cases) Check(c);
}

// A companion receives the change really applied, after limits: 14 helps plus 3 stop at 15, which
// is a change of 1. Gold events carry only gains, so going from 250 to 100 sends 0, while diamond
// events carry losses too (8 to 5 sends -3). Sums stop at the 32-bit maximum: 2147483000 plus 2000
// gives 2147483647, a change of 647. LevelSizeDifficultyTier is stored as 15 but read as 10, since
// its limit applies on reading.
TEST_F(UserControllerSetterTest, CounterSetters) {
  using U = UserController;
  // clang-format off
  const SetterCase cases[] = {
      {"IncreaseSessionCount", nullptr, [](U& u) { u.IncreaseSessionCount(); }, Num(&U::GetSessionCount), "1", Comp(&U::GetSessionCountDelta), 1, Save::Forced, {}, ""},
      {"SetRewardedShowCount", nullptr, [](U& u) { u.SetRewardedShowCount(4); }, Num(&U::GetRewardedShowCount), "4", nullptr, 0, Save::None, {}, ""},
      {"SetTotalPlayTime", nullptr, [](U& u) { u.SetTotalPlayTime(300); }, Num(&U::GetTotalPlayTime), "300", nullptr, 0, Save::Forced, {}, ""},
      {"SetUserHighScore", nullptr, [](U& u) { u.SetUserHighScore(500); }, Num(&U::GetUserHighScore), "500", Comp(&U::GetUserHighScoreDelta), 500, Save::Plain, SyncFlagEnum::LevelProgress, ""},
      {"SetUserCurrentScore", nullptr, [](U& u) { u.SetUserCurrentScore(70); }, Num(&U::GetUserCurrentScore), "70", Comp(&U::GetCurrentScoreDelta), 70, Save::Plain, {}, ""},
      {"ResetUserCurrentScore", [](U& u) { u.SetUserCurrentScore(70); }, [](U& u) { u.ResetUserCurrentScore(); }, Num(&U::GetUserCurrentScore), "0", Comp(&U::GetCurrentScoreDelta), -70, Save::Plain, {}, ""},
      {"SetGold down from 250", [](U& u) { u.SetGold(250); }, [](U& u) { u.SetGold(100); }, Num(&U::GetGold), "100", Comp(&U::GetGoldDelta), -150, Save::Forced, SyncFlagEnum::Gold, "OnGoldUpdated(0)"},
      {"AddGold", [](U& u) { u.SetGold(100); }, [](U& u) { u.AddGold(40); }, Num(&U::GetGold), "140", Comp(&U::GetGoldDelta), 40, Save::Forced, SyncFlagEnum::Gold, "OnGoldUpdated(40)"},
      {"ConsumeGold below 0", [](U& u) { u.SetGold(10); }, [](U& u) { u.ConsumeGold(30); }, Num(&U::GetGold), "-20", Comp(&U::GetGoldDelta), -30, Save::Forced, SyncFlagEnum::Gold, "OnGoldUpdated(0)"},
      {"SetGold to the same value", [](U& u) { u.SetGold(250); }, [](U& u) { u.SetGold(250); }, Num(&U::GetGold), "250", Comp(&U::GetGoldDelta), 0, Save::Forced, SyncFlagEnum::Gold, "OnGoldUpdated(0)"},
      {"SetDiamond", [](U& u) { u.SetDiamond(8); }, [](U& u) { u.SetDiamond(5); }, Num(&U::GetDiamond), "5", Comp(&U::GetDiamondDelta), -3, Save::Forced, SyncFlagEnum::Diamond, "OnDiamondUpdated(-3)"},
      {"AddDiamond", nullptr, [](U& u) { u.AddDiamond(2); }, Num(&U::GetDiamond), "2", Comp(&U::GetDiamondDelta), 2, Save::Forced, SyncFlagEnum::Diamond, "OnDiamondUpdated(2)"},
      {"ConsumeDiamond", [](U& u) { u.SetDiamond(1); }, [](U& u) { u.ConsumeDiamond(3); }, Num(&U::GetDiamond), "-2", Comp(&U::GetDiamondDelta), -3, Save::Forced, SyncFlagEnum::Diamond, "OnDiamondUpdated(-3)"},
      {"SetWinSequence below 0", [](U& u) { u.SetWinSequence(4); }, [](U& u) { u.SetWinSequence(-3); }, Num(&U::GetWinSequence), "0", Comp(&U::GetWinSequenceDelta), -4, Save::Forced, {}, ""},
      {"SetLastRetentionSendDay", nullptr, [](U& u) { u.SetLastRetentionSendDay(3); }, Num(&U::GetLastRetentionSendDay), "3", nullptr, 0, Save::Plain, {}, ""},
      {"SetLastPurchaseTimestamp", nullptr, [](U& u) { u.SetLastPurchaseTimestamp(1000); }, Num(&U::GetLastPurchaseTimestamp), "1000", Comp(&U::GetLastPurchaseTimestampDelta), 1000, Save::Plain, {}, ""},
      {"SetLastSpecialOfferPurchaseYear", nullptr, [](U& u) { u.SetLastSpecialOfferPurchaseYear(2025); }, Num(&U::GetLastSpecialOfferPurchaseYear), "2025", nullptr, 0, Save::Plain, {}, ""},
      {"SetFullLifeTimestamp", nullptr, [](U& u) { u.SetFullLifeTimestamp(kNow + 60); }, Num(&U::GetFullLifeTimestamp), std::to_string(kNow + 60), Comp(&U::GetFullLifeTimestampDelta), kNow + 60, Save::Forced, SyncFlagEnum::Life, ""},
      {"SetInfiniteLifeTimestamp", nullptr, [](U& u) { u.SetInfiniteLifeTimestamp(77); }, Num(&U::GetInfiniteLifeTimestamp), "77", Comp(&U::GetInfiniteLifeTimestampDelta), 77, Save::Forced, SyncFlagEnum::Life, ""},
      {"SetFreeGoldNextClaimTimestamp", nullptr, [](U& u) { u.SetFreeGoldNextClaimTimestamp(9); }, Num(&U::GetFreeGoldNextClaimTimestamp), "9", Comp(&U::GetFreeGoldNextClaimTimestampDelta), 9, Save::Plain, {}, ""},
      {"SetDailyRewardLastClaimTimestamp", nullptr, [](U& u) { u.SetDailyRewardLastClaimTimestamp(5); }, Num(&U::GetDailyRewardLastClaimTimestamp), "5", nullptr, 0, Save::Forced, {}, ""},
      {"SetWheelOfFortuneLastClaimTimestamp", nullptr, [](U& u) { u.SetWheelOfFortuneLastClaimTimestamp(6); }, Num(&U::GetWheelOfFortuneLastClaimTimestamp), "6", nullptr, 0, Save::Forced, {}, ""},
      {"SetGuildHelpNextRequestTimestamp", nullptr, [](U& u) { u.SetGuildHelpNextRequestTimestamp(11); }, Num(&U::GetGuildHelpNextRequestTimestamp), "11", Comp(&U::GetGuildHelpNextRequestTimestampDelta), 11, Save::Forced, {}, ""},
      {"SetGuildSendHelpNextResetTimestamp", nullptr, [](U& u) { u.SetGuildSendHelpNextResetTimestamp(12); }, Num(&U::GetGuildSendHelpNextResetTimestamp), "12", Comp(&U::GetGuildSendHelpNextResetTimestampDelta), 12, Save::Forced, {}, ""},
      {"SetGuildSendHelpCount", nullptr, [](U& u) { u.SetGuildSendHelpCount(2); }, Num(&U::GetGuildSendHelpCount), "2", Comp(&U::GetGuildSendHelpCountDelta), 2, Save::Plain, {}, ""},
      {"IncreaseGuildSendHelpCount capped at 15", [](U& u) { u.SetGuildSendHelpCount(14); }, [](U& u) { u.IncreaseGuildSendHelpCount(3); }, Num(&U::GetGuildSendHelpCount), "15", Comp(&U::GetGuildSendHelpCountDelta), 1, Save::Plain, {}, ""},
      {"SetGuildChestStarAmountDelta", nullptr, [](U& u) { u.SetGuildChestStarAmountDelta(4); }, Num(&U::GetGuildChestStarAmountDelta), "4", nullptr, 0, Save::Plain, {}, ""},
      {"AddGuildChestStarAmountDelta", [](U& u) { u.SetGuildChestStarAmountDelta(4); }, [](U& u) { u.AddGuildChestStarAmountDelta(3); }, Num(&U::GetGuildChestStarAmountDelta), "7", nullptr, 0, Save::Plain, {}, ""},
      {"SetGuildStarChestEndTimestamp", nullptr, [](U& u) { u.SetGuildStarChestEndTimestamp(88); }, Num(&U::GetGuildStarChestEndTimestamp), "88", nullptr, 0, Save::Forced, {}, "OnGuildStarChestEndTimestampUpdated(88)"},
      {"SetGuildTournamentStarAmountDelta", nullptr, [](U& u) { u.SetGuildTournamentStarAmountDelta(5); }, Num(&U::GetGuildTournamentStarAmountDelta), "5", nullptr, 0, Save::Plain, {}, ""},
      {"AddGuildTournamentStarAmountDelta", nullptr, [](U& u) { u.AddGuildTournamentStarAmountDelta(6); }, Num(&U::GetGuildTournamentStarAmountDelta), "6", nullptr, 0, Save::Plain, {}, ""},
      {"SetGuildTournamentEndTimestamp", nullptr, [](U& u) { u.SetGuildTournamentEndTimestamp(99); }, Num(&U::GetGuildTournamentEndTimestamp), "99", nullptr, 0, Save::Forced, {}, "OnGuildTournamentEndTimestampUpdated(99)"},
      {"SetSubscriptionEndTimestamp", nullptr, [](U& u) { u.SetSubscriptionEndTimestamp(13); }, Num(&U::GetSubscriptionEndTimestamp), "13", Comp(&U::GetSubscriptionEndTimestampDelta), 13, Save::Forced, {}, ""},
      {"SetSubscriptionRewardsClaimTimestamp", nullptr, [](U& u) { u.SetSubscriptionRewardsClaimTimestamp(14); }, Num(&U::GetSubscriptionRewardsClaimTimestamp), "14", Comp(&U::GetSubscriptionRewardsClaimTimestampDelta), 14, Save::Forced, {}, ""},
      {"SetInAppOfferEndTimestamp", nullptr, [](U& u) { u.SetInAppOfferEndTimestamp(15); }, Num(&U::GetInAppOfferEndTimestamp), "15", Comp(&U::GetInAppOfferEndTimestampDelta), 0, Save::Plain, {}, ""},
      {"SetRewardedVideoRemainingLimitCheckDay", nullptr, [](U& u) { u.SetRewardedVideoRemainingLimitCheckDay(20454); }, Num(&U::GetRewardedVideoRemainingLimitCheckDay), "20454", Comp(&U::GetRewardedVideoRemainingLimitCheckDayDelta), 20454, Save::Plain, {}, ""},
      {"SetRewardedVideoRemainingLimit", [](U& u) { u.SetRewardedVideoRemainingLimit(2); }, [](U& u) { u.SetRewardedVideoRemainingLimit(5); }, Num(&U::GetRewardedVideoRemainingLimit), "5", Comp(&U::GetRewardedVideoRemainingLimitDelta), 3, Save::Plain, {}, "OnRewardedVideoRemainingLimitChanged(3)"},
      {"DecreaseRewardedVideoRemainingLimit floored at 0", [](U& u) { u.SetRewardedVideoRemainingLimit(2); }, [](U& u) { u.DecreaseRewardedVideoRemainingLimit(4); }, Num(&U::GetRewardedVideoRemainingLimit), "0", Comp(&U::GetRewardedVideoRemainingLimitDelta), -2, Save::Plain, {}, "OnRewardedVideoRemainingLimitChanged(-2)"},
      {"SetRewardedReviveLastWatchDay", nullptr, [](U& u) { u.SetRewardedReviveLastWatchDay(3); }, Num(&U::GetRewardedReviveLastWatchDay), "3", Comp(&U::GetRewardedReviveLastWatchDayDelta), 3, Save::Plain, {}, ""},
      {"SetRewardedVideoShowCountPerDayCheckDay", nullptr, [](U& u) { u.SetRewardedVideoShowCountPerDayCheckDay(8); }, Num(&U::GetRewardedVideoShowCountPerDayCheckDay), "8", nullptr, 0, Save::Plain, {}, ""},
      {"SetRewardedVideoShowCountPerDay", nullptr, [](U& u) { u.SetRewardedVideoShowCountPerDay(2); }, Num(&U::GetRewardedVideoShowCountPerDay), "2", nullptr, 0, Save::Plain, {}, ""},
      {"IncreaseRewardedVideoShowCountPerDay", [](U& u) { u.SetRewardedVideoShowCountPerDay(2); }, [](U& u) { u.IncreaseRewardedVideoShowCountPerDay(); }, Num(&U::GetRewardedVideoShowCountPerDay), "3", nullptr, 0, Save::Plain, {}, ""},
      {"SetInterstitialShowCount", nullptr, [](U& u) { u.SetInterstitialShowCount(6); }, Num(&U::GetInterstitialShowCount), "6", nullptr, 0, Save::Plain, {}, ""},
      {"IncreaseInterstitialShowCount", nullptr, [](U& u) { u.IncreaseInterstitialShowCount(); }, Num(&U::GetInterstitialShowCount), "1", nullptr, 0, Save::Plain, {}, ""},
      {"SetInterstitialShowCountPerDayCheckDay", nullptr, [](U& u) { u.SetInterstitialShowCountPerDayCheckDay(4); }, Num(&U::GetInterstitialShowCountPerDayCheckDay), "4", nullptr, 0, Save::Plain, {}, ""},
      {"SetInterstitialShowCountPerDay", nullptr, [](U& u) { u.SetInterstitialShowCountPerDay(2); }, Num(&U::GetInterstitialShowCountPerDay), "2", nullptr, 0, Save::Plain, {}, ""},
      {"IncreaseInterstitialShowCountPerDay", nullptr, [](U& u) { u.IncreaseInterstitialShowCountPerDay(); }, Num(&U::GetInterstitialShowCountPerDay), "1", nullptr, 0, Save::Plain, {}, ""},
      {"SetRewardProgress", nullptr, [](U& u) { u.SetRewardProgress(5); }, Num(&U::GetRewardProgress), "5", Comp(&U::GetRewardProgressDelta), 5, Save::Forced, {}, ""},
      {"AddRewardProgress", [](U& u) { u.SetRewardProgress(5); }, [](U& u) { u.AddRewardProgress(2); }, Num(&U::GetRewardProgress), "7", Comp(&U::GetRewardProgressDelta), 2, Save::Forced, {}, ""},
      {"ResetRewardProgress", [](U& u) { u.SetRewardProgress(5); }, [](U& u) { u.ResetRewardProgress(); }, Num(&U::GetRewardProgress), "0", Comp(&U::GetRewardProgressDelta), -5, Save::Forced, {}, ""},
      {"SetBonusProgress", nullptr, [](U& u) { u.SetBonusProgress(3); }, Num(&U::GetBonusProgress), "3", Comp(&U::GetBonusProgressDelta), 3, Save::Forced, {}, ""},
      {"AddBonusProgress", nullptr, [](U& u) { u.AddBonusProgress(4); }, Num(&U::GetBonusProgress), "4", Comp(&U::GetBonusProgressDelta), 4, Save::Forced, {}, ""},
      {"ResetBonusProgress", [](U& u) { u.SetBonusProgress(3); }, [](U& u) { u.ResetBonusProgress(); }, Num(&U::GetBonusProgress), "0", Comp(&U::GetBonusProgressDelta), -3, Save::Forced, {}, ""},
      {"SetCollectedBonusCount", [](U& u) { u.SetCollectedBonusCount(2); }, [](U& u) { u.SetCollectedBonusCount(6); }, Num(&U::GetCollectedBonusCount), "6", Comp(&U::GetCollectedBonusCountDelta), 4, Save::Forced, {}, "OnCollectedBonusUpdated(4)"},
      {"AddCollectedBonusCount", nullptr, [](U& u) { u.AddCollectedBonusCount(1); }, Num(&U::GetCollectedBonusCount), "1", Comp(&U::GetCollectedBonusCountDelta), 1, Save::Forced, {}, "OnCollectedBonusUpdated(1)"},
      {"ResetCollectedBonusCount", [](U& u) { u.SetCollectedBonusCount(2); }, [](U& u) { u.ResetCollectedBonusCount(); }, Num(&U::GetCollectedBonusCount), "0", Comp(&U::GetCollectedBonusCountDelta), -2, Save::Forced, {}, "OnCollectedBonusUpdated(-2)"},
      {"SetLastCollectedBonusLevel", nullptr, [](U& u) { u.SetLastCollectedBonusLevel(9); }, Num(&U::GetLastCollectedBonusLevel), "9", Comp(&U::GetLastCollectedBonusLevelDelta), 9, Save::Forced, {}, ""},
      {"SetLastFlyingChestRewardWatchedLevel", nullptr, [](U& u) { u.SetLastFlyingChestRewardWatchedLevel(8); }, Num(&U::GetLastFlyingChestRewardWatchedLevel), "8", Comp(&U::GetLastFlyingChestRewardWatchedLevelDelta), 8, Save::Plain, {}, ""},
      {"SetUserDifficultyTier cut to the maximum", nullptr, [](U& u) { u.SetUserDifficultyTier(99); }, Num(&U::GetUserDifficultyTier), "12", Comp(&U::GetUserDifficultyTierDelta), 12, Save::Plain, SyncFlagEnum::DifficultyTier, ""},
      {"SetLevelSizeDifficultyTier stored uncut", nullptr, [](U& u) { u.SetLevelSizeDifficultyTier(15); }, Num(&U::GetLevelSizeDifficultyTier), "10", Comp(&U::GetLevelSizeDifficultyTierDelta), 15, Save::Plain, SyncFlagEnum::DifficultyTier, ""},
      {"SetLastLevelTimeOverLostCount", nullptr, [](U& u) { u.SetLastLevelTimeOverLostCount(2); }, Num(&U::GetLastLevelTimeOverLostCount), "2", Comp(&U::GetLastLevelTimeOverLostCountDelta), 2, Save::Plain, {}, ""},
      {"SetStarAmountDelta", nullptr, [](U& u) { u.SetStarAmountDelta(3); }, Num(&U::GetStarAmountDelta), "3", nullptr, 0, Save::Plain, {}, ""},
      {"AddStarAmountDelta", [](U& u) { u.SetStarAmountDelta(3); }, [](U& u) { u.AddStarAmountDelta(4); }, Num(&U::GetStarAmountDelta), "7", nullptr, 0, Save::Plain, {}, ""},
      {"SetTournamentStarAmount", nullptr, [](U& u) { u.SetTournamentStarAmount(30); }, Num(&U::GetTournamentStarAmount), "30", Comp(&U::GetTournamentStarAmountDelta), 30, Save::Plain, {}, ""},
      {"AddTournamentStarAmount", [](U& u) { u.SetTournamentStarAmount(30); }, [](U& u) { u.AddTournamentStarAmount(5); }, Num(&U::GetTournamentStarAmount), "35", Comp(&U::GetTournamentStarAmountDelta), 5, Save::Plain, {}, ""},
      {"SetTournamentAboveUserStarAmount", nullptr, [](U& u) { u.SetTournamentAboveUserStarAmount(40); }, Num(&U::GetTournamentAboveUserStarAmount), "40", Comp(&U::GetTournamentAboveUserStarAmountDelta), 40, Save::Plain, {}, ""},
      {"SetLeaderboardPreviousTotalScore", nullptr, [](U& u) { u.SetLeaderboardPreviousTotalScore(10000); }, Num(&U::GetLeaderboardPreviousTotalScore), "10000", Comp(&U::GetLeaderboardPreviousTotalScoreDelta), 10000, Save::Plain, {}, ""},
      {"SetPairMatchPackLevelProgress below 0", [](U& u) { u.SetPairMatchPackLevelProgress(2); }, [](U& u) { u.SetPairMatchPackLevelProgress(-2); }, Num(&U::GetPairMatchPackLevelProgress), "0", Comp(&U::GetPairMatchPackLevelProgressDelta), -2, Save::Forced, {}, ""},
      {"IncreasePairMatchPackLevelProgress", nullptr, [](U& u) { u.IncreasePairMatchPackLevelProgress(); }, Num(&U::GetPairMatchPackLevelProgress), "1", Comp(&U::GetPairMatchPackLevelProgressDelta), 1, Save::Forced, {}, ""},
      {"ResetPairMatchPackLevelProgress", [](U& u) { u.SetPairMatchPackLevelProgress(4); }, [](U& u) { u.ResetPairMatchPackLevelProgress(); }, Num(&U::GetPairMatchPackLevelProgress), "0", Comp(&U::GetPairMatchPackLevelProgressDelta), -4, Save::Forced, {}, ""},
      {"SetStarClaimMultiplierTier", nullptr, [](U& u) { u.SetStarClaimMultiplierTier(2); }, Num(&U::GetStarClaimMultiplierTier), "2", Comp(&U::GetStarClaimMultiplierTierDelta), 2, Save::Plain, {}, ""},
      {"SetPiggyBankCollectedGoldCount capped at 2000", nullptr, [](U& u) { u.SetPiggyBankCollectedGoldCount(2500); }, Num(&U::GetPiggyBankCollectedGoldCount), "2000", Comp(&U::GetPiggyBankCollectedGoldCountDelta), 2000, Save::Forced, SyncFlagEnum::PiggyBank, ""},
      {"SetPiggyBankCollectedGoldCount floored at 0", [](U& u) { u.SetPiggyBankCollectedGoldCount(5); }, [](U& u) { u.SetPiggyBankCollectedGoldCount(-5); }, Num(&U::GetPiggyBankCollectedGoldCount), "0", Comp(&U::GetPiggyBankCollectedGoldCountDelta), -5, Save::Forced, SyncFlagEnum::PiggyBank, ""},
      {"ResetPiggyBankCollectedGoldCount", [](U& u) { u.SetPiggyBankCollectedGoldCount(2500); }, [](U& u) { u.ResetPiggyBankCollectedGoldCount(); }, Num(&U::GetPiggyBankCollectedGoldCount), "0", Comp(&U::GetPiggyBankCollectedGoldCountDelta), -2000, Save::Forced, SyncFlagEnum::PiggyBank, ""},
      {"SetPurchasedTotalGoldCount", nullptr, [](U& u) { u.SetPurchasedTotalGoldCount(500); }, Num(&U::GetPurchasedTotalGoldCount), "500", Comp(&U::GetPurchasedTotalGoldCountDelta), 500, Save::Forced, {}, ""},
      {"AddPurchasedTotalGoldCount", nullptr, [](U& u) { u.AddPurchasedTotalGoldCount(150); }, Num(&U::GetPurchasedTotalGoldCount), "150", Comp(&U::GetPurchasedTotalGoldCountDelta), 150, Save::Forced, {}, ""},
      {"SetWaitingGoldHelpCount", nullptr, [](U& u) { u.SetWaitingGoldHelpCount(3); }, Num(&U::GetWaitingGoldHelpCount), "3", nullptr, 0, Save::Forced, {}, ""},
      {"SetAdaptiveBannerABStatus", nullptr, [](U& u) { u.SetAdaptiveBannerABStatus(1); }, Num(&U::GetAdaptiveBannerABStatus), "1", nullptr, 0, Save::Plain, {}, ""},
      {"SetAdaptiveBannerLatestABStatus", nullptr, [](U& u) { u.SetAdaptiveBannerLatestABStatus(2); }, Num(&U::GetAdaptiveBannerLatestABStatus), "2", nullptr, 0, Save::Plain, {}, ""},
      {"AddTotalPaymentAmount", nullptr, [](U& u) { u.AddTotalPaymentAmount(1.5f); }, Num(&U::GetTotalPaymentAmount), std::to_string(1.5f), nullptr, 0, Save::Plain, {}, ""},
      {"AddTotalLifeTimeValue", nullptr, [](U& u) { u.AddTotalLifeTimeValue(2.5f); }, Num(&U::GetTotalLifeTimeValue), std::to_string(2.5f), nullptr, 0, Save::Plain, {}, ""},
      {"ResetTotalLifeTimeValue", [](U& u) { u.AddTotalLifeTimeValue(2.5f); }, [](U& u) { u.ResetTotalLifeTimeValue(); }, Num(&U::GetTotalLifeTimeValue), std::to_string(0.0f), nullptr, 0, Save::Plain, {}, ""},
      {"AddTotalAdLifeTimeValue", nullptr, [](U& u) { u.AddTotalAdLifeTimeValue(0.25f); }, Num(&U::GetTotalAdLifeTimeValue), std::to_string(0.25f), nullptr, 0, Save::Plain, {}, ""},
      {"ResetTotalAdLifeTimeValue", [](U& u) { u.AddTotalAdLifeTimeValue(0.25f); }, [](U& u) { u.ResetTotalAdLifeTimeValue(); }, Num(&U::GetTotalAdLifeTimeValue), std::to_string(0.0f), nullptr, 0, Save::Plain, {}, ""},
      {"AddCurrentAdLifeTimeValue", nullptr, [](U& u) { u.AddCurrentAdLifeTimeValue(0.5f); }, Num(&U::GetCurrentAdLifeTimeValue), std::to_string(0.5f), nullptr, 0, Save::Plain, {}, ""},
      {"ResetCurrentAdLifeTimeValue", [](U& u) { u.AddCurrentAdLifeTimeValue(0.5f); }, [](U& u) { u.ResetCurrentAdLifeTimeValue(); }, Num(&U::GetCurrentAdLifeTimeValue), std::to_string(0.0f), nullptr, 0, Save::Plain, {}, ""},
      {"SetLastLifeTimeValueSendPrice", nullptr, [](U& u) { u.SetLastLifeTimeValueSendPrice(5); }, Num(&U::GetLastLifeTimeValueSendPrice), "5", nullptr, 0, Save::Plain, {}, ""},
      {"Counters saturate instead of wrapping", [](U& u) { u.SetGold(2147483000); }, [](U& u) { u.AddGold(2000); }, Num(&U::GetGold), "2147483647", Comp(&U::GetGoldDelta), 647, Save::Forced, SyncFlagEnum::Gold, "OnGoldUpdated(647)"},
  };
  // clang-format on
  for (const SetterCase& c : cases) Check(c);
}

// Enumerators follow the same companion rule as numbers: going from Tier3 to Tier1 is a change of
// -2. Pack4 reads as "5", because its value is one more than the digit in its name. Star quest
// progress grows by at most 1000 per call, so 10 plus 1500 gives 1010, and a negative increase
// counts as 0 and leaves 10.
TEST_F(UserControllerSetterTest, SwitchEnumerationAndRecordSetters) {
  using U = UserController;
  // The record getters return optionals, which are read here without a check. That relies on the
  // start having filled in every one of these records.
  auto tournament = [](U& u) { return u.GetTournamentData()->tournamentBaseId; };
  auto guild = [](U& u) { return u.GetGuildData()->guildId; };
  auto guildTournament = [](U& u) { return u.GetGuildTournamentData()->tournamentBaseId; };
  auto reach = [](U& u) { return std::to_string(u.GetReachLevelQuest()->requiredLevel); };
  auto stars = [](U& u) { return std::to_string(u.GetCollectStarQuestQuest()->currentStarAmount); };
  // clang-format off
  const SetterCase cases[] = {
      {"SetIsUsingNewUpdateSystem", nullptr, [](U& u) { u.SetIsUsingNewUpdateSystem(false); }, Flag(&U::GetIsUsingNewUpdateSystem), "false", nullptr, 0, Save::Forced, {}, ""},
      {"SetIsLoggedInWithFacebook", nullptr, [](U& u) { u.SetIsLoggedInWithFacebook(true); }, Flag(&U::GetIsLoggedInWithFacebook), "true", nullptr, 0, Save::Forced, {}, ""},
      {"SetIsLoggedInWithGameCenter", nullptr, [](U& u) { u.SetIsLoggedInWithGameCenter(true); }, Flag(&U::GetIsLoggedInWithGameCenter), "true", nullptr, 0, Save::Forced, {}, ""},
      {"SetIsLoggedInWithGooglePlayGames", nullptr, [](U& u) { u.SetIsLoggedInWithGooglePlayGames(true); }, Flag(&U::GetIsLoggedInWithGooglePlayGames), "true", nullptr, 0, Save::Forced, {}, ""},
      {"SetIsSignupEventSent", nullptr, [](U& u) { u.SetIsSignupEventSent(true); }, Flag(&U::GetIsSignupEventSent), "true", nullptr, 0, Save::Plain, {}, ""},
      {"SetIsGDPRAccepted", nullptr, [](U& u) { u.SetIsGDPRAccepted(); }, Flag(&U::GetIsGDPRAccepted), "true", nullptr, 0, Save::Forced, {}, ""},
      {"SetIsSurveyCompleted", nullptr, [](U& u) { u.SetIsSurveyCompleted(true); }, Flag(&U::GetIsSurveyCompleted), "true", nullptr, 0, Save::Forced, {}, ""},
      {"SetIsGameRated", nullptr, [](U& u) { u.SetIsGameRated(true); }, Flag(&U::GetIsGameRated), "true", nullptr, 0, Save::Forced, {}, ""},
      {"SetAdsRemoved", nullptr, [](U& u) { u.SetAdsRemoved(true); }, Flag(&U::IsAdsRemoved), "true", nullptr, 0, Save::Forced, {}, ""},
      {"SetAdsRemovedSubscription", nullptr, [](U& u) { u.SetAdsRemovedSubscription(true); }, Flag(&U::IsAdsRemovedSubscription), "true", nullptr, 0, Save::Forced, {}, ""},
      {"SetBeginnerBundlePurchased", nullptr, [](U& u) { u.SetBeginnerBundlePurchased(true); }, Flag(&U::IsBeginnerBundlePurchased), "true", nullptr, 0, Save::Forced, {}, ""},
      {"SetIsVibrationActive", nullptr, [](U& u) { u.SetIsVibrationActive(false); }, Flag(&U::GetIsVibrationActive), "false", nullptr, 0, Save::Plain, {}, ""},
      {"SetIsPayer", nullptr, [](U& u) { u.SetIsPayer(true); }, Flag(&U::GetIsPayer), "true", nullptr, 0, Save::Plain, {}, ""},
      {"SetIsWaitingHelp", nullptr, [](U& u) { u.SetIsWaitingHelp(true); }, Flag(&U::GetIsWaitingHelp), "true", nullptr, 0, Save::Plain, SyncFlagEnum::WaitingHelp, ""},
      {"SetIsJoinedAnyGuild", nullptr, [](U& u) { u.SetIsJoinedAnyGuild(true); }, Flag(&U::GetIsJoinedAnyGuild), "true", nullptr, 0, Save::Plain, {}, ""},
      {"SetIsAutomaticPiggyBankShowAvailable", nullptr, [](U& u) { u.SetIsAutomaticPiggyBankShowAvailable(true); }, Flag(&U::GetIsAutomaticPiggyBankShowAvailable), "true", nullptr, 0, Save::Plain, SyncFlagEnum::PiggyBank, ""},
      {"SetIsInstallRequestSent", nullptr, [](U& u) { u.SetIsInstallRequestSent(true); }, Flag(&U::GetIsInstallRequestSent), "true", nullptr, 0, Save::Plain, {}, ""},
      {"SetSilhouetteSkinType", nullptr, [](U& u) { u.SetSilhouetteSkinType(SkinTypes::Skin7); }, Enum(&U::GetSilhouetteSkinType), "7", nullptr, 0, Save::Plain, {}, ""},
      {"SetEquippedSkinType", nullptr, [](U& u) { u.SetEquippedSkinType(SkinTypes::Skin3); }, Enum(&U::GetEquippedSkinType), "3", nullptr, 0, Save::Plain, {}, ""},
      {"SetLastEarnedPairMatchPack", nullptr, [](U& u) { u.SetLastEarnedPairMatchPack(PairMatchPacks::Pack4); }, Enum(&U::GetLastEarnedPairMatchPack), "5", nullptr, 0, Save::Plain, {}, ""},
      {"SetSubscriptionType", nullptr, [](U& u) { u.SetSubscriptionType(SubscriptionTypes::SubscriptionYearlyCheap); }, Enum(&U::GetSubscriptionType), "3", nullptr, 0, Save::Forced, {}, ""},
      {"SetCurrentInAppOfferType", nullptr, [](U& u) { u.SetCurrentInAppOfferType(InAppOfferTypes::StarterOffer); }, Enum(&U::GetCurrentInAppOfferType), "1", nullptr, 0, Save::Forced, {}, "OnCurrentInAppOfferTypeChanged(1)"},
      {"SetCurrentSpecialOfferType", nullptr, [](U& u) { u.SetCurrentSpecialOfferType(SpecialOfferTypes::Easter); }, Enum(&U::GetCurrentSpecialOfferType), "4", nullptr, 0, Save::Forced, {}, "OnCurrentSpecialOfferTypeChanged(4)"},
      {"SetLastPurchasedIncrementalOfferType", nullptr, [](U& u) { u.SetLastPurchasedIncrementalOfferType(IncrementalOfferTypes::IncrementalOffer8); }, Enum(&U::GetLastPurchasedIncrementalOfferType), "8", nullptr, 0, Save::Plain, {}, ""},
      {"SetCrownRushTier", [](U& u) { u.SetCrownRushTier(CrownRushTiers::Tier3); }, [](U& u) { u.SetCrownRushTier(CrownRushTiers::Tier1); }, Enum(&U::GetCrownRushTier), "1", Comp(&U::GetCrownRushTierDelta), -2, Save::Plain, SyncFlagEnum::Default, ""},
      {"SetTournamentData", nullptr, [](U& u) { u.SetTournamentData(TournamentDataDTO("t9", "g", 1, 2)); }, tournament, "t9", nullptr, 0, Save::Forced, {}, ""},
      {"SetDefaultTournamentData", [](U& u) { u.SetTournamentData(TournamentDataDTO("t9", "g", 1, 2)); }, [](U& u) { u.SetDefaultTournamentData(); }, tournament, "", nullptr, 0, Save::Forced, {}, ""},
      {"SetGuildData", nullptr, [](U& u) { u.SetGuildData(GuildDataDTO{"team"}); }, guild, "team", nullptr, 0, Save::Forced, {}, ""},
      {"SetGuildTournamentData", nullptr, [](U& u) { u.SetGuildTournamentData(GuildTournamentDataDTO("gt", "g", 3)); }, guildTournament, "gt", nullptr, 0, Save::Forced, {}, ""},
      {"SetReachLevelQuest", nullptr, [](U& u) { u.SetReachLevelQuest(ReachLevelQuestDTO{20}); }, reach, "20", nullptr, 0, Save::Plain, SyncFlagEnum::Quest, ""},
      {"SetCurrentReachLevelQuest", [](U& u) { u.SetUserLevel(12); }, [](U& u) { u.SetCurrentReachLevelQuest(); }, reach, "15", nullptr, 0, Save::Plain, SyncFlagEnum::Quest, ""},
      {"SetCollectStarQuest", nullptr, [](U& u) { u.SetCollectStarQuest(CollectStarQuestDTO{1000, 250}); }, stars, "250", nullptr, 0, Save::Plain, SyncFlagEnum::Quest, ""},
      {"IncreaseCollectStarQuest capped per call", [](U& u) { u.SetCollectStarQuest(CollectStarQuestDTO{1000, 10}); }, [](U& u) { u.IncreaseCollectStarQuest(1500); }, stars, "1010", nullptr, 0, Save::Plain, SyncFlagEnum::Quest, ""},
      {"IncreaseCollectStarQuest never below 0", [](U& u) { u.SetCollectStarQuest(CollectStarQuestDTO{1000, 10}); }, [](U& u) { u.IncreaseCollectStarQuest(-5); }, stars, "10", nullptr, 0, Save::Plain, SyncFlagEnum::Quest, ""},
  };
  // clang-format on
  for (const SetterCase& c : cases) Check(c);
}

// For inventories the companion's size is read, because setting one must copy the whole list there
// and not just the additions. The two rows that set a power-up companion directly expect no save.
// SetPurchasedProductTypes shares its flag with the in-app offers, so one flag stands for both
// lists.
TEST_F(UserControllerSetterTest, ListSetters) {
  using U = UserController;
  // Makes a reader that returns a list's length as text. The getter is copied into the inner
  // function, so the reader stays usable after this call has returned.
  auto count = [](auto getter) { return [getter](U& u) { return std::to_string((u.*getter)().size()); }; };
  // clang-format off
  const SetterCase cases[] = {
      {"SetLifeInventory", nullptr, [](U& u) { u.SetLifeInventory({{"a", LifeEarnTypes::LevelChest, "s", "S", 1}}); }, count(&U::GetLifeInventory), "1", nullptr, 0, Save::Plain, SyncFlagEnum::Life, "OnLifeInventoryUpdated()"},
      {"SetSkinInventory", nullptr, [](U& u) { u.SetSkinInventory({SkinTypes::Skin1, SkinTypes::Skin2}); }, count(&U::GetSkinInventoryDelta), "2", nullptr, 0, Save::Plain, {}, ""},
      {"SetPairMatchPackInventory", nullptr, [](U& u) { u.SetPairMatchPackInventory({PairMatchPacks::Default, PairMatchPacks::Pack1}); }, count(&U::GetPairMatchPackInventoryDelta), "2", nullptr, 0, Save::Plain, SyncFlagEnum::PairMatchPackInventory, ""},
      {"SetSprayPaletteInventory", nullptr, [](U& u) { u.SetSprayPaletteInventory({SprayPaletteColors::Red}); }, count(&U::GetSprayPaletteInventoryDelta), "1", nullptr, 0, Save::Plain, {}, ""},
      {"SetPurchasedProductTypes", nullptr, [](U& u) { u.SetPurchasedProductTypes({ProductTypes::Gold150}); }, count(&U::GetPurchasedProductTypesDelta), "1", nullptr, 0, Save::Plain, SyncFlagEnum::PurchasedInAppOfferTypes, ""},
      {"SetPurchasedInAppOfferTypes", nullptr, [](U& u) { u.SetPurchasedInAppOfferTypes({InAppOfferTypes::StarterOffer}); }, count(&U::GetPurchasedInAppOfferTypesDelta), "1", nullptr, 0, Save::Plain, SyncFlagEnum::PurchasedInAppOfferTypes, ""},
      {"SetPurchasedSpecialOfferTypes", nullptr, [](U& u) { u.SetPurchasedSpecialOfferTypes({SpecialOfferTypes::Christmas}); }, count(&U::GetPurchasedSpecialOfferTypesDelta), "1", nullptr, 0, Save::Plain, SyncFlagEnum::Default, ""},
      {"SetPurchasedIncrementalOfferTypes", nullptr, [](U& u) { u.SetPurchasedIncrementalOfferTypes({IncrementalOfferTypes::IncrementalOffer1}); }, count(&U::GetPurchasedIncrementalOfferTypesDelta), "1", nullptr, 0, Save::Plain, SyncFlagEnum::Default, ""},
      {"SetPowerUpList", nullptr, [](U& u) { u.SetPowerUpList({{PowerUpTypes::Hint, 9}}); }, count(&U::GetPowerUpList), "1", nullptr, 0, Save::Plain, SyncFlagEnum::PowerUp, ""},
      {"SetPowerUpUsageList", nullptr, [](U& u) { u.SetPowerUpUsageList({{PowerUpTypes::Hint, 9}}); }, count(&U::GetPowerUpUsageList), "1", nullptr, 0, Save::Plain, {}, ""},
      {"SetAppliedGuilds", nullptr, [](U& u) { u.SetAppliedGuilds({"g1", "g2"}); }, count(&U::GetAppliedGuilds), "2", nullptr, 0, Save::Forced, {}, ""},
      {"SetReferralGifts", nullptr, [](U& u) { u.SetReferralGifts({{"gift", "user", "name"}}); }, count(&U::GetReferralGifts), "1", nullptr, 0, Save::Forced, {}, ""},
      {"SetLastSelectedPreLevelPowerUps", nullptr, [](U& u) { u.SetLastSelectedPreLevelPowerUps({PowerUpTypes::Magnet}); }, count(&U::GetLastSelectedPreLevelPowerUps), "1", nullptr, 0, Save::Plain, {}, ""},
      {"SetPowerUpListDelta", nullptr, [](U& u) { u.SetPowerUpListDelta({}); }, count(&U::GetPowerUpListDelta), "0", nullptr, 0, Save::None, {}, ""},
      {"SetPowerUpUsageListDelta", nullptr, [](U& u) { u.SetPowerUpUsageListDelta({}); }, count(&U::GetPowerUpUsageListDelta), "0", nullptr, 0, Save::None, {}, ""},
      {"SetUserLevel", nullptr, [](U& u) { u.SetUserLevel(12); }, Num(&U::GetUserLevel), "12", nullptr, 0, Save::Plain, SyncFlagEnum::LevelProgress, ""},
  };
  // clang-format on
  for (const SetterCase& c : cases) Check(c);
}

// ---- Read rules --------------------------------------------------------------------------------

TEST_F(UserControllerSetterTest, ReadRules) {
  // A name counts as not chosen by the player when it is empty, or when it starts with "Player" in
  // that exact case and is 11 or 14 characters long. So 11 and 14 pass, while 12 ("Player123456")
  // and 10 count as changed.
  struct Nick {
    const char* name;
    bool changed;
  };
  // Counted in characters: "Player" and five letters of two bytes each is 11 characters.
  const Nick nicks[] = {{"", false},
                        {"Player12345", false},
                        {"Player12345678", false},
                        {"Player1", true},
                        {"Bob", true},
                        {"player12345", true},
                        {"Player123456", true},
                        {"Playerçğışü", false},
                        {"Player中文名字好", false},
                        {"Playerçğışüöäåñé", true},
                        {"Playerçğış", true},
                        {"Playerçğışüöäå", false}};
  // The name with four accented letters shows why characters are counted: it has 10 characters but
  // 14 bytes, so a count of bytes would take it for a generated name. The one with five Chinese
  // characters is 11 characters and 21 bytes, and is still recognised.
  for (const Nick& n : nicks) {
    u->SetNickname(n.name);
    EXPECT_EQ(u->IsNicknameChanged(), n.changed) << '"' << n.name << '"';
  }

  u->SetCountry("");
  u->SetCountryCode("");
  // An empty text is read as "unknown", so callers get something they can show, while IsCountrySet
  // still tells them that nothing was stored.
  EXPECT_EQ(u->GetCountry(), "unknown");
  EXPECT_EQ(u->GetCountryCode(), "unknown");
  EXPECT_FALSE(u->IsCountrySet());
  // The word "unknown" itself counts as not set, so writing back what the getter returned for an
  // empty code does not make it look known.
  u->SetCountryCode("unknown");
  EXPECT_FALSE(u->IsCountryCodeSet());
  u->SetCountryCode("DE");
  EXPECT_TRUE(u->IsCountryCodeSet());
  EXPECT_EQ(u->GetCountryCode(), "de");
  // Full case mapping, not only ASCII; the stored text keeps its case.
  u->SetCountry("ÖSTERREICH");
  EXPECT_EQ(u->GetCountry(), "österreich");
  u->SetCountry("ΕΛΛΆΔΑ");
  EXPECT_EQ(u->GetCountry(), "ελλάδα");
  u->SetCountryCode("ÅX");
  EXPECT_EQ(u->GetCountryCode(), "åx");
  // The country name and the country code are separate fields; setting the code leaves the name
  // alone.
  EXPECT_EQ(u->GetCountry(), "ελλάδα");
  // The setters above have only asked for a save, so the stored text is brought up to date before
  // it is read.
  u->FlushPendingSave();
  // Lower case is applied on reading only. The stored text keeps the capitals, accent included,
  // exactly as they were given.
  EXPECT_EQ(ParseUser(Preferences::GetString("current_user"))->Country, "ΕΛΛΆΔΑ");

  // Level 10000000 is the last one that exists, so standing on it does not yet mean it is
  // finished. Completion begins one level further.
  u->SetUserLevel(10000000);
  EXPECT_FALSE(u->IsUserCompleteAllLevels());
  u->SetUserLevel(10000001);
  EXPECT_TRUE(u->IsUserCompleteAllLevels());
  u->SetUserHighScore(77);
  // The total is the high score plus 10000 for each level: 77 + 10000001 * 10000 = 100000010077.
  // That is beyond 32 bits, hence the LL in the expected value; a narrower calculation in the
  // getter would show here.
  EXPECT_EQ(u->GetUserTotalScore(), 77 + 10000001LL * 10000);

  // The tier caps follow the configuration at each read.
  u->SetLevelSizeDifficultyTier(9);
  // The stored 9 reads as 6 under this limit and as 9 again once the limit is 20. Lowering the
  // limit in the configuration therefore loses nothing.
  w.config->LevelSizeTierMaxValue = 6;
  EXPECT_EQ(u->GetLevelSizeDifficultyTier(), 6);
  w.config->LevelSizeTierMaxValue = 20;
  EXPECT_EQ(u->GetLevelSizeDifficultyTier(), 9);
  // The user tier behaves the other way round: it is cut when it is set, so the 9 is stored as 5
  // and raising the limit later would not bring it back.
  w.config->TierMaxValue = 5;
  u->SetUserDifficultyTier(9);
  u->FlushPendingSave();
  EXPECT_EQ(ParseUser(Preferences::GetString("current_user"))->UserDifficultyTier, 5);
}

// Setting the same level twice records it once. The 1 comes from the first start, and the levels
// skipped between 1 and 12 are not filled in, so the list holds the levels that were set and not a
// range.
TEST_F(UserControllerSetterTest, LevelsAreRecordedOnceEach) {
  u->SetUserLevel(12);
  u->SetUserLevel(12);
  u->SetUserLevel(13);
  EXPECT_EQ(u->GetLevelsDelta(), (std::vector<std::int32_t>{1, 12, 13}));
}

TEST_F(UserControllerSetterTest, ConsumeGoldWritesTheSpendingToTheSupportLog) {
  u->SetGold(10);
  // Spending is not refused when there is too little gold: 10 minus 30 leaves -20. A caller that
  // must not overdraw has to look at the balance first.
  u->ConsumeGold(30);
  EXPECT_EQ(u->GetGold(), -20);
  // Log lines are read here from the file, so they have to be written out before the file is
  // opened.
  w.supportLog->SaveLog();
  EXPECT_NE(PersistentFiles::ReadAllText("support.log")
                .value_or("")
                .find(" INFO [UserController] Gold Spent! Amount -> 30\n"),
            std::string::npos);
}

// Fixes the exact wording of the support summaries, separators and line breaks included. Text
// changed in the controller has to be changed here too.
TEST_F(UserControllerSetterTest, SupportLogSummaries) {
  u->SetGold(42);
  u->SetNickname("Ann");
  u->LogUserData();
  u->LogUserDataSimplify();
  // Comes after the two profile summaries, so these still show 3 Hints. The summary of companions
  // that follows shows 4: the 3 seeded at the first start plus this one.
  u->IncreasePowerUpAmount(PowerUpTypes::Hint, 1);
  u->LogDeltaVariables();
  w.supportLog->SaveLog();
  const std::string log = PersistentFiles::ReadAllText("support.log").value_or("");
  // Both lines are searched as one text, which checks their order and that nothing stands between
  // them. RegisterDay 20454 is the number of days from 1 January 1970 to 1 January 2026, the date
  // of the first start.
  EXPECT_NE(
      log.find(
          "UserId:  /// FacebookId:  /// Nickname: Ann /// Country:  /// Gold: 42 /// Level: 1\n"
          "UserDifficultyTier: 0 /// RegisterDay: 20454 /// PurchasedTotalGoldCount: 0 /// TournamentStarAmount: 0"),
      std::string::npos);
  EXPECT_NE(log.find("Power Up Type: Hint - Power Up Amount: 3 /// Power Up Type: Shuffle - Power Up Amount: 3 /// "
                     "Power Up Type: Magnet - Power Up Amount: 3 /// Power Up Type: ExtraTime - Power Up Amount: 3"),
            std::string::npos);
  EXPECT_NE(log.find("Gold: 42 /// Infinite Life: 0"), std::string::npos);
  EXPECT_NE(log.find("Gold Delta: 42 /// Level Delta: 1"), std::string::npos);
  EXPECT_NE(log.find("Power Up Delta Type: Hint - Power Up Delta Amount: 4 /// "), std::string::npos);
}

// ---- Lists and power-ups -----------------------------------------------------------------------

TEST_F(UserControllerSetterTest, PowerUpStockAndItsCompanion) {
  // Both lists are emptied so that every type is missing at first. The rows below then build on
  // one another, each starting from the amounts the earlier ones left, so their order cannot be
  // changed freely.
  u->SetPowerUpList({});
  u->SetPowerUpListDelta({});
  // One call and the amounts expected afterwards for one type. The two amounts are totals and not
  // changes, which is why they depend on the rows before.
  struct Case {
    const char* name;
    std::function<void()> act;
    PowerUpTypes type;
    std::int32_t stock;
    std::int32_t companion;
  };
  // clang-format off
  const Case cases[] = {
      {"increase a missing type", [&] { u->IncreasePowerUpAmount(PowerUpTypes::Magnet, 2); }, PowerUpTypes::Magnet, 5, 5},
      {"decrease a missing type", [&] { u->DecreasePowerUpAmount(PowerUpTypes::Hint, 1); }, PowerUpTypes::Hint, 2, 2},
      {"look a missing type up", [&] { u->IncreasePowerUpAmount(PowerUpTypes::Shuffle, 0); }, PowerUpTypes::Shuffle, 3, 3},
      {"decrease below 0", [&] { u->DecreasePowerUpAmount(PowerUpTypes::Hint, 3); }, PowerUpTypes::Hint, 0, -1},
      {"increase an entry", [&] { u->IncreasePowerUpAmount(PowerUpTypes::Magnet, 4); }, PowerUpTypes::Magnet, 9, 9},
  };
  // clang-format on
  auto stockOf = [&](PowerUpTypes t) {
    for (const PowerUpDTO& e : u->GetPowerUpList())
      if (e.powerUpType == t) return e.powerUpAmount;
    // A value no row expects, so an absent entry shows up as a failure rather than passing for an
    // amount of 0.
    return -999;
  };
  auto companionOf = [&](PowerUpTypes t) {
    for (const PowerUpDTO& e : u->GetPowerUpListDelta())
      if (e.powerUpType == t) return e.powerUpAmount;
    return -999;
  };
  for (const Case& c : cases) {
    // Cleared before every row, so each call has to raise the flag by itself, including the one
    // that adds 0.
    u->SetSyncFlagEnumList({});
    c.act();
    u->FlushPendingSave();
    EXPECT_EQ(stockOf(c.type), c.stock) << c.name;
    EXPECT_EQ(companionOf(c.type), c.companion) << c.name;
    EXPECT_EQ(u->GetSyncFlagEnumList(), std::vector<SyncFlagEnum>{SyncFlagEnum::PowerUp}) << c.name;
    // The stored copy carries the companion together with the stock.
    auto stored = ParseUser(Preferences::GetString("current_user"));
    // Stops the test here if the text cannot be parsed, since the next lines read through the
    // optional.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->PowerUpList, u->GetPowerUpList()) << c.name;
    EXPECT_EQ(stored->PowerUpListDelta, u->GetPowerUpListDelta()) << c.name;
  }
  // Entries stay unique per type.
  EXPECT_EQ(u->GetPowerUpList().size(), 3u);

  // Usage counts are separate from the stock and were not emptied above, so Hint starts at the 0
  // of a new profile and ends at 2 in both lists.
  u->IncreasePowerUpUsageAmount(PowerUpTypes::Hint, 1);
  u->IncreasePowerUpUsageAmount(PowerUpTypes::Hint, 1);
  u->FlushPendingSave();
  EXPECT_EQ(u->GetPowerUpUsageList()[0], (PowerUpUsageDTO{PowerUpTypes::Hint, 2}));
  EXPECT_EQ(u->GetPowerUpUsageListDelta()[0], (PowerUpUsageDTO{PowerUpTypes::Hint, 2}));
  EXPECT_EQ(ParseUser(Preferences::GetString("current_user"))->PowerUpUsageListDelta, u->GetPowerUpUsageListDelta());
}

// Adding and removing in the inventories is checked for three things: an item already present or
// not found changes nothing and stays silent, a real change is announced, and the companion then
// equals the complete list instead of holding the difference.
TEST_F(UserControllerSetterTest, InventoriesTravelWholeAndAddOnlyWhatIsMissing) {
  const LifeDTO gift{"gift-1", LifeEarnTypes::GuildHelpRequest, "s1", "Sam", 1};
  u->AddLifeToLifeInventory(gift);
  ASSERT_EQ(u->GetLifeInventory().size(), 1u);
  EXPECT_EQ(u->GetLifeInventoryDelta(), u->GetLifeInventory());

  events.clear();
  u->SetSyncFlagEnumList({});
  // Same id with every other field different. Lives are told apart by id alone, so the first one
  // stays, and the refused one raises neither an event nor a flag.
  u->AddLifeToLifeInventory(LifeDTO{"gift-1", LifeEarnTypes::StarChest, "other", "Other", 5});
  EXPECT_EQ(u->GetLifeInventory().size(), 1u);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(u->GetSyncFlagEnumList().empty());

  LifeDTO missing;
  missing.id = "missing";
  // Removing an id that is not in the list is allowed and has no effect, so a caller need not
  // check first.
  u->RemoveLifeFromLifeInventory(missing);
  EXPECT_TRUE(events.empty());
  u->RemoveLifeFromLifeInventory(u->GetLifeInventory()[0]);
  EXPECT_TRUE(u->GetLifeInventory().empty());
  EXPECT_TRUE(u->GetLifeInventoryDelta().empty());
  // The events were cleared before the duplicate was offered, so the one entry belongs to the
  // removal that took place.
  EXPECT_EQ(events, std::vector<std::string>{"OnLifeInventoryUpdated()"});

  u->SetSyncFlagEnumList({});
  u->AddInAppOfferTypeToPurchasedInAppOfferTypes(InAppOfferTypes::StarterOffer);
  // The first purchase of an offer raises its flag; the repeated calls that follow are there to
  // show that the lists do not grow.
  EXPECT_EQ(u->GetSyncFlagEnumList(), std::vector<SyncFlagEnum>{SyncFlagEnum::PurchasedInAppOfferTypes});
  u->SetSyncFlagEnumList({});
  const std::string before = Preferences::GetString("current_user");
  u->AddInAppOfferTypeToPurchasedInAppOfferTypes(InAppOfferTypes::StarterOffer);
  u->AddProductTypeToPurchasedProductTypes(ProductTypes::Gold150);
  u->AddProductTypeToPurchasedProductTypes(ProductTypes::Gold150);
  u->AddSpecialOfferTypeToPurchasedSpecialOfferTypes(SpecialOfferTypes::Halloween);
  u->AddSpecialOfferTypeToPurchasedSpecialOfferTypes(SpecialOfferTypes::Halloween);
  // Adds to the list read by GetPurchasedIncrementalOfferTypes. The list of special offers keeps
  // only Halloween, as the checks below show, so the two kinds of offer do not mix.
  u->AddIncrementalOfferTypeToPurchasedSpecialOfferTypes(IncrementalOfferTypes::IncrementalOffer2);
  u->AddIncrementalOfferTypeToPurchasedSpecialOfferTypes(IncrementalOfferTypes::IncrementalOffer2);
  EXPECT_EQ(u->GetPurchasedInAppOfferTypes().size(), 1u);
  EXPECT_EQ(u->GetPurchasedProductTypes(), std::vector<ProductTypes>{ProductTypes::Gold150});
  EXPECT_EQ(u->GetPurchasedSpecialOfferTypesDelta(), std::vector<SpecialOfferTypes>{SpecialOfferTypes::Halloween});
  EXPECT_EQ(u->GetPurchasedIncrementalOfferTypes(),
            std::vector<IncrementalOfferTypes>{IncrementalOfferTypes::IncrementalOffer2});

  // Skin1 is owned from the first start, so only Skin4 is new, and it is added at the end. The
  // order in which skins were gained is kept.
  u->AddSkinToSkinInventory(SkinTypes::Skin1);
  u->AddSkinToSkinInventory(SkinTypes::Skin4);
  EXPECT_EQ(u->GetSkinInventory(), (std::vector<SkinTypes>{SkinTypes::Skin1, SkinTypes::Skin4}));
  u->AddSprayPaletteToSprayPaletteInventory(SprayPaletteColors::Orange);
  u->AddSprayPaletteToSprayPaletteInventory(SprayPaletteColors::Black);
  // A new profile owns five colours. Two are offered and one is added, since the other is owned
  // already. Its companion then holds all six and not just the new one.
  EXPECT_EQ(u->GetSprayPaletteInventory().size(), 6u);
  EXPECT_EQ(u->GetSprayPaletteInventoryDelta(), u->GetSprayPaletteInventory());

  u->AddGuildToAppliedGuilds("g1");
  u->AddGuildToAppliedGuilds("g1");
  u->AddGuildToAppliedGuilds("g2");
  EXPECT_EQ(u->GetAppliedGuilds(), (std::vector<std::string>{"g1", "g2"}));
  u->RemoveGuildFromAppliedGuilds("g1");
  // An id that was never applied to is ignored, so g2 stays.
  u->RemoveGuildFromAppliedGuilds("nope");
  EXPECT_EQ(u->GetAppliedGuilds(), std::vector<std::string>{"g2"});
  u->ResetAppliedGuilds();
  EXPECT_TRUE(u->GetAppliedGuilds().empty());
  // A reset leaves the companion empty as well, so no application that has been withdrawn remains
  // to be reported.
  EXPECT_TRUE(u->GetAppliedGuildsDelta().empty());
}

// The companion of an inventory is either empty, meaning nothing to report, or a copy of the whole
// inventory. A receiver can therefore replace its own list with it and does not need to know what
// was added.
TEST(UserControllerListTest, AChangeAfterAnUploadMakesTheCompanionTheWholeInventoryAgain) {
  ProfileWorld w;
  // As the server merge leaves it: the packs owned, their companion emptied.
  ProfileWorld::StoreEntry(ProfileJson(0, [](User& u) {
    u.PairMatchPackInventory = {PairMatchPacks::Default, PairMatchPacks::Pack1};
    u.PairMatchPackInventoryDelta = {};
  }));
  UserController& u = w.Start();
  EXPECT_TRUE(u.GetPairMatchPackInventoryDelta().empty());
  // Pack1 is owned already, so the call does nothing and the emptied companion stays empty.
  // Filling it here would report an inventory that has not changed.
  u.AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack1);
  EXPECT_TRUE(u.GetPairMatchPackInventoryDelta().empty());
  // A pack that is really new fills the companion with all three packs, including the two that had
  // been reported before.
  u.AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack2);
  const std::vector<PairMatchPacks> all = {PairMatchPacks::Default, PairMatchPacks::Pack1, PairMatchPacks::Pack2};
  EXPECT_EQ(u.GetPairMatchPackInventory(), all);
  EXPECT_EQ(u.GetPairMatchPackInventoryDelta(), all);
}

// ---- Saves -------------------------------------------------------------------------------------

// Runs a callback in its Update, before the profile's end-of-frame save.
class FrameHook : public engine::Component {
 public:
  // May be empty, in which case a frame passes without doing anything. A test can set it at any
  // time and can clear it from within the callback.
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// Counts the writes to the files of a started world. SetUp runs one frame to let the save from the
// start go out and then sets the counter to zero, so each test counts only what it causes itself.
class UserControllerSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u = &w.Start();
    w.world.Step();
    writes.Reset();
  }
  // Reads the file and not the preference entry, so it shows what is on the disk at that moment.
  // An absent file is parsed as empty text.
  std::optional<User> FileCopy() { return ParseUser(PersistentFiles::ReadAllText("current_user").value_or("")); }

  ProfileWorld w;
  UserController* u = nullptr;
  // Watches the world's data directory and is initialised from it, so it has to stay declared
  // after the world.
  testing_support::FileEventCounter writes{w.world.DataDir()};
};

TEST_F(UserControllerSaveTest, TheSettersOfAFrameMakeOneSaveAtItsEnd) {
  // If the directory were not being watched, every count would be 0 and the checks for "no write"
  // would pass without proving anything.
  ASSERT_TRUE(writes.Watching());
  std::vector<std::int32_t> goldSeen;
  // The listener reads the profile instead of trusting the argument. It has to see 10, which shows
  // that the new value is in place before listeners run.
  u->OnGoldUpdated.Subscribe([&](std::int32_t) { goldSeen.push_back(u->GetGold()); });
  // Eight setters, a mixture of plain and forced saves. They must end in a single write of each
  // file, so a forced save does not write at once either.
  u->SetUserLevel(2);
  u->SetNickname("Burst");
  u->SetGold(10);
  u->SetWinSequence(1);
  u->SetUserDifficultyTier(1);
  u->SetCrownRushTier(CrownRushTiers::Tier1);
  u->IncreaseCollectStarQuest(5);
  u->SetFullLifeTimestamp(kNow + 60);
  // The event came after the profile held the change; nothing is written yet.
  EXPECT_EQ(goldSeen, std::vector<std::int32_t>{10});
  EXPECT_TRUE(u->HasPendingSave());
  EXPECT_EQ(writes.Writes("current_user"), 0);
  EXPECT_EQ(writes.Writes("preferences.json"), 0);

  w.world.Step();
  EXPECT_FALSE(u->HasPendingSave());
  EXPECT_EQ(writes.Writes("current_user"), 1);
  EXPECT_EQ(writes.Writes("preferences.json"), 1);
  std::optional<User> stored = FileCopy();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Level, 2);
  EXPECT_EQ(stored->Nickname, "Burst");
  EXPECT_EQ(stored->Gold, 10);
  EXPECT_EQ(stored->CrownRushTier, CrownRushTiers::Tier1);
  EXPECT_EQ(stored->FullLifeTimestamp, kNow + 60);
  // The file, parsed and serialized again, must give exactly the text of the preference entry.
  // This shows that the two copies agree and that a profile survives the round trip unchanged.
  EXPECT_EQ(SerializeUser(*stored), Preferences::GetString("current_user"));

  // Three more frames without a change must not write again; the pending mark was really cleared
  // by the save.
  w.world.Step(3);
  EXPECT_EQ(writes.Writes("current_user"), 1) << "nothing changed since";
}

TEST_F(UserControllerSaveTest, AtMostOneSavePerFrame) {
  // Attached to a live object so that its Update runs as part of the frame, which lets the test
  // change the profile in the middle of a frame instead of between two.
  auto* hook = w.registry->GetGameObject()->AddComponent<FrameHook>();
  hook->onUpdate = [&] {
    u->SetGold(1);
    // Writes the 1 at once and uses up the frame's one save. The 2 set afterwards therefore has to
    // wait.
    u->FlushPendingSave();  // as before a request built from the profile
    u->SetGold(2);
    // Makes the hook act in the first frame only. It stays the last statement because the
    // assignment destroys the function being run, and with it the references it captured.
    hook->onUpdate = nullptr;
  };
  w.world.Step();
  EXPECT_EQ(writes.Writes("current_user"), 1);
  // The frame's end did not save a second time, so the file still holds the flushed 1. The pending
  // mark checked next is what keeps the 2 from being lost.
  EXPECT_EQ(FileCopy()->Gold, 1);
  EXPECT_TRUE(u->HasPendingSave()) << "the second change waits for the next frame";
  w.world.Step();
  EXPECT_EQ(writes.Writes("current_user"), 2);
  EXPECT_EQ(FileCopy()->Gold, 2);
}

TEST_F(UserControllerSaveTest, AnUnchangedProfileWritesNothing) {
  // The first round changes the gold, its companion and the flags, and is saved. After that the
  // same calls find everything already in place, so the serialized text is identical and the
  // second round can be checked for writing nothing.
  u->SetGold(5);
  u->SetNickname(u->GetNickname());
  w.world.Step();
  writes.Reset();
  u->SetGold(5);  // no change, no new flag
  u->SetNickname(u->GetNickname());
  w.world.Step();
  EXPECT_EQ(writes.Writes("current_user"), 0);
  EXPECT_EQ(writes.Writes("preferences.json"), 0);

  // A forced save still flushes what else waits in the preference store; a plain one leaves it.
  Preferences::SetInt("probe", 1);
  // A nickname asks for a plain save. As the profile is unchanged nothing is written, and the
  // probe value stays waiting in the store.
  u->SetNickname(u->GetNickname());
  w.world.Step();
  EXPECT_EQ(writes.Writes("preferences.json"), 0);
  EXPECT_TRUE(Preferences::Store().IsDirty());
  // Gold asks for a forced save. The profile's own file is still not written, but the store is
  // flushed, which carries the probe to the disk: 0 writes of one file and 1 of the other.
  u->SetGold(5);
  w.world.Step();
  EXPECT_EQ(writes.Writes("current_user"), 0);
  EXPECT_EQ(writes.Writes("preferences.json"), 1);
  EXPECT_FALSE(Preferences::Store().IsDirty());
}

TEST_F(UserControllerSaveTest, DefaultsTheProfileHoldsAlreadyAskForNoSave) {
  // Every start fills in the empty tournament record again (a forced save); with nothing else
  // changed that writes neither copy nor flushes what else waits in the preference store.
  Preferences::SetInt("probe", 1);
  // Calls the same step a start runs, on a profile that already has its defaults. It may ask for a
  // save only if it really filled something in.
  u->CheckDefaultVariables();
  EXPECT_FALSE(u->HasPendingSave());
  w.world.Step();
  EXPECT_EQ(writes.Writes("current_user"), 0);
  EXPECT_EQ(writes.Writes("preferences.json"), 0);

  // A save asked for before stays asked for.
  u->SetGold(3);
  // Finding nothing to fill in must not cancel the save the gold has asked for, or the 3 would
  // stay in memory only.
  u->CheckDefaultVariables();
  EXPECT_TRUE(u->HasPendingSave());
  w.world.Step();
  EXPECT_EQ(writes.Writes("current_user"), 1);
  EXPECT_EQ(FileCopy()->Gold, 3);

  // A default that is missing is filled in and saved.
  u->SetSkinInventory({});
  // Saves the emptied inventory first and then resets the counter, so the write counted below
  // belongs to the default that is filled in.
  w.world.Step();
  writes.Reset();
  u->CheckDefaultVariables();
  EXPECT_EQ(u->GetSkinInventory(), std::vector<SkinTypes>{SkinTypes::Skin1});
  EXPECT_TRUE(u->HasPendingSave());
  w.world.Step();
  EXPECT_EQ(writes.Writes("current_user"), 1);
  EXPECT_EQ(FileCopy()->SkinInventory, std::vector<SkinTypes>{SkinTypes::Skin1});
}

TEST_F(UserControllerSaveTest, ThePendingSaveIsWrittenAtFocusLossAndWhenTheStoreEnds) {
  u->SetGold(7);
  // No frame is run here: losing focus has to write immediately, since an application in the
  // background may get no further frame.
  w.world.Focus(false);
  EXPECT_EQ(writes.Writes("current_user"), 1);
  EXPECT_EQ(FileCopy()->Gold, 7);
  w.world.Focus(true);

  u->SetGold(8);
  // The object ends during the following step and writes its pending save as it goes. From here on
  // u must not be used, so the result is read from the file.
  engine::Destroy(u);
  w.world.Step();
  EXPECT_EQ(FileCopy()->Gold, 8);
}

// While the disk writer holds its saves back, the changes of many frames wait in the store as one
// save, not made into a text each frame; a wait for the disk, or the hold's end, writes the newest.
TEST_F(UserControllerSaveTest, WhileTheWriterHoldsTheFramesChangesWaitAsOneSave) {
  struct Case {
    const char* name;
    // The action that ends the waiting. It receives the hold itself, since one row has to release
    // it and the other has to succeed while it is still in place.
    std::function<void(std::optional<engine::DiskWriter::Hold>&)> release;
  };
  // The first row waits for the disk with the hold still active and must get its save through. The
  // second lets go of the hold and then needs a frame, because the save that has been waiting is
  // made at a frame's end.
  const Case cases[] = {
      {"a wait for the disk", [&](auto&) { EXPECT_TRUE(u->FlushPendingSaveToDisk()); }},
      {"the hold's end",
       [&](auto& hold) {
         hold.reset();
         w.world.Step();
       }},
  };
  // Keeps counting across the rows, 101 to 104 and then 105 to 108, so each frame brings a real
  // change. Starting again at the same numbers could leave nothing to save.
  int gold = 100;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    writes.Reset();
    // Kept to show that not only the disk but also the entry in memory stays as it was: while the
    // writer is held, the profile is not even turned into text.
    const std::string storedBefore = Preferences::GetString("current_user");
    std::optional<engine::DiskWriter::Hold> hold(std::in_place);
    for (int frame = 0; frame < 4; ++frame) {
      u->SetGold(++gold);
      w.world.Step();
    }
    // Four frames have passed and their changes are still one pending save, with no write and no
    // queue of older versions.
    EXPECT_TRUE(u->HasPendingSave());
    EXPECT_EQ(Preferences::GetString("current_user"), storedBefore) << "no text made while held";
    EXPECT_EQ(writes.Writes("current_user"), 0);
    row.release(hold);
    EXPECT_FALSE(u->HasPendingSave());
    // The newest value is written, not the first one that waited: 104 in the first row and 108 in
    // the second.
    EXPECT_EQ(FileCopy()->Gold, gold);
    EXPECT_EQ(ParseUser(Preferences::GetString("current_user"))->Gold, gold);
    EXPECT_EQ(writes.Writes("current_user"), 1);
    // Releases the hold in the row that left it in place; for the other row the optional is
    // already empty and this does nothing.
    hold.reset();
    // The writer must have finished before the count is taken again, otherwise a late second write
    // could arrive after the check. The limit of ten seconds turns a writer that never settles
    // into a failure instead of an endless wait.
    ASSERT_TRUE(engine::DiskWriter::Instance().WaitIdle(std::chrono::seconds(10)));
    EXPECT_EQ(writes.Writes("current_user"), 1) << "nothing left to write after the hold";
  }
}

TEST(UserControllerSaveQuitTest, ThePendingSaveIsWrittenAtQuit) {
  testing_support::TempDir dir;
  {
    ProfileWorld w({.dataDir = dir.Path().string()});
    w.Start().SetUserLevel(9);
    // Puts level 9 on the disk first. If the quit did not write, the second start would read 9,
    // which is a clear failure, rather than a profile that was never saved.
    w.world.Step();
    w.user->SetUserLevel(10);  // pending when the application quits
  }
  ProfileWorld w({.dataDir = dir.Path().string()});
  EXPECT_EQ(w.Start().GetUserLevel(), 10);
}

// ---- Sync flags --------------------------------------------------------------------------------

TEST(SyncControllerTest, FlagsAreKeptOnceInTheProfile) {
  ProfileWorld w;
  UserController& u = w.Start();
  // A start may leave flags of its own, so the list is emptied to give a known beginning.
  u.SetSyncFlagEnumList({});
  EXPECT_TRUE(w.sync->IsUserFullySynced());
  w.sync->TriggerSyncFlag(SyncFlagEnum::Gold);
  w.sync->TriggerSyncFlag(SyncFlagEnum::Gold);
  w.sync->TriggerSyncFlag(SyncFlagEnum::Quest);
  // Gold was raised twice and is listed once, and the flags stand in the order in which they were
  // first raised.
  EXPECT_EQ(u.GetSyncFlagEnumList(), (std::vector<SyncFlagEnum>{SyncFlagEnum::Gold, SyncFlagEnum::Quest}));
  EXPECT_FALSE(w.sync->IsUserFullySynced());
  u.SetSyncFlagEnumList({});
  // Being in step with the server takes two things: no flag waiting and no sync running. The list
  // is empty here, so the running sync alone makes the answer false.
  w.sync->SetIsSyncInProgress(true);
  EXPECT_FALSE(w.sync->IsUserFullySynced());
}

TEST(SyncControllerTest, PendingFlagsSurviveARestart) {
  testing_support::TempDir dir;
  {
    ProfileWorld w({.dataDir = dir.Path().string()});
    UserController& u = w.Start();
    u.SetSyncFlagEnumList({});
    // Raises the Gold flag and leaves it pending. Flags are part of the profile, so the save made
    // when this world closes has to carry it, or the change would never be sent after a restart.
    u.SetGold(5);
  }
  ProfileWorld w({.dataDir = dir.Path().string()});
  UserController& u = w.Start();
  // Looks for the flag instead of comparing the whole list, since the second start may add flags
  // of its own.
  EXPECT_NE(std::find(u.GetSyncFlagEnumList().begin(), u.GetSyncFlagEnumList().end(), SyncFlagEnum::Gold),
            u.GetSyncFlagEnumList().end());
}

// ---- Account service ---------------------------------------------------------------------------

TEST(UserControllerAccountTest, TheAccountServiceIsNotCarried) {
  LoggingOn logging;
  ProfileWorld w;
  UserController& u = w.Start();
  EXPECT_TRUE(u.Token.empty());
  EXPECT_EQ(u.GetUserId(), "");
  EXPECT_FALSE(u.IsUserRegistered());
  EXPECT_FALSE(u.IsLoggedInWithFirebase());
  int calls = 0;
  // Firebase is not marked as available yet, so the flow logs its check and does not call back. A
  // caller must not wait for an answer in this state.
  u.StartInitializeFirebaseFlow([&](bool) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(w.world.HasLog("Checking Firebase Dependencies!"));
  // Set directly on the controller, after which the flow answers true within the call, without a
  // frame.
  u.IsFirebaseAvailable = true;
  bool answer = false;
  u.StartInitializeFirebaseFlow([&](bool ok) {
    answer = ok;
    ++calls;
  });
  // One call in total, so the callback of the earlier attempt was dropped and not kept for the
  // moment Firebase became available.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(answer);
  // Nothing in this test has started a token update, so this checks that stopping is allowed even
  // then.
  u.StopUpdateTokenCoroutine();
}

}  // namespace
