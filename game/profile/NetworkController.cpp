/*
 * Turns the game's calls into HTTP requests and hands the parsed answers to callbacks. Most
 * endpoint methods fill a request DTO and pass it to SendSigned, which stamps a salt, has the body
 * hashed, sends it and reads the signed answer; the level editor's requests go through SendAdmin,
 * while the survey and geolocation lookups build unsigned requests of their own. Whatever the
 * route, Send is the last step: it writes pending user data to disk before the transport gets the
 * request. An address that ServiceUrl refuses still goes through Send, so the callback gets its
 * answer the usual way.
 */
#include "game/profile/NetworkController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Base64.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/UserController.h"
#include "platform/device/InternetReachability.h"

namespace orvane {
namespace {

constexpr std::string_view kContentType = "application/json; charset=UTF-8";
constexpr std::string_view kSessionCookie = "__session";
constexpr std::string_view kMaskedValue = "***";
// Where the requests of a refused address go: the transport refuses it and ends the exchange as
// a missing answer in the next frame, so the callback still runs once and never inside the call.
constexpr std::string_view kRefusedUrl = "refused:";

// Addresses until a deployment names its own; ".invalid" never resolves, so a build without
// settings plays offline.
constexpr std::string_view kDefaultBackendUrl = "https://api.orvane.invalid";
constexpr std::string_view kDefaultGeolocationUrl = "https://geo.orvane.invalid";
constexpr std::string_view kDefaultSurveyStatusUrl = "https://survey.orvane.invalid/v1/assessment/user/status";

// Goes through unsigned char because std::tolower is undefined for a negative char, which bytes
// above 127 can be.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A missing setting counts as false, and so does a value outside the four words. Case does not
// matter, so "TRUE" and "On" are taken, but spaces are not trimmed: " true" is false.
bool IsTrue(const std::optional<std::string>& value) {
  if (!value) return false;
  const std::string v = Lower(*value);
  return v == "1" || v == "true" || v == "yes" || v == "on";
}

// Works on the text of the host alone and never resolves a name. The caller must have cut off the
// port first, since "localhost:8080" would not match.
bool IsLoopbackHost(std::string_view host) {
  const std::string h = Lower(host);
  if (h == "localhost" || h == "[::1]") return true;
  // 127.0.0.0/8 written as four decimal parts.
  if (h.rfind("127.", 0) != 0) return false;
  int parts = 0;
  std::size_t start = 0;
  // The bound is <= so that a trailing dot still yields a last, empty part, which is refused: in
  // "127.0.0." start reaches 8, the size of the text. After a normal last part dot equals the
  // size, start moves one past it and the loop ends.
  while (start <= h.size()) {
    const std::size_t dot = std::min(h.find('.', start), h.size());
    const std::string_view part(h.data() + start, dot - start);
    int value = -1;
    // The number must fill the whole part, hence the comparison of end with the part's end.
    // "127.0.0.1.example.com" fails at "example", which is longer than three characters, so a name
    // that merely begins like a loopback address is not taken for one.
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || part.size() > 3 || ec != std::errc() || end != part.data() + part.size() || value > 255) {
      return false;
    }
    ++parts;
    start = dot + 1;
  }
  // Short forms are refused: "127.1" passes the checks of both its parts but counts 2 instead of
  // 4.
  return parts == 4;
}

// Why `base` may not be used, or empty when it may.
std::string RefusalOf(std::string_view base, bool allowPlainLoopback) {
  // Schemes and host names ignore case, so the checks run on a lowered copy; the caller keeps
  // using its own text with the case of the path intact. The views taken below point into this
  // copy and must not outlive it.
  const std::string lowered = Lower(base);
  std::size_t authorityStart = 0;
  bool plain = false;
  if (lowered.rfind("https://", 0) == 0) {
    authorityStart = 8;
  } else if (lowered.rfind("http://", 0) == 0) {
    authorityStart = 7;
    plain = true;
  } else {
    return "it is not an https address";
  }
  const std::size_t authorityEnd = std::min(lowered.find_first_of("/?#", authorityStart), lowered.size());
  const std::string_view authority(lowered.data() + authorityStart, authorityEnd - authorityStart);
  if (authority.empty()) return "it names no host";
  if (authority.find('@') != std::string_view::npos) return "it carries user information";
  // An https address is accepted here whatever its host; the rest applies to plain http.
  if (!plain) return {};
  std::string_view host = authority;
  // An IPv6 host contains colons itself, so it is cut after the closing bracket and not at the
  // first colon: "[::1]:8080" gives "[::1]". Without a closing bracket the whole text is kept and
  // then fails the loopback comparison. The call to front() relies on the empty authority having
  // been turned away above.
  if (host.front() == '[') {
    host = host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
  } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  // The host is judged before the setting, so the setting can open plain http for loopback hosts
  // but for no other. The order also decides which reason gets logged.
  if (!IsLoopbackHost(host)) return "plain http is only taken for a loopback host";
  if (!allowPlainLoopback) return "plain http needs the test setting";
  return {};
}

// The path of an address, without its query: what the debug lines show.
std::string AbsolutePath(std::string_view url) {
  const std::size_t scheme = url.find("://");
  // kRefusedUrl has no "://", so a refused request shows up in the log as "refused:" and not as a
  // path.
  if (scheme == std::string_view::npos) return std::string(url);
  const std::size_t slash = url.find('/', scheme + 3);
  if (slash == std::string_view::npos) return "/";
  const std::size_t query = url.find_first_of("?#", slash);
  return std::string(url.substr(slash, query == std::string_view::npos ? std::string_view::npos : query - slash));
}

// Letters, digits and "-._~" stay; every other byte becomes %XX.
std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // The unsigned value is needed twice: std::isalnum is undefined for negative arguments, and a
    // negative c would give a negative index from the shift. A "+" is 0x2B, so the two halves 2
    // and 11 pick "2" and "B" and the result is "%2B".
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0f];
    }
  }
  return out;
}

