/*
 * Answers the game's HTTP requests from a local server, with accounts, scripts and recorded
 * exchanges kept in memory behind one mutex. Start routes the known paths to Handle, which records
 * the request, checks its key or signature where the path needs one, takes the script queued for
 * it and lets an account function or one of the team, ranking and tournament worlds build the
 * answer. Signed then adds the common members, the hash and the scripted fault. The helpers Handle
 * calls take no lock themselves, so they may run only while the mutex is held.
 */
#include "testing/FakeBackend.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/crypto/Hash.h"
#include "engine/crypto/SecureRandom.h"

namespace testing_support {
namespace {

using engine::Json;

// Start routes these, and Handle treats whatever is neither an admin path nor one of the two
// unsigned services as signed. A path added here therefore gets the signature check at once, and a
// plain success answer until a handler takes it.
const char* const kSignedPaths[] = {
    "/app/updateUserData",
    "/app/syncOldUserDataForNewUpdateSystem",
    "/app/getUserData",
    "/app/getUserDataWithFacebookId",
    "/app/getUserDataWithGameCenterId",
    "/app/getUserDataWithGooglePlayGamesId",
    "/app/deleteUserData",
    "/app/setUserNickname",
    "/app/setUserCountryCode",
    "/app/setUserProgress",
    "/app/sendGameInstallRequest",
    "/app/levelAnalytics",
    "/app/getAllUserAndTeamAndFriendLeaderboards",
    "/app/getTournamentData",
    "/app/updateTournamentProgress",
    "/app/claimTournamentReward",
    "/app/updateEventsProgress",
    "/app/verifySubscriptionRewards",
    "/app/claimSubscriptionRewards",
    "/app/claimFreeGold",
    "/app/claimDailyReward",
    "/app/claimWheelOfFortune",
    "/app/getWaitingHelps",
    "/app/clearWaitingHelps",
    "/app/claimWaitingGoldHelp",
    "/guild/getSuggestedGuilds",
    "/guild/searchAppropriateGuilds",
    "/guild/getGuild",
    "/guild/createGuild",
    "/guild/joinGuild",
    "/guild/leaveGuild",
    "/guild/updateGuild",
    "/guild/promoteGuildMember",
    "/guild/demoteGuildMember",
    "/guild/kickGuildMember",
    "/guild/checkAppliedGuildsResults",
    "/guild/applyGuild",
    "/guild/acceptApplyGuild",
    "/guild/rejectApplyGuild",
    "/guild/requestGuildHelp",
    "/guild/sendGuildHelp",
    "/guild/getGuildStarChest",
    "/guild/updateGuildStarChestProgress",
    "/guild/claimGuildStarChestReward",
    "/guild/getGuildTournament",
    "/guild/updateGuildTournamentProgress",
    "/guild/claimGuildTournamentReward",
    "/guild/getActiveGuildEvent",
    "/payment/verifyPayment",
    "/referral/addReferralFriend",
    "/referral/claimReferralGifts",
    "/fbConnect",
};
// These are admitted by the "key" member of the body and not by a hash header.
const char* const kAdminPaths[] = {"/adminPanel/saveEditorLevels", "/adminPanel/getEditorLevels"};
constexpr const char* kGeolocationPath = "/json";

// Sent as serverReturnCode inside a signed answer; the HTTP status does not change.
constexpr int kUnauthorized = -9;

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Absent members and those of another type, such as 1.5, "7" or true, read as 0. A value that is
// not an object has no members to find, so it gives 0 too.
std::int64_t IntOf(const Json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_number_integer()) return 0;
  return it->get<std::int64_t>();
}

// Tells a member that was sent as 0 from one that was not sent, which IntOf cannot do.
bool HasInt(const Json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_number_integer();
}

// The sum is made in 64 bits and then clamped, so 2147483000 + 1000 stops at 2147483647. There is
// no floor at zero: gold 50 with a change of -80 becomes -30. An absent target starts from 0 and
// is created even when the amount is 0.
void Add(Json& profile, const char* target, std::int64_t amount) {
  profile[target] = Clamp32(IntOf(profile, target) + amount);
}

// The list member as an array (empty when absent or of another type).
Json ArrayOf(const Json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_array() ? *it : Json::array();
}

// Keeps the old order and appends what is new. Since the search covers the growing list, repeats
// inside `added` are dropped too: [1, 2] with [2, 3, 3] gives [1, 2, 3].
void Union(Json& profile, const char* target, const Json& added) {
  Json list = ArrayOf(profile, target);
  for (const Json& element : added) {
    if (std::find(list.begin(), list.end(), element) == list.end()) list.push_back(element);
  }
  profile[target] = list;
}

// Adds per-type amounts (`amountName`) of `added` into the profile's list.
void AddCounts(Json& profile, const char* target, const Json& added, const char* amountName) {
  Json list = ArrayOf(profile, target);
  for (const Json& entry : added) {
    if (!entry.is_object()) continue;
    const std::int64_t type = IntOf(entry, "powerUpType");
    // Entries are matched by powerUpType: an amount of 3 for type 2 with a change of -1 becomes 2,
    // and an unknown type is appended with its own amount. An entry without a type counts as type
    // 0.
    auto it = std::find_if(list.begin(), list.end(), [&](const Json& e) { return IntOf(e, "powerUpType") == type; });
    if (it == list.end()) {
      list.push_back(Json{{"powerUpType", type}, {amountName, Clamp32(IntOf(entry, amountName))}});
    } else {
      (*it)[amountName] = Clamp32(IntOf(*it, amountName) + IntOf(entry, amountName));
    }
  }
  profile[target] = list;
}

const char* const kIdentityTexts[] = {
    "deviceUniqueId", "facebookId", "gameCenterId", "googlePlayGamesId", "nickname",
    "countryCode",    "country",    "trackerType",  "firstOpenVersion",  "lastFyberOfferWallTransactionId"};
// Uploaded as integers but stored as booleans, so 1 becomes true; a JSON true in the upload is not
// an integer and is passed over.
const char* const kFlags[] = {"isSignupEventSent",
                              "isGDPRAccepted",
                              "isSurveyCompleted",
                              "isGameRated",
                              "isAdsRemoved",
                              "isAdsRemovedSubscription",
                              "isBeginnerBundlePurchased",
                              "isPayer",
                              "isWaitingHelp",
                              "isJoinedAnyGuild",
                              "isAutomaticPiggyBankShowAvailable"};
const char* const kEnums[] = {"silhouetteSkinType", "equippedSkinType",      "lastEarnedPairMatchPack",
                              "subscriptionType",   "currentInAppOfferType", "lastPurchasedIncrementalOfferType"};

// The members both uploads carry as they stand.
void CopyShared(Json& profile, const Json& upload) {
  // Here and below, a member that is absent or of the wrong type leaves the profile's value
  // untouched.
  for (const char* name : kIdentityTexts) {
    if (auto it = upload.find(name); it != upload.end() && it->is_string()) profile[name] = *it;
  }
  for (const char* name : {"registerDay", "registerTimestamp", "lastRetentionSendDay"}) {
    if (HasInt(upload, name)) profile[name] = Clamp32(IntOf(upload, name));
  }
  for (const char* name : kFlags) {
    if (HasInt(upload, name)) profile[name] = IntOf(upload, name) != 0;
  }
  for (const char* name : kEnums) {
    if (HasInt(upload, name)) profile[name] = IntOf(upload, name);
  }
  // Quests and the life inventory replace the stored value whole; nothing inside them is merged.
  for (const char* name : {"reachLevelQuest", "collectStarQuest"}) {
    if (auto it = upload.find(name); it != upload.end() && it->is_object()) profile[name] = *it;
  }
  if (auto it = upload.find("lifeInventory"); it != upload.end() && it->is_array()) profile["lifeInventory"] = *it;
}

std::string Lower(std::string text) {
  // The cast matters: passing a negative char to tolower is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Unix time in seconds; it stamps the answers and is also the clock of the team and tournament
// worlds, so their times agree.
std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Comparing a string_view with the pointer compares the text, not the address.
bool Contains(const char* const* begin, const char* const* end, std::string_view path) {
  return std::any_of(begin, end, [path](const char* p) { return path == p; });
}

}  // namespace

FakeBackend::FakeBackend(std::string pepper, std::string adminKey, LocalHttpServer::Scheme scheme)
    : pepper_(std::move(pepper)),
      adminKey_(std::move(adminKey)),
      server_(scheme),
      geolocationAnswer_(Json{{"status", "success"}, {"country", "Turkey"}, {"countryCode", "TR"}}) {
  teams_.SetNow(&NowSeconds);
  soloTournaments_.SetNow(&NowSeconds);
}

// Replaces the whole answer; a scripted member can still override parts of it for a single
// request.
void FakeBackend::SetGeolocationAnswer(engine::Json answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  geolocationAnswer_ = std::move(answer);
}

// The answer carries the matching profile whole. If player A asks with an id that only B's account
// holds, isUserExist is true, isSameUser is false and userData is B's. When nobody holds it,
// userData is left out.
engine::Json FakeBackend::LookUpPlatformId(const std::string& token, const char* idMember,
                                           const engine::Json& request) const {
  const auto id = request.find(idMember);
  // An empty id is turned away here, because it would match any account that stores an empty one.
  if (id != request.end() && id->is_string() && !id->get<std::string>().empty()) {
    // The session's own account first, so an id held twice counts as this player's.
    if (auto own = accounts_.find(token); own != accounts_.end() && own->second.value(idMember, Json()) == *id) {
      return Json{{"isUserExist", true}, {"isSameUser", true}, {"userData", own->second}};
    }
    for (const auto& [owner, profile] : accounts_) {
      if (profile.value(idMember, Json()) == *id) {
        return Json{{"isUserExist", true}, {"isSameUser", false}, {"userData", profile}};
      }
    }
  }
  return Json{{"isUserExist", false}, {"isSameUser", false}};
}

// The routes call back into this object, so the server has to stop before the members go.
FakeBackend::~FakeBackend() { Stop(); }

// Built once, on the first call. Start registers exactly this list, so a path missing here never
// reaches Handle.
const std::vector<std::string>& FakeBackend::Paths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> all(std::begin(kSignedPaths), std::end(kSignedPaths));
    all.insert(all.end(), std::begin(kAdminPaths), std::end(kAdminPaths));
    all.emplace_back(kGeolocationPath);
    all.emplace_back(kSurveyStatusPath);
    return all;
  }();
  return paths;
}

