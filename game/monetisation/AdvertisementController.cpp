/*
 * Decides when banners, interstitials and rewarded videos are shown, and keeps the limits,
 * counters and timestamps that depend on them. Show requests go to SDKManager, the mediation
 * service or the cross promotion, while the mediation handlers are attached only when that SDK
 * reports itself initialised. Start fetches the other controllers and has to run before the rest.
 * Loads that cannot run or have failed are retried through delay coroutines, each kind holding at
 * most one wait. ShowMAXRewardedVideo and ShowMAXInterstitial leave a freeze marker in the
 * preferences, which the close handling deletes before it tells the listeners.
 */
#include "game/monetisation/AdvertisementController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Format.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/AdjustController.h"
#include "game/monetisation/AppsFlyerController.h"
#include "game/monetisation/CrossPromotionController.h"
#include "game/monetisation/SDKManager.h"
#include "game/monetisation/TenjinController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
constexpr float kNoFillTextStartHeight = -80.0f;
constexpr float kNoFillTextRise = 30.0f;
constexpr const char* kRewardedVideoAdType = "RewardedVideo";
}  // namespace

void AdvertisementController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _configController = registry->ConfigController;
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _timeController = registry->TimeController;
    _sessionDataController = registry->SessionDataController;
    _supportLogController = registry->SupportLogController;
    _informationTextController = registry->InformationTextController;
    _crossPromotionController = registry->CrossPromotionController;
    _tenjinController = registry->TenjinController;
    _adjustController = registry->AdjustController;
    _appsFlyerController = registry->AppsFlyerController;
    _networkController = registry->NetworkController;
    _iosSupportController = registry->IosSupportController;
    _audienceNetworkController = registry->AudienceNetworkController;
  }
  IsBannerShown = false;
  IsInterstitialShown = false;
  LastRewardedOpenTime = 0;
  LastLoadedInterstitialNetworkName.clear();
  LastLoadedRewardedVideoNetworkName.clear();
  LastLoadedInterstitialCreativeIdentifier.clear();
  LastLoadedRewardedVideoCreativeIdentifier.clear();
  // A banner that finishes loading shows itself as long as this is true; HideBanner and
  // DestroyBanner turn it off.
  _showBannerAfterLoad = true;
  _isBannerLoaded = false;
  _isAdaptiveBannerLoaded = false;
  _isRewardedReloadWaitPending = false;
  // Stopping a wait and clearing its pending flag belong together. A stopped routine does not
  // reach the line that clears the flag, and with the flag left set LoadBannerWithDelay would
  // refuse every later wait. The same holds for the interstitial and rewarded pairs.
  StopCoroutine(_bannerReloadCoroutine);
  _isBannerReloadPending = false;
  StopCoroutine(_interstitialReloadCoroutine);
  _isInterstitialReloadPending = false;
  StopCoroutine(_rewardedReloadCoroutine);
  // Starting counts as having just watched an ad, so the interstitial pause runs from here: with a
  // start at 1000 and a frequency of 30, IsInterstitialShowAvailable refuses until 1030.
  engine::Preferences::SetInt(kLastAdWatchTimeKey, Now());
  engine::Preferences::SetInt(kLastRewardedVideoWatchTimeKey, Now());
}

int AdvertisementController::Now() const {
  // Without a time controller the engine clock steps in, so the stored watch times still hold a
  // real time instead of zero.
  if (const TimeController* time = _timeController.Get()) return time->GetClientUTCTimestamp();
  return static_cast<int>(engine::Engine::Instance().GetClock().UtcNowSeconds());
}

int AdvertisementController::Today() const {
  if (const TimeController* time = _timeController.Get()) return time->GetPassedDaysUntilNow();
  // Day 0 stands for an unknown day. A stored check day of 0 or more is not below it, so the daily
  // refill and the counter resets do not fire.
  return 0;
}

void AdvertisementController::SupportLog(const std::string& message) const {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(message, typeid(AdvertisementController), SupportLogType::INFO);
  }
}

void AdvertisementController::InitializeAdvertisement() {
  InitializeMAX();
  // From here on no marker of an earlier run is left, so code that wants to read one has to do so
  // before InitializeAdvertisement.
  DeleteAdFreezeMarker();
}

void AdvertisementController::InitializeMAX() {
  _logController.Log("MAX Sdk Already Initialized!");
  // The SDK is not started, so its initialised event never comes in a shipped run; the handler
  // listens all the same, once.
  auto& initialized = platform::AdMediationService::Current().SdkInitialized();
  // Removing the handler first keeps a repeated call from adding it twice. A doubled handler would
  // run RegisterMAXEvents twice, and each revenue payment could then be added to the user's totals
  // twice.
  initialized.Unsubscribe(this, &AdvertisementController::OnMAXSdkInitializedEvent);
  initialized.Subscribe(this, &AdvertisementController::OnMAXSdkInitializedEvent);
}

bool AdvertisementController::IsAdsRemoved() const {
  const UserController* user = _userController.Get();
  // A permanent removal and a subscription count alike. While there is no user controller the
  // answer is false, so ads stay allowed.
  return user != nullptr && (user->IsAdsRemoved() || user->IsAdsRemovedSubscription());
}

bool AdvertisementController::IsRewardedVideoLoaded() const { return SDKManager::IsAdReady(_MAXRewardedVideoAdUnit); }