// The shortest decimal text that reads back as the same float ("4.99", "10").
std::string FloatText(float value) {
  // std::to_chars ignores the locale, so the decimal separator stays a point on every device. It
  // writes no terminating zero, which is why the text is built from the returned end.
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (ec != std::errc()) return "0";
  return std::string(buffer.data(), end);
}

// Walks the whole tree, through objects and arrays at any depth; plain values are left as they
// are. It changes its argument, so callers pass a copy.
void MaskInPlace(engine::Json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto& masked = NetworkController::kMaskedMembers;
      // A listed member is replaced whole, even when it holds an object or an array, and is not
      // searched further. A null stays null, so the log still shows that the value was absent. The
      // match is by exact name: a new DTO member that holds a secret needs its name in
      // kMaskedMembers, or LogRequest prints it.
      if (std::find(std::begin(masked), std::end(masked), it.key()) != std::end(masked) && !it.value().is_null()) {
        it.value() = kMaskedValue;
      } else {
        MaskInPlace(it.value());
      }
    }
  } else if (j.is_array()) {
    for (auto& element : j) MaskInPlace(element);
  }
}

}  // namespace

NetworkController::NetworkController() : _logController(VexoLogLevels::Log, "NetworkController") {}

// Takes the controllers from the registry and follows the reachability. Without a registry the
// references keep their present values, and SessionToken and ApplyConfiguredTimeouts look in the
// registry again when they find theirs empty. The flag lets Init run again without a second
// subscription, which would otherwise be one more call per status change.
void NetworkController::Init() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _configController = registry->ConfigController;
    _audioController = registry->AudioController;
    _sceneLoadingController = registry->SceneLoadingController;
  }
  platform::InternetReachability& reachability = platform::InternetReachability::Current();
  if (!_subscribedToReachability) {
    reachability.StatusChanged().Subscribe(this, &NetworkController::OnNetworkConnectivityChangedEvent);
    _subscribedToReachability = true;
  }
  // Records the starting state without raising OnNetworkConnectivityChanged; the first event is
  // for a change from this value.
  _currentNetworkConnectionState = reachability.IsReachable();
}

// Undoes the subscription made with this object, so that the reachability service does not call it
// after its end. Clearing the flag makes a second call do nothing and lets a later Init subscribe
// again.
void NetworkController::OnDestroy() {
  if (_subscribedToReachability) {
    platform::InternetReachability::Current().StatusChanged().Unsubscribe(
        this, &NetworkController::OnNetworkConnectivityChangedEvent);
    _subscribedToReachability = false;
  }
}

// Asks the service directly and does not read _currentNetworkConnectionState, so it can already
// give the new state while the change event is still to come.
bool NetworkController::IsNetworkConnected() const { return platform::InternetReachability::Current().IsReachable(); }

void NetworkController::OnNetworkConnectivityChangedEvent(platform::ReachabilityStatus status) {
  // NetVerified alone counts as online. A move between two other statuses therefore compares equal
  // below and raises nothing; listeners hear only real switches between online and offline.
  const bool online = status == platform::ReachabilityStatus::NetVerified;
  if (online == _currentNetworkConnectionState) return;
  // Stored before the listeners run, so a status change raised from inside a listener is compared
  // with the new state.
  _currentNetworkConnectionState = online;
  VexoActionExtension::SafeInvoke(OnNetworkConnectivityChanged, online);
}

// ---- Request building ------------------------------------------------------------------------

std::string NetworkController::SessionToken() const {
  // The fallback to the registry covers calls made before Init has filled _userController. With
  // neither available the token is empty, and PrepareSigned still sets the session cookie, with an
  // empty value.
  if (UserController* user = _userController.Get()) return user->Token;
  if (ControllerManager* registry = ControllerManager::Instance(); registry && registry->UserController) {
    return registry->UserController->Token;
  }
  return {};
}

// Gives the full address for a path, or an empty string when the configured base is refused;
// callers must turn the empty result into kRefusedUrl. The settings are read at each call, not
// kept.
std::string NetworkController::ServiceUrl(std::string_view setting, std::string_view fallback, std::string_view path) {
  std::string base = engine::Settings::GetString(std::string(setting), std::string(fallback));
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string refusal =
      RefusalOf(base, IsTrue(engine::Settings::Get(std::string(kAllowPlainHttpLoopbackSetting))));
  if (refusal.empty()) return base + std::string(path);
  const std::string report = std::string(setting) + ": " + refusal;
  // Each pair of setting and reason is logged once per controller, as requests to a refused
  // address can repeat for the whole session. A different reason for the same setting makes a new
  // report text and is logged again.
  if (std::find(_reportedRefusals.begin(), _reportedRefusals.end(), report) == _reportedRefusals.end()) {
    _reportedRefusals.push_back(report);
    engine::Debug::LogError("NetworkController: the address of the setting \"" + std::string(setting) +
                            "\" is refused (" + refusal + "); its requests end as missing answers");
  }
  return {};
}

// Looks for the timeouts in the controller found by Init, then in the registry, and last in a
// default-constructed ConfigController, so a request gets limits even before the configuration
// exists.
void NetworkController::ApplyConfiguredTimeouts(engine::HttpRequest& request) const {
  const ConfigController* config = _configController.Get();
  if (config == nullptr && ControllerManager::Instance())
    config = ControllerManager::Instance()->ConfigController.Get();
  request.connectTimeoutSeconds = config ? config->ConnectionTimeout : ConfigController{}.ConnectionTimeout;
  request.timeoutSeconds = config ? config->Timeout : ConfigController{}.Timeout;
}

