/*
 * Carries a full profile to the backend and brings the backend's profile back, as two JSON
 * records. The request adds the values that this upload sends as totals to the identity, flag and
 * enumeration fields it inherits. Two field-list macros name the request's members in JSON order,
 * and the writer and the reader expand the same lists, so a field added to a list is written and
 * read alike. The answer wraps an optional profile beside three plain fields; its writer and
 * reader name their members by hand and have to be changed together.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/profile/BaseRequestDTO.h"
#include "game/profile/BaseResponseDTO.h"
#include "game/profile/CollectStarQuestDTO.h"
#include "game/profile/HolidayOfferTypes.h"
#include "game/profile/InAppOfferTypes.h"
#include "game/profile/IncrementalOfferTypes.h"
#include "game/profile/LifeDTO.h"
#include "game/profile/PairMatchPacks.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/PowerUpUsageDTO.h"
#include "game/profile/ProductTypes.h"
#include "game/profile/ProfileUploadDTO.h"
#include "game/profile/ReachLevelQuestDTO.h"
#include "game/profile/SkinTypes.h"
#include "game/profile/SubscriptionTypes.h"
#include "game/profile/UserDataServerResponseDTO.h"

namespace orvane {

// The migration upload of "/app/syncOldUserDataForNewUpdateSystem": a profile that is not yet on
// the change-carrying upload sends its values as they stand, lists whole. The JSON order is the
// mapping's below.
struct SyncOldUserDataForNewUpdateSystemRequestDTO : ProfileUploadDTO {
  // From here on the struct declares totals: 500 gold is sent as 500, where
  // UpdateUserDataRequestDTO would send the change since the last accepted upload. Names used in
  // the mapping but not declared here, such as nickname or lifeInventory, are inherited.
  std::int32_t sessionCount = 0;
  std::int32_t level = 0;
  std::int32_t highScore = 0;
  std::int32_t gold = 0;
  std::int32_t winSequence = 0;
  std::int32_t lastLevelLostCount = 0;
  std::int32_t fullLifeTimestamp = 0;
  std::int32_t infiniteLifeTimestamp = 0;
  std::int32_t lastPurchaseTimestamp = 0;
  std::int32_t purchasedTotalGoldCount = 0;
  std::int32_t inAppOfferEndTimestamp = 0;
  std::int32_t rewardedVideoRemainingLimitCheckDay = 0;
  std::int32_t rewardedVideoRemainingLimit = 0;
  std::int32_t rewardedReviveLastWatchDay = 0;
  std::int32_t difficultyTier = 0;
  std::int32_t levelSizeDifficultyTier = 0;
  // A plain integer here, although the profile keeps this tier as a CrownRushTiers enumeration.
  std::int32_t crownRushTier = 0;
  std::int32_t pairMatchPackLevelProgress = 0;
  std::int32_t starClaimMultiplierTier = 0;
  std::int32_t piggyBankCollectedGoldCount = 0;

  std::vector<std::string> appliedGuilds;
  // The amounts in these entries are stocks: 3 hints owned are sent as 3, however many of them are
  // new.
  std::vector<PowerUpDTO> powerUps;
  std::vector<PowerUpUsageDTO> powerUpUsages;
  std::vector<PairMatchPacks> pairMatchPackInventory;
  std::vector<ProductTypes> purchasedProductTypes;
  std::vector<InAppOfferTypes> purchasedInAppOfferTypes;
  std::vector<SpecialOfferTypes> purchasedSpecialOfferTypes;
  std::vector<IncrementalOfferTypes> purchasedIncrementalOfferTypes;
};

// clang-format off
#define ORVANE_SYNC_OLD_USER_DATA_FIELDS_1                                                                      \
  salt, deviceUniqueId, facebookId, gameCenterId, googlePlayGamesId, adId, nickname, countryCode, country,     \
      trackerType, platform, osVersion, applicationVersion, firstOpenVersion, lastFyberOfferWallTransactionId, \
      sessionCount, level, highScore, gold, winSequence, lastLevelLostCount, registerDay, registerTimestamp,    \
      lastRetentionSendDay, fullLifeTimestamp, infiniteLifeTimestamp, lastPurchaseTimestamp,                   \
      purchasedTotalGoldCount, inAppOfferEndTimestamp, rewardedVideoRemainingLimitCheckDay,                    \
      rewardedVideoRemainingLimit, rewardedReviveLastWatchDay, difficultyTier, levelSizeDifficultyTier,         \
      crownRushTier, pairMatchPackLevelProgress, starClaimMultiplierTier, piggyBankCollectedGoldCount,          \
      isSignupEventSent, isGDPRAccepted, isSurveyCompleted, isGameRated, isAdsRemoved,                          \
      isAdsRemovedSubscription, isBeginnerBundlePurchased, isPayer, isWaitingHelp, isJoinedAnyGuild,            \
      isAutomaticPiggyBankShowAvailable, silhouetteSkinType, equippedSkinType, lastEarnedPairMatchPack,         \
      subscriptionType, currentInAppOfferType, lastPurchasedIncrementalOfferType
// Continues the list above; the two are expanded one after the other, so a name's place across
// both lists is its place in the JSON object. Both macros are undefined once the writer and the
// reader have used them.
#define ORVANE_SYNC_OLD_USER_DATA_FIELDS_2                                                                     \
  reachLevelQuest, collectStarQuest, appliedGuilds, powerUps, powerUpUsages, lifeInventory,                    \
      pairMatchPackInventory, purchasedProductTypes, purchasedInAppOfferTypes, purchasedSpecialOfferTypes,     \
      purchasedIncrementalOfferTypes
// clang-format on

ORVANE_JSON_WRITER(SyncOldUserDataForNewUpdateSystemRequestDTO) {
  ORVANE_JSON_WRITE_FIELDS(ORVANE_SYNC_OLD_USER_DATA_FIELDS_1)
  ORVANE_JSON_WRITE_FIELDS(ORVANE_SYNC_OLD_USER_DATA_FIELDS_2)
}

inline void from_json(const engine::Json& j, SyncOldUserDataForNewUpdateSystemRequestDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(ORVANE_SYNC_OLD_USER_DATA_FIELDS_1)
  ORVANE_JSON_READ_FIELDS(ORVANE_SYNC_OLD_USER_DATA_FIELDS_2)
}

#undef ORVANE_SYNC_OLD_USER_DATA_FIELDS_1
#undef ORVANE_SYNC_OLD_USER_DATA_FIELDS_2

// The answer to the migration upload: the backend's profile (absent when it sent none).
struct SyncOldUserDataForNewUpdateSystemResponseDTO : BaseResponseDTO {
  // An optional, so that an answer without a profile stays distinct from one whose profile holds
  // default values; test it before reading it.
  std::optional<UserDataServerResponseDTO> userData;
};

ORVANE_JSON_WRITER(SyncOldUserDataForNewUpdateSystemResponseDTO) {
  ORVANE_JSON_WRITE_FIELDS(salt, serverReturnCode, serverTimestamp)
  backend_json::WriteOptional(j, "userData", o.userData);
}

inline void from_json(const engine::Json& j, SyncOldUserDataForNewUpdateSystemResponseDTO& o) {
  // Introduces the `members` name that the optional read below uses, so it has to stay ahead of
  // the reads.
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(salt, serverReturnCode, serverTimestamp)
  backend_json::ReadOptional(members, "userData", o.userData);
}

}  // namespace orvane
