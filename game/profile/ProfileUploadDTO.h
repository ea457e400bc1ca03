#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/profile/BaseRequestDTO.h"
#include "game/profile/CollectStarQuestDTO.h"
#include "game/profile/InAppOfferTypes.h"
#include "game/profile/IncrementalOfferTypes.h"
#include "game/profile/LifeDTO.h"
#include "game/profile/PairMatchPacks.h"
#include "game/profile/ReachLevelQuestDTO.h"
#include "game/profile/SkinTypes.h"
#include "game/profile/SubscriptionTypes.h"

namespace orvane {

// The members that both profile uploads carry as they stand: identity and device, the register
// days, the switches (0 or 1), the enumerations, the quests and the whole life inventory. The
// uploads derive from it and place these members in their own JSON order.
struct ProfileUploadDTO : BaseRequestDTO {
  std::string deviceUniqueId;
  std::string facebookId;
  std::string gameCenterId;
  std::string googlePlayGamesId;
  std::string adId;
  std::string nickname;
  std::string countryCode;
  std::string country;
  std::string trackerType;
  std::string platform;
  std::string osVersion;
  std::string applicationVersion;
  std::string firstOpenVersion;
  std::string lastFyberOfferWallTransactionId;

  std::int32_t registerDay = 0;
  std::int32_t registerTimestamp = 0;
  std::int32_t lastRetentionSendDay = 0;

  std::int32_t isSignupEventSent = 0;
  std::int32_t isGDPRAccepted = 0;
  std::int32_t isSurveyCompleted = 0;
  std::int32_t isGameRated = 0;
  std::int32_t isAdsRemoved = 0;
  std::int32_t isAdsRemovedSubscription = 0;
  std::int32_t isBeginnerBundlePurchased = 0;
  std::int32_t isPayer = 0;
  std::int32_t isWaitingHelp = 0;
  std::int32_t isJoinedAnyGuild = 0;
  std::int32_t isAutomaticPiggyBankShowAvailable = 0;

  SkinTypes silhouetteSkinType = SkinTypes::None;
  SkinTypes equippedSkinType = SkinTypes::None;
  PairMatchPacks lastEarnedPairMatchPack = PairMatchPacks::None;
  SubscriptionTypes subscriptionType = SubscriptionTypes::None;
  InAppOfferTypes currentInAppOfferType = InAppOfferTypes::None;
  IncrementalOfferTypes lastPurchasedIncrementalOfferType = IncrementalOfferTypes::None;

  ReachLevelQuestDTO reachLevelQuest;
  CollectStarQuestDTO collectStarQuest;

  std::vector<LifeDTO> lifeInventory;
};

}  // namespace orvane