void AdvertisementController::SetLimitFlagFor(const std::string& location) {
  // Only these two placements use up the daily allowance. The flag is read later, in
  // TriggerOnRewardedAdClosed, and is not cleared there, so each source in ShowRewardedVideo sets
  // it anew before showing; otherwise a video from another placement would inherit the previous
  // answer.
  _shouldDailyRewardedLimitDecrease = location == kFreeGoldPlacement || location == kEndGameFreeGoldPlacement;
}

// Asks the sources in a fixed order: daily cross promotion, SDKManager, then the ordinary cross
// promotion. The first that has a video ends the method, so one request starts at most one ad, and
// only a request that finds none reaches ShowNoFill.
void AdvertisementController::ShowRewardedVideo(const std::string& rewardedVideoShowLocation) {
  CrossPromotionController* crossPromotion = _crossPromotionController.Get();
  if (crossPromotion != nullptr && crossPromotion->IsCrossPromotionDailyRewardedVideoLoaded()) {
    SetLimitFlagFor(rewardedVideoShowLocation);
    crossPromotion->ShowCrossPromotionDailyRewardedVideo();
    return;
  }
  if (SDKManager::IsAdReady(rewardedVideoShowLocation)) {
    // The revive day is recorded once an ad is known to be ready and before it is shown, not when
    // the video has been watched to its end.
    if (rewardedVideoShowLocation == kEndGamePlacement) {
      if (UserController* user = _userController.Get()) user->SetRewardedReviveLastWatchDay(Today());
    }
    SetLimitFlagFor(rewardedVideoShowLocation);
    ShowMAXRewardedVideo(rewardedVideoShowLocation);
    return;
  }
  // The ordinary promotion stands in only while a rewarded reload is being waited for, which is
  // after a failed load or after a video was hidden. Without such a wait the request counts as no
  // fill even if a promotion is loaded.
  if (_isRewardedReloadWaitPending && crossPromotion != nullptr &&
      crossPromotion->IsCrossPromotionRewardedVideoLoaded()) {
    SetLimitFlagFor(rewardedVideoShowLocation);
    crossPromotion->ShowCrossPromotionRewardedVideo();
    return;
  }
  // No fill, also while a reload wait is pending and no promotion can stand in: the asking
  // screen hears it and its button becomes usable again.
  ShowNoFill();
}

void AdvertisementController::ShowNoFill() {
  // Raised before and independently of the text, since the info controller may be missing while
  // the asking screen still needs its answer.
  VexoActionExtension::SafeInvoke(OnRewardedAdFailed);
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(kNoFillText, kNoFillTextStartHeight, kNoFillTextRise, false);
  }
}

void AdvertisementController::ShowMAXRewardedVideo(const std::string& location) {
  if (!SDKManager::IsAdReady(location)) {
    // It was ready a moment ago; the screen still hears that nothing is shown.
    _logController.Log(VexoLogLevels::Warning, "Rewarded video of " + location + " is no longer ready");
    VexoActionExtension::SafeInvoke(OnRewardedAdFailed);
    return;
  }
  _logController.Log("ShowMoPubRewardedVideo");
  SupportLog("Show Rewarded Ad From -> " + location);
  LastRewardedOpenTime = Now();
  // Written before the ad takes over the screen: should the game hang under it, the preferences
  // still name the ad type, network and creative. The network and creative are those of the last
  // video the mediation reported as loaded.
  WriteAdFreezeMarker(kRewardedVideoAdType, LastLoadedRewardedVideoNetworkName,
                      LastLoadedRewardedVideoCreativeIdentifier);
  // The callback can come after this controller is destroyed, so it holds a Ref and looks the
  // controller up again instead of capturing the raw pointer.
  engine::Ref<AdvertisementController> self(this);
  SDKManager::ShowVideo(location, [self](bool success) {
    AdvertisementController* controller = self.Get();
    if (controller == nullptr) return;
    // The reward goes out before the close, so listeners of OnRewardedAdClosed find it already
    // announced. Without success only the close follows: the marker is still removed and the
    // screen is still released.
    if (success) VexoActionExtension::SafeInvoke(controller->OnRewardedAdRewarded);
    controller->TriggerOnRewardedAdClosed();
  });
}

void AdvertisementController::ShowInterstitial(const std::string& adType) {
  const UserController* user = _userController.Get();
  const int level = user != nullptr ? user->GetUserLevel() : 0;
  // Level 4 is the first that gets an interstitial. A missing user counts as level 0 and therefore
  // gets none, and CheckInterstitial is not even asked until the level test has passed.
  if (level > 3 && SDKManager::CheckInterstitial(adType, level) && !IsAdsRemoved())
    SDKManager::ShowInterstitial(adType);
}

void AdvertisementController::ShowBanner() {
  const ConfigController* config = _configController.Get();
  // A missing config counts as banners being active; only an explicit off switch or removed ads
  // stops the call here.
  if ((config != nullptr && !config->IsBannerActive) || IsAdsRemoved()) return;
  // Set ahead of the cross promotion check, so it records that a banner is wanted even when a
  // promotion on screen keeps the request from reaching SDKManager.
  IsBannerShown = true;
  const CrossPromotionController* crossPromotion = _crossPromotionController.Get();
  if (crossPromotion != nullptr && crossPromotion->IsCrossPromotionShowing) return;
  _showBannerAfterLoad = true;
  SupportLog("Show Banner Ad");
  SDKManager::ShowBanner();
}

