/*
 * Uploads the profile to the backend and merges the answer, one upload at a time. SyncCoroutine
 * waits until an upload is possible and needed and calls SyncNow; opening the menu scene can start
 * one as well. BeginSync picks the upload kind and PrepareUpload notes the flags, the profile and
 * its generation, which the answer handlers use to leave changes made in the meantime pending. An
 * answer ends in SyncUserDataSuccess, in SyncUserDataFail, which blocks further uploads for a
 * growing wait, or in one more try with the other kind.
 */
#include "game/profile/SyncController.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoCoroutineController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/UserController.h"
#include "platform/device/SystemInfo.h"

namespace orvane {

SyncController::SyncController() : _logController(VexoLogLevels::Log, "SyncController") {}

// May run again: the references are read anew and the state is reset, while the scene subscription
// and the coroutine are guarded so that neither is started twice.
void SyncController::Init() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _networkController = registry->NetworkController;
    _supportLogController = registry->SupportLogController;
    _sessionDataController = registry->SessionDataController;
  }
  _isSyncInProgress = false;
  _isLockedOut = false;
  // Stays false until a scene load reports the menu, so Init has to run before the menu scene
  // loads for uploads to go out.
  _isMenuSceneOpen = false;
  _shouldSyncImmediateOnReturnMainMenu = false;
  if (!_subscribedToScenes) {
    engine::SceneManager::SceneLoaded().Subscribe(this, &SyncController::OnSceneLoaded);
    _subscribedToScenes = true;
  }
  if (!_syncCoroutine.IsRunning()) _syncCoroutine = StartCoroutine(SyncCoroutine());
}

// Ends the waiting loop only. An upload already sent is still handled when its answer comes,
// because its callback does not depend on the coroutine.
void SyncController::StopSyncCoroutine() {
  if (_syncCoroutine.IsRunning()) StopCoroutine(_syncCoroutine);
  _syncCoroutine.Reset();
}

void SyncController::OnDestroy() {
  // The scene event is static and outlives this component, so the handler has to be taken off
  // before the component is gone.
  if (_subscribedToScenes) {
    engine::SceneManager::SceneLoaded().Unsubscribe(this, &SyncController::OnSceneLoaded);
    _subscribedToScenes = false;
  }
  StopSyncCoroutine();
}

// Prefers the reference taken in Init and falls back to the registry, for a store that was not
// registered yet at that time or has been replaced since. Null when neither has one; the callers
// check for that.
UserController* SyncController::Store() const {
  if (UserController* store = _userController.Get()) return store;
  if (ControllerManager* registry = ControllerManager::Instance()) return registry->UserController.Get();
  return nullptr;
}

void SyncController::TriggerSyncFlag(SyncFlagEnum flag) {
  UserController* store = Store();
  if (store == nullptr) return;
  // While an upload is out, a flag marked again may stand for a change the upload does not carry,
  // so it is noted for ClearSentFlags. This comes before the duplicate test below: a flag that was
  // sent is usually still pending, and the early return would skip the note.
  if (!_sentFlags.empty() &&
      std::find(_flagsMarkedInFlight.begin(), _flagsMarkedInFlight.end(), flag) == _flagsMarkedInFlight.end()) {
    _flagsMarkedInFlight.push_back(flag);
  }
  const std::vector<SyncFlagEnum>& pending = store->GetSyncFlagEnumList();
  if (std::find(pending.begin(), pending.end(), flag) != pending.end()) return;
  std::vector<SyncFlagEnum> list = pending;
  list.push_back(flag);
  store->SetSyncFlagEnumList(std::move(list));
}

// False during an upload and also during the wait after a failure, as both keep _isSyncInProgress
// set. Without a store there is nothing to upload, which counts as synced.
bool SyncController::IsUserFullySynced() const {
  if (_isSyncInProgress) return false;
  UserController* store = Store();
  return store == nullptr || store->GetSyncFlagEnumList().empty();
}

// A missing store counts as a missing token, so the cycle keeps waiting in either case.
bool SyncController::IsTokenMissing() const {
  UserController* store = Store();
  return store == nullptr || store->Token.empty();
}

bool SyncController::IsNetworkConnected() const {
  NetworkController* network = _networkController.Get();
  return network != nullptr && network->IsNetworkConnected();
}

void SyncController::SupportLog(const std::string& message) const {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(message, typeid(SyncController), SupportLogType::INFO);
  }
}

