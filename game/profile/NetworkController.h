#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpClient.h"
#include "game/core/HashStringHelper.h"
#include "game/core/VexoLogController.h"
#include "game/profile/AdminRequestBaseDTO.h"
#include "game/profile/BaseRequestDTO.h"
#include "game/profile/BaseResponseDTO.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/ProductTypes.h"
#include "game/profile/ProfileBackendRecords.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/SyncOldUserDataForNewUpdateSystemRequestDTO.h"
#include "game/profile/UpdateUserDataRequestDTO.h"

namespace engine {
class RectTransform;
}
namespace platform {
enum class ReachabilityStatus : std::int32_t;
}

namespace orvane {

class UserController;
class ConfigController;
class AudioController;
class SceneLoadingController;

// The only client of the game backend, and of the geolocation and assessment services. Each
// operation sends one exchange through the engine's HTTP client and hands the answer record to the
// callback given with that call, exactly once, on the main thread in a later frame (never inside
// the call): the answer itself; the answer with serverReturnCode -10 (InvalidHash) when its "hash"
// header does not match; or a fresh record (serverReturnCode -1, serverTimestamp now) when no
// answer, a status other than 200, an empty body or a body that is not the expected record came
// back. Nothing is retried here and no backend code is interpreted. Exchanges may overlap, also of
// one operation; each answer reaches the callback of its own request.
//
// Signing: the body is the record's JSON; its salt is a fresh HashStringHelper::GetSalt(); the
// header "hash" is HashStringHelper::GetSha256Hash(body, salt); the cookie "__session" carries
// UserController::Token (empty when there is none). Answers are checked the same way with their
// own salt. Addresses and secrets are settings: the backend's base address (kBackendUrlSetting),
// the geolocation and assessment services', the pepper (HashStringHelper) and the admin-panel key.
// Only https addresses are used, with the transport's peer and host verification; plain http is
// taken only for a loopback host and only while the test setting kAllowPlainHttpLoopbackSetting is
// on. A refused address ends every exchange as a missing answer, with one error line per run.
//
// Life cycle: a persistent controller of the registry; the start-up calls Init once before the
// profile is loaded. Request bodies in debug lines have their secret members masked.
class NetworkController : public engine::Component {
 public:
  template <class T>
  using Callback = std::function<void(const T&)>;

  static constexpr std::string_view kBackendUrlSetting = "backend.url";
  static constexpr std::string_view kGeolocationUrlSetting = "geolocation.url";
  static constexpr std::string_view kSurveyStatusUrlSetting = "survey.statusUrl";
  static constexpr std::string_view kAdminKeySetting = "security.adminKey";
  static constexpr std::string_view kAllowPlainHttpLoopbackSetting = "testing.allowPlainHttpLoopback";
  static constexpr double kShortConnectTimeoutSeconds = 4;
  static constexpr double kShortTimeoutSeconds = 5;
  // Request members whose values never reach a log line.
  static constexpr std::string_view kMaskedMembers[] = {
      "key", "googlePlayGamesAuthToken", "facebookAccessToken", "accessToken", "jwt", "receiptData"};

  NetworkController();

  // Raised when the checker's verified-online state flips.
  engine::Event<bool> OnNetworkConnectivityChanged;
  // Raised after every "/guild/sendGuildHelp" answer (missing and unverified ones too), after that
  // request's own callback.
  engine::Event<const SendGuildHelpResponseDTO&> OnSendGuildHelp;

  // Scene data: an offline overlay; nothing shows it in this edition.
  engine::Ref<engine::RectTransform> _noInternetCanvasRectTransform;

  // Takes the collaborators from the registry, follows the reachability checker's reports and
  // reads the device's reachability as the starting online state.
  void Init();
  // False only when the device reports the internet as not reachable.
  bool IsNetworkConnected() const;
  // The checker's report: online is NetVerified; OnNetworkConnectivityChanged is raised only when
  // that differs from the last known state.
  void OnNetworkConnectivityChangedEvent(platform::ReachabilityStatus status);