bool FakeBackend::Start() {
  for (const std::string& path : Paths()) {
    const char* method = path == kSurveyStatusPath ? "GET" : "POST";
    // The handler captures `this`, so the object must stay at its address while the server runs.
    server_.Route(method, path, [this](const RecordedRequest& request) { return Handle(request); });
  }
  return server_.Start();
}

void FakeBackend::Stop() { server_.Stop(); }

std::string FakeBackend::BaseUrl() const { return server_.BaseUrl(); }

// Scripts for a path wait in line, and each request that takes one uses up the oldest.
void FakeBackend::ScriptNext(const std::string& path, BackendScript script) {
  std::lock_guard<std::mutex> lock(mutex_);
  queued_[path].push_back(std::move(script));
}

void FakeBackend::ScriptAlways(const std::string& path, BackendScript script) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A script that changes nothing removes the standing one, which is how a test returns a path to
  // normal.
  if (script.fault == BackendFault::None && !script.code && script.members.is_null() && script.delaySeconds <= 0 &&
      !script.held) {
    always_.erase(path);
  } else {
    always_[path] = std::move(script);
  }
}

void FakeBackend::SetUpperCaseHash(bool upper) {
  std::lock_guard<std::mutex> lock(mutex_);
  upperCaseHash_ = upper;
}