void AdvertisementController::HideBanner() {
  IsBannerShown = false;
  // Closing alone is not enough: a banner still loading would appear afterwards, because
  // OnMAXBannerAdLoaded shows it whenever this flag is set.
  _showBannerAfterLoad = false;
  SDKManager::CloseBanner();
}

void AdvertisementController::ShowNative() {
  if (!IsAdsRemoved()) SDKManager::ShowNative();
}

void AdvertisementController::CloseNative() { SDKManager::CloseNative(); }

void AdvertisementController::ResetRewardedVideoLimitIfNecessary() {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  const int today = Today();
  const int checkDay = user->GetRewardedVideoRemainingLimitCheckDay();
  SupportLog(engine::Format("Reset Daily Rewarded Video Check. Passed Days: {0} - Check Days: {1}", today, checkDay));
  // Refills at most once a day. With a stored day of 10 and today 11 the limit is refilled and 11
  // is stored, so a second call the same day changes nothing. If the clock went back, say 15
  // stored and today 10, the day is pulled to 11 and the next refill comes on day 12. A stored day
  // exactly one ahead is left as it is.
  if (checkDay < today) {
    SupportLog("Reset Daily Rewarded Video");
    user->SetRewardedVideoRemainingLimitCheckDay(today);
    user->SetRewardedVideoRemainingLimit(kDailyRewardedVideoLimit);
  } else if (checkDay > today + 1) {
    // The clock went back: the next refill comes once the day passes tomorrow.
    user->SetRewardedVideoRemainingLimitCheckDay(today + 1);
  }
}

void AdvertisementController::ResetRewardedVideoShowCountPerDayIfNecessary() {
  // The counter is chosen by handing over the accessors of its check day and its count; both
  // setters must belong to the same counter, or one would be cleared on the other's schedule.
  ResetShowCountPerDayIfNecessary(
      "Rewarded Video Show Count Per Day", &UserController::GetRewardedVideoShowCountPerDayCheckDay,
      &UserController::SetRewardedVideoShowCountPerDayCheckDay, &UserController::SetRewardedVideoShowCountPerDay);
}

void AdvertisementController::ResetInterstitialShowCountPerDayIfNecessary() {
  ResetShowCountPerDayIfNecessary(
      "Interstitial Show Count Per Day", &UserController::GetInterstitialShowCountPerDayCheckDay,
      &UserController::SetInterstitialShowCountPerDayCheckDay, &UserController::SetInterstitialShowCountPerDay);
}

void AdvertisementController::ResetShowCountPerDayIfNecessary(const char* counter,
                                                              std::int32_t (UserController::*getCheckDay)() const,
                                                              void (UserController::*setCheckDay)(std::int32_t),
                                                              void (UserController::*setCount)(std::int32_t)) {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  const int today = Today();
  const int checkDay = (user->*getCheckDay)();
  SupportLog(engine::Format("Reset {0} Check. Passed Days: {1} - Check Days: {2}", counter, today, checkDay));
  // The new day is stored along with the zero, so further calls today keep what has been counted
  // since. A stored day equal to or later than today leaves the count alone.
  if (checkDay < today) {
    SupportLog(std::string("Reset ") + counter);
    (user->*setCheckDay)(today);
    (user->*setCount)(0);
  }
}

int AdvertisementController::GetRewardedVideoLimitRemainingTime() {
  const UserController* user = _userController.Get();
  // Refills on the spot when the day has changed, so a caller asking for the countdown after
  // midnight already gets the new allowance. Comparing the days first also keeps repeated calls
  // from writing the reset check to the support log each time.
  if (user != nullptr && user->GetRewardedVideoRemainingLimitCheckDay() < Today()) ResetRewardedVideoLimitIfNecessary();
  const TimeController* time = _timeController.Get();
  // Clamped so that callers do not see a negative countdown; without a time controller the
  // remaining time is 0.
  return std::max(0, time != nullptr ? time->GetRemainingClientTimestampUntilMidnight() : 0);
}

void AdvertisementController::DecreaseRewardedVideoLimit() {
  if (UserController* user = _userController.Get()) user->DecreaseRewardedVideoRemainingLimit(1);
}

void AdvertisementController::TriggerOnRewardedAdOpened() { VexoActionExtension::SafeInvoke(OnRewardedAdOpened); }

void AdvertisementController::TriggerOnRewardedAdRewarded() { VexoActionExtension::SafeInvoke(OnRewardedAdRewarded); }

// The closing step for a rewarded video. Marker, watch times, show count and daily limit are all
// settled before OnRewardedAdClosed is raised, so a listener that reads the remaining limit or
// asks for the next ad sees the new state.
void AdvertisementController::TriggerOnRewardedAdClosed() {
  DeleteAdFreezeMarker();
  engine::Preferences::SetInt(kLastAdWatchTimeKey, Now());
  engine::Preferences::SetInt(kLastRewardedVideoWatchTimeKey, Now());
  if (UserController* user = _userController.Get()) {
    user->IncreaseRewardedVideoShowCountPerDay();
    if (_shouldDailyRewardedLimitDecrease) DecreaseRewardedVideoLimit();
  }
  VexoActionExtension::SafeInvoke(OnRewardedAdClosed);
}

