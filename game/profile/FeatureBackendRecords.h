/*
 * Pairs plain request and answer records with the mappings that carry them to and from JSON. A
 * caller fills a request, whose salt is added just before sending; an answer starts as a failure
 * with code -1, is filled by its mapping, and its return code tells whether the other members mean
 * anything. Member names are the JSON names, so renaming a member changes what travels, and one
 * left out of its mapping list compiles but is not carried. Two answers map by hand: the team
 * list, to read its elements without envelopes, and the star chest claim, for its optional reward.
 */
#pragma once
// The backend records of the features outside the profile (rewards, offers and subscription, the
// survey, teams, leaderboards, tournaments and referrals) as far as the request layer carries
// them: the requests with the fields their operations fill, the answers with their envelope and,
// for the teams, every own member. The other features' own members join these records with them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/profile/BaseRequestDTO.h"
#include "game/profile/BaseResponseDTO.h"
#include "game/profile/GuildDTO.h"
#include "game/profile/GuildEventTypes.h"
#include "game/profile/GuildStarChestDTO.h"
#include "game/profile/GuildTournamentDTO.h"
#include "game/profile/GuildTournamentDataDTO.h"
#include "game/profile/ReferralGiftDTO.h"
#include "game/profile/TournamentDataDTO.h"
#include "game/profile/TournamentPlayerDTO.h"
#include "game/profile/TournamentRewardDTO.h"
#include "game/profile/WaitingHelpDTO.h"