// Queued scripts go first and are consumed; the standing script is copied and stays; with neither,
// the default script leaves the answer as it is.
BackendScript FakeBackend::TakeScript(const std::string& path) {
  if (auto it = queued_.find(path); it != queued_.end() && !it->second.empty()) {
    BackendScript script = std::move(it->second.front());
    it->second.erase(it->second.begin());
    return script;
  }
  if (auto it = always_.find(path); it != always_.end()) return it->second;
  return {};
}

// Even a read creates the account, at level 1 with no gold. The reference points into the shared
// map, so it must not outlive the lock or a deletion of the account.
engine::Json& FakeBackend::Account(const std::string& token) {
  auto [it, created] = accounts_.try_emplace(token, Json::object());
  if (created) it->second = Json{{"currentLevel", 1}, {"gold", 0}};
  return it->second;
}

// Returns a copy, and null for an unknown token; unlike Account it creates nothing, so a test can
// look without changing state.
engine::Json FakeBackend::Profile(const std::string& token) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = accounts_.find(token);
  return it == accounts_.end() ? Json(nullptr) : it->second;
}

void FakeBackend::SetProfile(const std::string& token, engine::Json userData) {
  std::lock_guard<std::mutex> lock(mutex_);
  accounts_[token] = std::move(userData);
}