// ---- The cycle -----------------------------------------------------------------------------------

// Each condition is tested once per frame in turn; one that turns true again after its own step
// has passed does not hold the cycle back.
engine::Routine SyncController::SyncCoroutine() {
  for (;;) {
    // The pause comes first, so the cycle's first upload is at least one interval after Init, and
    // every later round leaves the same gap after the previous SyncNow.
    co_await engine::WaitForSeconds(GameConstants::TOKEN_SYNC_INTERVAL_MINUTES);
    co_await engine::WaitWhile([this] { return IsTokenMissing(); });
    // Also holds during the lock-out after a failure, which is how the growing wait slows the
    // cycle down.
    co_await engine::WaitWhile([this] { return _isSyncInProgress; });
    co_await engine::WaitWhile([this] {
      UserController* store = Store();
      return store == nullptr || store->GetSyncFlagEnumList().empty();
    });
    co_await engine::WaitWhile([this] { return !_isMenuSceneOpen; });
    co_await engine::WaitWhile([this] { return !IsNetworkConnected(); });
    // Returns once the request is sent, without waiting for the answer. The next round waits for
    // the flight to end at the _isSyncInProgress step above.
    SyncNow();
  }
}

void SyncController::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
  if (scene.name == GameConstants::TOKEN_SCENE_NAME_MENU) {
    // Set before SyncNow, because BeginSync puts the upload off again as long as the menu counts
    // as closed. If an upload is still in progress at this moment, BeginSync returns before it
    // clears the wish, which then stays for the next time the menu loads.
    _isMenuSceneOpen = true;
    if (_shouldSyncImmediateOnReturnMainMenu) SyncNow();
  } else {
    _isMenuSceneOpen = false;
  }
}

// ---- One upload ----------------------------------------------------------------------------------

void SyncController::SyncNow() { BeginSync(false); }

void SyncController::BeginSync(bool isSwitch) {
  if (_isSyncInProgress) {
    // A flight ends with its own event; a lock-out would leave the caller waiting for none.
    if (_isLockedOut) VexoActionExtension::SafeInvoke(OnSyncFail);
    return;
  }
  _isSyncInProgress = true;
  // Outside the menu nothing is sent and no event is raised: the wish is noted and OnSceneLoaded
  // takes it up when the menu opens.
  if (!_isMenuSceneOpen) {
    _isSyncInProgress = false;
    _shouldSyncImmediateOnReturnMainMenu = true;
    return;
  }
  _shouldSyncImmediateOnReturnMainMenu = false;
  // A fresh upload may switch its kind once. The repeat started by SwitchUploadKind keeps the
  // mark, so that a second request to switch is recognised.
  if (!isSwitch) _uploadKindSwitched = false;
  UserController* user = Store();
  // A missing store takes the other branch, where PrepareUpload fails the upload and raises
  // OnSyncFail.
  if (user != nullptr && !user->GetIsUsingNewUpdateSystem()) {
    SendSyncOldUserData();
  } else {
    SendUpdateUserData();
  }
}

// Null means the upload has already been failed here, event included, so the callers just return.
UserController* SyncController::PrepareUpload(const std::string& kind) {
  UserController* user = Store();
  if (user == nullptr || user->Token.empty()) {
    _logController.Log(VexoLogLevels::Warning, kind + " No Token!");
    SyncUserDataFail();
    return nullptr;
  }
  if (_networkController.Get() == nullptr) {
    _logController.Log(VexoLogLevels::Warning, kind + " No Network Controller!");
    SyncUserDataFail();
    return nullptr;
  }
  SupportLog("***** Sync Started");
  user->LogUserData();
  user->LogDeltaVariables();
  // Flags, profile and generation are taken in one go, right before the request is built from the
  // same profile, so all of them describe what is sent. If no flag was pending, TriggerSyncFlag
  // notes nothing, which is fine because ClearSentFlags then has nothing to remove.
  _sentFlags = user->GetSyncFlagEnumList();
  _flagsMarkedInFlight.clear();
  _sentUser = user->GetUserSnapshot();
  _sentGeneration = user->ProfileGeneration();
  return user;
}