namespace orvane {

// ---- Rewards, lives and daily gifts --------------------------------------------------------

struct ClaimDailyRewardRequestDTO : BaseRequestDTO {
  // An integer and not a bool, so it travels as the number 0 and not as false; the default is
  // written out, not omitted.
  std::int32_t isDevelopment = 0;
};
ORVANE_REQUEST_JSON(ClaimDailyRewardRequestDTO, isDevelopment)

struct ClaimWheelOfFortuneRequestDTO : BaseRequestDTO {
  std::int32_t isDevelopment = 0;
};
ORVANE_REQUEST_JSON(ClaimWheelOfFortuneRequestDTO, isDevelopment)

struct ClaimDailyRewardResponseDTO : BaseResponseDTO {};
// An answer without members of its own still needs this line, since BaseResponseDTO has no
// mapping. With an empty field list the macro drops the extra comma and maps just the three
// envelope members.
ORVANE_RESPONSE_JSON(ClaimDailyRewardResponseDTO)
struct ClaimWheelOfFortuneResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(ClaimWheelOfFortuneResponseDTO)
struct ClaimFreeGoldResponseDTO : BaseResponseDTO {
  // Not interchangeable with the member below, which is a duration despite the shared ending: that
  // one must be added to a clock reading before it can be compared with a time.
  std::int32_t freeGoldNextClaimTimestamp = 0;
  // Seconds until free gold is due again; read with AlreadyClaimed.
  std::int32_t freeGoldRemainingClaimTimestamp = 0;
};
ORVANE_RESPONSE_JSON(ClaimFreeGoldResponseDTO, freeGoldNextClaimTimestamp, freeGoldRemainingClaimTimestamp)

// ---- Team help waiting in the lives page ---------------------------------------------------

struct ClearWaitingHelpsRequestDTO : BaseRequestDTO {
  // Travels as a JSON array; with no ids it goes out as [] and not as null.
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
  // The two flags are independent, and nothing here rules out both being true, so code that reads
  // them has to decide which one it tests first.
  bool completed = false;
  bool disqualified = false;
  // Keeps the service's spelling, because the member name is the JSON name; changing it to the
  // style of the other records would look for a different member.
  std::int32_t completed_at = 0;
};
ORVANE_JSON(SurveyGetAssessmentResponseDataDTO, completed, disqualified, completed_at)

// The assessment service's status answer (not a backend envelope); `code` 200 means success, -1
// a missing answer.
struct SurveyGetAssessmentResponseDTO {
  std::int32_t code = -1;
  std::string message;
  // A fresh record has both flags false, which looks the same as a survey that is not completed,
  // so `code` has to be checked before this is used.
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
  // The get, join and apply requests have the same members and so produce the same body, a salt
  // and a guildId. Only the operation a record is sent to tells them apart.
  std::string guildId;
};
ORVANE_REQUEST_JSON(GetGuildRequestDTO, guildId)

struct CreateGuildRequestDTO : BaseRequestDTO {
  std::string guildName;
  std::string guildDescription;
  std::string countryCode;
  // The numbers from here on travel as they are: the mapping checks neither their range nor
  // whether the badge or status exists, so the caller must fill them with valid values.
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
  // Name, country and badge are absent here, unlike in the create request, so this request cannot
  // change them.
  std::string guildId;
  std::string guildDescription;
  std::int32_t minLevelRequirement = 0;
  std::int32_t status = 0;
};
ORVANE_REQUEST_JSON(UpdateGuildRequestDTO, guildId, guildDescription, minLevelRequirement, status)

struct PromoteGuildMemberRequestDTO : BaseRequestDTO {
  // The promote, demote and kick requests differ in the name of this member, which is also its
  // JSON name; merging the three records into one would change their bodies.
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
  // Accepting and rejecting use identical bodies, so a record sent to the wrong one of the two
  // operations could not be recognised by its content.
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
  // The answer has a member of the same name, which lets a caller match it to the player who was
  // helped.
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
// Has no member of its own, so its body is the salt alone.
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
  // Carries the deltas of both team events in one request, under the names that the separate chest
  // and tournament requests use. A delta left at 0 is still written.
  std::int32_t guildChestStarAmountDelta = 0;
  std::int32_t guildTournamentStarAmountDelta = 0;
};
ORVANE_REQUEST_JSON(GetActiveGuildEventRequestDTO, guildChestStarAmountDelta, guildTournamentStarAmountDelta)

struct UpdateEventsProgressRequestDTO : BaseRequestDTO {
  // The first delta has the name used by the player tournament's own requests, the other two those
  // of the team events. The answer reports on the three separately, so each delta has its own
  // sub-code to check.
  std::int32_t starAmountDelta = 0;
  std::int32_t guildChestStarAmountDelta = 0;
  std::int32_t guildTournamentStarAmountDelta = 0;
};
ORVANE_REQUEST_JSON(UpdateEventsProgressRequestDTO, starAmountDelta, guildChestStarAmountDelta,
                    guildTournamentStarAmountDelta)

// A team in an answer. As an answer of its own (getGuild, createGuild, joinGuild) it carries the
// envelope; as an element of a list answer its envelope members are not read.
struct GuildInfoDTO : BaseResponseDTO {
  std::string guildId;
  GuildDTO guild;
};
ORVANE_RESPONSE_JSON(GuildInfoDTO, guildId, guild)

struct GetGuildsResponseDTO : BaseResponseDTO {
  std::vector<GuildInfoDTO> guilds;
};
// Each team is written through GuildInfoDTO's own mapping, so its envelope members go out too. The
// reader below skips them, so a list written and read back does not keep the elements' envelopes.
ORVANE_JSON_WRITER(GetGuildsResponseDTO) { ORVANE_JSON_WRITE_FIELDS(salt, serverReturnCode, serverTimestamp, guilds) }
// Teams are appended to o.guilds and nothing clears it first, so the record passed in has to be a
// fresh one for its list to match the answer.
inline void from_json(const engine::Json& j, GetGuildsResponseDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(salt, serverReturnCode, serverTimestamp)
  const engine::Json* list = members.Find("guilds");
  // A missing or null list is accepted with the envelope already read, so an answer that carries
  // only a return code still maps and a fresh record ends up with no teams.
  if (list == nullptr || list->is_null()) return;
  // Any other type is an error and not an empty list: an object here gives "guilds: expected a
  // list, got object".
  if (!list->is_array())
    engine::ThrowJsonMappingError("guilds: expected a list, got " + std::string(list->type_name()));
  o.guilds.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const engine::Json& element = (*list)[i];
    // An error in one team fails the whole answer; the team is not skipped. The catch adds the
    // position, counted from 0, so a fault in the third team reads "guilds: [2]: " followed by the
    // engine's text. Teams before it are already in o.guilds by then, so the record must not be
    // used after a throw.
    try {
      engine::RequireJsonObject(element, "an object");
      const engine::JsonMembers elementMembers(element);
      // Built anew for each element so that nothing carries over from the team before. Only
      // guildId and guild are read into it: its return code stays -1 and says nothing about the
      // team, and its timestamp is not the backend's.
      GuildInfoDTO info;
      engine::ReadJsonMember(elementMembers, "guildId", info.guildId);
      engine::ReadJsonMember(elementMembers, "guild", info.guild);
      o.guilds.push_back(std::move(info));
    } catch (const nlohmann::json::exception& e) {
      engine::ThrowJsonMappingError("guilds: [" + std::to_string(i) + "]: " + engine::JsonErrorText(e));
    }
  }
}

