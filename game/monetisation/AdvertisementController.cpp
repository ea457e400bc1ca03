#include "game/monetisation/AdvertisementController.h"

#include <algorithm>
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
#include "game/monetisation/CrossPromotionController.h"
#include "game/monetisation/SDKManager.h"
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
  }
  IsBannerShown = false;
  IsInterstitialShown = false;
  LastRewardedOpenTime = 0;
  LastLoadedInterstitialNetworkName.clear();
  LastLoadedRewardedVideoNetworkName.clear();
  LastLoadedInterstitialCreativeIdentifier.clear();
  LastLoadedRewardedVideoCreativeIdentifier.clear();
  _showBannerAfterLoad = true;
  _isBannerLoaded = false;
  _isAdaptiveBannerLoaded = false;
  _isRewardedReloadWaitPending = false;
  StopCoroutine(_bannerReloadCoroutine);
  _isBannerReloadPending = false;
  engine::Preferences::SetInt(kLastAdWatchTimeKey, Now());
  engine::Preferences::SetInt(kLastRewardedVideoWatchTimeKey, Now());
}

int AdvertisementController::Now() const {
  if (const TimeController* time = _timeController.Get()) return time->GetClientUTCTimestamp();
  return static_cast<int>(engine::Engine::Instance().GetClock().UtcNowSeconds());
}

int AdvertisementController::Today() const {
  if (const TimeController* time = _timeController.Get()) return time->GetPassedDaysUntilNow();
  return 0;
}

void AdvertisementController::SupportLog(const std::string& message) const {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(message, typeid(AdvertisementController), SupportLogType::INFO);
  }
}

void AdvertisementController::InitializeAdvertisement() {
  InitializeMAX();
  DeleteAdFreezeMarker();
}

void AdvertisementController::InitializeMAX() { _logController.Log("MAX Sdk Already Initialized!"); }

bool AdvertisementController::IsAdsRemoved() const {
  const UserController* user = _userController.Get();
  return user != nullptr && (user->IsAdsRemoved() || user->IsAdsRemovedSubscription());
}

bool AdvertisementController::IsRewardedVideoLoaded() const { return SDKManager::IsAdReady(_MAXRewardedVideoAdUnit); }

void AdvertisementController::SetLimitFlagFor(const std::string& location) {
  _shouldDailyRewardedLimitDecrease = location == kFreeGoldPlacement || location == kEndGameFreeGoldPlacement;
}

void AdvertisementController::ShowRewardedVideo(const std::string& rewardedVideoShowLocation) {
  CrossPromotionController* crossPromotion = _crossPromotionController.Get();
  if (crossPromotion != nullptr && crossPromotion->IsCrossPromotionDailyRewardedVideoLoaded()) {
    SetLimitFlagFor(rewardedVideoShowLocation);
    crossPromotion->ShowCrossPromotionDailyRewardedVideo();
    return;
  }
  if (SDKManager::IsAdReady(rewardedVideoShowLocation)) {
    if (rewardedVideoShowLocation == kEndGamePlacement) {
      if (UserController* user = _userController.Get()) user->SetRewardedReviveLastWatchDay(Today());
    }
    SetLimitFlagFor(rewardedVideoShowLocation);
    ShowMAXRewardedVideo(rewardedVideoShowLocation);
    return;
  }
  if (!_isRewardedReloadWaitPending) {
    VexoActionExtension::SafeInvoke(OnRewardedAdFailed);
    if (InformationTextController* info = _informationTextController.Get()) {
      info->ShowInfoText(kNoFillText, kNoFillTextStartHeight, kNoFillTextRise, false);
    }
    return;
  }
  if (crossPromotion != nullptr && crossPromotion->IsCrossPromotionRewardedVideoLoaded()) {
    SetLimitFlagFor(rewardedVideoShowLocation);
    crossPromotion->ShowCrossPromotionRewardedVideo();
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
  WriteAdFreezeMarker(kRewardedVideoAdType, LastLoadedRewardedVideoNetworkName,
                      LastLoadedRewardedVideoCreativeIdentifier);
  engine::Ref<AdvertisementController> self(this);
  SDKManager::ShowVideo(location, [self](bool success) {
    AdvertisementController* controller = self.Get();
    if (controller == nullptr) return;
    if (success) VexoActionExtension::SafeInvoke(controller->OnRewardedAdRewarded);
    controller->TriggerOnRewardedAdClosed();
  });
}

void AdvertisementController::ShowInterstitial(const std::string& adType) {
  const UserController* user = _userController.Get();
  const int level = user != nullptr ? user->GetUserLevel() : 0;
  if (level > 3 && SDKManager::CheckInterstitial(adType, level) && !IsAdsRemoved())
    SDKManager::ShowInterstitial(adType);
}

void AdvertisementController::ShowBanner() {
  const ConfigController* config = _configController.Get();
  if ((config != nullptr && !config->IsBannerActive) || IsAdsRemoved()) return;
  IsBannerShown = true;
  const CrossPromotionController* crossPromotion = _crossPromotionController.Get();
  if (crossPromotion != nullptr && crossPromotion->IsCrossPromotionShowing) return;
  _showBannerAfterLoad = true;
  SupportLog("Show Banner Ad");
  SDKManager::ShowBanner();
}

void AdvertisementController::HideBanner() {
  IsBannerShown = false;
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
  if (checkDay < today) {
    SupportLog(std::string("Reset ") + counter);
    (user->*setCheckDay)(today);
    (user->*setCount)(0);
  }
}

int AdvertisementController::GetRewardedVideoLimitRemainingTime() {
  const UserController* user = _userController.Get();
  if (user != nullptr && user->GetRewardedVideoRemainingLimitCheckDay() < Today()) ResetRewardedVideoLimitIfNecessary();
  const TimeController* time = _timeController.Get();
  return std::max(0, time != nullptr ? time->GetRemainingClientTimestampUntilMidnight() : 0);
}

void AdvertisementController::DecreaseRewardedVideoLimit() {
  if (UserController* user = _userController.Get()) user->DecreaseRewardedVideoRemainingLimit(1);
}

void AdvertisementController::TriggerOnRewardedAdOpened() { VexoActionExtension::SafeInvoke(OnRewardedAdOpened); }

void AdvertisementController::TriggerOnRewardedAdRewarded() { VexoActionExtension::SafeInvoke(OnRewardedAdRewarded); }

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
  engine::Preferences::SetInt(kAdvertisementFreezeStatusKey, 1);
  engine::Preferences::SetString(kAdvertisementFreezeAdTypeKey, adType);
  engine::Preferences::SetString(kAdvertisementFreezeNetworkNameKey, networkName);
  engine::Preferences::SetString(kAdvertisementFreezeCreativeIdentifierKey, creativeIdentifier);
}