bool FakeBackend::HasAccount(const std::string& token) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accounts_.count(token) != 0;
}

// A copy, so the caller can go through it while further requests are being recorded.
std::vector<BackendExchange> FakeBackend::Exchanges() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exchanges_;
}

std::vector<BackendExchange> FakeBackend::Exchanges(std::string_view path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<BackendExchange> out;
  for (const auto& e : exchanges_) {
    if (e.request.path == path) out.push_back(e);
  }
  return out;
}

std::size_t FakeBackend::RequestCount(std::string_view path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty path counts the requests to all paths.
  if (path.empty()) return exchanges_.size();
  return static_cast<std::size_t>(
      std::count_if(exchanges_.begin(), exchanges_.end(), [path](const auto& e) { return e.request.path == path; }));
}

std::size_t FakeBackend::InvalidSignatureCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Unsigned and admin requests are left out, since they have no signature to be wrong.
  return static_cast<std::size_t>(std::count_if(exchanges_.begin(), exchanges_.end(),
                                                [](const auto& e) { return e.signed_ && !e.signatureValid; }));
}

engine::Json FakeBackend::LastBody(std::string_view path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Searches from the newest backwards. Null means either that no request came or that its body
  // was not JSON.
  for (auto it = exchanges_.rbegin(); it != exchanges_.rend(); ++it) {
    if (it->request.path == path) return engine::ParseJson(it->request.body).value_or(Json(nullptr));
  }
  return nullptr;
}

// Applies changes to the stored values, so sending the same upload twice counts its amounts twice.
// With 100 gold stored, a goldDelta of 50 leaves 150; the answer repeats the 50 and carries the
// updated profile.
engine::Json FakeBackend::ApplyUpdate(const std::string& token, const engine::Json& upload) {
  Json& p = Account(token);
  CopyShared(p, upload);
  static const std::pair<const char*, const char*> kCounters[] = {
      {"sessionCountDelta", "sessionCount"},
      {"highScoreDelta", "highScore"},
      {"goldDelta", "gold"},
      {"winSequenceDelta", "winSequence"},
      {"lastLevelLostCountDelta", "lastLevelLostCount"},
      {"fullLifeTimestampDelta", "fullLifeTimestamp"},
      {"infiniteLifeTimestampDelta", "infiniteLifeTimestamp"},
      {"lastPurchaseTimestampDelta", "lastPurchaseTimestamp"},
      {"purchasedTotalGoldCountDelta", "purchasedTotalGoldCount"},
      {"inAppOfferEndTimestampDelta", "inAppOfferEndTimestamp"},
      {"rewardedVideoRemainingLimitCheckDayDelta", "rewardedVideoRemainingLimitCheckDay"},
      {"rewardedVideoRemainingLimitDelta", "rewardedVideoRemainingLimit"},
      {"rewardedReviveLastWatchDayDelta", "rewardedReviveLastWatchDay"},
      {"difficultyTierDelta", "difficultyTier"},
      {"levelSizeDifficultyTierDelta", "levelSizeDifficultyTier"},
      {"crownRushTierDelta", "crownRushTier"},
      {"pairMatchPackLevelProgressDelta", "pairMatchPackLevelProgress"},
      {"starClaimMultiplierTierDelta", "starClaimMultiplierTier"},
      {"piggyBankCollectedGoldCountDelta", "piggyBankCollectedGoldCount"},
  };
  // A change that was not uploaded adds 0, so after one update every counter in the table exists
  // in the profile.
  for (const auto& [change, target] : kCounters) Add(p, target, IntOf(upload, change));
  for (const Json& level : ArrayOf(upload, "levelsDelta")) {
    // The highest level wins and the level never drops: from 5, the list [4, 7, 6] leads to 7.
    if (level.is_number_integer()) p["currentLevel"] = std::max(IntOf(p, "currentLevel"), level.get<std::int64_t>());
  }
  AddCounts(p, "powerUps", ArrayOf(upload, "powerUpsDelta"), "powerUpAmount");
  AddCounts(p, "powerUpUsages", ArrayOf(upload, "powerUpUsagesDelta"), "powerUpUsageAmount");
  // These lists behave as sets, so an element uploaded again changes nothing.
  Union(p, "appliedGuilds", ArrayOf(upload, "appliedGuildsDelta"));
  Union(p, "pairMatchPackInventory", ArrayOf(upload, "pairMatchPackInventoryDelta"));
  Union(p, "purchasedProductTypes", ArrayOf(upload, "purchasedProductTypesDelta"));
  Union(p, "purchasedInAppOfferTypes", ArrayOf(upload, "purchasedInAppOfferTypesDelta"));
  Union(p, "purchasedIncrementalOfferTypes", ArrayOf(upload, "purchasedIncrementalOfferTypesDelta"));
  return Json{{"goldDelta", Clamp32(IntOf(upload, "goldDelta"))},
              {"infiniteLifeTimestampDelta", Clamp32(IntOf(upload, "infiniteLifeTimestampDelta"))},
              {"powerUpsDelta", ArrayOf(upload, "powerUpsDelta")},
              {"userData", p}};
}