struct CheckAppliedGuildsResponseDTO : BaseResponseDTO {
  // Read separately from the pending list, with nothing here comparing the two, so do not assume
  // that the accepting team is missing from appliedGuilds.
  std::string guildId;                     // the team that accepted the player
  std::vector<std::string> appliedGuilds;  // applications still pending
};
ORVANE_RESPONSE_JSON(CheckAppliedGuildsResponseDTO, guildId, appliedGuilds)
struct ApplyGuildResponseDTO : BaseResponseDTO {
  std::string guildId;
};
ORVANE_RESPONSE_JSON(ApplyGuildResponseDTO, guildId)
struct AcceptApplyGuildResponseDTO : BaseResponseDTO {
  std::string guildId;
};
ORVANE_RESPONSE_JSON(AcceptApplyGuildResponseDTO, guildId)
struct RejectApplyGuildResponseDTO : BaseResponseDTO {
  std::string guildId;
};
ORVANE_RESPONSE_JSON(RejectApplyGuildResponseDTO, guildId)
struct RequestGuildHelpResponseDTO : BaseResponseDTO {
  std::int32_t guildHelpNextRequestTimestamp = 0;
  std::int32_t guildHelpRemainingRequestTimestamp = 0;  // seconds until the next request is allowed
};
ORVANE_RESPONSE_JSON(RequestGuildHelpResponseDTO, guildHelpNextRequestTimestamp, guildHelpRemainingRequestTimestamp)
struct SendGuildHelpResponseDTO : BaseResponseDTO {
  std::int32_t guildSendHelpNextResetTimestamp = 0;
  std::int32_t guildSendHelpRemainingResetTimestamp = 0;  // seconds until the send count resets
  std::int32_t guildSendHelpCount = 0;
  std::string requestUserId;
  // Held by value, so it exists even when the answer brought none. Unlike the optional chest
  // reward it cannot show its own absence, and the return code has to decide whether it counts.
  WaitingHelpDTO waitingHelp;
};
ORVANE_RESPONSE_JSON(SendGuildHelpResponseDTO, guildSendHelpNextResetTimestamp, guildSendHelpRemainingResetTimestamp,
                     guildSendHelpCount, requestUserId, waitingHelp)