  // ---- Profile and account ---------------------------------------------------------------------
  // The upload records come filled by the sync (all but the salt).
  void UpdateUserDataRequest(UpdateUserDataRequestDTO data, Callback<UpdateUserDataResponseDTO> onComplete);
  void SyncOldUserDataForNewUpdateSystemRequest(SyncOldUserDataForNewUpdateSystemRequestDTO data,
                                                Callback<SyncOldUserDataForNewUpdateSystemResponseDTO> onComplete);
  void GetUserDataRequest(Callback<GetUserDataResponseDTO> onComplete);
  void GetUserDataWithFacebookIdRequest(const std::string& facebookId, const std::string& facebookAccessToken,
                                        Callback<GetUserDataWithFacebookIdResponseDTO> onComplete);
  void GetUserDataWithGameCenterIdRequest(const std::string& gameCenterId,
                                          Callback<GetUserDataWithGameCenterIdResponseDTO> onComplete);
  void GetUserDataWithGooglePlayGamesIdRequest(const std::string& googlePlayGamesId,
                                               const std::string& googlePlayGamesAuthToken,
                                               Callback<GetUserDataWithGooglePlayGamesIdResponseDTO> onComplete);
  // The answer is checked as a GetUserDataResponseDTO; the callback gets its envelope.
  void DeleteUserDataRequest(Callback<BaseResponseDTO> onComplete);
  void SetNicknameRequest(const std::string& nickname, Callback<BaseResponseDTO> onComplete);
  void SetCountryRequest(const std::string& countryCode, Callback<SetCountryResponseDTO> onComplete);
  // An empty nickname or country code stays unset in the request.
  void SetUserProgressRequest(std::int32_t level, std::int32_t highScore, const std::string& nickname,
                              const std::string& countryCode, Callback<BaseResponseDTO> onComplete);
  void SendGameInstallRequest(const std::string& adId, Callback<BaseResponseDTO> onComplete);
  // Sent without a callback; the answer is not read.
  void LevelAnalyticsRequest(std::int32_t levelId, std::int32_t levelVersion, bool isLevelSuccess);

  // ---- Feature endpoints of "/app" -------------------------------------------------------------
  void GetAllLeaderboardsRequest(const std::string& countryCode, const std::string& teamId,
                                 Callback<GetAllLeaderboardsResponseDTO> onComplete);
  void GetTournamentDataRequest(std::int32_t starAmountDelta, Callback<GetTournamentResponseDTO> onComplete);
  void UpdateTournamentProgressRequest(std::int32_t starAmountDelta, Callback<BaseResponseDTO> onComplete);
  void ClaimTournamentRewardRequest(Callback<BaseResponseDTO> onComplete);
  void UpdateEventsProgressRequest(std::int32_t starAmountDelta, std::int32_t guildChestStarAmountDelta,
                                   std::int32_t guildTournamentStarAmountDelta,
                                   Callback<UpdateEventsProgressResponseDTO> onComplete);
  void VerifySubscriptionRewardsRequest(Callback<SubscriptionVerifyRewardsResponseDTO> onComplete);
  void ClaimSubscriptionRewardsRequest(Callback<SubscriptionClaimRewardsResponseDTO> onComplete);
  void ClaimFreeGoldRequest(Callback<ClaimFreeGoldResponseDTO> onComplete);
  // Short time-outs (kShortConnectTimeoutSeconds, kShortTimeoutSeconds).
  void ClaimDailyRewardRequest(Callback<ClaimDailyRewardResponseDTO> onComplete);
  // Short time-outs.
  void ClaimWheelOfFortuneRequest(Callback<ClaimWheelOfFortuneResponseDTO> onComplete);
  void GetWaitingHelpsRequest(Callback<GetWaitingHelpsResponseDTO> onComplete);
  void ClearWaitingHelpsRequest(const std::vector<std::string>& clearHelpIds, Callback<BaseResponseDTO> onComplete);
  void ClaimWaitingGoldHelpRequest(Callback<BaseResponseDTO> onComplete);