// Takes absolute values where ApplyUpdate takes changes, so repeating the same upload gives the
// same profile.
engine::Json FakeBackend::ApplyMigration(const std::string& token, const engine::Json& upload) {
  Json& p = Account(token);
  CopyShared(p, upload);
  // clang-format off
  static const char* const kAbsolute[] = {
      "sessionCount", "highScore", "gold", "winSequence", "lastLevelLostCount", "fullLifeTimestamp",
      "infiniteLifeTimestamp", "lastPurchaseTimestamp", "purchasedTotalGoldCount", "inAppOfferEndTimestamp",
      "rewardedVideoRemainingLimitCheckDay", "rewardedVideoRemainingLimit", "rewardedReviveLastWatchDay",
      "difficultyTier", "levelSizeDifficultyTier", "crownRushTier", "pairMatchPackLevelProgress",
      "starClaimMultiplierTier", "piggyBankCollectedGoldCount"};
  // clang-format on
  for (const char* name : kAbsolute) {
    // An uploaded 0 overwrites the stored value, while an absent member keeps it.
    if (HasInt(upload, name)) p[name] = Clamp32(IntOf(upload, name));
  }
  // The upload calls it "level", the profile "currentLevel". Unlike in ApplyUpdate, the level can
  // go down here.
  if (HasInt(upload, "level")) p["currentLevel"] = Clamp32(IntOf(upload, "level"));
  for (const char* name : {"appliedGuilds", "powerUps", "powerUpUsages", "pairMatchPackInventory",
                           "purchasedProductTypes", "purchasedInAppOfferTypes", "purchasedIncrementalOfferTypes"}) {
    // Lists are replaced, not merged, so entries missing from the upload are lost.
    if (auto it = upload.find(name); it != upload.end() && it->is_array()) p[name] = *it;
  }
  return Json{{"userData", p}};
}

// `use` runs with the mutex held, so it must not call a method of this class that locks:
// std::mutex is not recursive and the call would deadlock. The same holds for Rankings and
// SoloTournaments. The reference should not be kept after the callback, since access would then be
// unguarded.
void FakeBackend::Teams(const std::function<void(FakeTeamWorld&)>& use) {
  std::lock_guard<std::mutex> lock(mutex_);
  use(teams_);
}

void FakeBackend::Rankings(const std::function<void(FakeRankingWorld&)>& use) {
  std::lock_guard<std::mutex> lock(mutex_);
  use(rankings_);
}

void FakeBackend::SoloTournaments(const std::function<void(FakeSoloTournaments&)>& use) {
  std::lock_guard<std::mutex> lock(mutex_);
  use(soloTournaments_);
}