// The hash covers the exact bytes of data, so the body must not be changed or serialized anew
// after this call. The salt must be the same one that the body carries in its salt member.
void NetworkController::AddHashToRequest(engine::HttpRequest& request, std::string_view data, std::string_view salt) {
  request.SetRequestHeader("hash", HashStringHelper::GetSha256Hash(data, salt));
}

// Success is exactly 200 with a body. Other codes of the 2xx range, such as 204, and a 200 with
// nothing in it count as no valid answer.
bool NetworkController::CheckResponseValid(const engine::HttpResponse& response) {
  return response.statusCode == 200 && !response.body.empty();
}

// Masks a copy, so the body passed in stays as it was.
std::string NetworkController::MaskSecrets(const engine::Json& body) {
  engine::Json copy = body;
  MaskInPlace(copy);
  return copy.dump();
}

void NetworkController::LogRequest(std::string_view logName, std::string_view path, std::string_view body) const {
  // Checked first to spare the parsing and copying of the body when this level is not logged.
  if (!_logController.CheckLogRequirements(VexoLogLevels::Log)) return;
  const std::optional<engine::Json> parsed = engine::ParseJson(body);
  // A body that does not parse cannot be masked, so it is shown as empty text and not in its raw
  // form.
  _logController.Log(VexoLogLevels::Log, std::string(logName) + " -> URL: " + std::string(path) +
                                             " - Data JSON: " + (parsed ? MaskSecrets(*parsed) : std::string()) + " ");
}

// Builds a POST whose "hash" header signs the body. The caller must have written salt into the
// data before making body from it. An empty logName keeps the request out of the class log, and
// withCookie decides whether the session token goes along.
engine::HttpRequest NetworkController::PrepareSigned(std::string_view path, std::string body, const std::string& salt,
                                                     bool shortTimeouts, std::string_view logName, bool withCookie) {
  std::string url = ServiceUrl(kBackendUrlSetting, kDefaultBackendUrl, path);
  engine::HttpRequest request = engine::HttpRequest::Post(url.empty() ? std::string(kRefusedUrl) : url);
  if (shortTimeouts) {
    request.connectTimeoutSeconds = kShortConnectTimeoutSeconds;
    request.timeoutSeconds = kShortTimeoutSeconds;
  } else {
    ApplyConfiguredTimeouts(request);
  }
  request.SetRequestHeader("Content-Type", std::string(kContentType));
  request.body = std::move(body);
  // Hashes request.body because body has just been moved from; hashing the parameter here would
  // sign the wrong text.
  AddHashToRequest(request, request.body, salt);
  if (withCookie) request.SetCookie(std::string(kSessionCookie), SessionToken());
  if (!logName.empty()) LogRequest(logName, AbsolutePath(request.url), request.body);
  return request;
}

// Unlike PrepareSigned it sets no hash and no session cookie: the admin endpoints get their key
// inside the body, which SendAdmin puts there before the serialization.
engine::HttpRequest NetworkController::PrepareAdminRequest(std::string_view path, std::string body) {
  std::string url = ServiceUrl(kBackendUrlSetting, kDefaultBackendUrl, path);
  engine::HttpRequest request = engine::HttpRequest::Post(url.empty() ? std::string(kRefusedUrl) : url);
  ApplyConfiguredTimeouts(request);
  request.SetRequestHeader("Content-Type", std::string(kContentType));
  request.body = std::move(body);
  LogRequest("PrepareAdminRequest", AbsolutePath(request.url), request.body);
  return request;
}

// An empty error means there is nothing to report, so callers pass it on without testing it. The
// callback still runs in either case.
void NetworkController::LogRefusedAnswer(std::string_view path, const std::string& error) {
  // The engine's log, which every run keeps (the class log is off in a shipped run).
  if (!error.empty())
    engine::Debug::LogWarning("NetworkController: the answer of " + std::string(path) + " is not taken: " + error);
}

// Every request of this class leaves through here, so none can skip the save. _lastExchange holds
// the newest exchange only; a second request replaces the first while that may still be running.
engine::HttpExchangePtr NetworkController::Send(engine::HttpRequest request, engine::HttpCompletion onComplete) {
  // What a request tells the backend is on disk first: a change it reports survives a kill.
  if (UserController* user = _userController.Get()) user->FlushPendingSave();
  _lastExchange = engine::HttpClient::Instance().Send(std::move(request), std::move(onComplete));
  return _lastExchange;
}

// The common path of the signed endpoints. Response is normally deduced from the type of the
// callback, Request from the DTO, which must have a salt member. The DTO is taken by value, so
// stamping the salt does not touch the caller's object.
template <class Response, class Request>
void NetworkController::SendSigned(std::string_view path, Request data, Callback<Response> onComplete,
                                   TimeoutKind timeouts) {
  // Must come before the request is prepared, since the preparation serializes data; a salt set
  // later would be missing from the body.
  data.salt = HashStringHelper::GetSalt();
  engine::HttpRequest request =
      timeouts == TimeoutKind::Short ? PrepareAppRequestWithShortTimeouts(path, data) : PrepareAppRequest(path, data);
  // The path is copied into a string because the view may be gone when the answer arrives. The
  // lambda does not capture this controller, so the answer reaches the caller even if the
  // controller has been destroyed meanwhile.
  Send(std::move(request),
       [onComplete = std::move(onComplete), path = std::string(path)](const engine::HttpResponse& response) {
         std::string error;
         // Always yields a Response, also when the answer was not taken, so the callback runs on
         // failure too and must look at the answer's fields before using it.
         const Response answer = ReadSignedAnswer<Response>(response, &error);
         LogRefusedAnswer(path, error);
         VexoActionExtension::SafeInvoke(onComplete, answer);
       });
}

// ---- Profile and account ---------------------------------------------------------------------