void AdvertisementController::TriggerOnInterstitialAdOpened() {
  IsInterstitialShown = true;
  VexoActionExtension::SafeInvoke(OnInterstitialAdOpened);
}

void AdvertisementController::TriggerOnInterstitialAdClosed() {
  IsInterstitialShown = false;
  DeleteAdFreezeMarker();
  // Rewarded videos stamp the same key when they close, so either kind of ad restarts the pause
  // that IsInterstitialShowAvailable measures.
  engine::Preferences::SetInt(kLastAdWatchTimeKey, Now());
  if (UserController* user = _userController.Get()) user->IncreaseInterstitialShowCountPerDay();
  VexoActionExtension::SafeInvoke(OnInterstitialAdClosed);
}

void AdvertisementController::ShowCrossPromotionRewardedVideo() {
  if (CrossPromotionController* c = _crossPromotionController.Get()) c->ShowCrossPromotionRewardedVideo();
}

void AdvertisementController::ShowCrossPromotionDailyRewardedVideo() {
  if (CrossPromotionController* c = _crossPromotionController.Get()) c->ShowCrossPromotionDailyRewardedVideo();
}

void AdvertisementController::ShowCrossPromotionInterstitial() {
  IsFirstInterstitialShown = true;
  if (CrossPromotionController* c = _crossPromotionController.Get()) c->ShowCrossPromotionInterstitial();
}

void AdvertisementController::ShowCrossPromotionDailyInterstitial() {
  IsFirstInterstitialShown = true;
  if (CrossPromotionController* c = _crossPromotionController.Get()) c->ShowCrossPromotionDailyInterstitial();
}

void AdvertisementController::WriteAdFreezeMarker(const std::string& adType, const std::string& networkName,
                                                  const std::string& creativeIdentifier) {
  // These four keys form one record. DeleteAdFreezeMarker lists the same four, so a key added here
  // has to be added there or it will outlive the ad.
  engine::Preferences::SetInt(kAdvertisementFreezeStatusKey, 1);
  engine::Preferences::SetString(kAdvertisementFreezeAdTypeKey, adType);
  engine::Preferences::SetString(kAdvertisementFreezeNetworkNameKey, networkName);
  engine::Preferences::SetString(kAdvertisementFreezeCreativeIdentifierKey, creativeIdentifier);
}

void AdvertisementController::DeleteAdFreezeMarker() {
  for (const char* key : {kAdvertisementFreezeStatusKey, kAdvertisementFreezeAdTypeKey,
                          kAdvertisementFreezeNetworkNameKey, kAdvertisementFreezeCreativeIdentifierKey}) {
    // Deleting is allowed when no marker exists, as at a normal start or after a close that had
    // none, hence the check for each key.
    if (engine::Preferences::HasKey(key)) engine::Preferences::DeleteKey(key);
  }
}

// ---- The adaptive banner of the mediation path ---------------------------------------------

bool AdvertisementController::IsBannerLoadAvailable() const {
  const ConfigController* config = _configController.Get();
  // Mirrors the test in ShowBanner, a missing config again counting as active; the two have to
  // agree, or banners would be loaded that may not be shown.
  return (config == nullptr || config->IsBannerActive) && !IsAdsRemoved();
}

void AdvertisementController::SwitchToAdaptiveBannerIfNecessary() {
  const UserController* user = _userController.Get();
  // Only status 1 selects the adaptive banner. The loaded flag is set by LoadBanner when it
  // creates that banner, so the switch happens once, yet can be asked for again if loading was not
  // possible the first time.
  if (user == nullptr || user->GetAdaptiveBannerLatestABStatus() != 1 || _isAdaptiveBannerLoaded) return;
  engine::Debug::LogWarning("Destroying Banner!");
  IsBannerShown = false;
  _showBannerAfterLoad = false;
  _isBannerLoaded = false;
  // Has to end up true, so that the replacement banner shows itself when it has loaded.
  _showBannerAfterLoad = true;
  // Exactly one subscription afterwards, also when the first banner's handler removed itself.
  auto& bannerLoaded = platform::AdMediationService::Current().BannerLoaded();
  bannerLoaded.Unsubscribe(this, &AdvertisementController::OnMAXBannerAdLoaded);
  bannerLoaded.Subscribe(this, &AdvertisementController::OnMAXBannerAdLoaded);
  LoadBanner();
}

void AdvertisementController::LoadBanner() {
  // While banners are switched off or ads are removed, nothing is created; the check is repeated
  // after every wait through BannerReloadRoutine, so a banner can still come once the conditions
  // change.
  if (!IsBannerLoadAvailable()) {
    LoadBannerWithDelay(kBannerReloadSeconds);
    return;
  }
  StopCoroutine(_bannerShowCoroutine);
  platform::AdMediationService& mediation = platform::AdMediationService::Current();
  mediation.CreateBanner(_MAXBannerAdUnit, platform::AdMediationBannerPosition::BottomCenter);
  // Written as false first so that a value from an earlier creation of the same unit does not
  // carry over; status 1 replaces it with true below.
  mediation.SetBannerExtraParameter(_MAXBannerAdUnit, "adaptive_banner", "false");
  mediation.SetBannerBackgroundColor(_MAXBannerAdUnit, {255, 255, 255, 0});
  const UserController* user = _userController.Get();
  if (user != nullptr && user->GetAdaptiveBannerLatestABStatus() == 1) {
    engine::Debug::LogWarning("Creating Banner! Is Adaptive -> True");
    _isAdaptiveBannerLoaded = true;
    mediation.SetBannerExtraParameter(_MAXBannerAdUnit, "adaptive_banner", "true");
  } else {
    engine::Debug::LogWarning("Creating Banner! Is Adaptive -> False");
  }
}