  // ---- Teams -----------------------------------------------------------------------------------
  void GetSuggestedGuildsRequest(const std::string& countryCode, Callback<GetGuildsResponseDTO> onComplete);
  void SearchAppropriateGuildsRequest(const std::string& countryCode, const std::string& searchGuildPattern,
                                      Callback<GetGuildsResponseDTO> onComplete);
  void GetGuildRequest(const std::string& guildId, Callback<GuildInfoDTO> onComplete);
  void CreateGuildRequest(const std::string& guildName, const std::string& guildDescription,
                          const std::string& countryCode, std::int32_t minLevelRequirement, std::int32_t badgeId,
                          std::int32_t status, Callback<GuildInfoDTO> onComplete);
  void JoinGuildRequest(const std::string& guildId, Callback<GuildInfoDTO> onComplete);
  void LeaveGuildRequest(const std::string& guildId, const std::string& countryCode,
                         Callback<GetGuildsResponseDTO> onComplete);
  // The four below check the answer as a GuildInfoDTO; the callback gets its envelope.
  void UpdateGuildRequest(const std::string& guildId, const std::string& guildDescription,
                          std::int32_t minLevelRequirement, std::int32_t status, Callback<BaseResponseDTO> onComplete);
  void PromoteGuildMemberRequest(const std::string& promoteUserId, const std::string& guildId,
                                 Callback<BaseResponseDTO> onComplete);
  void DemoteGuildMemberRequest(const std::string& demoteUserId, const std::string& guildId,
                                Callback<BaseResponseDTO> onComplete);
  void KickGuildMemberRequest(const std::string& kickUserId, const std::string& guildId,
                              Callback<BaseResponseDTO> onComplete);
  void CheckAppliedGuildsResultsRequest(const std::vector<std::string>& appliedGuilds,
                                        Callback<CheckAppliedGuildsResponseDTO> onComplete);
  void ApplyGuildRequest(const std::string& guildId, Callback<ApplyGuildResponseDTO> onComplete);
  void AcceptApplyGuildRequest(const std::string& applyUserId, const std::string& guildId,
                               Callback<AcceptApplyGuildResponseDTO> onComplete);
  void RejectApplyGuildRequest(const std::string& applyUserId, const std::string& guildId,
                               Callback<RejectApplyGuildResponseDTO> onComplete);
  void RequestGuildHelpRequest(Callback<RequestGuildHelpResponseDTO> onComplete);
  // Then raises OnSendGuildHelp with the same record.
  void SendGuildHelpRequest(const std::string& requestUserId, std::int32_t remainingHelpCount,
                            Callback<SendGuildHelpResponseDTO> onComplete);
  void GetGuildStarChestRequest(std::int32_t guildChestStarAmountDelta,
                                Callback<GetGuildStarChestResponseDTO> onComplete);
  void UpdateGuildStarChestProgressRequest(std::int32_t guildChestStarAmountDelta,
                                           Callback<UpdateGuildStarChestResponseDTO> onComplete);
  void ClaimGuildStarChestRewardRequest(Callback<ClaimGuildStarChestResponseDTO> onComplete);
  void GetGuildTournamentRequest(std::int32_t guildTournamentStarAmountDelta,
                                 Callback<GetGuildTournamentResponseDTO> onComplete);
  void UpdateGuildTournamentProgressRequest(std::int32_t guildTournamentStarAmountDelta,
                                            Callback<UpdateGuildTournamentResponseDTO> onComplete);
  void ClaimGuildTournamentRewardRequest(Callback<ClaimGuildTournamentResponseDTO> onComplete);
  void GetActiveGuildEventRequest(std::int32_t guildChestStarAmountDelta, std::int32_t guildTournamentStarAmountDelta,
                                  Callback<GetActiveGuildEventResponseDTO> onComplete);