void AdvertisementController::DeleteAdFreezeMarker() {
  for (const char* key : {kAdvertisementFreezeStatusKey, kAdvertisementFreezeAdTypeKey,
                          kAdvertisementFreezeNetworkNameKey, kAdvertisementFreezeCreativeIdentifierKey}) {
    if (engine::Preferences::HasKey(key)) engine::Preferences::DeleteKey(key);
  }
}

// ---- The adaptive banner of the mediation path ---------------------------------------------

bool AdvertisementController::IsBannerLoadAvailable() const {
  const ConfigController* config = _configController.Get();
  return (config == nullptr || config->IsBannerActive) && !IsAdsRemoved();
}

void AdvertisementController::SwitchToAdaptiveBannerIfNecessary() {
  const UserController* user = _userController.Get();
  if (user == nullptr || user->GetAdaptiveBannerLatestABStatus() != 1 || _isAdaptiveBannerLoaded) return;
  engine::Debug::LogWarning("Destroying Banner!");
  IsBannerShown = false;
  _showBannerAfterLoad = false;
  _isBannerLoaded = false;
  _showBannerAfterLoad = true;
  // Exactly one subscription afterwards, also when the first banner's handler removed itself.
  auto& bannerLoaded = platform::AdMediationService::Current().BannerLoaded();
  bannerLoaded.Unsubscribe(this, &AdvertisementController::OnMAXBannerAdLoaded);
  bannerLoaded.Subscribe(this, &AdvertisementController::OnMAXBannerAdLoaded);
  LoadBanner();
}

void AdvertisementController::LoadBanner() {
  if (!IsBannerLoadAvailable()) {
    LoadBannerWithDelay(kBannerReloadSeconds);
    return;
  }
  StopCoroutine(_bannerShowCoroutine);
  platform::AdMediationService& mediation = platform::AdMediationService::Current();
  mediation.CreateBanner(_MAXBannerAdUnit, platform::AdMediationBannerPosition::BottomCenter);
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
  if (_isBannerReloadPending) return;
  _isBannerReloadPending = true;
  _bannerReloadCoroutine = StartCoroutine(BannerReloadRoutine(waitTime));
}

engine::Routine AdvertisementController::BannerReloadRoutine(float waitTime) {
  co_await engine::WaitForSecondsRealtime{waitTime};
  _isBannerReloadPending = false;
  LoadBanner();
}

void AdvertisementController::OnMAXBannerAdLoaded(const std::string& adUnitId,
                                                  const std::optional<platform::AdMediationAdInfo>& adInfo) {
  const std::string line =
      engine::Format("MAXBannerOnAdLoadedEvent -> {0} - Network -> {1} - Creative Identifier -> {2}", adUnitId,
                     adInfo ? adInfo->networkName : std::string("Unknown"),
                     adInfo ? adInfo->creativeIdentifier : std::string("Unknown"));
  _logController.Log(line);
  SupportLog(line);
  platform::AdMediationService::Current().BannerLoaded().Unsubscribe(this,
                                                                     &AdvertisementController::OnMAXBannerAdLoaded);
  _isBannerLoaded = true;
  if (_showBannerAfterLoad) ShowBanner();
}

}  // namespace orvane