void AdvertisementController::LoadBannerWithDelay(float waitTime) {
  // One wait at a time. A request made during a wait is dropped together with its waitTime, and
  // the running wait keeps its own length.
  if (_isBannerReloadPending) return;
  _isBannerReloadPending = true;
  _bannerReloadCoroutine = StartCoroutine(BannerReloadRoutine(waitTime));
}

engine::Routine AdvertisementController::BannerReloadRoutine(float waitTime) {
  co_await engine::WaitForSecondsRealtime{waitTime};
  // Must be cleared before LoadBanner. If banners are still unavailable, LoadBanner asks for
  // another wait, and with the flag set LoadBannerWithDelay would refuse it and the retries would
  // end.
  _isBannerReloadPending = false;
  LoadBanner();
}

void AdvertisementController::OnMAXBannerAdLoaded(const std::string& adUnitId,
                                                  const std::optional<platform::AdMediationAdInfo>& adInfo) {
  LogBoth(engine::Format("MAXBannerOnAdLoadedEvent -> {0} - Network -> {1} - Creative Identifier -> {2}", adUnitId,
                         GetNetworkNameFromMaxWithAdInfo(adInfo), GetCreativeIdentifierFromMaxWithAdInfo(adInfo)));
  // The handler removes itself after the first load, so later loaded events of the same banner do
  // not call ShowBanner again. SwitchToAdaptiveBannerIfNecessary subscribes it anew for the
  // replacement.
  platform::AdMediationService::Current().BannerLoaded().Unsubscribe(this,
                                                                     &AdvertisementController::OnMAXBannerAdLoaded);
  _isBannerLoaded = true;
  // The flag may have been turned off while the banner was loading, in which case it stays hidden.
  // ShowBanner then applies its own checks for the config, removed ads and a running promotion.
  if (_showBannerAfterLoad) ShowBanner();
}

// ---- The rest of the mediation path ---------------------------------------------------------

void AdvertisementController::LogBoth(const std::string& line) const {
  _logController.Log(line);
  SupportLog(line);
}

// The three attribution controllers are initialised before anything is loaded, so that they are
// started by the time the first ad events arrive. Each one is optional and skipped when absent.
void AdvertisementController::OnMAXSdkInitializedEvent(const platform::AdMediationConfiguration& /*configuration*/) {
  _logController.Log(VexoLogLevels::Warning, "MAX Sdk Initialized");
  SupportLog("MAX Sdk Initialized");
  if (TenjinController* tenjin = _tenjinController.Get()) tenjin->InitializeTenjin();
  if (AdjustController* adjust = _adjustController.Get()) adjust->InitializeAdjust();
  if (AppsFlyerController* appsFlyer = _appsFlyerController.Get()) appsFlyer->InitializeAppsFlyer();
  // Handlers come before the loads; a load that finished or failed first would go unheard, and the
  // interstitial retry depends on hearing the failure.
  RegisterMAXEvents();
  LoadBanner();
  LoadInterstitialiOS();
}

// Subscribes without removing anything first, so it is meant to run once for this controller.
// Revenue of all three formats shares one handler because the user's totals do not tell the
// formats apart.
void AdvertisementController::RegisterMAXEvents() {
  using A = AdvertisementController;
  platform::AdMediationService& m = platform::AdMediationService::Current();
  m.BannerLoaded().Subscribe(this, &A::OnMAXBannerAdLoaded);
  m.BannerLoadFailed().Subscribe(this, &A::OnMAXBannerAdLoadFailed);
  m.BannerRevenuePaid().Subscribe(this, &A::OnMAXAdRevenuePaid);
  m.InterstitialLoaded().Subscribe(this, &A::OnMAXInterstitialAdLoaded);
  m.InterstitialLoadFailed().Subscribe(this, &A::OnMAXInterstitialAdLoadFailed);
  m.InterstitialDisplayed().Subscribe(this, &A::OnMAXInterstitialAdDisplayed);
  m.InterstitialDisplayFailed().Subscribe(this, &A::OnMAXInterstitialAdDisplayFailed);
  m.InterstitialHidden().Subscribe(this, &A::OnMAXInterstitialAdHidden);
  m.InterstitialRevenuePaid().Subscribe(this, &A::OnMAXAdRevenuePaid);
  m.RewardedLoaded().Subscribe(this, &A::OnMAXRewardedAdLoaded);
  m.RewardedLoadFailed().Subscribe(this, &A::OnMAXRewardedAdLoadFailed);
  m.RewardedDisplayed().Subscribe(this, &A::OnMAXRewardedAdDisplayed);
  m.RewardedDisplayFailed().Subscribe(this, &A::OnMAXRewardedAdDisplayFailed);
  m.RewardedHidden().Subscribe(this, &A::OnMAXRewardedAdHidden);
  m.RewardedReceivedReward().Subscribe(this, &A::OnMAXRewardedAdReceivedReward);
  m.RewardedRevenuePaid().Subscribe(this, &A::OnMAXAdRevenuePaid);
}