void SyncController::SendUpdateUserData() {
  UserController* user = PrepareUpload("UpdateUserData");
  if (user == nullptr) return;
  // The callback holds a Ref instead of `this`: an answer that arrives after the component was
  // destroyed finds null and is dropped.
  _networkController->UpdateUserDataRequest(
      BuildUpdateUserData(*user), [self = engine::Ref<SyncController>(this)](const UpdateUserDataResponseDTO& answer) {
        if (SyncController* sync = self.Get()) sync->OnUpdateUserDataCompleted(answer);
      });
}

void SyncController::SendSyncOldUserData() {
  UserController* user = PrepareUpload("SyncOldUserData");
  if (user == nullptr) return;
  _networkController->SyncOldUserDataForNewUpdateSystemRequest(
      BuildSyncOldUserData(*user),
      [self = engine::Ref<SyncController>(this)](const SyncOldUserDataForNewUpdateSystemResponseDTO& answer) {
        if (SyncController* sync = self.Get()) sync->OnSyncOldUserDataForNewUpdateSystemCompleted(answer);
      });
}

namespace {
std::int32_t Flag(bool value) { return value ? 1 : 0; }

// The members both uploads carry the same way.
void FillShared(ProfileUploadDTO& u, UserController& user, const SessionDataController* session) {
  u.deviceUniqueId = user.GetDeviceUniqueId();
  u.facebookId = user.GetFacebookId();
  u.gameCenterId = user.GetGameCenterId();
  u.googlePlayGamesId = user.GetGooglePlayGamesId();
  // Without session data the upload goes out with an empty advertising id and is not held back.
  u.adId = session != nullptr ? session->AdvertisingIdentifier : std::string();
  u.nickname = user.GetNickname();
  u.countryCode = user.GetCountryCode();
  u.country = user.GetCountry();
  u.trackerType = user.GetTrackerType();
  u.platform = CommonUtil::GetCurrentPlatform();
  u.osVersion = platform::SystemInfo::OperatingSystem();
  u.applicationVersion = engine::Application::Version();
  u.firstOpenVersion = user.GetFirstOpenVersion();
  u.lastFyberOfferWallTransactionId = user.GetLastFyberOfferWallTransactionId();
  u.registerDay = user.GetRegisterDay();
  u.registerTimestamp = user.GetRegisterTimestamp();
  u.lastRetentionSendDay = user.GetLastRetentionSendDay();
  u.isSignupEventSent = Flag(user.GetIsSignupEventSent());
  u.isGDPRAccepted = Flag(user.GetIsGDPRAccepted());
  u.isSurveyCompleted = Flag(user.GetIsSurveyCompleted());
  u.isGameRated = Flag(user.GetIsGameRated());
  u.isAdsRemoved = Flag(user.IsAdsRemoved());
  u.isAdsRemovedSubscription = Flag(user.IsAdsRemovedSubscription());
  u.isBeginnerBundlePurchased = Flag(user.IsBeginnerBundlePurchased());
  u.isPayer = Flag(user.GetIsPayer());
  u.isWaitingHelp = Flag(user.GetIsWaitingHelp());
  u.isJoinedAnyGuild = Flag(user.GetIsJoinedAnyGuild());
  u.isAutomaticPiggyBankShowAvailable = Flag(user.GetIsAutomaticPiggyBankShowAvailable());
  u.silhouetteSkinType = user.GetSilhouetteSkinType();
  u.equippedSkinType = user.GetEquippedSkinType();
  u.lastEarnedPairMatchPack = user.GetLastEarnedPairMatchPack();
  u.subscriptionType = user.GetSubscriptionType();
  u.currentInAppOfferType = user.GetCurrentInAppOfferType();
  u.lastPurchasedIncrementalOfferType = user.GetLastPurchasedIncrementalOfferType();
  // A quest that is not set is sent as a default record, since the member itself has no way to be
  // absent.
  u.reachLevelQuest = user.GetReachLevelQuest().value_or(ReachLevelQuestDTO{});
  u.collectStarQuest = user.GetCollectStarQuestQuest().value_or(CollectStarQuestDTO{});
  u.lifeInventory = user.GetLifeInventory();
}
}  // namespace

