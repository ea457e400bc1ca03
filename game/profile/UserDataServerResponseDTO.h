/*
 * Moves a player's profile between backend JSON and memory, with one flat struct and a pair of
 * functions that write it and read it back. Two macro lists name the fields once and both
 * functions expand the same lists, so the written set and the read set stay equal. Three records
 * that may be absent stand outside the lists and go through optional calls placed between them.
 * The macros are undefined at the end of the header, so code that expands them has to come before
 * that point.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CrownRushTiers.h"
#include "game/profile/BaseResponseDTO.h"
#include "game/profile/CollectStarQuestDTO.h"
#include "game/profile/GuildDataDTO.h"
#include "game/profile/GuildTournamentDataDTO.h"
#include "game/profile/InAppOfferTypes.h"
#include "game/profile/IncrementalOfferTypes.h"
#include "game/profile/LifeDTO.h"
#include "game/profile/PairMatchPacks.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/PowerUpUsageDTO.h"
#include "game/profile/ProductTypes.h"
#include "game/profile/ReachLevelQuestDTO.h"
#include "game/profile/ReferralGiftDTO.h"
#include "game/profile/SkinTypes.h"
#include "game/profile/SubscriptionTypes.h"
#include "game/profile/TournamentDataDTO.h"

namespace orvane {

// The backend's copy of the player's profile, as answers of the profile uploads and account
// look-ups carry it. It has an envelope of its own inside the answer. The three team and
// tournament records are absent when the backend sends none; UserController's merges say which
// members they take.
struct UserDataServerResponseDTO : BaseResponseDTO {
  // The text members have no absent state: a default object holds empty strings, and code using
  // the struct cannot tell an empty text that was sent from a member that was never filled. A new
  // member must also be named in one of the two lists below, because one left out still compiles
  // but is neither written nor read.
  std::string deviceUniqueId;
  std::string facebookId;
  std::string gameCenterId;
  std::string googlePlayGamesId;
  std::string nickname;
  std::string countryCode;
  std::string country;
  std::string trackerType;
  std::string firstOpenVersion;
  std::string lastClaimedGuildStarChestId;
  std::string lastFyberOfferWallTransactionId;

  // The integers start at 0 so that an object built without any JSON has defined values. They are
  // signed 32-bit numbers, so 2147483647 is the largest count, amount or timestamp a member can
  // hold.
  std::int32_t sessionCount = 0;
  std::int32_t currentLevel = 0;
  std::int32_t highScore = 0;
  std::int32_t gold = 0;
  std::int32_t winSequence = 0;
  std::int32_t lastLevelLostCount = 0;
  std::int32_t registerDay = 0;
  std::int32_t registerTimestamp = 0;
  std::int32_t lastRetentionSendDay = 0;
  std::int32_t fullLifeTimestamp = 0;
  std::int32_t infiniteLifeTimestamp = 0;
  std::int32_t lastPurchaseTimestamp = 0;
  std::int32_t purchasedTotalGoldCount = 0;
  std::int32_t freeGoldNextClaimTimestamp = 0;
  std::int32_t guildHelpNextRequestTimestamp = 0;
  std::int32_t guildSendHelpNextResetTimestamp = 0;
  std::int32_t guildSendHelpCount = 0;
  std::int32_t guildStarChestEndTimestamp = 0;
  std::int32_t guildTournamentEndTimestamp = 0;
  std::int32_t subscriptionEndTimestamp = 0;
  std::int32_t subscriptionRewardsClaimTimestamp = 0;
  std::int32_t inAppOfferEndTimestamp = 0;
  std::int32_t rewardedVideoRemainingLimitCheckDay = 0;
  std::int32_t rewardedVideoRemainingLimit = 0;
  std::int32_t rewardedReviveLastWatchDay = 0;
  std::int32_t difficultyTier = 0;
  std::int32_t levelSizeDifficultyTier = 0;
  std::int32_t pairMatchPackLevelProgress = 0;
  std::int32_t starClaimMultiplierTier = 0;
  std::int32_t piggyBankCollectedGoldCount = 0;
  std::int32_t waitingGoldHelp = 0;

  bool isSignupEventSent = false;
  bool isGDPRAccepted = false;
  bool isSurveyCompleted = false;
  bool isGameRated = false;
  // Two independent flags: nothing in this struct derives one from the other or from
  // subscriptionType.
  bool isAdsRemoved = false;
  bool isAdsRemovedSubscription = false;
  bool isBeginnerBundlePurchased = false;
  bool isPayer = false;
  bool isWaitingHelp = false;
  bool isJoinedAnyGuild = false;
  bool isAutomaticPiggyBankShowAvailable = false;

  // Enum members need their initialisers: without one, a default-initialised object would hold an
  // indeterminate value here.
  CrownRushTiers crownRushTier = CrownRushTiers::None;
  SkinTypes silhouetteSkinType = SkinTypes::None;
  SkinTypes equippedSkinType = SkinTypes::None;
  PairMatchPacks lastEarnedPairMatchPack = PairMatchPacks::None;
  SubscriptionTypes subscriptionType = SubscriptionTypes::None;
  InAppOfferTypes currentInAppOfferType = InAppOfferTypes::None;
  IncrementalOfferTypes lastPurchasedIncrementalOfferType = IncrementalOfferTypes::None;

  // An empty optional differs from a record whose members are all at their defaults, so test it
  // before dereferencing. The two quest records that follow are plain members and exist in each
  // object, which leaves no way to ask whether they were sent.
  std::optional<TournamentDataDTO> tournamentData;
  std::optional<GuildDataDTO> guildData;
  std::optional<GuildTournamentDataDTO> guildTournamentData;
  ReachLevelQuestDTO reachLevelQuest;
  CollectStarQuestDTO collectStarQuest;

  // A vector keeps the order and the duplicates it is filled with, so the same pack may stand
  // twice in pairMatchPackInventory.
  std::vector<std::string> appliedGuilds;
  std::vector<ReferralGiftDTO> referralGifts;
  std::vector<PowerUpDTO> powerUps;
  std::vector<PowerUpUsageDTO> powerUpUsages;
  std::vector<LifeDTO> lifeInventory;
  std::vector<PairMatchPacks> pairMatchPackInventory;
  std::vector<ProductTypes> purchasedProductTypes;
  std::vector<InAppOfferTypes> purchasedInAppOfferTypes;
  std::vector<IncrementalOfferTypes> purchasedIncrementalOfferTypes;
};

// clang-format off
#define ORVANE_USER_DATA_SERVER_FIELDS_1                                                                       \
  salt, serverReturnCode, serverTimestamp, deviceUniqueId, facebookId, gameCenterId, googlePlayGamesId,        \
      nickname, countryCode, country, trackerType, firstOpenVersion, lastClaimedGuildStarChestId,              \
      lastFyberOfferWallTransactionId, sessionCount, currentLevel, highScore, gold, winSequence,               \
      lastLevelLostCount, registerDay, registerTimestamp, lastRetentionSendDay, fullLifeTimestamp,             \
      infiniteLifeTimestamp, lastPurchaseTimestamp, purchasedTotalGoldCount, freeGoldNextClaimTimestamp,       \
      guildHelpNextRequestTimestamp, guildSendHelpNextResetTimestamp, guildSendHelpCount,                      \
      guildStarChestEndTimestamp, guildTournamentEndTimestamp, subscriptionEndTimestamp,                       \
      subscriptionRewardsClaimTimestamp, inAppOfferEndTimestamp, rewardedVideoRemainingLimitCheckDay,          \
      rewardedVideoRemainingLimit, rewardedReviveLastWatchDay, difficultyTier, levelSizeDifficultyTier,        \
      pairMatchPackLevelProgress, starClaimMultiplierTier, piggyBankCollectedGoldCount, waitingGoldHelp,       \
      isSignupEventSent, isGDPRAccepted, isSurveyCompleted, isGameRated, isAdsRemoved,                         \
      isAdsRemovedSubscription, isBeginnerBundlePurchased, isPayer, isWaitingHelp, isJoinedAnyGuild,           \
      isAutomaticPiggyBankShowAvailable, crownRushTier, silhouetteSkinType, equippedSkinType,                  \
      lastEarnedPairMatchPack, subscriptionType, currentInAppOfferType, lastPurchasedIncrementalOfferType
// Holds the members declared after the three optional records. The first list also names salt,
// serverReturnCode and serverTimestamp, which the struct inherits from BaseResponseDTO.
#define ORVANE_USER_DATA_SERVER_FIELDS_2                                                                       \
  reachLevelQuest, collectStarQuest, appliedGuilds, referralGifts, powerUps, powerUpUsages, lifeInventory,     \
      pairMatchPackInventory, purchasedProductTypes, purchasedInAppOfferTypes, purchasedIncrementalOfferTypes
// clang-format on

ORVANE_JSON_WRITER(UserDataServerResponseDTO) {
  ORVANE_JSON_WRITE_FIELDS(ORVANE_USER_DATA_SERVER_FIELDS_1)
  backend_json::WriteOptional(j, "tournamentData", o.tournamentData);
  // These keys are spelled by hand, unlike the listed fields, and must match the strings in
  // from_json exactly. A typo on one side would compile and lose the record on a round trip.
  backend_json::WriteOptional(j, "guildData", o.guildData);
  backend_json::WriteOptional(j, "guildTournamentData", o.guildTournamentData);
  ORVANE_JSON_WRITE_FIELDS(ORVANE_USER_DATA_SERVER_FIELDS_2)
}

// Inline because several source files may include this header, and each would otherwise define the
// function again. It sits in the struct's namespace so that argument-dependent lookup can find it.
inline void from_json(const engine::Json& j, UserDataServerResponseDTO& o) {
  // Must stay first: it introduces members, which the ReadOptional calls below take in place of j.
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(ORVANE_USER_DATA_SERVER_FIELDS_1)
  backend_json::ReadOptional(members, "tournamentData", o.tournamentData);
  backend_json::ReadOptional(members, "guildData", o.guildData);
  backend_json::ReadOptional(members, "guildTournamentData", o.guildTournamentData);
  ORVANE_JSON_READ_FIELDS(ORVANE_USER_DATA_SERVER_FIELDS_2)
}

#undef ORVANE_USER_DATA_SERVER_FIELDS_1
#undef ORVANE_USER_DATA_SERVER_FIELDS_2

}  // namespace orvane