void AdvertisementController::LoadInterstitialiOS() {
  // Without permission to load, the request turns into a wait and is asked again afterwards, in
  // the same way as for the banner.
  if (!IsInterstitialLoadAvailable()) {
    LoadInterstitialWithDelay(kInterstitialReloadSeconds);
    return;
  }
  platform::AdMediationService::Current().LoadInterstitial(_MAXInterstitialAdUnit);
}

void AdvertisementController::LoadInterstitialWithDelay(float waitTime) {
  // Failed loads, dismissed ads and refused loads all share this one wait. If a dismissal wait of
  // 5 seconds is running, a request for another length changes nothing.
  if (_isInterstitialReloadPending) return;
  _isInterstitialReloadPending = true;
  _interstitialReloadCoroutine = StartCoroutine(InterstitialReloadRoutine(waitTime));
}

engine::Routine AdvertisementController::InterstitialReloadRoutine(float waitTime) {
  co_await engine::WaitForSecondsRealtime{waitTime};
  // Cleared first, because LoadInterstitialiOS may need to open the next wait itself.
  _isInterstitialReloadPending = false;
  LoadInterstitialiOS();
}

void AdvertisementController::LoadRewardedVideoWithDelay(float waitTime) {
  if (_isRewardedReloadWaitPending) return;
  // The flag does double duty: it blocks a second wait, and it tells ShowRewardedVideo that the
  // ordinary cross promotion may stand in meanwhile.
  _isRewardedReloadWaitPending = true;
  _rewardedReloadCoroutine = StartCoroutine(RewardedReloadRoutine(waitTime));
}

engine::Routine AdvertisementController::RewardedReloadRoutine(float waitTime) {
  co_await engine::WaitForSecondsRealtime{waitTime};
  // Cleared before the load, so that a failure can open a new wait. From this point
  // ShowRewardedVideo no longer falls back to the ordinary promotion until another wait begins.
  _isRewardedReloadWaitPending = false;
  LoadRewardedVideoiOS();
}

engine::Routine AdvertisementController::RaiseInterstitialLoadedNextFrame() {
  // Being one frame late, the listeners run from this coroutine and not inside the SDK's loaded
  // callback.
  co_await engine::NextFrame{};
  VexoActionExtension::SafeInvoke(OnInterstitialAdLoaded);
}

namespace {
// Shared by the loaded and displayed handlers of both full-screen formats. Missing ad information
// appears as Unknown, so the line keeps its shape in the logs.
std::string LoadedLine(const char* event, const std::string& adUnitId,
                       const std::optional<platform::AdMediationAdInfo>& adInfo) {
  return engine::Format("{0} -> {1} - Network -> {2} - Creative Identifier -> {3}", event, adUnitId,
                        AdvertisementController::GetNetworkNameFromMaxWithAdInfo(adInfo),
                        AdvertisementController::GetCreativeIdentifierFromMaxWithAdInfo(adInfo));
}
std::string ErrorLine(const char* event, const std::string& adUnitId, const platform::AdMediationErrorInfo& error) {
  return engine::Format("{0} -> AdUnitId: {1} - ErrorCode: {2} - Error Message: {3}", event, adUnitId, error.errorCode,
                        error.message);
}
std::string ClosedLine(const char* event, const std::string& adUnitId,
                       const std::optional<platform::AdMediationAdInfo>& adInfo) {
  return engine::Format("{0} -> AdUnitId: {1} - Network Name: {2}", event, adUnitId,
                        AdvertisementController::GetNetworkNameFromMaxWithAdInfo(adInfo));
}
}  // namespace

void AdvertisementController::OnMAXBannerAdLoadFailed(const std::string& adUnitId,
                                                      const platform::AdMediationErrorInfo& errorInfo) {
  LogBoth(ErrorLine("MAXBannerOnAdLoadFailedEvent", adUnitId, errorInfo));
}

void AdvertisementController::OnMAXInterstitialAdLoaded(const std::string& adUnitId,
                                                        const std::optional<platform::AdMediationAdInfo>& adInfo) {
  LogBoth(LoadedLine("MAXInterstitialOnAdLoadedEvent", adUnitId, adInfo));
  // Kept because ShowMAXInterstitial has no ad information at hand when it writes the freeze
  // marker; it uses what the latest load reported.
  LastLoadedInterstitialNetworkName = GetNetworkNameFromMaxWithAdInfo(adInfo);
  LastLoadedInterstitialCreativeIdentifier = GetCreativeIdentifierFromMaxWithAdInfo(adInfo);
  StartCoroutine(RaiseInterstitialLoadedNextFrame());
}

void AdvertisementController::OnMAXInterstitialAdLoadFailed(const std::string& adUnitId,
                                                            const platform::AdMediationErrorInfo& errorInfo) {
  LogBoth(ErrorLine("MAXInterstitialOnAdLoadFailedEvent", adUnitId, errorInfo));
  LoadInterstitialWithDelay(kLoadFailedReloadSeconds);
}