struct GetGuildStarChestResponseDTO : BaseResponseDTO {
  std::string guildId;
  std::int32_t guildStarChestEndTimestamp = 0;
  GuildStarChestDTO guildStarChest;
};
ORVANE_RESPONSE_JSON(GetGuildStarChestResponseDTO, guildId, guildStarChestEndTimestamp, guildStarChest)
struct UpdateGuildStarChestResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(UpdateGuildStarChestResponseDTO)
struct ClaimGuildStarChestResponseDTO : BaseResponseDTO {
  std::string lastClaimedGuildStarChestId;
  std::optional<GuildStarChestRewardDTO> guildStarChestReward;  // absent in an "already claimed" answer
};
// The reward is written even when absent, as null, so the object has the same five members either
// way.
ORVANE_JSON_WRITER(ClaimGuildStarChestResponseDTO) {
  ORVANE_JSON_WRITE_FIELDS(salt, serverReturnCode, serverTimestamp, lastClaimedGuildStarChestId)
  backend_json::WriteOptional(j, "guildStarChestReward", o.guildStarChestReward);
}
// A missing reward and a null one both leave the optional empty without an error, so code that
// pays out the reward must test it before reading it and cannot rely on the mapping having
// succeeded.
inline void from_json(const engine::Json& j, ClaimGuildStarChestResponseDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(salt, serverReturnCode, serverTimestamp, lastClaimedGuildStarChestId)
  backend_json::ReadOptional(members, "guildStarChestReward", o.guildStarChestReward);
}
struct GetGuildTournamentResponseDTO : BaseResponseDTO {
  std::string guildId;
  std::int32_t guildTournamentEndTimestamp = 0;
  // Both flags start false, so a fresh record looks like a tournament that is running and not
  // joined; check the return code before acting on them.
  bool isJoinedToTournament = false;
  bool isTournamentFinished = false;
  GuildTournamentDTO guildTournament;
  GuildTournamentDataDTO guildTournamentData;
  std::vector<GuildTournamentRewardDTO> guildTournamentRewards;  // position i: rank i + 1
  std::vector<GuildTournamentTeamDTO> guildTournamentRanking;
};
ORVANE_RESPONSE_JSON(GetGuildTournamentResponseDTO, guildId, guildTournamentEndTimestamp, isJoinedToTournament,
                     isTournamentFinished, guildTournament, guildTournamentData, guildTournamentRewards,
                     guildTournamentRanking)
struct UpdateGuildTournamentResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(UpdateGuildTournamentResponseDTO)
struct ClaimGuildTournamentResponseDTO : BaseResponseDTO {
  std::string lastClaimedGuildTournamentId;
};
ORVANE_RESPONSE_JSON(ClaimGuildTournamentResponseDTO, lastClaimedGuildTournamentId)
struct GetActiveGuildEventResponseDTO : BaseResponseDTO {
  // None is also the value of a fresh record, so on its own it does not separate "no event is
  // active" from a failed answer.
  GuildEventTypes activeGuildEventType = GuildEventTypes::None;
  std::int32_t guildStarChestEndTimestamp = 0;
  std::int32_t guildTournamentEndTimestamp = 0;
  // Both nested answers are present whichever event is active, each with its own envelope starting
  // at -1. The end timestamps above also occur inside them as separate members, and nothing here
  // keeps the copies equal.
  GetGuildStarChestResponseDTO guildStarChestResponse;
  GetGuildTournamentResponseDTO guildTournamentResponse;
};
ORVANE_RESPONSE_JSON(GetActiveGuildEventResponseDTO, activeGuildEventType, guildStarChestEndTimestamp,
                     guildTournamentEndTimestamp, guildStarChestResponse, guildTournamentResponse)
// Each sub-code is a ReturnCodes value: whether that event took its stars.
struct UpdateEventsProgressResponseDTO : BaseResponseDTO {
  // All three start at -1, so a sub-code that was not filled reads as a failure. The envelope's
  // return code is a separate value: check the sub-code of an event before treating its stars as
  // delivered.
  std::int32_t updateTournamentProgressReturnCode = -1;
  std::int32_t updateGuildStarChestProgressReturnCode = -1;
  std::int32_t updateGuildTournamentProgressReturnCode = -1;
};
ORVANE_RESPONSE_JSON(UpdateEventsProgressResponseDTO, updateTournamentProgressReturnCode,
                     updateGuildStarChestProgressReturnCode, updateGuildTournamentProgressReturnCode)

// ---- Leaderboards, tournaments and referrals -------------------------------------------------

struct GetAllLeaderboardsRequestDTO : BaseRequestDTO {
  std::string teamId;
  std::string countryCode;
};
ORVANE_REQUEST_JSON(GetAllLeaderboardsRequestDTO, teamId, countryCode)