void NetworkController::UpdateUserDataRequest(UpdateUserDataRequestDTO data,
                                              Callback<UpdateUserDataResponseDTO> onComplete) {
  // Overwrites whatever the caller has put into this field; the backend gets 0 from here in any
  // case.
  data.isDevelopment = 0;
  SendSigned("/app/updateUserData", std::move(data), std::move(onComplete));
}

void NetworkController::SyncOldUserDataForNewUpdateSystemRequest(
    SyncOldUserDataForNewUpdateSystemRequestDTO data,
    Callback<SyncOldUserDataForNewUpdateSystemResponseDTO> onComplete) {
  SendSigned("/app/syncOldUserDataForNewUpdateSystem", std::move(data), std::move(onComplete));
}

void NetworkController::GetUserDataRequest(Callback<GetUserDataResponseDTO> onComplete) {
  SendSigned("/app/getUserData", GetUserDataRequestDTO{}, std::move(onComplete));
}

// The id and the token travel inside the signed body, not in the address, and the same holds for
// the Google Play Games variant below. The Game Center variant has an id but no token.
void NetworkController::GetUserDataWithFacebookIdRequest(const std::string& facebookId,
                                                         const std::string& facebookAccessToken,
                                                         Callback<GetUserDataWithFacebookIdResponseDTO> onComplete) {
  GetUserDataWithFacebookIdRequestDTO data;
  data.facebookId = facebookId;
  data.facebookAccessToken = facebookAccessToken;
  SendSigned("/app/getUserDataWithFacebookId", std::move(data), std::move(onComplete));
}

void NetworkController::GetUserDataWithGameCenterIdRequest(
    const std::string& gameCenterId, Callback<GetUserDataWithGameCenterIdResponseDTO> onComplete) {
  GetUserDataWithGameCenterIdRequestDTO data;
  data.gameCenterId = gameCenterId;
  SendSigned("/app/getUserDataWithGameCenterId", std::move(data), std::move(onComplete));
}

void NetworkController::GetUserDataWithGooglePlayGamesIdRequest(
    const std::string& googlePlayGamesId, const std::string& googlePlayGamesAuthToken,
    Callback<GetUserDataWithGooglePlayGamesIdResponseDTO> onComplete) {
  GetUserDataWithGooglePlayGamesIdRequestDTO data;
  data.googlePlayGamesId = googlePlayGamesId;
  data.googlePlayGamesAuthToken = googlePlayGamesAuthToken;
  SendSigned("/app/getUserDataWithGooglePlayGamesId", std::move(data), std::move(onComplete));
}

void NetworkController::DeleteUserDataRequest(Callback<BaseResponseDTO> onComplete) {
  // Response is named because a lambda is not a Callback from which it could be deduced. The
  // answer is read in full as GetUserDataResponseDTO, and the caller gets its BaseResponseDTO
  // part; that reference is good for the duration of the callback.
  SendSigned<GetUserDataResponseDTO>("/app/deleteUserData", GetUserDataRequestDTO{},
                                     [onComplete = std::move(onComplete)](const GetUserDataResponseDTO& answer) {
                                       VexoActionExtension::SafeInvoke(onComplete,
                                                                       static_cast<const BaseResponseDTO&>(answer));
                                     });
}

void NetworkController::SetNicknameRequest(const std::string& nickname, Callback<BaseResponseDTO> onComplete) {
  SetNicknameRequestDTO data;
  data.nickname = nickname;
  SendSigned("/app/setUserNickname", std::move(data), std::move(onComplete));
}

void NetworkController::SetCountryRequest(const std::string& countryCode, Callback<SetCountryResponseDTO> onComplete) {
  SetCountryRequestDTO data;
  data.countryCode = countryCode;
  SendSigned("/app/setUserCountryCode", std::move(data), std::move(onComplete));
}

void NetworkController::SetUserProgressRequest(std::int32_t level, std::int32_t highScore, const std::string& nickname,
                                               const std::string& countryCode, Callback<BaseResponseDTO> onComplete) {
  LevelCompleteRequestDTO data;
  data.level = level;
  data.highScore = highScore;
  // An empty nickname or country code leaves the DTO's member as constructed, while level and
  // highScore are set every time, including 0.
  if (!nickname.empty()) data.nickname = nickname;
  if (!countryCode.empty()) data.countryCode = countryCode;
  SendSigned("/app/setUserProgress", std::move(data), std::move(onComplete));
}

void NetworkController::SendGameInstallRequest(const std::string& adId, Callback<BaseResponseDTO> onComplete) {
  SendGameInstallRequestDTO data;
  data.adId = adId;
  SendSigned("/app/sendGameInstallRequest", std::move(data), std::move(onComplete));
}

// Sends and forgets: the completion is empty, so neither a failure nor the answer is noticed here.
// It does by hand what SendSigned does, so the salt must be set before ToJsonText runs, and the
// empty log name keeps it out of the class log.
void NetworkController::LevelAnalyticsRequest(std::int32_t levelId, std::int32_t levelVersion, bool isLevelSuccess) {
  LevelAnalyticsDTO data;
  data.salt = HashStringHelper::GetSalt();
  data.levelId = levelId;
  data.levelVersion = levelVersion;
  data.isLevelSuccess = isLevelSuccess;
  Send(PrepareSigned("/app/levelAnalytics", engine::ToJsonText(data), data.salt, false, {}, true), {});
}

// ---- Feature endpoints of "/app" -------------------------------------------------------------

void NetworkController::GetAllLeaderboardsRequest(const std::string& countryCode, const std::string& teamId,
                                                  Callback<GetAllLeaderboardsResponseDTO> onComplete) {
  GetAllLeaderboardsRequestDTO data;
  data.teamId = teamId;
  data.countryCode = countryCode;
  SendSigned("/app/getAllUserAndTeamAndFriendLeaderboards", std::move(data), std::move(onComplete));
}