void AdvertisementController::OnMAXInterstitialAdDisplayed(const std::string& adUnitId,
                                                           const std::optional<platform::AdMediationAdInfo>& adInfo) {
  LogBoth(LoadedLine("MAXInterstitialOnAdDisplayedEvent", adUnitId, adInfo));
  IsInterstitialShown = true;
  VexoActionExtension::SafeInvoke(OnInterstitialAdOpened);
  // This count rises when the ad appears, whereas the per-day count rises in
  // TriggerOnInterstitialAdClosed. An ad that is displayed but not closed is therefore in the
  // first and not in the second.
  if (UserController* user = _userController.Get()) user->IncreaseInterstitialShowCount();
}

void AdvertisementController::OnMAXInterstitialAdDisplayFailed(const std::string& adUnitId,
                                                               const platform::AdMediationErrorInfo& errorInfo) {
  LogBoth(ErrorLine("MAXInterstitialOnAdDisplayFailedEvent", adUnitId, errorInfo));
  // Asks for a new ad at once; the dismissal pause applies only after an ad has been hidden.
  LoadInterstitialiOS();
}

void AdvertisementController::OnMAXInterstitialAdHidden(const std::string& adUnitId,
                                                        const std::optional<platform::AdMediationAdInfo>& adInfo) {
  LogBoth(ClosedLine("MAXInterstitialOnAdClosedEvent", adUnitId, adInfo));
  TriggerOnInterstitialAdClosed();
  const ConfigController* config = _configController.Get();
  // The pause before loading again is set by the config and is 1 second without one. As it delays
  // the load and not the show, the next ad is ready only after the pause plus its loading time.
  const int wait = config != nullptr ? config->InterstitialDismissLoadAgainSeconds : 1;
  LoadInterstitialWithDelay(static_cast<float>(wait));
  engine::Debug::LogWarning("Interstitial Waiting Time -> " + std::to_string(wait));
}

void AdvertisementController::OnMAXRewardedAdLoaded(const std::string& adUnitId,
                                                    const std::optional<platform::AdMediationAdInfo>& adInfo) {
  LogBoth(LoadedLine("MAXRewardedVideoOnAdLoadedEvent", adUnitId, adInfo));
  // Used by ShowMAXRewardedVideo for the freeze marker, like the interstitial pair.
  LastLoadedRewardedVideoNetworkName = GetNetworkNameFromMaxWithAdInfo(adInfo);
  LastLoadedRewardedVideoCreativeIdentifier = GetCreativeIdentifierFromMaxWithAdInfo(adInfo);
}

void AdvertisementController::OnMAXRewardedAdLoadFailed(const std::string& adUnitId,
                                                        const platform::AdMediationErrorInfo& errorInfo) {
  LogBoth(ErrorLine("MAXRewardedVideoOnAdLoadFailedEvent", adUnitId, errorInfo));
  // The wait is opened before the failure is announced. A listener that asks for a video again
  // straight away then finds the wait pending and can be served by the cross promotion.
  LoadRewardedVideoWithDelay(kLoadFailedReloadSeconds);
  VexoActionExtension::SafeInvoke(OnRewardedAdFailed);
}

void AdvertisementController::OnMAXRewardedAdDisplayed(const std::string& adUnitId,
                                                       const std::optional<platform::AdMediationAdInfo>& adInfo) {
  LogBoth(LoadedLine("MAXRewardedVideoOnAdDisplayedEvent", adUnitId, adInfo));
  VexoActionExtension::SafeInvoke(OnRewardedAdOpened);
}

void AdvertisementController::OnMAXRewardedAdDisplayFailed(const std::string& adUnitId,
                                                           const platform::AdMediationErrorInfo& errorInfo) {
  LogBoth(ErrorLine("MAXRewardedVideoOnAdDisplayFailedEvent", adUnitId, errorInfo));
  // A separate event from OnRewardedAdFailed, so a screen can tell an ad that could not be
  // displayed from one that was not available.
  VexoActionExtension::SafeInvoke(OnRewardedAdFailedToDisplay);
}

void AdvertisementController::OnMAXRewardedAdHidden(const std::string& adUnitId,
                                                    const std::optional<platform::AdMediationAdInfo>& adInfo) {
  LogBoth(ClosedLine("MAXRewardedVideoOnAdClosedEvent", adUnitId, adInfo));
  // Only the next load is arranged here. The reward and the close are raised by the ShowVideo
  // callback in ShowMAXRewardedVideo; raising them here too could count one video twice.
  LoadRewardedVideoWithDelay(kRewardedHiddenWaitSeconds);
}

void AdvertisementController::OnMAXRewardedAdReceivedReward(const std::string& adUnitId,
                                                            const platform::AdMediationReward& /*reward*/,
                                                            const std::optional<platform::AdMediationAdInfo>&) {
  // Logged only, for the same reason: OnRewardedAdRewarded comes from the ShowVideo callback, and
  // a second source could grant the reward twice.
  _logController.Log("MAXRewardedVideoOnAdReceivedRewardEvent -> AdUnitId: " + adUnitId);
  SupportLog("MAXRewardedVideoOnAdReceivedRewardEvent");
}

void AdvertisementController::OnMAXAdRevenuePaid(const std::string& /*adUnitId*/,
                                                 const std::optional<platform::AdMediationAdInfo>& adInfo) {
  // The getter turns an unusable figure into 0. That matters because the amount is added to
  // running totals, where a single NaN would spoil every later sum.
  const auto revenue = static_cast<float>(GetRevenueFromMaxWithAdInfo(adInfo));
  if (UserController* user = _userController.Get()) {
    user->AddTotalLifeTimeValue(revenue);
    user->AddTotalAdLifeTimeValue(revenue);
    user->AddCurrentAdLifeTimeValue(revenue);
  }
  SendAdvertisementRevenueEventIfNecessary();
}