// Sends the shared members as they stand and the progress, stock and purchases as changes since
// the last merge. The answer then tells how much gold, infinite life and power-ups the backend
// applied, and the merge takes that off the companions.
UpdateUserDataRequestDTO SyncController::BuildUpdateUserData(UserController& user) const {
  UpdateUserDataRequestDTO u;
  FillShared(u, user, _sessionDataController.Get());
  u.isDevelopment = 0;
  u.sessionCountDelta = user.GetSessionCountDelta();
  u.highScoreDelta = user.GetUserHighScoreDelta();
  u.goldDelta = user.GetGoldDelta();
  u.winSequenceDelta = user.GetWinSequenceDelta();
  u.lastLevelLostCountDelta = user.GetLastLevelTimeOverLostCountDelta();
  u.fullLifeTimestampDelta = user.GetFullLifeTimestampDelta();
  u.infiniteLifeTimestampDelta = user.GetInfiniteLifeTimestampDelta();
  u.lastPurchaseTimestampDelta = user.GetLastPurchaseTimestampDelta();
  u.purchasedTotalGoldCountDelta = user.GetPurchasedTotalGoldCountDelta();
  u.inAppOfferEndTimestampDelta = user.GetInAppOfferEndTimestampDelta();
  u.rewardedVideoRemainingLimitCheckDayDelta = user.GetRewardedVideoRemainingLimitCheckDayDelta();
  u.rewardedVideoRemainingLimitDelta = user.GetRewardedVideoRemainingLimitDelta();
  u.rewardedReviveLastWatchDayDelta = user.GetRewardedReviveLastWatchDayDelta();
  u.difficultyTierDelta = user.GetUserDifficultyTierDelta();
  u.levelSizeDifficultyTierDelta = user.GetLevelSizeDifficultyTierDelta();
  u.crownRushTierDelta = user.GetCrownRushTierDelta();
  u.pairMatchPackLevelProgressDelta = user.GetPairMatchPackLevelProgressDelta();
  u.starClaimMultiplierTierDelta = user.GetStarClaimMultiplierTierDelta();
  u.piggyBankCollectedGoldCountDelta = user.GetPiggyBankCollectedGoldCountDelta();
  u.levelsDelta = user.GetLevelsDelta();
  u.appliedGuildsDelta = user.GetAppliedGuildsDelta();
  u.powerUpsDelta = user.GetPowerUpListDelta();
  u.powerUpUsagesDelta = user.GetPowerUpUsageListDelta();
  u.pairMatchPackInventoryDelta = user.GetPairMatchPackInventoryDelta();
  u.purchasedProductTypesDelta = user.GetPurchasedProductTypesDelta();
  u.purchasedInAppOfferTypesDelta = user.GetPurchasedInAppOfferTypesDelta();
  u.purchasedSpecialOfferTypesDelta = user.GetPurchasedSpecialOfferTypesDelta();
  u.purchasedIncrementalOfferTypesDelta = user.GetPurchasedIncrementalOfferTypesDelta();
  return u;
}

// The one-time move to the new system sends totals where BuildUpdateUserData sends changes. Nearly
// every member set here has a ...Delta counterpart there, so a new profile value usually belongs
// in both.
SyncOldUserDataForNewUpdateSystemRequestDTO SyncController::BuildSyncOldUserData(UserController& user) const {
  SyncOldUserDataForNewUpdateSystemRequestDTO u;
  FillShared(u, user, _sessionDataController.Get());
  u.sessionCount = user.GetSessionCount();
  u.level = user.GetUserLevel();
  u.highScore = user.GetUserHighScore();
  u.gold = user.GetGold();
  u.winSequence = user.GetWinSequence();
  u.lastLevelLostCount = user.GetLastLevelTimeOverLostCount();
  u.fullLifeTimestamp = user.GetFullLifeTimestamp();
  u.infiniteLifeTimestamp = user.GetInfiniteLifeTimestamp();
  u.lastPurchaseTimestamp = user.GetLastPurchaseTimestamp();
  u.purchasedTotalGoldCount = user.GetPurchasedTotalGoldCount();
  u.inAppOfferEndTimestamp = user.GetInAppOfferEndTimestamp();
  u.rewardedVideoRemainingLimitCheckDay = user.GetRewardedVideoRemainingLimitCheckDay();
  u.rewardedVideoRemainingLimit = user.GetRewardedVideoRemainingLimit();
  u.rewardedReviveLastWatchDay = user.GetRewardedReviveLastWatchDay();
  u.difficultyTier = user.GetUserDifficultyTier();
  u.levelSizeDifficultyTier = user.GetLevelSizeDifficultyTier();
  u.crownRushTier = static_cast<std::int32_t>(user.GetCrownRushTier());
  u.pairMatchPackLevelProgress = user.GetPairMatchPackLevelProgress();
  u.starClaimMultiplierTier = user.GetStarClaimMultiplierTier();
  u.piggyBankCollectedGoldCount = user.GetPiggyBankCollectedGoldCount();
  u.appliedGuilds = user.GetAppliedGuilds();
  u.powerUps = user.GetPowerUpList();
  u.powerUpUsages = user.GetPowerUpUsageList();
  u.pairMatchPackInventory = user.GetPairMatchPackInventory();
  u.purchasedProductTypes = user.GetPurchasedProductTypes();
  u.purchasedInAppOfferTypes = user.GetPurchasedInAppOfferTypes();
  u.purchasedSpecialOfferTypes = user.GetPurchasedSpecialOfferTypes();
  u.purchasedIncrementalOfferTypes = user.GetPurchasedIncrementalOfferTypes();
  return u;
}