void NetworkController::GetTournamentDataRequest(std::int32_t starAmountDelta,
                                                 Callback<GetTournamentResponseDTO> onComplete) {
  GetTournamentRequestDTO data;
  // Set on every call; the caller chooses the star amount alone.
  data.tournamentActive = true;
  data.starAmountDelta = starAmountDelta;
  SendSigned("/app/getTournamentData", std::move(data), std::move(onComplete));
}

void NetworkController::UpdateTournamentProgressRequest(std::int32_t starAmountDelta,
                                                        Callback<BaseResponseDTO> onComplete) {
  UpdateTournamentProgressRequestDTO data;
  data.starAmountDelta = starAmountDelta;
  SendSigned("/app/updateTournamentProgress", std::move(data), std::move(onComplete));
}

void NetworkController::ClaimTournamentRewardRequest(Callback<BaseResponseDTO> onComplete) {
  SendSigned("/app/claimTournamentReward", BaseRequestDTO{}, std::move(onComplete));
}

// Carries the amounts of three events in one request: the tournament, the team chest and the team
// tournament. Each also has an update endpoint of its own in this class.
void NetworkController::UpdateEventsProgressRequest(std::int32_t starAmountDelta,
                                                    std::int32_t guildChestStarAmountDelta,
                                                    std::int32_t guildTournamentStarAmountDelta,
                                                    Callback<UpdateEventsProgressResponseDTO> onComplete) {
  UpdateEventsProgressRequestDTO data;
  data.starAmountDelta = starAmountDelta;
  data.guildChestStarAmountDelta = guildChestStarAmountDelta;
  data.guildTournamentStarAmountDelta = guildTournamentStarAmountDelta;
  SendSigned("/app/updateEventsProgress", std::move(data), std::move(onComplete));
}

void NetworkController::VerifySubscriptionRewardsRequest(Callback<SubscriptionVerifyRewardsResponseDTO> onComplete) {
  SendSigned("/app/verifySubscriptionRewards", BaseRequestDTO{}, std::move(onComplete));
}

void NetworkController::ClaimSubscriptionRewardsRequest(Callback<SubscriptionClaimRewardsResponseDTO> onComplete) {
  SendSigned("/app/claimSubscriptionRewards", BaseRequestDTO{}, std::move(onComplete));
}

void NetworkController::ClaimFreeGoldRequest(Callback<ClaimFreeGoldResponseDTO> onComplete) {
  SendSigned("/app/claimFreeGold", BaseRequestDTO{}, std::move(onComplete));
}

void NetworkController::ClaimDailyRewardRequest(Callback<ClaimDailyRewardResponseDTO> onComplete) {
  // Asks for the short timeouts, as the wheel of fortune below does, so the player is told sooner
  // when no answer comes.
  SendSigned("/app/claimDailyReward", ClaimDailyRewardRequestDTO{}, std::move(onComplete), TimeoutKind::Short);
}

void NetworkController::ClaimWheelOfFortuneRequest(Callback<ClaimWheelOfFortuneResponseDTO> onComplete) {
  SendSigned("/app/claimWheelOfFortune", ClaimWheelOfFortuneRequestDTO{}, std::move(onComplete), TimeoutKind::Short);
}

void NetworkController::GetWaitingHelpsRequest(Callback<GetWaitingHelpsResponseDTO> onComplete) {
  SendSigned("/app/getWaitingHelps", BaseRequestDTO{}, std::move(onComplete));
}

void NetworkController::ClearWaitingHelpsRequest(const std::vector<std::string>& clearHelpIds,
                                                 Callback<BaseResponseDTO> onComplete) {
  ClearWaitingHelpsRequestDTO data;
  data.clearHelpIds = clearHelpIds;
  SendSigned("/app/clearWaitingHelps", std::move(data), std::move(onComplete));
}

void NetworkController::ClaimWaitingGoldHelpRequest(Callback<BaseResponseDTO> onComplete) {
  SendSigned("/app/claimWaitingGoldHelp", BaseRequestDTO{}, std::move(onComplete));
}

// ---- Teams -------------------------------------------------------------------------------------

namespace {
// The envelope of a team answer, for the operations whose callbacks take only that.
NetworkController::Callback<GuildInfoDTO> EnvelopeOf(NetworkController::Callback<BaseResponseDTO> onComplete) {
  // Wraps the callback so that SendSigned still reads the complete GuildInfoDTO and the caller
  // sees its base part. The callback is moved into the lambda, because the answer comes after the
  // calling method has returned.
  return [onComplete = std::move(onComplete)](const GuildInfoDTO& answer) {
    VexoActionExtension::SafeInvoke(onComplete, static_cast<const BaseResponseDTO&>(answer));
  };
}
}  // namespace

void NetworkController::GetSuggestedGuildsRequest(const std::string& countryCode,
                                                  Callback<GetGuildsResponseDTO> onComplete) {
  GetSuggestedGuildsRequestDTO data;
  data.countryCode = countryCode;
  SendSigned("/guild/getSuggestedGuilds", std::move(data), std::move(onComplete));
}

void NetworkController::SearchAppropriateGuildsRequest(const std::string& countryCode,
                                                       const std::string& searchGuildPattern,
                                                       Callback<GetGuildsResponseDTO> onComplete) {
  SearchAppropriateGuildsRequestDTO data;
  data.countryCode = countryCode;
  data.searchGuildPattern = searchGuildPattern;
  SendSigned("/guild/searchAppropriateGuilds", std::move(data), std::move(onComplete));
}

void NetworkController::GetGuildRequest(const std::string& guildId, Callback<GuildInfoDTO> onComplete) {
  GetGuildRequestDTO data;
  data.guildId = guildId;
  SendSigned("/guild/getGuild", std::move(data), std::move(onComplete));
}