struct GetTournamentRequestDTO : BaseRequestDTO {
  // The one request member here whose default is not zero or empty: a caller that leaves it alone
  // sends true.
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

// One row of a player board. `rank` is the server's (1 is the best) and travels with the row.
struct PlayerDTO {
  std::string userId;
  std::string nickname;
  std::string countryCode;
  std::string teamId;
  std::string teamName;
  std::int32_t rank = 0;
  std::int32_t currentLevel = 0;
  std::int32_t highScore = 0;
};
ORVANE_JSON(PlayerDTO, userId, nickname, countryCode, teamId, teamName, rank, currentLevel, highScore)

// One row of a team board; `badgeId` is a team badge id.
struct TeamLeaderboardDTO {
  std::string teamId;
  std::string teamName;
  std::string teamDescription;
  std::string countryCode;
  std::int32_t teamRank = 0;
  std::int32_t badgeId = 0;
  std::int32_t totalTeamScore = 0;
};
ORVANE_JSON(TeamLeaderboardDTO, teamId, teamName, teamDescription, countryCode, teamRank, badgeId, totalTeamScore)

// One referred friend; its place in the list is its rank.
struct FriendLeaderboardDTO {
  // There is no rank member, unlike in PlayerDTO, so the order received must be kept: sorting or
  // filtering the rows would lose the ranks. The first row is rank 1.
  std::string userId;
  std::string nickname;
  std::string countryCode;
  std::string teamId;
  std::string teamName;
  std::int32_t currentLevel = 0;
  std::int32_t highScore = 0;
};
ORVANE_JSON(FriendLeaderboardDTO, userId, nickname, countryCode, teamId, teamName, currentLevel, highScore)

// A player board under its key ("global" or "local").
struct UserLeaderboardResponseDTO {
  std::string leaderboardType;
  std::vector<PlayerDTO> leaderboard;
};
ORVANE_JSON(UserLeaderboardResponseDTO, leaderboardType, leaderboard)

struct TeamLeaderboardResponseDTO {
  // The key and the rows have other JSON names than in the player board, so one record cannot read
  // both kinds.
  std::string teamLeaderboardType;
  std::vector<TeamLeaderboardDTO> teamLeaderboard;
};
ORVANE_JSON(TeamLeaderboardResponseDTO, teamLeaderboardType, teamLeaderboard)

// The friend board; its envelope is carried and never read.
struct FriendLeaderboardResponseDTO : BaseResponseDTO {
  std::vector<FriendLeaderboardDTO> friendLeaderboard;
};
// The envelope is part of this mapping even when the board is an element of a list, whereas the
// team list leaves out the envelopes of its elements.
ORVANE_RESPONSE_JSON(FriendLeaderboardResponseDTO, friendLeaderboard)

struct GetAllLeaderboardsResponseDTO : BaseResponseDTO {
  std::vector<UserLeaderboardResponseDTO> leaderboards;
  std::vector<TeamLeaderboardResponseDTO> teamLeaderboards;
  std::vector<FriendLeaderboardResponseDTO> friendLeaderboards;
};
ORVANE_RESPONSE_JSON(GetAllLeaderboardsResponseDTO, leaderboards, teamLeaderboards, friendLeaderboards)
struct GetTournamentResponseDTO : BaseResponseDTO {
  bool isJoinedToTournament = false;
  bool isTournamentFinished = false;
  TournamentDataDTO tournamentData;
  std::vector<TournamentRewardDTO> tournamentRewards;
  // Holds the player rows, despite its name; the tournament itself is described by tournamentData.
  std::vector<TournamentPlayerDTO> tournament;
};
ORVANE_RESPONSE_JSON(GetTournamentResponseDTO, isJoinedToTournament, isTournamentFinished, tournamentData,
                     tournamentRewards, tournament)
struct AddReferralFriendResponseDTO : BaseResponseDTO {};
ORVANE_RESPONSE_JSON(AddReferralFriendResponseDTO)
// The gifts still waiting after the claim: the whole list, which replaces the stored one.
struct ClaimReferralGiftsResponseDTO : BaseResponseDTO {
  // Empty both when no gift is left and in a fresh or failed answer. Check the return code before
  // replacing the stored list, or a failure would wipe gifts that are still waiting.
  std::vector<ReferralGiftDTO> remainingReferralGifts;
};
ORVANE_RESPONSE_JSON(ClaimReferralGiftsResponseDTO, remainingReferralGifts)

}  // namespace orvane