  // ---- Payment, referral, social login, editor and outside services ----------------------------
  // The product type travels as its member name, the receipt Base64-encoded, the player's gold as
  // decimal text.
  void VerifyPaymentRequest(ProductTypes productType, const std::string& productId, const std::string& currencyCode,
                            float paymentAmount, const std::string& receipt, Callback<PurchaseResponseDTO> onComplete);
  void AddReferralFriendRequest(const std::string& referrerUserId, const std::string& userAdId,
                                Callback<AddReferralFriendResponseDTO> onComplete);
  void ClaimReferralGiftsRequest(const std::vector<std::string>& claimUserIds,
                                 Callback<ClaimReferralGiftsResponseDTO> onComplete);
  // Signed, without the session cookie; a failed check reports `success` false.
  void FbConnectRequest(const std::string& fbId, const std::string& accessToken,
                        Callback<FbConnectResponseDTO> onComplete);
  // Admin requests (unsigned, with the admin-panel key); without the key setting nothing is sent
  // and the callback gets the fresh record in the next frame.
  void SaveEditorLevelRequest(const std::string& username, const std::vector<LevelEditorSaveDTO>& levelData,
                              Callback<BaseResponseDTO> onComplete);
  void GetEditorLevelRequest(const std::string& username, Callback<GetEditorLevelResponseDTO> onComplete);
  // GET of the assessment service's status with a bearer key; answers are not signed.
  void SurveyGetAssessmentRequest(const std::string& hexUserId, const std::string& apiKey,
                                  Callback<SurveyGetAssessmentResponseDTO> onComplete);
  // The IP-geolocation look-up. A "success" answer is kept for the rest of the run and answers
  // every later call at once, without a request.
  void FindCountryCode(Callback<FindCountryResponseDTO> onComplete);
  // The geolocation answer as the look-up reads it: the service's record for a valid answer whose
  // body is one; otherwise a fresh record (every text empty, so not "success"). Never throws; a
  // parser of outside input that fuzzing drives.
  static FindCountryResponseDTO FindCountryResponse(const engine::HttpResponse& response,
                                                    std::string* error = nullptr) {
    return ReadUnsignedAnswer<FindCountryResponseDTO>(response, error);
  }

  // ---- Request building and answer checking ----------------------------------------------------

  // A signed POST of `data` (whose salt is already set) to the backend path, with the configured
  // time-outs; the short variant uses 4 s and 5 s. Writes the debug line with the body masked.
  // The record is written to its JSON text once, and that text is hashed and sent as it lies.
  template <class Record>
  engine::HttpRequest PrepareAppRequest(std::string_view path, const Record& data) {
    return PrepareSigned(path, engine::ToJsonText(data), data.salt, false, "PrepareAppRequest", true);
  }
  template <class Record>
  engine::HttpRequest PrepareAppRequestWithShortTimeouts(std::string_view path, const Record& data) {
    return PrepareSigned(path, engine::ToJsonText(data), data.salt, true, "PrepareAppRequestWithShortTimeouts", true);
  }
  // Sets the header "hash" to GetSha256Hash(data, salt).
  static void AddHashToRequest(engine::HttpRequest& request, std::string_view data, std::string_view salt);
  // True when an answer came with status 200 and a body that is not empty.
  static bool CheckResponseValid(const engine::HttpResponse& response);