// Later layers win: first the common members, then the handler's answer, then the script's
// members. That is how an answer with its own serverReturnCode replaces the 0.
ScriptedResponse FakeBackend::Signed(engine::Json answer, const BackendScript& script) const {
  const std::string salt = std::to_string(engine::SecureRandomBelow(2147483647));
  Json body = Json::object();
  body["salt"] = salt;
  body["serverReturnCode"] = 0;
  body["serverTimestamp"] = NowSeconds();
  for (auto it = answer.begin(); it != answer.end(); ++it) body[it.key()] = it.value();
  if (script.members.is_object()) {
    for (auto it = script.members.begin(); it != script.members.end(); ++it) body[it.key()] = it.value();
  }
  // Set again because an answer or a script may have overwritten it, and the hash below is made
  // with this salt.
  body["salt"] = salt;

  ScriptedResponse response;
  response.body = body.dump();
  // Covers the exact text that is sent; formatting the body again after this point would break the
  // signature.
  std::string hash = engine::Sha256Hex(pepper_ + salt + response.body);
  if (upperCaseHash_) hash = Upper(hash);
  // Faults come after hashing. EmptyBody and NotJson thus keep the hash of the original body,
  // while Http500 and Timeout still carry a complete, correctly signed answer.
  switch (script.fault) {
    case BackendFault::None: break;
    case BackendFault::Http500: response.status = 500; break;
    case BackendFault::EmptyBody: response.body.clear(); break;
    case BackendFault::NotJson: response.body = "<html>gateway error</html>"; break;
    case BackendFault::WrongHash: hash = engine::Sha256Hex("not" + pepper_ + salt + response.body); break;
    case BackendFault::NoHash: hash.clear(); break;
    // A delay of zero or less falls back to 30 seconds. Without the Timeout fault, delaySeconds is
    // not used here.
    case BackendFault::Timeout: response.delaySeconds = script.delaySeconds > 0 ? script.delaySeconds : 30; break;
  }
  response.holdUntilReleased = script.held;
  // For NoHash the header is left out altogether instead of being sent empty.
  if (!hash.empty()) response.headers.emplace_back("hash", hash);
  return response;
}

