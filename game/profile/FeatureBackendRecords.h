#pragma once
// The backend records of the features outside the profile (rewards, offers and subscription, the
// survey, teams, leaderboards, tournaments and referrals) as far as the request layer carries
// them: the requests with the fields their operations fill, the answers with their envelope. The
// features' own members of the answers join these records with the features.
#include <cstdint>
#include <string>
#include <vector>

#include "game/profile/BaseRequestDTO.h"
#include "game/profile/BaseResponseDTO.h"
#include "game/profile/WaitingHelpDTO.h"

namespace orvane {

// ---- Rewards, lives and daily gifts --------------------------------------------------------

struct ClaimDailyRewardRequestDTO : BaseRequestDTO {
  std::int32_t isDevelopment = 0;
};
ORVANE_REQUEST_JSON(ClaimDailyRewardRequestDTO, isDevelopment)

struct ClaimWheelOfFortuneRequestDTO : BaseRequestDTO {
  std::int32_t isDevelopment = 0;
};
ORVANE_REQUEST_JSON(ClaimWheelOfFortuneRequestDTO, isDevelopment)

struct ClaimDailyRewardResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(ClaimDailyRewardResponseDTO)
struct ClaimWheelOfFortuneResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(ClaimWheelOfFortuneResponseDTO)
struct ClaimFreeGoldResponseDTO : BaseResponseDTO {
  std::int32_t freeGoldNextClaimTimestamp = 0;
  // Seconds until free gold is due again; read with AlreadyClaimed.
  std::int32_t freeGoldRemainingClaimTimestamp = 0;
};
ORVANE_RESPONSE_JSON(ClaimFreeGoldResponseDTO, freeGoldNextClaimTimestamp, freeGoldRemainingClaimTimestamp)

// ---- Team help waiting in the lives page ---------------------------------------------------

struct ClearWaitingHelpsRequestDTO : BaseRequestDTO {
  std::vector<std::string> clearHelpIds;
};
ORVANE_REQUEST_JSON(ClearWaitingHelpsRequestDTO, clearHelpIds)

struct GetWaitingHelpsResponseDTO : BaseResponseDTO {
  std::vector<WaitingHelpDTO> waitingHelps;
};
ORVANE_RESPONSE_JSON(GetWaitingHelpsResponseDTO, waitingHelps)

// ---- Subscription and survey ---------------------------------------------------------------

struct SubscriptionVerifyRewardsResponseDTO : BaseResponseDTO {
  std::int32_t subscriptionRewardsVerifyTimestamp = 0;
};
ORVANE_RESPONSE_JSON(SubscriptionVerifyRewardsResponseDTO, subscriptionRewardsVerifyTimestamp)
struct SubscriptionClaimRewardsResponseDTO : BaseResponseDTO {
  std::int32_t subscriptionRewardsClaimTimestamp = 0;
};
ORVANE_RESPONSE_JSON(SubscriptionClaimRewardsResponseDTO, subscriptionRewardsClaimTimestamp)

struct SurveyGetAssessmentResponseDataDTO {
  bool completed = false;
  bool disqualified = false;
  std::int32_t completed_at = 0;
};
ORVANE_JSON(SurveyGetAssessmentResponseDataDTO, completed, disqualified, completed_at)

// The assessment service's status answer (not a backend envelope); `code` 200 means success, -1
// a missing answer.
struct SurveyGetAssessmentResponseDTO {
  std::int32_t code = -1;
  std::string message;
  SurveyGetAssessmentResponseDataDTO data;
};
ORVANE_JSON(SurveyGetAssessmentResponseDTO, code, message, data)

// ---- Teams -------------------------------------------------------------------------------------

struct GetSuggestedGuildsRequestDTO : BaseRequestDTO {
  std::string countryCode;
};
ORVANE_REQUEST_JSON(GetSuggestedGuildsRequestDTO, countryCode)

struct SearchAppropriateGuildsRequestDTO : BaseRequestDTO {
  std::string countryCode;
  std::string searchGuildPattern;
};
ORVANE_REQUEST_JSON(SearchAppropriateGuildsRequestDTO, countryCode, searchGuildPattern)

struct GetGuildRequestDTO : BaseRequestDTO {
  std::string guildId;
};
ORVANE_REQUEST_JSON(GetGuildRequestDTO, guildId)

struct CreateGuildRequestDTO : BaseRequestDTO {
  std::string guildName;
  std::string guildDescription;
  std::string countryCode;
  std::int32_t minLevelRequirement = 0;
  std::int32_t badgeId = 0;
  std::int32_t status = 0;
};
ORVANE_REQUEST_JSON(CreateGuildRequestDTO, guildName, guildDescription, countryCode, minLevelRequirement, badgeId,
                    status)

struct JoinGuildRequestDTO : BaseRequestDTO {
  std::string guildId;
};
ORVANE_REQUEST_JSON(JoinGuildRequestDTO, guildId)

struct LeaveGuildRequestDTO : BaseRequestDTO {
  std::string guildId;
  std::string countryCode;
};
ORVANE_REQUEST_JSON(LeaveGuildRequestDTO, guildId, countryCode)

struct UpdateGuildRequestDTO : BaseRequestDTO {
  std::string guildId;
  std::string guildDescription;
  std::int32_t minLevelRequirement = 0;
  std::int32_t status = 0;
};
ORVANE_REQUEST_JSON(UpdateGuildRequestDTO, guildId, guildDescription, minLevelRequirement, status)

struct PromoteGuildMemberRequestDTO : BaseRequestDTO {
  std::string promoteUserId;
  std::string guildId;
};
ORVANE_REQUEST_JSON(PromoteGuildMemberRequestDTO, promoteUserId, guildId)

struct DemoteGuildMemberRequestDTO : BaseRequestDTO {
  std::string demoteUserId;
  std::string guildId;
};
ORVANE_REQUEST_JSON(DemoteGuildMemberRequestDTO, demoteUserId, guildId)

struct KickGuildMemberRequestDTO : BaseRequestDTO {
  std::string kickUserId;
  std::string guildId;
};
ORVANE_REQUEST_JSON(KickGuildMemberRequestDTO, kickUserId, guildId)

struct CheckAppliedGuildsRequestDTO : BaseRequestDTO {
  std::vector<std::string> appliedGuilds;
};
ORVANE_REQUEST_JSON(CheckAppliedGuildsRequestDTO, appliedGuilds)

struct ApplyGuildRequestDTO : BaseRequestDTO {
  std::string guildId;
};
ORVANE_REQUEST_JSON(ApplyGuildRequestDTO, guildId)

struct AcceptApplyGuildRequestDTO : BaseRequestDTO {
  std::string applyUserId;
  std::string guildId;
};
ORVANE_REQUEST_JSON(AcceptApplyGuildRequestDTO, applyUserId, guildId)

struct RejectApplyGuildRequestDTO : BaseRequestDTO {
  std::string applyUserId;
  std::string guildId;
};
ORVANE_REQUEST_JSON(RejectApplyGuildRequestDTO, applyUserId, guildId)

struct SendGuildHelpRequestDTO : BaseRequestDTO {
  std::string requestUserId;
  std::int32_t remainingHelpCount = 0;
};
ORVANE_REQUEST_JSON(SendGuildHelpRequestDTO, requestUserId, remainingHelpCount)

struct GetGuildStarChestRequestDTO : BaseRequestDTO {
  std::int32_t guildChestStarAmountDelta = 0;
};
ORVANE_REQUEST_JSON(GetGuildStarChestRequestDTO, guildChestStarAmountDelta)

struct UpdateGuildStarChestRequestDTO : BaseRequestDTO {
  std::int32_t guildChestStarAmountDelta = 0;
};
ORVANE_REQUEST_JSON(UpdateGuildStarChestRequestDTO, guildChestStarAmountDelta)

struct ClaimGuildStarChestRequestDTO : BaseRequestDTO {};
ORVANE_REQUEST_JSON(ClaimGuildStarChestRequestDTO)

struct GetGuildTournamentRequestDTO : BaseRequestDTO {
  std::int32_t guildTournamentStarAmountDelta = 0;
};
ORVANE_REQUEST_JSON(GetGuildTournamentRequestDTO, guildTournamentStarAmountDelta)

struct UpdateGuildTournamentRequestDTO : BaseRequestDTO {
  std::int32_t guildTournamentStarAmountDelta = 0;
};
ORVANE_REQUEST_JSON(UpdateGuildTournamentRequestDTO, guildTournamentStarAmountDelta)

struct ClaimGuildTournamentRequestDTO : BaseRequestDTO {};
ORVANE_REQUEST_JSON(ClaimGuildTournamentRequestDTO)

struct GetActiveGuildEventRequestDTO : BaseRequestDTO {
  std::int32_t guildChestStarAmountDelta = 0;
  std::int32_t guildTournamentStarAmountDelta = 0;
};
ORVANE_REQUEST_JSON(GetActiveGuildEventRequestDTO, guildChestStarAmountDelta, guildTournamentStarAmountDelta)

struct UpdateEventsProgressRequestDTO : BaseRequestDTO {
  std::int32_t starAmountDelta = 0;
  std::int32_t guildChestStarAmountDelta = 0;
  std::int32_t guildTournamentStarAmountDelta = 0;
};
ORVANE_REQUEST_JSON(UpdateEventsProgressRequestDTO, starAmountDelta, guildChestStarAmountDelta,
                    guildTournamentStarAmountDelta)

struct GetGuildsResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(GetGuildsResponseDTO)
struct GuildInfoDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(GuildInfoDTO)
struct CheckAppliedGuildsResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(CheckAppliedGuildsResponseDTO)
struct ApplyGuildResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(ApplyGuildResponseDTO)
struct AcceptApplyGuildResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(AcceptApplyGuildResponseDTO)
struct RejectApplyGuildResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(RejectApplyGuildResponseDTO)
struct RequestGuildHelpResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(RequestGuildHelpResponseDTO)
struct SendGuildHelpResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(SendGuildHelpResponseDTO)
struct GetGuildStarChestResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(GetGuildStarChestResponseDTO)
struct UpdateGuildStarChestResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(UpdateGuildStarChestResponseDTO)
struct ClaimGuildStarChestResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(ClaimGuildStarChestResponseDTO)
struct GetGuildTournamentResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(GetGuildTournamentResponseDTO)
struct UpdateGuildTournamentResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(UpdateGuildTournamentResponseDTO)
struct ClaimGuildTournamentResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(ClaimGuildTournamentResponseDTO)
struct GetActiveGuildEventResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(GetActiveGuildEventResponseDTO)
struct UpdateEventsProgressResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(UpdateEventsProgressResponseDTO)

// ---- Leaderboards, tournaments and referrals -------------------------------------------------

struct GetAllLeaderboardsRequestDTO : BaseRequestDTO {
  std::string teamId;
  std::string countryCode;
};
ORVANE_REQUEST_JSON(GetAllLeaderboardsRequestDTO, teamId, countryCode)

struct GetTournamentRequestDTO : BaseRequestDTO {
  bool tournamentActive = true;
  std::int32_t starAmountDelta = 0;
};
ORVANE_REQUEST_JSON(GetTournamentRequestDTO, tournamentActive, starAmountDelta)

struct UpdateTournamentProgressRequestDTO : BaseRequestDTO {
  std::int32_t starAmountDelta = 0;
};
ORVANE_REQUEST_JSON(UpdateTournamentProgressRequestDTO, starAmountDelta)

struct AddReferralFriendRequestDTO : BaseRequestDTO {
  std::string referrerUserId;
  std::string userAdId;
};
ORVANE_REQUEST_JSON(AddReferralFriendRequestDTO, referrerUserId, userAdId)

struct ClaimReferralGiftsRequestDTO : BaseRequestDTO {
  std::vector<std::string> claimUserIds;
};
ORVANE_REQUEST_JSON(ClaimReferralGiftsRequestDTO, claimUserIds)

struct GetAllLeaderboardsResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(GetAllLeaderboardsResponseDTO)
struct GetTournamentResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(GetTournamentResponseDTO)
struct AddReferralFriendResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(AddReferralFriendResponseDTO)
struct ClaimReferralGiftsResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(ClaimReferralGiftsResponseDTO)

}  // namespace orvane