void NetworkController::CreateGuildRequest(const std::string& guildName, const std::string& guildDescription,
                                           const std::string& countryCode, std::int32_t minLevelRequirement,
                                           std::int32_t badgeId, std::int32_t status,
                                           Callback<GuildInfoDTO> onComplete) {
  CreateGuildRequestDTO data;
  data.guildName = guildName;
  data.guildDescription = guildDescription;
  data.countryCode = countryCode;
  data.minLevelRequirement = minLevelRequirement;
  data.badgeId = badgeId;
  data.status = status;
  SendSigned("/guild/createGuild", std::move(data), std::move(onComplete));
}

void NetworkController::JoinGuildRequest(const std::string& guildId, Callback<GuildInfoDTO> onComplete) {
  JoinGuildRequestDTO data;
  data.guildId = guildId;
  SendSigned("/guild/joinGuild", std::move(data), std::move(onComplete));
}

// The answer has the type of GetSuggestedGuildsRequest, a list of teams and not the team that was
// left; countryCode goes along as it does there.
void NetworkController::LeaveGuildRequest(const std::string& guildId, const std::string& countryCode,
                                          Callback<GetGuildsResponseDTO> onComplete) {
  LeaveGuildRequestDTO data;
  data.guildId = guildId;
  data.countryCode = countryCode;
  SendSigned("/guild/leaveGuild", std::move(data), std::move(onComplete));
}

// Name, country and badge are not part of this request; CreateGuildRequest is where they are
// given.
void NetworkController::UpdateGuildRequest(const std::string& guildId, const std::string& guildDescription,
                                           std::int32_t minLevelRequirement, std::int32_t status,
                                           Callback<BaseResponseDTO> onComplete) {
  UpdateGuildRequestDTO data;
  data.guildId = guildId;
  data.guildDescription = guildDescription;
  data.minLevelRequirement = minLevelRequirement;
  data.status = status;
  // Passing EnvelopeOf's result makes SendSigned deduce GuildInfoDTO as the answer type. The
  // promote, demote and kick requests below do the same.
  SendSigned("/guild/updateGuild", std::move(data), EnvelopeOf(std::move(onComplete)));
}

void NetworkController::PromoteGuildMemberRequest(const std::string& promoteUserId, const std::string& guildId,
                                                  Callback<BaseResponseDTO> onComplete) {
  PromoteGuildMemberRequestDTO data;
  data.promoteUserId = promoteUserId;
  data.guildId = guildId;
  SendSigned("/guild/promoteGuildMember", std::move(data), EnvelopeOf(std::move(onComplete)));
}

void NetworkController::DemoteGuildMemberRequest(const std::string& demoteUserId, const std::string& guildId,
                                                 Callback<BaseResponseDTO> onComplete) {
  DemoteGuildMemberRequestDTO data;
  data.demoteUserId = demoteUserId;
  data.guildId = guildId;
  SendSigned("/guild/demoteGuildMember", std::move(data), EnvelopeOf(std::move(onComplete)));
}

void NetworkController::KickGuildMemberRequest(const std::string& kickUserId, const std::string& guildId,
                                               Callback<BaseResponseDTO> onComplete) {
  KickGuildMemberRequestDTO data;
  data.kickUserId = kickUserId;
  data.guildId = guildId;
  SendSigned("/guild/kickGuildMember", std::move(data), EnvelopeOf(std::move(onComplete)));
}

void NetworkController::CheckAppliedGuildsResultsRequest(const std::vector<std::string>& appliedGuilds,
                                                         Callback<CheckAppliedGuildsResponseDTO> onComplete) {
  CheckAppliedGuildsRequestDTO data;
  data.appliedGuilds = appliedGuilds;
  SendSigned("/guild/checkAppliedGuildsResults", std::move(data), std::move(onComplete));
}

void NetworkController::ApplyGuildRequest(const std::string& guildId, Callback<ApplyGuildResponseDTO> onComplete) {
  ApplyGuildRequestDTO data;
  data.guildId = guildId;
  SendSigned("/guild/applyGuild", std::move(data), std::move(onComplete));
}

void NetworkController::AcceptApplyGuildRequest(const std::string& applyUserId, const std::string& guildId,
                                                Callback<AcceptApplyGuildResponseDTO> onComplete) {
  AcceptApplyGuildRequestDTO data;
  data.applyUserId = applyUserId;
  data.guildId = guildId;
  SendSigned("/guild/acceptApplyGuild", std::move(data), std::move(onComplete));
}

void NetworkController::RejectApplyGuildRequest(const std::string& applyUserId, const std::string& guildId,
                                                Callback<RejectApplyGuildResponseDTO> onComplete) {
  RejectApplyGuildRequestDTO data;
  data.applyUserId = applyUserId;
  data.guildId = guildId;
  SendSigned("/guild/rejectApplyGuild", std::move(data), std::move(onComplete));
}

void NetworkController::RequestGuildHelpRequest(Callback<RequestGuildHelpResponseDTO> onComplete) {
  SendSigned("/guild/requestGuildHelp", BaseRequestDTO{}, std::move(onComplete));
}

void NetworkController::SendGuildHelpRequest(const std::string& requestUserId, std::int32_t remainingHelpCount,
                                             Callback<SendGuildHelpResponseDTO> onComplete) {
  SendGuildHelpRequestDTO data;
  data.requestUserId = requestUserId;
  data.remainingHelpCount = remainingHelpCount;
  // The caller's callback comes first and the OnSendGuildHelp event second, both with the same
  // answer. The event is raised for a failed answer as well, so listeners must check it.
  SendSigned<SendGuildHelpResponseDTO>(
      "/guild/sendGuildHelp", std::move(data),
      [onComplete = std::move(onComplete),
       self = engine::Ref<NetworkController>(this)](const SendGuildHelpResponseDTO& answer) {
        VexoActionExtension::SafeInvoke(onComplete, answer);
        // The reference is resolved after the callback has run, so a controller that is gone by
        // then, even through that callback, is skipped without touching its memory.
        if (NetworkController* network = self.Get()) VexoActionExtension::SafeInvoke(network->OnSendGuildHelp, answer);
      });
}

