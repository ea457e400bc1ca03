/*
 * Runs the three ways a backend record enters the local profile: the regular merge, the migration
 * merge and the account switch. A test typically fills the profile and its companions (the
 * Get...Delta values still to be uploaded), builds a record with Echo or OtherAccount, edits it
 * and hands it over, mostly through Delta. Results are read back from the profile, from the stored
 * text under "current_user" and from the support-log lines the fixture gathers in `lines`. Those
 * lines pile up during a test, so the two tests that loop over cases empty the list before each
 * merge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "game/core/SessionDataController.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/profile/UserDataServerResponseDTO.h"

namespace {

using namespace orvane;
using testing_support::ProfileWorld;

class ServerMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before world.Start(), so the session data is already in place when the profile
    // starts. The chained assignment keeps the pointer for the tests that set the advertising
    // identifier themselves.
    world.registry->SessionDataController = session =
        world.registry->GetGameObject()->AddComponent<SessionDataController>();
    // Subscribed before the start as well, so lines logged while the profile starts also land in
    // `lines`. Counts therefore look for the text of one particular message and not for a number
    // of lines.
    world.supportLog->OnLineLogged.Subscribe([this](const std::string& line) { lines.push_back(line); });
    user = &world.Start();
    // The switch is static and outlives the fixture, so TearDown turns it off again for the next
    // test in the same process.
    VexoLogController::IsLoggingEnabled = true;
  }
  void TearDown() override { VexoLogController::IsLoggingEnabled = false; }
  // The backend's copy of the current profile, as an accepted upload would bring it back.
  UserDataServerResponseDTO Echo() const {
    // Device id, level and gold mirror the profile; the other members keep the DTO's defaults. On
    // a freshly cleared user that is enough for the change test to find no difference.
    UserDataServerResponseDTO d;
    d.deviceUniqueId = "device-1";
    d.currentLevel = user->GetUserLevel();
    d.gold = user->GetGold();
    return d;
  }
  // Counts lines, not occurrences: a line that holds `part` twice adds 1. The match is a plain
  // substring search, so a short `part` also hits longer messages that contain it.
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  // The profile on the phone before a switch, with changes not yet uploaded.
  void StageLocalChanges() {
    // The values differ from those of OtherAccount (level 30 against 12, nickname "Local" against
    // an empty one), so anything of the old profile that outlives the switch shows up in the
    // checks.
    user->SetUserLevel(30);
    user->AddGold(900);
    user->SetNickname("Local");
    user->SetTotalPlayTime(77);
    user->IncreasePowerUpAmount(PowerUpTypes::Magnet, 4);
    user->IncreasePowerUpUsageAmount(PowerUpTypes::Hint, 2);
    user->AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack3);
    // Signed out on purpose: the other account brings a Game Center id, and the switch test checks
    // that this alone does not sign the player in.
    user->SetIsLoggedInWithGameCenter(false);
  }
  // Another account's profile as the backend hands it over for a switch.
  static UserDataServerResponseDTO OtherAccount() {
    UserDataServerResponseDTO d;
    // Longer than 8 characters, so that the log checks can tell the shortened form "other-de" from
    // the full id.
    d.deviceUniqueId = "other-device-1234";
    d.nickname = "";
    d.currentLevel = 12;
    d.gold = 40;
    d.gameCenterId = "gc-7";
    d.powerUps = {{PowerUpTypes::Hint, 7}};
    return d;
  }
  // The regular merge without a record of the upload. By default the backend reports that it
  // applied no gold, no infinite life and an empty list of power-ups; an absent list
  // (std::nullopt) means something else, see TheCompanionsAreClearedOrReduced.
  void Delta(const UserDataServerResponseDTO& d, std::int32_t gold = 0, std::int32_t life = 0,
             std::optional<std::vector<PowerUpDTO>> powerUps = std::vector<PowerUpDTO>{}) {
    user->UpdateLocalUserDataWithServerResponse(d, gold, life, powerUps);
  }

  ProfileWorld world;
  SessionDataController* session = nullptr;
  UserController* user = nullptr;
  std::vector<std::string> lines;
};

// The comparison stops at its first hit, and level comes before gold. In "level ahead" both differ
// (10 against 12 and 300 against 9), yet the level line alone is expected; with level 0 the
// comparison moves on and reports the gold.
TEST_F(ServerMergeTest, TheChangeTestLogsTheFirstDifferenceOnly) {
  struct Case {
    const char* name;
    std::function<void(UserDataServerResponseDTO&)> edit;
    const char* line;  // empty: no change
  };
  // clang-format off
  const Case cases[] = {
      {"same profile", [](auto&) {}, ""},
      {"level ahead", [](auto& d) { d.currentLevel = 12; d.gold = 9; }, "Level Changed: Old -> 10 - New -> 12"},
      {"level 0 is no level change, the gold test still runs", [](auto& d) { d.currentLevel = 0; d.gold = 9; },
       "Gold Changed: Old -> 300 - New -> 9"},
      {"tournament", [](auto& d) { d.tournamentData = TournamentDataDTO("t2", "g", 0, 5); }, "Tournament Data Changed"},
      {"empty and unset tournament ids are equal", [](auto& d) { d.tournamentData = TournamentDataDTO(); }, ""},
      {"team", [](auto& d) { d.guildData = GuildDataDTO{"team-7"}; }, "Guild Data Changed"},
      {"team tournament", [](auto& d) { d.guildTournamentData = GuildTournamentDataDTO("gt", "g", 9); },
       "Guild Tournament Data Changed"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each round starts from a cleared user. Otherwise the tournament or team merged in one case
    // would differ from the next echo, which has none, and log a change of its own.
    user->ClearUser();
    user->SetUserLevel(10);
    user->SetGold(300);
    UserDataServerResponseDTO d = Echo();
    c.edit(d);
    // Emptied after the setters have run, so the lines counted below come from the merge alone.
    lines.clear();
    Delta(d);
    const std::string line = c.line;
    int changeLines = 0;
    for (const char* kind : {"Level Changed", "Gold Changed", "Tournament Data Changed", "Guild Data Changed",
                             "Guild Tournament Data Changed"}) {
      // "Tournament Data Changed" is also the tail of "Guild Tournament Data Changed". The "] " in
      // front ties the match to the start of the message, so a guild tournament line is counted
      // once and not twice.
      changeLines += Count(std::string("] ") + kind);
    }
    EXPECT_EQ(changeLines, line.empty() ? 0 : 1) << c.name;
    if (!line.empty()) {
      EXPECT_EQ(Count(line), 1) << c.name;
      EXPECT_TRUE(world.world.HasLog(line)) << c.name << ": also in the class log";
    }
  }
  // Level 0 from the backend leaves level 1 at least.
  UserDataServerResponseDTO zero = Echo();
  // The last case left the profile at level 10, so the 1 expected below is a floor applied to the
  // record's 0 and not the old level kept.
  zero.currentLevel = 0;
  Delta(zero);
  EXPECT_EQ(user->GetUserLevel(), 1);
}

// The members fall into three groups: copied as they come, ignored, and taken only when the value
// is one the client knows. The local values set first differ from the record's, so a kept value
// and a copied one cannot be mistaken for each other.
TEST_F(ServerMergeTest, TheRecordIsCopiedByTheTable) {
  user->SetIsLoggedInWithGameCenter(false);
  user->SetCrownRushTier(CrownRushTiers::Tier2);
  user->SetLastPurchasedIncrementalOfferType(IncrementalOfferTypes::IncrementalOffer2);
  user->SetTotalPlayTime(77);
  // The test does not set the stock or the first version itself, so it notes what they are and
  // expects the same after the merge.
  const auto stockBefore = user->GetPowerUpList();
  const std::string firstOpen = user->GetFirstOpenVersion();

  UserDataServerResponseDTO d = Echo();
  d.nickname = "";
  d.facebookId = "fb";
  d.gameCenterId = "gc";
  d.countryCode = "DE";
  d.highScore = 44;
  d.lastLevelLostCount = 3;
  d.infiniteLifeTimestamp = 1767300000;
  d.fullLifeTimestamp = 1;     // not taken
  d.firstOpenVersion = "0.1";  // not taken
  d.difficultyTier = 6;
  d.waitingGoldHelp = 25;
  d.isPayer = true;
  // The casts build enum values outside the defined ones, as a backend that knows more kinds could
  // send them. The merge has to test them before storing; Tier2 and IncrementalOffer2 from above
  // are what must remain.
  d.crownRushTier = static_cast<CrownRushTiers>(9);
  d.lastPurchasedIncrementalOfferType = static_cast<IncrementalOfferTypes>(5);
  d.equippedSkinType = SkinTypes::Skin4;
  d.appliedGuilds = {"g1"};
  d.purchasedIncrementalOfferTypes = {IncrementalOfferTypes::IncrementalOffer8};
  const std::int32_t fullLifeBefore = user->GetFullLifeTimestamp();
  Delta(d);

  EXPECT_EQ(user->GetNickname(), "") << "texts are copied as they come, empty ones too";
  EXPECT_EQ(user->GetFacebookId(), "fb");
  EXPECT_EQ(user->GetGameCenterId(), "gc");
  // Signed out at the top of the test; the regular merge of a record with a Game Center id signs
  // the player in again. The migration merge at the end gets the same record and must not.
  EXPECT_TRUE(user->GetIsLoggedInWithGameCenter());
  // The record carries "DE": the country code is stored in lower case.
  EXPECT_EQ(user->GetCountryCode(), "de");
  EXPECT_EQ(user->GetUserHighScore(), 44);
  EXPECT_EQ(user->GetLastLevelTimeOverLostCount(), 3);
  EXPECT_EQ(user->GetInfiniteLifeTimestamp(), 1767300000);
  EXPECT_EQ(user->GetFullLifeTimestamp(), fullLifeBefore);
  EXPECT_EQ(user->GetFirstOpenVersion(), firstOpen);
  EXPECT_EQ(user->GetWaitingGoldHelpCount(), 25);
  EXPECT_TRUE(user->GetIsPayer());
  EXPECT_EQ(user->GetCrownRushTier(), CrownRushTiers::Tier2) << "9 is no tier";
  EXPECT_EQ(user->GetLastPurchasedIncrementalOfferType(), IncrementalOfferTypes::IncrementalOffer2) << "5 is no step";
  EXPECT_EQ(user->GetEquippedSkinType(), SkinTypes::Skin4);
  EXPECT_EQ(user->GetPowerUpList(), stockBefore) << "an empty stock keeps the local one";
  EXPECT_EQ(user->GetAppliedGuilds(), (std::vector<std::string>{"g1"}));
  EXPECT_EQ(user->GetPurchasedIncrementalOfferTypes(),
            (std::vector<IncrementalOfferTypes>{IncrementalOfferTypes::IncrementalOffer8}));
  EXPECT_EQ(user->GetTotalPlayTime(), 77);
  EXPECT_EQ(Count("Device Unique Id After Update User Data From Server: device-1"), 1);

  // Counterpart to the 5 above: 8 is a defined step and is taken, so the 5 was refused for its
  // value and not because the member is never copied.
  d.lastPurchasedIncrementalOfferType = static_cast<IncrementalOfferTypes>(8);
  Delta(d);
  EXPECT_EQ(user->GetLastPurchasedIncrementalOfferType(), IncrementalOfferTypes::IncrementalOffer8);

  // The migration merge leaves the Game Center sign-in as it is.
  user->SetIsLoggedInWithGameCenter(false);
  user->SyncLocalUserDataWithServerResponse(d);
  EXPECT_FALSE(user->GetIsLoggedInWithGameCenter());
}

// The support log names a device id by its first 8 characters only.
TEST_F(ServerMergeTest, AMissingDeviceIdIsMadeFromTheAdvertisingIdentifier) {
  struct Case {
    std::string advertisingId;
    // True when a generated id is expected instead of the advertising identifier itself.
    bool guid;
  };
  const std::string adId = "38400000-8cf0-11bd-b23e-10b96e40000d";
  for (const Case& c : {Case{"", true}, Case{"00000000-0000-0000-0000-000000000000", true}, Case{adId, false}}) {
    session->AdvertisingIdentifier = c.advertisingId;
    UserDataServerResponseDTO d = Echo();
    // With no id in the record, the merge has to get one through the session's advertising
    // identifier. The echo is made anew in each round because the profile's id changes with every
    // merge.
    d.deviceUniqueId.clear();
    lines.clear();
    Delta(d);
    const std::string id = user->GetDeviceUniqueId();
    if (c.guid) {
      // The usual text form of a GUID: 36 characters in lower-case hex, a dash at index 8 and the
      // version digit at index 14, where 4 marks a random one.
      ASSERT_EQ(id.size(), 36u);
      EXPECT_EQ(id[8], '-');
      EXPECT_EQ(id[14], '4');
      EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
      EXPECT_EQ(Count("Device Unique Id generating from Guid: " + id.substr(0, 8)), 1);
    } else {
      EXPECT_EQ(id, adId);
      EXPECT_EQ(Count("Device Unique Id generating from Ad Id: 38400000"), 1);
    }
    EXPECT_EQ(Count("Device Unique Id After Update User Data From Server: " + id.substr(0, 8)), 1);
    // Everything after the first 8 characters, "-8cf0-11bd-b23e-10b96e40000d" for the advertising
    // identifier, must not appear in any line.
    EXPECT_EQ(Count(id.substr(8)), 0) << "no line shows more of the id";
  }
  // The same argument twice must give two different ids: a generated id is random and not derived
  // from the argument.
  EXPECT_NE(user->GetDeviceUniqueIdFromAdvertisingIdentifier(""), user->GetDeviceUniqueIdFromAdvertisingIdentifier(""));
}

// Without a record of the upload the companions are cleared as the backend took them all; gold,
// infinite life and power-ups keep what the backend says it did not apply.
TEST_F(ServerMergeTest, TheCompanionsAreClearedOrReduced) {
  user->AddGold(120);
  // The setter takes an absolute time, but the companion records the difference: moving the
  // timestamp 600 ahead leaves a companion of 600, the figure the log line below reports.
  user->SetInfiniteLifeTimestamp(user->GetInfiniteLifeTimestamp() + 600);
  user->SetUserHighScore(50);
  user->SetUserLevel(4);
  user->AddPurchasedTotalGoldCount(10);
  user->AddSpecialOfferTypeToPurchasedSpecialOfferTypes(SpecialOfferTypes::Easter);
  user->SetPowerUpListDelta({{PowerUpTypes::Hint, 5}, {PowerUpTypes::Shuffle, 2}});

  // What was applied is subtracted: gold 120 - 100 = 20, infinite life 600 - 600 = 0. Power-ups
  // are matched by type: Hint 5 - 4 = 1, Shuffle stays 2 because nothing of it was applied, and
  // Magnet, which had no entry, gets one with 0 - 1 = -1.
  Delta(Echo(), 100, 600, std::vector<PowerUpDTO>{{PowerUpTypes::Hint, 4}, {PowerUpTypes::Magnet, 1}});
  EXPECT_EQ(user->GetGoldDelta(), 20);
  EXPECT_EQ(user->GetInfiniteLifeTimestampDelta(), 0);
  EXPECT_EQ(user->GetUserHighScoreDelta(), 0);
  EXPECT_EQ(user->GetPurchasedTotalGoldCountDelta(), 0);
  EXPECT_TRUE(user->GetLevelsDelta().empty());
  EXPECT_TRUE(user->GetPowerUpUsageListDelta().empty());
  EXPECT_TRUE(user->GetPairMatchPackInventoryDelta().empty());
  // The special offers are not cleared along with the others: Easter still waits for an upload,
  // although no record of the upload was passed.
  EXPECT_EQ(user->GetPurchasedSpecialOfferTypesDelta(), (std::vector<SpecialOfferTypes>{SpecialOfferTypes::Easter}));
  EXPECT_EQ(user->GetPowerUpListDelta(),
            (std::vector<PowerUpDTO>{{PowerUpTypes::Hint, 1}, {PowerUpTypes::Shuffle, 2}, {PowerUpTypes::Magnet, -1}}));
  EXPECT_EQ(Count("Gold Delta Changed: Client Delta -> 120 - Server Delta -> 100 - Final Delta -> 20 - Final Gold -> "),
            1);
  EXPECT_EQ(Count("Infinite Life Delta Changed: Client Delta -> 600 - Server Delta -> 600 - Final Delta -> 0"), 1);

  // An empty applied list subtracts nothing; an absent one clears the companion.
  Delta(Echo(), 0, 0, std::vector<PowerUpDTO>{});
  EXPECT_EQ(user->GetPowerUpListDelta().size(), 3u);
  Delta(Echo(), 0, 0, std::nullopt);
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());

  // The migration merge clears everything but the two offer lists.
  user->AddGold(3);
  user->SetPowerUpListDelta({{PowerUpTypes::Hint, 5}});
  user->SyncLocalUserDataWithServerResponse(Echo());
  EXPECT_EQ(user->GetGoldDelta(), 0);
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());
  EXPECT_EQ(user->GetPurchasedSpecialOfferTypesDelta().size(), 1u);

  // Saved at once.
  const auto stored = ParseUser(engine::Preferences::GetString("current_user"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->GoldDelta, 0);
}

// With a record of the upload, a companion loses exactly what the upload carried.
TEST_F(ServerMergeTest, ChangesMadeAfterTheUploadWasReadSurvive) {
  // Every companion checked here gets a first change before the snapshot and a second one after
  // it, so that each has something to lose and something to keep.
  user->AddGold(50);
  user->SetUserHighScore(10);
  user->SetUserLevel(3);
  user->AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack1);
  user->IncreasePowerUpUsageAmount(PowerUpTypes::Hint, 2);
  user->IncreasePowerUpDeltaAmount(PowerUpTypes::Shuffle, 0);
  // A copy by value, so the changes below do not reach it. It plays the part that _sentUser has in
  // SyncController.
  const User sent = user->GetUserSnapshot();
  // Made while the upload was under way.
  user->AddGold(7);
  user->SetUserHighScore(15);
  user->SetUserLevel(4);
  user->AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack2);
  user->IncreasePowerUpUsageAmount(PowerUpTypes::Hint, 1);
  user->IncreasePowerUpAmount(PowerUpTypes::Shuffle, 2);

  UserDataServerResponseDTO d = Echo();
  d.currentLevel = 3;
  // The backend answers for the state it was sent, so its gold lacks the 7 added later, and its
  // level is 3 and not 4.
  d.gold = user->GetGold() - 7;
  std::vector<PowerUpDTO> applied;
  // Reports the snapshot's whole stock companion as applied, so whatever is left afterwards must
  // have come later.
  for (const PowerUpDTO& p : sent.PowerUpListDelta) applied.push_back(p);
  // Passing `sent` changes how the companions shrink: gold 57 - 50 = 7, high score 15 against the
  // 10 sent leaves 5, Hint usage 3 - 2 = 1. From the levels and packs the entries already sent are
  // removed, which leaves level 4 and Pack2.
  user->UpdateLocalUserDataWithServerResponse(d, 50, 0, applied, &sent);

  EXPECT_EQ(user->GetGoldDelta(), 7);
  EXPECT_EQ(user->GetUserHighScoreDelta(), 5);
  EXPECT_EQ(user->GetLevelsDelta(), (std::vector<std::int32_t>{4}));
  EXPECT_EQ(user->GetPairMatchPackInventoryDelta(), (std::vector<PairMatchPacks>{PairMatchPacks::Pack2}));
  const auto& usage = user->GetPowerUpUsageListDelta();
  const auto hintUsage =
      std::find_if(usage.begin(), usage.end(), [](const auto& u) { return u.powerUpType == PowerUpTypes::Hint; });
  ASSERT_NE(hintUsage, usage.end());
  EXPECT_EQ(hintUsage->powerUpUsageAmount, 1);
  const auto& stock = user->GetPowerUpListDelta();
  const auto shuffle =
      std::find_if(stock.begin(), stock.end(), [](const auto& p) { return p.powerUpType == PowerUpTypes::Shuffle; });
  ASSERT_NE(shuffle, stock.end());
  EXPECT_EQ(shuffle->powerUpAmount, 2);

  // The migration merge takes the same care.
  const User sentAgain = user->GetUserSnapshot();
  user->AddGold(4);
  user->SyncLocalUserDataWithServerResponse(Echo(), &sentAgain);
  EXPECT_EQ(user->GetGoldDelta(), 4);
  EXPECT_TRUE(user->GetLevelsDelta().empty());
}

// Values the client does not know never enter the profile's lists, and the stock keeps one entry
// per power-up type.
TEST_F(ServerMergeTest, ListsTakeOnlyKnownValuesAndOneEntryPerPowerUp) {
  const auto packsBefore = user->GetPairMatchPackInventory();
  UserDataServerResponseDTO d = Echo();
  // Entries of one type are added up at the place of the first: Hint 4 + 2 = 6, followed by Magnet
  // 1. The entry of the unknown type 9 is dropped together with its 50.
  d.powerUps = {
      {PowerUpTypes::Hint, 4}, {static_cast<PowerUpTypes>(9), 50}, {PowerUpTypes::Hint, 2}, {PowerUpTypes::Magnet, 1}};
  d.powerUpUsages = {{PowerUpTypes::Shuffle, 1}, {PowerUpTypes::Shuffle, 3}};
  d.purchasedProductTypes = {static_cast<ProductTypes>(-7)};  // nothing known: the local list stays
  // A list with at least one known value replaces the local one, without the unknown values;
  // StarterOffer alone arrives.
  d.purchasedInAppOfferTypes = {InAppOfferTypes::StarterOffer, static_cast<InAppOfferTypes>(40)};
  d.purchasedIncrementalOfferTypes = {static_cast<IncrementalOfferTypes>(5), IncrementalOfferTypes::IncrementalOffer8};
  d.pairMatchPackInventory = {static_cast<PairMatchPacks>(5000)};
  user->AddProductTypeToPurchasedProductTypes(ProductTypes::MasterBundle);
  // Type 9 is reported as applied although the companion has no such entry. Plain subtraction
  // would add one with -3, the way Magnet got its -1 in the test above.
  Delta(d, 0, 0, std::vector<PowerUpDTO>{{static_cast<PowerUpTypes>(9), 3}});

  EXPECT_EQ(user->GetPowerUpList(), (std::vector<PowerUpDTO>{{PowerUpTypes::Hint, 6}, {PowerUpTypes::Magnet, 1}}));
  EXPECT_EQ(user->GetPowerUpUsageList(), (std::vector<PowerUpUsageDTO>{{PowerUpTypes::Shuffle, 4}}));
  EXPECT_EQ(user->GetPurchasedProductTypes(), (std::vector<ProductTypes>{ProductTypes::MasterBundle}));
  EXPECT_EQ(user->GetPurchasedInAppOfferTypes(), (std::vector<InAppOfferTypes>{InAppOfferTypes::StarterOffer}));
  EXPECT_EQ(user->GetPurchasedIncrementalOfferTypes(),
            (std::vector<IncrementalOfferTypes>{IncrementalOfferTypes::IncrementalOffer8}));
  EXPECT_EQ(user->GetPairMatchPackInventory(), packsBefore);
  for (const PowerUpDTO& entry : user->GetPowerUpListDelta()) {
    EXPECT_TRUE(IsDefined(entry.powerUpType)) << "an unknown applied type leaves the companion alone";
  }
}

// The account switch: a new profile from the other account's record, with its keys and empty
// companions.
TEST_F(ServerMergeTest, TheSwitchRebuildsTheProfileFromTheOtherAccount) {
  StageLocalChanges();
  // SyncController compares this number to notice that the profile was replaced while an upload
  // was under way, so a switch has to change it.
  const std::uint64_t generation = user->ProfileGeneration();
  user->SwitchLocalUserDataWithServerResponse(OtherAccount());

  EXPECT_NE(user->ProfileGeneration(), generation);
  EXPECT_EQ(user->GetNickname(), "") << "the server's nickname, even when empty";
  EXPECT_EQ(user->GetUserLevel(), 12);
  EXPECT_EQ(user->GetGold(), 40);
  EXPECT_EQ(user->GetTotalPlayTime(), 0) << "what the backend does not hold starts anew";
  EXPECT_EQ(user->GetGameCenterId(), "gc-7");
  EXPECT_FALSE(user->GetIsLoggedInWithGameCenter()) << "the switch leaves the Game Center sign-in alone";
  EXPECT_EQ(user->GetPowerUpList(), (std::vector<PowerUpDTO>{{PowerUpTypes::Hint, 7}}));
  ASSERT_TRUE(user->GetReachLevelQuest().has_value());
  // The quest is set up again for the new level 12 and asks for level 15; a quest left over from
  // level 30 would fail here.
  EXPECT_EQ(user->GetReachLevelQuest()->requiredLevel, 15);

  std::string k1, k2, k3;
  // The same device id gives the same keys again, so the test can work out the expected e-mail and
  // password from the id alone.
  user->GenerateAndReturnAppropriateKeys("other-device-1234", k1, k2, k3);
  EXPECT_TRUE(user->IsUserHaveEmailPassword());
  EXPECT_EQ(user->GetUserEmail(), k1 + "@" + k2 + ".com");
  EXPECT_EQ(user->GetUserPassword(), k3);

  // Every companion is empty: nothing of the old profile goes up as a change of the new one.
  EXPECT_EQ(user->GetGoldDelta(), 0);
  EXPECT_EQ(user->GetSessionCountDelta(), 0);
  EXPECT_EQ(user->GetFullLifeTimestampDelta(), 0);
  EXPECT_TRUE(user->GetLevelsDelta().empty());
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());
  EXPECT_TRUE(user->GetPowerUpUsageListDelta().empty());
  EXPECT_TRUE(user->GetPairMatchPackInventoryDelta().empty());
  EXPECT_TRUE(user->GetLifeInventoryDelta().empty());

  EXPECT_EQ(Count("Device Unique Id After Switch User Data From Server: other-de"), 1);
  EXPECT_EQ(Count("other-device-1234"), 0);
  EXPECT_EQ(Count(k1), 0) << "keys are never logged";

  // Saved forced; the next start finds the switched profile and seeds no companion.
  EXPECT_TRUE(user->HasPendingSave());
  user->FlushPendingSave();
  const auto stored = ParseUser(engine::Preferences::GetString("current_user"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Level, 12);
  EXPECT_EQ(stored->Key2, k2);
  user->CheckDefaultVariables();
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());
}

// An account whose backend copy holds no power-ups keeps the new profile's starting stock, and its
// companion stays empty at every later start.
TEST_F(ServerMergeTest, AnAccountWithoutPowerUpsKeepsTheStartingStockWithoutAChange) {
  StageLocalChanges();
  UserDataServerResponseDTO d = OtherAccount();
  d.powerUps.clear();
  d.deviceUniqueId.clear();
  // The record names no device id here, so the id comes from the session's advertising identifier
  // and is then kept whole.
  session->AdvertisingIdentifier = "38400000-8cf0-11bd-b23e-10b96e40000d";
  user->SwitchLocalUserDataWithServerResponse(d);
  EXPECT_EQ(user->GetDeviceUniqueId(), "38400000-8cf0-11bd-b23e-10b96e40000d");
  // The starting stock is four power-up types with 3 of each. It must not show in the companion,
  // or the next upload would report it as newly gained.
  ASSERT_EQ(user->GetPowerUpList().size(), 4u);
  for (const PowerUpDTO& entry : user->GetPowerUpList()) EXPECT_EQ(entry.powerUpAmount, 3);
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());
  user->CheckDefaultVariables();
  EXPECT_TRUE(user->GetPowerUpListDelta().empty());
  std::string k1, k2, k3;
  // The keys follow the id the profile ended up with, although the record itself came without one.
  user->GenerateAndReturnAppropriateKeys("38400000-8cf0-11bd-b23e-10b96e40000d", k1, k2, k3);
  EXPECT_EQ(user->GetUserPassword(), k3);
}

}  // namespace