// Holds the mutex from start to end, so requests are handled one at a time and an account change
// is never seen half done.
ScriptedResponse FakeBackend::Handle(const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string& path = request.path;
  BackendExchange exchange;
  exchange.request = request;
  // A body that does not parse becomes null, which the object tests below turn away.
  const Json body = engine::ParseJson(request.body).value_or(Json(nullptr));
  // Requests without the session cookie have an empty token and so share one account.
  const std::string token = request.cookies.count("__session") ? request.cookies.at("__session") : std::string();

  // The services that are not the backend answer unsigned.
  if (path == kGeolocationPath || path == kSurveyStatusPath) {
    exchanges_.push_back(exchange);
    BackendScript script = TakeScript(path);
    Json answer = path == kGeolocationPath
                      ? geolocationAnswer_
                      : Json{{"code", 200},
                             {"message", "ok"},
                             {"data", {{"completed", false}, {"disqualified", false}, {"completed_at", 0}}}};
    // Only the "Bearer " prefix is tested, not the token after it. The refusal is a code in the
    // body; the HTTP status stays 200.
    if (path == kSurveyStatusPath && request.Header("Authorization").value_or("").rfind("Bearer ", 0) != 0) {
      answer = Json{{"code", 401}, {"message", "unauthorised"}};
    }
    if (script.members.is_object() && answer.is_object()) {
      for (auto it = script.members.begin(); it != script.members.end(); ++it) answer[it.key()] = it.value();
    }
    ScriptedResponse response{200, answer.dump(), "application/json", {}, 0};
    // These answers carry no hash, so of the faults only the four below have an effect.
    if (script.fault == BackendFault::Http500) response.status = 500;
    if (script.fault == BackendFault::EmptyBody) response.body.clear();
    if (script.fault == BackendFault::NotJson) response.body = "<html>gateway error</html>";
    if (script.fault == BackendFault::Timeout)
      response.delaySeconds = script.delaySeconds > 0 ? script.delaySeconds : 30;
    return response;
  }

  if (Contains(std::begin(kAdminPaths), std::end(kAdminPaths), path)) {
    exchanges_.push_back(exchange);
    // With no admin key configured, every admin request is refused.
    const bool keyValid = !adminKey_.empty() && body.is_object() && body.value("key", std::string()) == adminKey_;
    if (!keyValid) return ScriptedResponse{403, "{\"success\":false}", "application/json", {}, 0};
    // Taken after the key test, so a refused request does not use up a queued script.
    BackendScript script = TakeScript(path);
    // Uploaded levels are not stored, so the list is empty unless a script supplies levelArray; a
    // test reads what was saved from the recorded exchange.
    Json answer = path == "/adminPanel/getEditorLevels"
                      ? Json{{"success", true}, {"levelArray", Json::array()}}
                      : Json{{"salt", ""}, {"serverReturnCode", 0}, {"serverTimestamp", NowSeconds()}};
    if (script.members.is_object()) {
      for (auto it = script.members.begin(); it != script.members.end(); ++it) answer[it.key()] = it.value();
    }
    ScriptedResponse response{200, answer.dump(), "application/json", {}, 0};
    if (script.fault == BackendFault::Http500) response.status = 500;
    if (script.fault == BackendFault::EmptyBody) response.body.clear();
    if (script.fault == BackendFault::NotJson) response.body = "not json";
    return response;
  }

  // A signed path: the "hash" header must be SHA-256 of pepper + the body's salt + the raw body.
  exchange.signed_ = true;
  std::string salt;
  if (body.is_object()) {
    // Without a salt in the body the hash is checked against pepper + body alone.
    if (auto it = body.find("salt"); it != body.end() && it->is_string()) salt = it->get<std::string>();
  }
  const std::optional<std::string> hash = request.Header("hash");
  // The raw text is hashed, because parsing and dumping it again could change spacing or member
  // order. The header may use either letter case; a missing one is invalid.
  exchange.signatureValid = hash && Lower(*hash) == engine::Sha256Hex(pepper_ + salt + request.body);
  // Stored only now, so that the record includes the verdict on the signature.
  exchanges_.push_back(exchange);
  // The refusal is itself signed and uses a default script, so one queued for the path waits for
  // the next valid request. A correctly signed body that is not a JSON object is refused in the
  // same way.
  if (!exchange.signatureValid || !body.is_object()) return Signed(Json{{"serverReturnCode", kUnauthorized}}, {});

  BackendScript script = TakeScript(path);
  // A scripted code skips the handlers, so no account changes, but the script's members and fault
  // still apply.
  if (script.code) return Signed(Json{{"serverReturnCode", *script.code}}, script);

  // The worlds are asked in turn, and the first that returns true has filled the answer.
  // Account(token) is evaluated for the team call whether or not the path is a team path, so such
  // a request creates the account.
  Json answer = Json::object();
  if (path == "/app/updateUserData") {
    answer = ApplyUpdate(token, body);
  } else if (path == "/app/syncOldUserDataForNewUpdateSystem") {
    answer = ApplyMigration(token, body);
  } else if (path == "/app/getUserData") {
    answer = Json{{"userData", Account(token)}};
  } else if (path == "/app/getUserDataWithGooglePlayGamesId") {
    answer = LookUpPlatformId(token, "googlePlayGamesId", body);
  } else if (path == "/app/getUserDataWithGameCenterId") {
    answer = LookUpPlatformId(token, "gameCenterId", body);
  } else if (path == "/app/getUserDataWithFacebookId") {
    answer = LookUpPlatformId(token, "facebookId", body);
  } else if (path == "/app/deleteUserData") {
    // The answer stays empty; the next request that needs this token's account starts a new one.
    accounts_.erase(token);
  } else if (path == "/fbConnect") {
    answer = Json{{"success", true}, {"userId", "fb-user"}, {"password", ""}, {"nickname", ""}, {"trophy", 0}};
  } else if (soloTournaments_.Handle(path, token, body, answer)) {
    // A solo tournament path.
  } else if (teams_.Handle(path, token, body, Account(token), answer)) {
    // A team path, answered from the team world.
  } else if (rankings_.Handle(path, token, body, Account(token), answer)) {
    // A leaderboard or referral path.
  } else if (path == "/payment/verifyPayment") {
    // Approves any purchase without looking at the upload or changing the account; a script can
    // set other values.
    answer = Json{{"productType", 0}, {"priceInUsd", 0.99}, {"purchaseTimestamp", NowSeconds()}};
  }
  // A path nobody handled answers with the common members alone, code 0. The fault is applied
  // after the handler has run, so an update answered with Http500 is still stored, and a client
  // that retries it adds its changes again.
  return Signed(std::move(answer), script);
}

}  // namespace testing_support