void NetworkController::GetGuildStarChestRequest(std::int32_t guildChestStarAmountDelta,
                                                 Callback<GetGuildStarChestResponseDTO> onComplete) {
  GetGuildStarChestRequestDTO data;
  data.guildChestStarAmountDelta = guildChestStarAmountDelta;
  SendSigned("/guild/getGuildStarChest", std::move(data), std::move(onComplete));
}

void NetworkController::UpdateGuildStarChestProgressRequest(std::int32_t guildChestStarAmountDelta,
                                                            Callback<UpdateGuildStarChestResponseDTO> onComplete) {
  UpdateGuildStarChestRequestDTO data;
  data.guildChestStarAmountDelta = guildChestStarAmountDelta;
  SendSigned("/guild/updateGuildStarChestProgress", std::move(data), std::move(onComplete));
}

void NetworkController::ClaimGuildStarChestRewardRequest(Callback<ClaimGuildStarChestResponseDTO> onComplete) {
  SendSigned("/guild/claimGuildStarChestReward", ClaimGuildStarChestRequestDTO{}, std::move(onComplete));
}

void NetworkController::GetGuildTournamentRequest(std::int32_t guildTournamentStarAmountDelta,
                                                  Callback<GetGuildTournamentResponseDTO> onComplete) {
  GetGuildTournamentRequestDTO data;
  data.guildTournamentStarAmountDelta = guildTournamentStarAmountDelta;
  SendSigned("/guild/getGuildTournament", std::move(data), std::move(onComplete));
}

void NetworkController::UpdateGuildTournamentProgressRequest(std::int32_t guildTournamentStarAmountDelta,
                                                             Callback<UpdateGuildTournamentResponseDTO> onComplete) {
  UpdateGuildTournamentRequestDTO data;
  data.guildTournamentStarAmountDelta = guildTournamentStarAmountDelta;
  SendSigned("/guild/updateGuildTournamentProgress", std::move(data), std::move(onComplete));
}

void NetworkController::ClaimGuildTournamentRewardRequest(Callback<ClaimGuildTournamentResponseDTO> onComplete) {
  SendSigned("/guild/claimGuildTournamentReward", ClaimGuildTournamentRequestDTO{}, std::move(onComplete));
}

// Takes the star amounts for both team events in one request, so the caller need not know which of
// the two is active.
void NetworkController::GetActiveGuildEventRequest(std::int32_t guildChestStarAmountDelta,
                                                   std::int32_t guildTournamentStarAmountDelta,
                                                   Callback<GetActiveGuildEventResponseDTO> onComplete) {
  GetActiveGuildEventRequestDTO data;
  data.guildChestStarAmountDelta = guildChestStarAmountDelta;
  data.guildTournamentStarAmountDelta = guildTournamentStarAmountDelta;
  SendSigned("/guild/getActiveGuildEvent", std::move(data), std::move(onComplete));
}

// ---- Payment, referral, social login, editor and outside services ----------------------------

void NetworkController::VerifyPaymentRequest(ProductTypes productType, const std::string& productId,
                                             const std::string& currencyCode, float paymentAmount,
                                             const std::string& receipt, Callback<PurchaseResponseDTO> onComplete) {
  PurchaseRequestDTO data;
  // Base64 turns the receipt into plain letters, digits and a few signs, so its quotes and line
  // breaks need no escaping in the JSON body.
  data.receiptData = engine::Base64Encode(receipt);
  data.productType = ToString(productType);
  data.productId = productId;
  data.currencyCode = currencyCode;
  // Sent as text in its shortest form: 4.99f goes out as "4.99", where widening it to double would
  // show 4.98999977.
  data.paymentAmount = FloatText(paymentAmount);
  UserController* user = _userController.Get();
  // The player's gold at the time of the call, as text; "0" stands for a missing user controller
  // as well as for an empty purse.
  data.extraData = std::to_string(user != nullptr ? user->GetGold() : 0);
  data.isTestPurchase = false;
  SendSigned("/payment/verifyPayment", std::move(data), std::move(onComplete));
}

void NetworkController::AddReferralFriendRequest(const std::string& referrerUserId, const std::string& userAdId,
                                                 Callback<AddReferralFriendResponseDTO> onComplete) {
  AddReferralFriendRequestDTO data;
  data.referrerUserId = referrerUserId;
  data.userAdId = userAdId;
  SendSigned("/referral/addReferralFriend", std::move(data), std::move(onComplete));
}

void NetworkController::ClaimReferralGiftsRequest(const std::vector<std::string>& claimUserIds,
                                                  Callback<ClaimReferralGiftsResponseDTO> onComplete) {
  ClaimReferralGiftsRequestDTO data;
  data.claimUserIds = claimUserIds;
  SendSigned("/referral/claimReferralGifts", std::move(data), std::move(onComplete));
}