// ---- Answers -------------------------------------------------------------------------------------

ReturnCodes SyncController::LogUploadAnswer(const std::string& handler, std::int32_t serverReturnCode) const {
  // The cast checks nothing: a number the client does not know passes through and ends in the
  // handlers' last branch, which fails the upload. The raw number is logged too, so such a code
  // can still be recognised.
  const auto code = static_cast<ReturnCodes>(serverReturnCode);
  _logController.Log(VexoLogLevels::Warning, handler + " Code -> " + std::to_string(serverReturnCode));
  SupportLog("***** Sync Finished -> " + ToString(code));
  return code;
}

void SyncController::FailUpload(ReturnCodes code) {
  SyncUserDataFail();
  // Raised after OnSyncFail, so listeners of both events hear of the failed upload first and then
  // of its cause.
  if (code == ReturnCodes::CheatDetected) VexoActionExtension::SafeInvoke(OnCheatDetected);
}

// True means the answer has been dealt with and the handler must stop. The answer belongs to the
// profile that was sent; merged after an account switch, it would write one account's values and
// subtractions into another's profile.
bool SyncController::FailIfProfileReplaced(const std::string& handler) {
  UserController* user = Store();
  if (user == nullptr || user->ProfileGeneration() == _sentGeneration) return false;
  _logController.Log(VexoLogLevels::Warning, handler + " for a profile that was replaced meanwhile; not merged");
  SupportLog("***** Sync Dropped -> the profile was replaced while the upload was under way");
  SyncUserDataFail();
  return true;
}

void SyncController::OnUpdateUserDataCompleted(const UpdateUserDataResponseDTO& answer) {
  const ReturnCodes code = LogUploadAnswer("OnUpdateUserDataCompleted", answer.serverReturnCode);
  // Tested before any part of the answer is used, including a request to change the upload kind,
  // which would otherwise set that mark on the new profile.
  if (FailIfProfileReplaced("OnUpdateUserDataCompleted")) return;
  if (code == ReturnCodes::OK && answer.userData) {
    // The flags go first, so the merge's own save stores them settled and a flag the merge marks
    // stays pending.
    ClearSentFlags();
    if (UserController* user = Store()) {
      // Gets both what the backend says it applied and the snapshot that was sent, so that changes
      // made during the flight survive. The pointer leads into _sentUser, which is reset only
      // after the merge, in SyncUserDataSuccess.
      user->UpdateLocalUserDataWithServerResponse(*answer.userData, answer.goldDelta, answer.infiniteLifeTimestampDelta,
                                                  answer.powerUpsDelta, _sentUser ? &*_sentUser : nullptr);
    }
    SyncUserDataSuccess();
  } else if (code == ReturnCodes::OK) {
    _logController.Log(VexoLogLevels::Warning, "OnUpdateUserDataCompleted without the backend's profile");
    FailUpload(code);
  } else if (code == ReturnCodes::NotUsingNewUpdateSystem) {
    // Set before the switch, because BeginSync reads it to choose the other upload.
    if (UserController* user = Store()) user->SetIsUsingNewUpdateSystem(false);
    SwitchUploadKind();
  } else {
    FailUpload(code);
  }
}

