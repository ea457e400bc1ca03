/*
 * Pins the stored text of a profile from both sides: what SerializeUser writes, down to member
 * order and number format, and what ParseUser accepts or refuses. Expected texts come from a
 * hand-written list of defaults, from literals and from the JSON library's own dump, so the writer
 * is not measured only against itself. UserStore hashes this text and compares it with the last
 * one, which is why single bytes matter here. Tests that depend on the registration day create a
 * HeadlessWorld first, since the User constructor takes that day from the world's clock.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "game/profile/User.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

// A profile with a value of every kind the stored text holds.
void SetEveryKindOfValue(User& u) {
  u.Gold = -20;
  // The largest signed 32-bit value, so a narrower type anywhere on the way would show.
  u.SessionCount = 2147483647;
  u.CrownRushTier = CrownRushTiers::Tier2;
  // Has no exact binary form, so the text must carry enough digits to give the same float back.
  u.TotalPaymentAmount = 4.99f;
  // Beyond the range of 64-bit integers, so it survives only if it is handled as a floating-point
  // number.
  u.TotalLifeTimeValue = 1e20f;
  // The default is true; storing false makes a dropped member visible after reading.
  u.IsVibrationActive = false;
  // An optional member, null in a new profile, here written as an object.
  u.TournamentData = TournamentDataDTO("t1", "g1", 5, 99);
  u.CollectStarQuest = CollectStarQuestDTO{1000, 12};
  u.PowerUpList = {{PowerUpTypes::Hint, 3}, {PowerUpTypes::ExtraTime, 0}};
  u.LifeInventory = {{"gift", LifeEarnTypes::StarChest, "s", "Sender", 2}};
  u.PairMatchPackInventory = {PairMatchPacks::Default, PairMatchPacks::Pack3};
  // Stored as [3,200], the numeric values of the two flags in list order.
  u.SyncFlagEnumList = {SyncFlagEnum::Gold, SyncFlagEnum::Default};
  // A new profile already holds [1] here, so reading must replace the list; appending would give
  // [1,1,2,3].
  u.LevelsDelta = {1, 2, 3};
}

// Every member of a new profile, in stored order, with its stored default.
const std::vector<std::pair<std::string, std::string>>& NewProfileGolden() {
  // clang-format off
  static const std::vector<std::pair<std::string, std::string>> golden = {
      {"Key1", R"("")"}, {"Key2", R"("")"}, {"Key3", R"("")"}, {"AdId", R"("")"}, {"UserId", R"("")"},
      {"DeviceUniqueId", R"("")"}, {"FacebookId", R"("")"}, {"GameCenterId", R"("")"},
      {"GooglePlayGamesId", R"("")"}, {"Nickname", R"("")"}, {"Country", R"("")"}, {"CountryCode", R"("")"},
      {"TrackerType", R"("")"}, {"ReferrerUserId", R"("")"}, {"FirstOpenVersion", R"("2.4.1")"},
      {"FirstOpenDate", R"("01-01-2026")"}, {"LastClaimedGuildStarChestId", R"("")"},
      {"LastJoinedGuildTournamentId", R"("")"}, {"LastFyberOfferWallTransactionId", R"("")"},
      {"SessionCount", "0"}, {"OpenRewardedCount", "0"}, {"Level", "1"}, {"TotalPlayTime", "0"},
      {"HighScore", "0"}, {"CurrentScore", "0"}, {"Gold", "0"}, {"Diamond", "0"}, {"WinSequence", "0"},
      {"FirstOpenTimestamp", "1767225600"}, {"RegisterDay", "20454"}, {"LastRetentionSendDay", "0"},
      {"RegisterTimestamp", "0"}, {"LastPurchaseTimestamp", "0"}, {"LastSpecialOfferPurchaseYear", "0"},
      {"FullLifeTimestamp", "0"}, {"InfiniteLifeTimestamp", "0"}, {"FreeGoldNextClaimTimestamp", "0"},
      {"DailyRewardLastClaimTimestamp", "0"}, {"WheelOfFortuneLastClaimTimestamp", "0"},
      {"GuildHelpNextRequestTimestamp", "0"}, {"GuildSendHelpNextResetTimestamp", "0"},
      {"GuildSendHelpCount", "0"}, {"GuildChestStarAmountDelta", "0"}, {"GuildStarChestEndTimestamp", "0"},
      {"GuildTournamentStarAmountDelta", "0"}, {"GuildTournamentEndTimestamp", "0"},
      {"SubscriptionEndTimestamp", "0"}, {"SubscriptionRewardsClaimTimestamp", "0"},
      {"InAppOfferEndTimestamp", "0"}, {"RewardedVideoRemainingLimitCheckDay", "0"},
      {"RewardedVideoRemainingLimit", "0"}, {"RewardedReviveLastWatchData", "0"},
      {"RewardedVideoShowCountPerDayCheckDay", "0"}, {"RewardedVideoShowCountPerDay", "0"},
      {"InterstitialShowCount", "0"}, {"InterstitialShowCountPerDayCheckDay", "0"},
      {"InterstitialShowCountPerDay", "0"}, {"RewardProgress", "0"}, {"BonusProgress", "0"},
      {"CollectedBonusCount", "0"}, {"LastCollectedBonusLevel", "0"}, {"LastFlyingChestRewardWatchedLevel", "0"},
      {"UserDifficultyTier", "0"}, {"LevelSizeDifficultyTier", "0"}, {"LastLevelTimeOverLostCount", "0"},
      {"StarAmountDelta", "0"}, {"TournamentStarAmount", "0"}, {"TournamentAboveUserStarAmount", "0"},
      {"LeaderboardPreviousTotalScore", "0"}, {"PairMatchPackLevelProgress", "0"},
      {"StarClaimMultiplierTier", "0"}, {"PiggyBankCollectedGoldCount", "0"}, {"PurchasedTotalGoldCount", "0"},
      {"WaitingGoldHelpCount", "0"}, {"EnergyABStatus", "0"}, {"AdaptiveBannerABStatus", "0"},
      {"AdaptiveBannerLatestABStatus", "0"}, {"TotalPaymentAmount", "0.0"}, {"TotalLifeTimeValue", "0.0"},
      {"TotalAdLifeTimeValue", "0.0"}, {"CurrentAdLifeTimeValue", "0.0"}, {"LastLifeTimeValueSendPrice", "0"},
      {"IsUsingNewUpdateSystem", "true"}, {"IsLoggedInWithFacebook", "false"},
      {"IsLoggedInWithGameCenter", "false"}, {"IsLoggedInWithGooglePlayGames", "false"},
      {"IsSignupEventSent", "false"}, {"IsGDPRAccepted", "false"}, {"IsSurveyCompleted", "false"},
      {"IsGameRated", "false"}, {"IsAdsRemoved", "false"}, {"IsAdsRemovedSubscription", "false"},
      {"IsBeginnerBundlePurchased", "false"}, {"IsVibrationActive", "true"}, {"IsPayer", "false"},
      {"IsWaitingHelp", "false"}, {"IsJoinedAnyGuild", "false"}, {"IsAutomaticPiggyBankShowAvailable", "false"},
      {"IsInstallRequestSent", "false"}, {"SilhouetteSkinType", "2"}, {"EquippedSkinType", "1"},
      {"LastEarnedPairMatchPack", "1"}, {"SubscriptionType", "0"}, {"CurrentInAppOfferType", "0"},
      {"CurrentSpecialOfferType", "0"}, {"LastPurchasedIncrementalOfferType", "0"}, {"CrownRushTier", "0"},
      {"TournamentData", "null"}, {"GuildData", "null"}, {"GuildTournamentData", "null"},
      {"ReachLevelQuest", "null"}, {"CollectStarQuest", "null"}, {"DestroyBricksQuest", "null"},
      {"AppliedGuilds", "[]"}, {"ReferralGifts", "[]"}, {"PowerUpList", "[]"}, {"PowerUpUsageList", "[]"},
      {"LifeInventory", "[]"}, {"SkinInventory", "[]"}, {"PairMatchPackInventory", "[]"},
      {"SprayPaletteInventory", "[]"}, {"PurchasedProductTypes", "[]"}, {"PurchasedInAppOfferTypes", "[]"},
      {"PurchasedSpecialOfferTypes", "[]"}, {"PurchasedIncrementalOfferTypes", "[]"},
      {"LastSelectedPreLevelPowerUps", "[]"}, {"SyncFlagEnumList", "[]"}, {"DeliveredPayCodes", "[]"},
      {"SessionCountDelta", "0"}, {"HighScoreDelta", "0"}, {"CurrentScoreDelta", "0"}, {"GoldDelta", "0"},
      {"DiamondDelta", "0"}, {"WinSequenceDelta", "0"}, {"LastPurchaseTimestampDelta", "0"},
      {"FullLifeTimestampDelta", "0"}, {"InfiniteLifeTimestampDelta", "0"},
      {"FreeGoldNextClaimTimestampDelta", "0"}, {"GuildHelpNextRequestTimestampDelta", "0"},
      {"GuildSendHelpNextResetTimestampDelta", "0"}, {"GuildSendHelpCountDelta", "0"},
      {"SubscriptionEndTimestampDelta", "0"}, {"SubscriptionRewardsClaimTimestampDelta", "0"},
      {"InAppOfferEndTimestampDelta", "0"}, {"RewardedVideoRemainingLimitCheckDayDelta", "0"},
      {"RewardedVideoRemainingLimitDelta", "0"}, {"RewardedReviveLastWatchDataDelta", "0"},
      {"RewardProgressDelta", "0"}, {"BonusProgressDelta", "0"}, {"CollectedBonusCountDelta", "0"},
      {"LastCollectedBonusLevelDelta", "0"}, {"LastFlyingChestRewardWatchedLevelDelta", "0"},
      {"UserDifficultyTierDelta", "0"}, {"LevelSizeDifficultyTierDelta", "0"}, {"CrownRushTierDelta", "0"},
      {"LastLevelTimeOverLostCountDelta", "0"}, {"TournamentStarAmountDelta", "0"},
      {"TournamentAboveUserStarAmountDelta", "0"}, {"LeaderboardPreviousTotalScoreDelta", "0"},
      {"PairMatchPackLevelProgressDelta", "0"}, {"StarClaimMultiplierTierDelta", "0"},
      {"PiggyBankCollectedGoldCountDelta", "0"}, {"PurchasedTotalGoldCountDelta", "0"},
      {"LevelsDelta", "[1]"}, {"AppliedGuildsDelta", "[]"}, {"PowerUpListDelta", "[]"},
      {"PowerUpUsageListDelta", "[]"}, {"LifeInventoryDelta", "[]"}, {"SkinInventoryDelta", "[]"},
      {"PairMatchPackInventoryDelta", "[]"}, {"SprayPaletteInventoryDelta", "[]"},
      {"PurchasedProductTypesDelta", "[]"}, {"PurchasedInAppOfferTypesDelta", "[]"},
      {"PurchasedSpecialOfferTypesDelta", "[]"}, {"PurchasedIncrementalOfferTypesDelta", "[]"},
  };
  // clang-format on
  return golden;
}

// A change to the stored members has to be made in the golden list as well, at the same position,
// or this test fails.
TEST(UserTest, NewProfileGoldenEveryMemberInOrderWithItsDefault) {
  HeadlessWorld world;  // 2026-01-01T00:00:00Z, local offset 0
  // The third argument becomes FirstOpenTimestamp, while RegisterDay comes from the world's clock;
  // both describe the same midnight, and 1767225600 / 86400 = 20454.
  const User user("2.4.1", "01-01-2026", 1767225600);

  std::string expected = "{";
  for (const auto& [name, value] : NewProfileGolden()) {
    // A length of 1 means only the opening brace is there, so the first member gets no comma
    // before it.
    if (expected.size() > 1) expected += ',';
    // The value is already JSON text, quotes included where needed, and goes in as it stands: Gold
    // with 0 gives "Gold":0.
    expected += '"' + name + "\":" + value;
  }
  expected += '}';
  // Compared as text, not as parsed documents, because parsing would hide differences in order,
  // spacing and number format.
  EXPECT_EQ(SerializeUser(user), expected);

  // 127 values and 47 companions, and the names table agrees with the stored order.
  ASSERT_EQ(NewProfileGolden().size(), 175u);
  // Stops the test on a mismatch, so the loop below cannot index past the end of the shorter list.
  ASSERT_EQ(kUserFieldNames.size(), NewProfileGolden().size());
  for (std::size_t i = 0; i < kUserFieldNames.size(); ++i) {
    EXPECT_EQ(kUserFieldNames[i], NewProfileGolden()[i].first) << "position " << i;
  }
}

TEST(UserTest, RegisterDayFollowsTheLocalDate) {
  HeadlessWorld world;
  // 2026-01-01T23:30:00Z is already 2 January two hours east of UTC, still 1 January in UTC.
  world.SetUtcSeconds(1767225600 + 23 * 3600 + 1800);
  world.Clock().SetFixedOffset(2 * 3600);
  // With the offset, 84600 + 7200 = 91800 seconds, past the 86400 of one day, hence 20455. The
  // timestamp argument of 0 has no influence on the day.
  EXPECT_EQ(User("v", "d", 0).RegisterDay, 20455);
  // The same instant without the offset stays below 86400 seconds, so the day falls back by one.
  world.Clock().SetFixedOffset(0);
  EXPECT_EQ(User("v", "d", 0).RegisterDay, 20454);
}

TEST(UserTest, RoundTripKeepsEveryKindOfValue) {
  HeadlessWorld world;
  User user("1.0", "02-03-2026", 42);
  SetEveryKindOfValue(user);

  const std::string text = SerializeUser(user);
  EXPECT_NE(text.find("\"CrownRushTier\":2"), std::string::npos);  // enumerations as integers
  EXPECT_NE(text.find("\"SyncFlagEnumList\":[3,200]"), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);  // compact

  auto back = ParseUser(text);
  ASSERT_TRUE(back.has_value());
  // Comparing the texts covers all stored members at once, but a member the writer leaves out
  // would be missing on both sides; the checks on single fields go past the writer.
  EXPECT_EQ(SerializeUser(*back), text);
  EXPECT_EQ(back->TournamentData->tournamentBaseId, "t1");
  EXPECT_EQ(back->TournamentData->endTimestamp, 99);
  EXPECT_FLOAT_EQ(back->TotalPaymentAmount, 4.99f);
}

TEST(UserTest, ReadingKeepsDefaultsForAbsentMembersAndIgnoresUnknownOnes) {
  // Mixes the three ways a member can lack a value of its own: absent, unknown to the profile, and
  // present as null.
  auto user = ParseUser(R"({"Gold":25,"Unknown":{"x":1},"CrownRushTier":3,"GuildData":null,"Level":null})");
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->Gold, 25);
  EXPECT_EQ(user->CrownRushTier, CrownRushTiers::Tier3);
  // A null for a plain number counts as absent and leaves the default of 1; it is not an error and
  // does not become 0.
  EXPECT_EQ(user->Level, 1);
  EXPECT_TRUE(user->IsUsingNewUpdateSystem);
  // For an optional member null is a regular value and means that there is none.
  EXPECT_FALSE(user->GuildData.has_value());
  // Absent from the text, so the list keeps the single 1 that a new profile starts with.
  EXPECT_EQ(user->LevelsDelta, (std::vector<std::int32_t>{1}));
}

TEST(UserTest, DamagedTextsAreRejectedWholeWithAReason) {
  // Broken syntax, a wrong outermost type, wrong member types and numbers out of range. Nothing is
  // rounded, converted or wrapped: 1.5 is no whole number, 1 is no boolean, true is no number, and
  // an enumeration is not accepted by name. Cut to 32 bits, 4294967296 would turn into 0 and
  // -2147483649 into 2147483647; cut to eight bits, 300 would turn into 44 and 256 into 0. 1e39 is
  // above the largest float, about 3.4e38.
  const char* damaged[] = {
      "",
      "{\"Gold\":",
      "[1,2,3]",
      R"({"Gold":"many"})",
      R"({"Gold":1.5})",
      R"({"Gold":4294967296})",
      R"({"SilhouetteSkinType":300})",
      R"({"IsPayer":1})",
      R"({"PowerUpList":{"powerUpType":1}})",
      R"({"PowerUpList":[{"powerUpType":"Hint"}]})",
      R"({"SyncFlagEnumList":[3,"x"]})",
      R"({"TournamentData":7})",
      R"({"Level":1e20})",
      R"({"Level":true})",
      R"({"Gold":-2147483649})",
      R"({"TotalPaymentAmount":1e39})",
      R"({"PowerUpList":[{"powerUpType":256}]})",
  };
  for (const char* text : damaged) {
    // Declared inside the loop, so each text has to supply its own reason and cannot pass on the
    // one before.
    std::string why;
    // One bad member refuses the whole profile; the caller never gets a record that is half read
    // and half defaults.
    EXPECT_FALSE(ParseUser(text, &why).has_value()) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
  // Valid JSON beyond the limits, even in a member the profile does not know.
  std::string why;
  // 65 nested arrays inside the outer object make 66 levels. The brackets are balanced, so depth
  // is the only ground for refusal.
  EXPECT_FALSE(ParseUser("{\"Unknown\":" + std::string(65, '[') + std::string(65, ']') + "}", &why).has_value());
  EXPECT_NE(why.find("nested deeper than 64 levels"), std::string::npos) << why;
  // The reason names the member.
  EXPECT_FALSE(ParseUser(R"({"PowerUpList":[{"powerUpType":1},{"powerUpAmount":"x"}]})", &why).has_value());
  // The path runs from the member over the zero-based index to the inner field, so [1] is the
  // second entry. The first entry passes although it has no powerUpAmount. The exact comparison
  // also shows that the nesting message still held in the string was replaced, not extended.
  EXPECT_EQ(why, "PowerUpList: [1]: powerUpAmount: expected a whole number, got string");
}

// The stored text is written straight from the fields; it must stay byte for byte the document's
// dump, or a profile saved by this build would hash and compare differently from the last one.
TEST(UserTest, StoredTextIsTheDocumentsDumpByteForByte) {
  HeadlessWorld world;
  struct Case {
    const char* name;
    // A plain function pointer, which takes both SetEveryKindOfValue and the lambdas, as these
    // capture nothing.
    void (*fill)(User&);
  };
  const Case cases[] = {
      {"a new profile", [](User&) {}},
      {"every kind of value", SetEveryKindOfValue},
      {"texts with escapes and UTF-8",
       [](User& u) {
         // Quotes, a backslash, control characters that need escaping, and UTF-8 sequences of two,
         // three and four bytes, which must stay unescaped.
         u.Nickname = "Ann \"the Bold\" \\ \n\t\x01 é 日本 𝄞";
         // The explicit length of 3 carries the zero byte along; built from the literal alone, the
         // string would end after the first letter.
         u.Country = std::string("a\0b", 3);
       }},
      {"a non-finite number", [](User& u) { u.TotalAdLifeTimeValue = std::numeric_limits<float>::quiet_NaN(); }},
      {"a nickname that is not UTF-8", [](User& u) { u.Nickname = "bad \xff\xc3 end \xe2\x82"; }},
      {"a nested text that is not UTF-8",
       [](User& u) {
         // The byte 0xC0 never occurs in valid UTF-8. Here it sits inside a list entry, so the
         // replacement must work for nested texts as well as for top-level ones.
         u.LifeInventory = {{"gift", LifeEarnTypes::StarChest, "s", "Send\xc0r", 2}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    User user("1.0", "02-03-2026", 42);
    c.fill(user);
    // The second route to the text: the record is converted to a JSON document first, and the
    // library writes that out.
    const engine::Json document = user;
    // The arguments ask for compact output, UTF-8 left unescaped, and invalid bytes replaced by
    // U+FFFD. With the library's default handler the rows with invalid UTF-8 would throw instead
    // of giving a text to compare.
    EXPECT_EQ(SerializeUser(user), document.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
  }
}

// JSON has no notation for infinity or NaN. The amount itself is lost, but the text stays valid
// and the rest of the profile can still be loaded.
TEST(UserTest, NonFiniteRevenueIsStoredAsNullAndReadsBackAsDefault) {
  User user;
  user.TotalAdLifeTimeValue = std::numeric_limits<float>::infinity();
  const std::string text = SerializeUser(user);
  EXPECT_NE(text.find("\"TotalAdLifeTimeValue\":null"), std::string::npos);
  auto back = ParseUser(text);
  ASSERT_TRUE(back.has_value());
  // The reader treats the null like an absent member, so the field keeps its default of 0.
  EXPECT_EQ(back->TotalAdLifeTimeValue, 0.0f);
}

}  // namespace