  // Reads a signed answer: the fresh record unless the answer is valid and its body is a record
  // of this type; then serverReturnCode -10 unless the "hash" header verifies against the body and
  // the record's salt. Never throws; `error`, when given, receives why an answer was not taken.
  // This is the parser of outside input that fuzzing drives.
  template <class T>
  static T ReadSignedAnswer(const engine::HttpResponse& response, std::string* error = nullptr) {
    T record{};
    if (!ReadAnswerBody(response, record, error)) return record;
    if (!HashStringHelper::VerifySha256Hash(response.body, record.salt, response.GetResponseHeader("hash"))) {
      if (error) *error = "the answer's hash does not match";
      record.serverReturnCode = static_cast<std::int32_t>(ReturnCodes::InvalidHash);
    }
    return record;
  }
  // Reads an unsigned answer: the fresh record unless the answer is valid and its body is a
  // record of this type.
  template <class T>
  static T ReadUnsignedAnswer(const engine::HttpResponse& response, std::string* error = nullptr) {
    T record{};
    ReadAnswerBody(response, record, error);
    return record;
  }
  // `body` with the values of kMaskedMembers replaced, at any depth, as compact JSON.
  static std::string MaskSecrets(const engine::Json& body);

  // The exchange sent last (for diagnostics and tests); empty before the first.
  const engine::HttpExchangePtr& LastExchange() const { return _lastExchange; }

  void OnDestroy() override;

 private:
  enum class TimeoutKind { Configured, Short };

  // Parses a valid answer's body onto `record`; false (record untouched) otherwise.
  template <class T>
  static bool ReadAnswerBody(const engine::HttpResponse& response, T& record, std::string* error) {
    if (!CheckResponseValid(response)) {
      if (error) *error = response.statusCode == 0 ? "no answer" : "status " + std::to_string(response.statusCode);
      return false;
    }
    if constexpr (engine::json_detail::ReadsDirectly<T>()) {
      // Most answers read straight into the record; the rest go through the document, which
      // says why.
      T parsed{};
      if (engine::ReadJsonText(response.body, parsed)) {
        record = std::move(parsed);
        return true;
      }
    }
    auto json = engine::ParseJson(response.body);
    if (!json) {
      if (error) *error = "the body is not JSON";
      return false;
    }
    try {
      T parsed{};
      from_json(*json, parsed);
      record = std::move(parsed);
      return true;
    } catch (const nlohmann::json::exception& e) {
      if (error) *error = std::string("the body does not fit the record: ") + e.what();
      return false;
    }
  }

  engine::HttpRequest PrepareSigned(std::string_view path, std::string body, const std::string& salt,
                                    bool shortTimeouts, std::string_view logName, bool withCookie);
  engine::HttpRequest PrepareAdminRequest(std::string_view path, std::string body);
  // Fills the salt, signs and sends `data`; the answer reaches `onComplete` read as `Response`.
  template <class Response, class Request>
  void SendSigned(std::string_view path, Request data, Callback<Response> onComplete,
                  TimeoutKind timeouts = TimeoutKind::Configured);
  // Sends an admin request when the admin-panel key is set; the answer is read without a check.
  template <class Response>
  void SendAdmin(std::string_view path, SaveEditorLevelRequestDTO data, Callback<Response> onComplete);
  engine::HttpExchangePtr Send(engine::HttpRequest request, engine::HttpCompletion onComplete);
  // Writes why an answer was not taken (nothing for an empty reason) to the engine's log.
  static void LogRefusedAnswer(std::string_view path, const std::string& error);
  void ApplyConfiguredTimeouts(engine::HttpRequest& request) const;
  // The full address of `path` on the service of `setting`, or empty when that address is refused.
  std::string ServiceUrl(std::string_view setting, std::string_view fallback, std::string_view path);
  // The body's text is read back for its masked form only when the line is written.
  void LogRequest(std::string_view logName, std::string_view path, std::string_view body) const;
  std::string SessionToken() const;

  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;
  bool _currentNetworkConnectionState = false;
  bool _subscribedToReachability = false;
  VexoLogController _logController;
  std::optional<FindCountryResponseDTO> _findCountryResponseDTO;
  engine::HttpExchangePtr _lastExchange;
  std::vector<std::string> _reportedRefusals;
};

}  // namespace orvane