void SyncController::OnSyncOldUserDataForNewUpdateSystemCompleted(
    const SyncOldUserDataForNewUpdateSystemResponseDTO& answer) {
  const ReturnCodes code = LogUploadAnswer("OnSyncOldUserDataForNewUpdateSystemCompleted", answer.serverReturnCode);
  if (FailIfProfileReplaced("OnSyncOldUserDataForNewUpdateSystemCompleted")) return;
  if (code == ReturnCodes::OK && answer.userData) {
    ClearSentFlags();
    if (UserController* user = Store()) {
      // From here on BeginSync chooses the upload that sends changes.
      user->SetIsUsingNewUpdateSystem(true);
      // No applied amounts are passed, since this upload carried totals; the snapshot alone tells
      // which changes are settled.
      user->SyncLocalUserDataWithServerResponse(*answer.userData, _sentUser ? &*_sentUser : nullptr);
    }
    SyncUserDataSuccess();
  } else if (code == ReturnCodes::OK) {
    _logController.Log(VexoLogLevels::Warning,
                       "OnSyncOldUserDataForNewUpdateSystemCompleted without the backend's profile");
    FailUpload(code);
  } else if (code == ReturnCodes::AlreadyUsingNewUpdateSystem) {
    if (UserController* user = Store()) user->SetIsUsingNewUpdateSystem(true);
    SwitchUploadKind();
  } else {
    FailUpload(code);
  }
}

void SyncController::SwitchUploadKind() {
  // Allows one switch per upload. If each kind were answered with a request for the other, the two
  // would call each other without end.
  if (_uploadKindSwitched) {
    _logController.Log(VexoLogLevels::Warning, "The backend asked for a second switch of the upload kind");
    SyncUserDataFail();
    return;
  }
  _uploadKindSwitched = true;
  // BeginSync would turn the repeat away as long as this is set. If the menu was left meanwhile,
  // the repeat is put off until it opens again, as with any other upload.
  _isSyncInProgress = false;
  BeginSync(true);
}

void SyncController::ClearSentFlags() {
  if (UserController* user = Store()) {
    std::vector<SyncFlagEnum> remaining = user->GetSyncFlagEnumList();
    // Removes a flag only when it was sent and not marked again since. With A and B sent, B marked
    // again and C newly added, A goes while B and C stay pending.
    std::erase_if(remaining, [this](SyncFlagEnum flag) {
      return std::find(_sentFlags.begin(), _sentFlags.end(), flag) != _sentFlags.end() &&
             std::find(_flagsMarkedInFlight.begin(), _flagsMarkedInFlight.end(), flag) == _flagsMarkedInFlight.end();
    });
    user->SetSyncFlagEnumList(std::move(remaining));
  }
  // Emptying both lists ends the noting in TriggerSyncFlag and turns a second call into a no-op. A
  // flag the merge marks afterwards is therefore not taken for one that was sent.
  _sentFlags.clear();
  _flagsMarkedInFlight.clear();
}

void SyncController::SyncUserDataSuccess() {
  // A success sets the wait after the next failure back to one second.
  _waitTime = 1;
  _isSyncInProgress = false;
  _isLockedOut = false;
  // After an answer handler this finds nothing left to remove, since the handler already cleared
  // the flags before its merge.
  ClearSentFlags();
  _sentUser.reset();
  // Raised last, with the state already reset, so a listener can start the next upload straight
  // away.
  VexoActionExtension::SafeInvoke(OnSyncSuccess);
}

float SyncController::NextWaitTime(float waitTime) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  // Compares with half the largest float before doubling, so the wait goes 1, 2, 4, 8 and so on
  // and stops at the largest value instead of becoming infinite.
  return waitTime >= kLargest / 2 ? kLargest : waitTime * 2;
}

// Starts the lock-out. _isSyncInProgress stays set from BeginSync until the wait is over, and the
// store's flags are left alone, so the cycle tries again afterwards. The first failure after a
// success waits 1 second and the next one 2.
void SyncController::SyncUserDataFail() {
  const float wait = _waitTime;
  _isLockedOut = true;
  _sentFlags.clear();
  _flagsMarkedInFlight.clear();
  _sentUser.reset();
  // Holds a Ref because the component may be destroyed before the wait ends. The wait is doubled
  // from the captured value, and only once it has passed.
  VexoCoroutineController::DoAfterGivenTime(wait, [self = engine::Ref<SyncController>(this), wait] {
    SyncController* sync = self.Get();
    if (sync == nullptr) return;
    sync->_isSyncInProgress = false;
    sync->_isLockedOut = false;
    sync->_waitTime = NextWaitTime(wait);
  });
  // Raised while the lock-out is in force. A listener must not answer it with SyncNow, which would
  // raise the same event again at once.
  VexoActionExtension::SafeInvoke(OnSyncFail);
}

}  // namespace orvane
