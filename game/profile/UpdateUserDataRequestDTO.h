/*
 * Sends the changes made to a profile and takes back what the backend applied of them, together
 * with its resulting profile. The request inherits the fields that travel as they stand and adds
 * differences and change lists, the counterparts of the Delta companions that UserController keeps
 * in the profile. One pair of field-list macros drives both writing and reading of the request. On
 * the answer, UserController subtracts the applied gold, infinite life and power-ups from its
 * companions, so an amount the backend did not take stays due for a later upload.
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

// The change upload of "/app/updateUserData": the profile's identity and flags as they stand and
// its counters as the changes (...Delta) made since the last accepted upload. Flags travel as 0 or
// 1, enumerations as their numbers. The JSON order is the mapping's below.
struct UpdateUserDataRequestDTO : ProfileUploadDTO {
  // Has no counterpart in the migration upload; the mapping places it right after the salt.
  std::int32_t isDevelopment = 0;

  // A difference may be negative: gold going from 100 to 70 gives a goldDelta of -30. Zero means
  // there is no change to report.
  std::int32_t sessionCountDelta = 0;
  std::int32_t highScoreDelta = 0;
  std::int32_t goldDelta = 0;
  std::int32_t winSequenceDelta = 0;
  std::int32_t lastLevelLostCountDelta = 0;

  // Timestamps travel as differences too: a time moved from 5000 to 6800 is sent as 1800, so the
  // receiver needs its earlier value to rebuild the time.
  std::int32_t fullLifeTimestampDelta = 0;
  std::int32_t infiniteLifeTimestampDelta = 0;
  std::int32_t lastPurchaseTimestampDelta = 0;
  std::int32_t purchasedTotalGoldCountDelta = 0;
  std::int32_t inAppOfferEndTimestampDelta = 0;
  std::int32_t rewardedVideoRemainingLimitCheckDayDelta = 0;
  std::int32_t rewardedVideoRemainingLimitDelta = 0;
  std::int32_t rewardedReviveLastWatchDayDelta = 0;
  std::int32_t difficultyTierDelta = 0;
  std::int32_t levelSizeDifficultyTierDelta = 0;
  std::int32_t crownRushTierDelta = 0;
  std::int32_t pairMatchPackLevelProgressDelta = 0;
  std::int32_t starClaimMultiplierTierDelta = 0;
  std::int32_t piggyBankCollectedGoldCountDelta = 0;

  // Levels are listed, not summed: SetUserLevel appends each level value once, so going from 7 to
  // 9 by way of 8 gives {8, 9}.
  std::vector<std::int32_t> levelsDelta;
  std::vector<std::string> appliedGuildsDelta;
  // Amounts are signed changes per type, so a spent power-up can appear with a negative amount.
  std::vector<PowerUpDTO> powerUpsDelta;
  std::vector<PowerUpUsageDTO> powerUpUsagesDelta;
  std::vector<PairMatchPacks> pairMatchPackInventoryDelta;
  std::vector<ProductTypes> purchasedProductTypesDelta;
  std::vector<InAppOfferTypes> purchasedInAppOfferTypesDelta;
  std::vector<SpecialOfferTypes> purchasedSpecialOfferTypesDelta;
  std::vector<IncrementalOfferTypes> purchasedIncrementalOfferTypesDelta;
};

// clang-format off
#define ORVANE_UPDATE_USER_DATA_FIELDS_1                                                                        \
  salt, isDevelopment, deviceUniqueId, facebookId, gameCenterId, googlePlayGamesId, adId, nickname,             \
      countryCode, country, trackerType, platform, osVersion, applicationVersion, firstOpenVersion,             \
      lastFyberOfferWallTransactionId, sessionCountDelta, highScoreDelta, goldDelta, winSequenceDelta,          \
      lastLevelLostCountDelta, registerDay, registerTimestamp, lastRetentionSendDay, fullLifeTimestampDelta,    \
      infiniteLifeTimestampDelta, lastPurchaseTimestampDelta, purchasedTotalGoldCountDelta,                     \
      inAppOfferEndTimestampDelta, rewardedVideoRemainingLimitCheckDayDelta, rewardedVideoRemainingLimitDelta, \
      rewardedReviveLastWatchDayDelta, difficultyTierDelta, levelSizeDifficultyTierDelta, crownRushTierDelta,   \
      pairMatchPackLevelProgressDelta, starClaimMultiplierTierDelta, piggyBankCollectedGoldCountDelta,          \
      isSignupEventSent, isGDPRAccepted, isSurveyCompleted, isGameRated, isAdsRemoved,                          \
      isAdsRemovedSubscription, isBeginnerBundlePurchased, isPayer, isWaitingHelp, isJoinedAnyGuild,            \
      isAutomaticPiggyBankShowAvailable, silhouetteSkinType, equippedSkinType, lastEarnedPairMatchPack,         \
      subscriptionType, currentInAppOfferType, lastPurchasedIncrementalOfferType
// Expanded right after the first list by both the writer and the reader; moving a name from one
// list to the other therefore moves it in the JSON object as well.
#define ORVANE_UPDATE_USER_DATA_FIELDS_2                                                                       \
  reachLevelQuest, collectStarQuest, levelsDelta, appliedGuildsDelta, powerUpsDelta, powerUpUsagesDelta,       \
      lifeInventory, pairMatchPackInventoryDelta, purchasedProductTypesDelta, purchasedInAppOfferTypesDelta,   \
      purchasedSpecialOfferTypesDelta, purchasedIncrementalOfferTypesDelta
// clang-format on

ORVANE_JSON_WRITER(UpdateUserDataRequestDTO) {
  ORVANE_JSON_WRITE_FIELDS(ORVANE_UPDATE_USER_DATA_FIELDS_1)
  ORVANE_JSON_WRITE_FIELDS(ORVANE_UPDATE_USER_DATA_FIELDS_2)
}

inline void from_json(const engine::Json& j, UpdateUserDataRequestDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(ORVANE_UPDATE_USER_DATA_FIELDS_1)
  ORVANE_JSON_READ_FIELDS(ORVANE_UPDATE_USER_DATA_FIELDS_2)
}

#undef ORVANE_UPDATE_USER_DATA_FIELDS_1
#undef ORVANE_UPDATE_USER_DATA_FIELDS_2

// The answer to a change upload: the parts of the sent changes that the backend applied (an absent
// power-up list is not the same as an empty one) and the backend's profile after the upload
// (absent when the backend sent none).
struct UpdateUserDataResponseDTO : BaseResponseDTO {
  // The part of the sent gold change that was applied. With a companion of 50 and 30 applied here,
  // UserController leaves 20 for the next upload.
  std::int32_t goldDelta = 0;
  std::int32_t infiniteLifeTimestampDelta = 0;
  // When this is absent, UserController empties its power-up companion; when it is present, the
  // listed amounts are subtracted, so an empty list subtracts nothing and the companion stays as
  // it was.
  std::optional<std::vector<PowerUpDTO>> powerUpsDelta;
  std::optional<UserDataServerResponseDTO> userData;
};

ORVANE_JSON_WRITER(UpdateUserDataResponseDTO) {
  ORVANE_JSON_WRITE_FIELDS(salt, serverReturnCode, serverTimestamp, goldDelta, infiniteLifeTimestampDelta)
  backend_json::WriteOptional(j, "powerUpsDelta", o.powerUpsDelta);
  backend_json::WriteOptional(j, "userData", o.userData);
}

inline void from_json(const engine::Json& j, UpdateUserDataResponseDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  // The two optionals are not in this list; they are read by name below, because their absence has
  // a meaning of its own.
  ORVANE_JSON_READ_FIELDS(salt, serverReturnCode, serverTimestamp, goldDelta, infiniteLifeTimestampDelta)
  backend_json::ReadOptional(members, "powerUpsDelta", o.powerUpsDelta);
  backend_json::ReadOptional(members, "userData", o.userData);
}

}  // namespace orvane