void NetworkController::FbConnectRequest(const std::string& fbId, const std::string& accessToken,
                                         Callback<FbConnectResponseDTO> onComplete) {
  // Logs the bare word, and the empty log name below keeps the body with the access token out of
  // the class log.
  _logController.Log(VexoLogLevels::Log, "FbConnect");
  FbConnectRequestDTO data;
  data.salt = HashStringHelper::GetSalt();
  data.fbId = fbId;
  data.accessToken = accessToken;
  // Uses PrepareSigned directly because this request goes without the session cookie, which is the
  // last argument. The salt in data has to be set by now, as the body is made here.
  Send(PrepareSigned("/fbConnect", engine::ToJsonText(data), data.salt, false, {}, false),
       [onComplete = std::move(onComplete)](const engine::HttpResponse& response) {
         std::string error;
         FbConnectResponseDTO answer = ReadSignedAnswer<FbConnectResponseDTO>(response, &error);
         LogRefusedAnswer("/fbConnect", error);
         // An InvalidHash code overrides the answer's own success flag, so callers that test
         // success alone treat it as a failure. The answer is not const for this reason.
         if (answer.serverReturnCode == static_cast<std::int32_t>(ReturnCodes::InvalidHash)) answer.success = false;
         VexoActionExtension::SafeInvoke(onComplete, answer);
       });
}

// Sends an editor request with the admin key and reads the answer without a signature check. The
// key is written into this method's own copy of the data, so callers leave that member alone.
template <class Response>
void NetworkController::SendAdmin(std::string_view path, SaveEditorLevelRequestDTO data,
                                  Callback<Response> onComplete) {
  auto key = engine::Settings::Get(std::string(kAdminKeySetting));
  // Starts as a refused request and is replaced only when a key is set. Without a key it still
  // goes through Send, so the callback runs once with a missing answer and not from inside this
  // call.
  engine::HttpRequest request = engine::HttpRequest::Post(std::string(kRefusedUrl));
  if (key && !key->empty()) {
    data.key = *key;
    request = PrepareAdminRequest(path, engine::ToJsonText(data));
  } else {
    engine::Debug::LogWarning("NetworkController: no admin-panel key is set; the editor's request is not sent");
  }
  Send(std::move(request),
       [onComplete = std::move(onComplete), path = std::string(path)](const engine::HttpResponse& response) {
         std::string error;
         const Response answer = ReadUnsignedAnswer<Response>(response, &error);
         LogRefusedAnswer(path, error);
         VexoActionExtension::SafeInvoke(onComplete, answer);
       });
}

void NetworkController::SaveEditorLevelRequest(const std::string& username,
                                               const std::vector<LevelEditorSaveDTO>& levelData,
                                               Callback<BaseResponseDTO> onComplete) {
  SaveEditorLevelRequestDTO data;
  data.username = username;
  data.data = levelData;
  SendAdmin("/adminPanel/saveEditorLevels", std::move(data), std::move(onComplete));
}

void NetworkController::GetEditorLevelRequest(const std::string& username,
                                              Callback<GetEditorLevelResponseDTO> onComplete) {
  // Reads levels with the same DTO that saves them; its level list stays as constructed, and the
  // path tells the two apart.
  SaveEditorLevelRequestDTO data;
  data.username = username;
  SendAdmin("/adminPanel/getEditorLevels", std::move(data), std::move(onComplete));
}

void NetworkController::SurveyGetAssessmentRequest(const std::string& hexUserId, const std::string& apiKey,
                                                   Callback<SurveyGetAssessmentResponseDTO> onComplete) {
  // The setting holds the complete address, so no path is added. The id follows as the query: a
  // base ending in "/user/status" and the id "ab12" give "/user/status?id=ab12".
  const std::string status = ServiceUrl(kSurveyStatusUrlSetting, kDefaultSurveyStatusUrl, "");
  engine::HttpRequest request =
      engine::HttpRequest::Get(status.empty() ? std::string(kRefusedUrl) : status + "?id=" + PercentEncode(hexUserId));
  ApplyConfiguredTimeouts(request);
  request.SetRequestHeader("Authorization", "Bearer " + apiKey);
  // AbsolutePath cuts the query off, so the log shows neither the user's id nor the key in the
  // header.
  _logController.Log(VexoLogLevels::Log, "PrepareSurveyRequest -> URL: " + AbsolutePath(request.url));
  Send(std::move(request), [onComplete = std::move(onComplete)](const engine::HttpResponse& response) {
    std::string error;
    const SurveyGetAssessmentResponseDTO answer = ReadUnsignedAnswer<SurveyGetAssessmentResponseDTO>(response, &error);
    LogRefusedAnswer("the assessment status", error);
    VexoActionExtension::SafeInvoke(onComplete, answer);
  });
}

// Looks the country up once and then answers from memory. Calls made before the first successful
// answer each send their own request.
void NetworkController::FindCountryCode(Callback<FindCountryResponseDTO> onComplete) {
  _logController.Log(VexoLogLevels::Log, "Sending FindCountryCode Request");
  if (_findCountryResponseDTO) {
    // With a stored answer the callback runs inside this call, while an answer from the network
    // comes later. Callers must be ready for both.
    VexoActionExtension::SafeInvoke(onComplete, *_findCountryResponseDTO);
    return;
  }
  const std::string url = ServiceUrl(kGeolocationUrlSetting, kDefaultGeolocationUrl, "/json");
  // A POST without a body, hash or cookie: the request carries no data of the player.
  engine::HttpRequest request = engine::HttpRequest::Post(url.empty() ? std::string(kRefusedUrl) : url);
  ApplyConfiguredTimeouts(request);
  Send(std::move(request), [onComplete = std::move(onComplete),
                            self = engine::Ref<NetworkController>(this)](const engine::HttpResponse& response) {
    const FindCountryResponseDTO answer = FindCountryResponse(response);
    NetworkController* network = self.Get();
    // Only a "success" is kept, so a failed lookup is tried again at the next call, though the
    // caller still receives it. Storing comes before the callback, so a call made from within it
    // already finds the stored answer.
    if (network != nullptr && answer.status == "success") network->_findCountryResponseDTO = answer;
    VexoActionExtension::SafeInvoke(onComplete, answer);
  });
}

}  // namespace orvane