void AdvertisementController::SendAdvertisementRevenueEventIfNecessary() {
  UserController* user = _userController.Get();
  if (user == nullptr || !user->IsFirebaseAvailable) return;
  if (user->GetCurrentAdLifeTimeValue() >= 0.1f) user->ResetCurrentAdLifeTimeValue();
}

void AdvertisementController::ShowMAXInterstitial() {
  IsFirstInterstitialShown = true;
  platform::AdMediationService& mediation = platform::AdMediationService::Current();
  // Checked before the marker is written; an ad that is not shown brings no close event, and its
  // marker would stay behind.
  if (!mediation.IsInterstitialReady(_MAXInterstitialAdUnit)) return;
  _logController.Log("ShowMoPubInterstitial");
  SupportLog("Show Interstitial Ad");
  WriteAdFreezeMarker("Interstitial", LastLoadedInterstitialNetworkName, LastLoadedInterstitialCreativeIdentifier);
  mediation.ShowInterstitial(_MAXInterstitialAdUnit);
}

bool AdvertisementController::IsInterstitialShowAvailable() const {
  if (IsAdsRemoved()) return false;
  const ConfigController* config = _configController.Get();
  const UserController* user = _userController.Get();
  // Level 3 and 30 seconds apply when there is no config. The minimum level itself is enough, and
  // a missing user is refused.
  const int minLevel = config != nullptr ? config->InterstitialShowMinLevel : 3;
  const int frequency = config != nullptr ? config->InterstitialShowFrequency : 30;
  if (user == nullptr || user->GetUserLevel() < minLevel) return false;
  const int last = engine::Preferences::GetInt(kLastAdWatchTimeKey, 0);
  const int now = Now();
  // The end of the pause is included: with the last ad at 1000 and a frequency of 30, 1029 is
  // refused and 1030 allowed. A watch time that was not stored reads as 0 and so does not hold the
  // ad back.
  if (now >= last + frequency) return true;
  _logController.Log(engine::Format(
      "CheckShowInterstitialRequirements After 7 -> lastInterstitialWatchTime: {0} - nextInterstitialWatchTime: {1} - "
      "currentTimestamp: {2}",
      last, last + frequency, now));
  return false;
}

void AdvertisementController::DestroyBanner() {
  IsBannerShown = false;
  // A load that finishes after this no longer shows its banner.
  _showBannerAfterLoad = false;
  _isBannerLoaded = false;
}

void AdvertisementController::SetBannerBackgroundColor(platform::AdMediationColor color) {
  platform::AdMediationService::Current().SetBannerBackgroundColor(_MAXBannerAdUnit, color);
}

namespace {
constexpr const char* kUnknown = "Unknown";
// A revenue the SDK gives that is missing, negative or not a number counts as nothing.
double SaneRevenue(double revenue) { return std::isfinite(revenue) && revenue > 0 ? revenue : 0.0; }
}  // namespace

std::string AdvertisementController::GetNetworkNameFromMaxWithAdInfo(
    const std::optional<platform::AdMediationAdInfo>& adInfo) {
  return adInfo ? adInfo->networkName : std::string(kUnknown);
}

std::string AdvertisementController::GetCreativeIdentifierFromMaxWithAdInfo(
    const std::optional<platform::AdMediationAdInfo>& adInfo) {
  return adInfo ? adInfo->creativeIdentifier : std::string(kUnknown);
}

double AdvertisementController::GetRevenueFromMaxWithAdInfo(const std::optional<platform::AdMediationAdInfo>& adInfo) {
  return adInfo ? SaneRevenue(adInfo->revenue) : 0.0;
}

std::string AdvertisementController::GetNetworkNameFromMaxWithAdUnitId(const std::string& adUnitId) const {
  // Two ways lead to Unknown: no information for the unit, which is silent, and an exception from
  // the lookup, which leaves a warning. Either way the caller gets a usable string and no
  // exception derived from std::exception.
  try {
    return GetNetworkNameFromMaxWithAdInfo(platform::AdMediationService::Current().GetAdInfo(adUnitId));
  } catch (const std::exception&) {
    engine::Debug::LogWarning("Can't detect network name!");
    return kUnknown;
  }
}

std::string AdvertisementController::GetCreativeIdentifierFromMaxWithAdUnitId(const std::string& adUnitId) const {
  try {
    return GetCreativeIdentifierFromMaxWithAdInfo(platform::AdMediationService::Current().GetAdInfo(adUnitId));
  } catch (const std::exception&) {
    engine::Debug::LogWarning("Can't detect creative identifier!");
    return kUnknown;
  }
}

double AdvertisementController::GetRevenueFromMaxWithAdUnitId(const std::string& adUnitId) const {
  try {
    return GetRevenueFromMaxWithAdInfo(platform::AdMediationService::Current().GetAdInfo(adUnitId));
  } catch (const std::exception&) {
    engine::Debug::LogWarning("Can't detect revenue!");
    // Zero leaves a sum unchanged, but callers cannot tell a failed lookup from an ad that earned
    // nothing; only the warning shows the difference.
    return 0.0;
  }
}

}  // namespace orvane
