#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/VexoLogController.h"
#include "platform/ads/AdMediationService.h"

namespace orvane {

class ConfigController;
class UserController;
class PopupController;
class TimeController;
class SessionDataController;
class SupportLogController;
class InformationTextController;
class CrossPromotionController;
class TenjinController;
class AdjustController;
class AppsFlyerController;
class NetworkController;
class IosSupportController;
class AudienceNetworkController;

// The one service through which the game shows ads: rewarded videos, interstitials, the bottom
// banner and the native feed ad, all served by the distribution channel (SDKManager) by placement
// name. Around them it keeps the daily rewarded-video limit (10 a day, refilled by the local-day
// rule at menu starts), two per-day show counters, the ad-freeze marker (preference keys that say
// an ad is open, so a run that ends during an ad leaves a trace that the next start-up deletes)
// and cooldown stamps other screens keep here. A long-lived controller of the registry.
//
// The rewarded-video contract of every paying screen: listen to OnRewardedAdRewarded,
// OnRewardedAdClosed and the failure events (ListenToRewardedVideo), call ShowRewardedVideo, and
// grant on the close when the reward came, or when at least 20 s of device UTC time passed since
// LastRewardedOpenTime.
// For one video Rewarded always comes before Closed. A request that shows nothing raises
// OnRewardedAdFailed (also when the placement stops being ready between the two readiness
// tests), so a screen never waits for ever.
//
// The ad-mediation half (platform/ads) serves the banner, interstitials and rewarded videos through
// the mediation SDK, with delayed reloads in real time (at most one pending of each kind), its
// event handlers, ad revenue into the profile's three lifetime values, and the adaptive banner;
// when the SDK reports that it is initialised it starts the attribution services. This edition
// never initialises the SDK (InitializeMAX only says so), so of it only the adaptive banner switch
// runs; the handler of the initialised event listens all the same, and the event never comes.
// Rewarded videos are shown through the channel only: the mediation's rewarded events raise no
// OnRewardedAdRewarded and no OnRewardedAdClosed.
class AdvertisementController : public engine::Component {
 public:
  static constexpr int kDailyRewardedVideoLimit = 10;
  static constexpr int kWatchedSeconds = 20;
  // Whether the rewarded video opened last has been up for kWatchedSeconds at `nowUtc`: a video
  // closed after that pays even when its reward never came.
  bool WasRewardedOpenLongEnough(std::int64_t nowUtc) const {
    return nowUtc - std::int64_t{LastRewardedOpenTime} >= kWatchedSeconds;
  }
  static constexpr float kBannerReloadSeconds = 3.0f;
  static constexpr float kInterstitialReloadSeconds = 3.0f;
  static constexpr float kLoadFailedReloadSeconds = 10.0f;
  static constexpr float kRewardedHiddenWaitSeconds = 1.0f;
  // Preference keys.
  static constexpr const char* kLastAdWatchTimeKey = "LastAdWatchTime";
  static constexpr const char* kLastRewardedVideoWatchTimeKey = "LastRewardedVideoWatchTime";
  static constexpr const char* kAdvertisementFreezeStatusKey = "AdvertisementFreezeStatus";
  static constexpr const char* kAdvertisementFreezeAdTypeKey = "AdvertisementFreezeAdType";
  static constexpr const char* kAdvertisementFreezeNetworkNameKey = "AdvertisementFreezeNetworkName";
  static constexpr const char* kAdvertisementFreezeCreativeIdentifierKey = "AdvertisementFreezeCreativeIdentifier";
  // Placements with a meaning of their own.
  static constexpr const char* kFreeGoldPlacement = "coin_mfzs";
  static constexpr const char* kEndGameFreeGoldPlacement = "EndGameFreeGold";
  static constexpr const char* kEndGamePlacement = "EndGame";
  static constexpr const char* kNoFillText = "广告未填充,请稍候重试";

  engine::Event<> OnInterstitialAdLoaded;
  engine::Event<> OnInterstitialAdOpened;
  engine::Event<> OnInterstitialAdClosed;
  engine::Event<> OnRewardedAdFailed;
  engine::Event<> OnRewardedAdOpened;
  engine::Event<> OnRewardedAdRewarded;
  engine::Event<> OnRewardedAdClosed;
  engine::Event<> OnRewardedAdFailedToDisplay;

  // One screen's listening to a rewarded video: its handlers of the reward, the close and either
  // failure (OnRewardedAdFailed and OnRewardedAdFailedToDisplay); the same handlers stop it.
  template <class T>
  void ListenToRewardedVideo(T* screen, void (T::*onRewarded)(), void (T::*onClosed)(), void (T::*onFailed)()) {
    OnRewardedAdRewarded.Subscribe(screen, onRewarded);
    OnRewardedAdClosed.Subscribe(screen, onClosed);
    OnRewardedAdFailed.Subscribe(screen, onFailed);
    OnRewardedAdFailedToDisplay.Subscribe(screen, onFailed);
  }
  template <class T>
  void StopListeningToRewardedVideo(T* screen, void (T::*onRewarded)(), void (T::*onClosed)(), void (T::*onFailed)()) {
    OnRewardedAdRewarded.Unsubscribe(screen, onRewarded);
    OnRewardedAdClosed.Unsubscribe(screen, onClosed);
    OnRewardedAdFailed.Unsubscribe(screen, onFailed);
    OnRewardedAdFailedToDisplay.Unsubscribe(screen, onFailed);
  }

  // The banner is meant to be on screen.
  bool IsBannerShown = false;
  // True from the moment an interstitial opens until it closes; gameplay clears it at every merge.
  bool IsInterstitialShown = false;
  bool IsFirstInterstitialShown = false;
  // Device UTC seconds when the last channel rewarded video opened; 0 until then.
  std::int32_t LastRewardedOpenTime = 0;
  // Cooldown stamps kept here for the popup controller and the continue popup; never changed here.
  std::int32_t LastFailOpenTime = 0;
  std::int32_t LastEnergyOpenTime = 0;
  std::int32_t LastReviveOpenTime = 0;
  // Set by the mediation path only; copied into the ad-freeze marker.
  std::string LastLoadedInterstitialNetworkName;
  std::string LastLoadedRewardedVideoNetworkName;
  std::string LastLoadedInterstitialCreativeIdentifier;
  std::string LastLoadedRewardedVideoCreativeIdentifier;

  void Start() override;

  // Once, by the start-up: the mediation line, and any ad-freeze marker a killed run left is deleted.
  void InitializeAdvertisement();
  void InitializeMAX();
  bool IsMAXInitialized() const { return true; }

  // The channel's readiness of "coin_mfzs", whatever placement the caller shows next.
  bool IsRewardedVideoLoaded() const;
  void ShowRewardedVideo(const std::string& rewardedVideoShowLocation);
  // Only above level 3, when the channel's level gate allows and ads are not removed.
  void ShowInterstitial(const std::string& adType);
  void ShowBanner();
  // Closes the banner in every case.
  void HideBanner();
  void ShowNative();
  // Closes the native ad in every case.
  void CloseNative();
  bool IsAdsRemoved() const;

  // The day rules (local day numbers), run at every menu start in this order.
  void ResetRewardedVideoLimitIfNecessary();
  void ResetRewardedVideoShowCountPerDayIfNecessary();
  void ResetInterstitialShowCountPerDayIfNecessary();
  // Seconds to the next local midnight (the limit refill), after running the limit rule when the
  // day has changed since.
  int GetRewardedVideoLimitRemainingTime();
  void DecreaseRewardedVideoLimit();

  // The events with their bookkeeping, for cross promotion and the mediation path.
  void TriggerOnRewardedAdOpened();
  void TriggerOnRewardedAdRewarded();
  void TriggerOnRewardedAdClosed();
  void TriggerOnInterstitialAdOpened();
  void TriggerOnInterstitialAdClosed();

  void ShowCrossPromotionRewardedVideo();
  void ShowCrossPromotionDailyRewardedVideo();
  void ShowCrossPromotionInterstitial();
  void ShowCrossPromotionDailyInterstitial();

  // Gameplay, at every level preparation: when the adaptive-banner A/B value is 1 and no adaptive
  // banner was created yet, the banner is created again as an adaptive one.
  void SwitchToAdaptiveBannerIfNecessary();
  // Creates the mediation banner; while banners are not available it tries again every 3 s.
  void LoadBanner();
  bool IsBannerLoadAvailable() const;
  // Runs LoadBanner after `waitTime` seconds of real time; nothing while one such wait runs.
  void LoadBannerWithDelay(float waitTime);
  // The same for the interstitial (LoadInterstitialiOS), and the rewarded wait, which runs nothing:
  // while it is pending a rewarded request that finds no channel ad falls back to cross promotion.
  void LoadInterstitialWithDelay(float waitTime);
  void LoadRewardedVideoWithDelay(float waitTime);
  bool IsRewardedReloadWaitPending() const { return _isRewardedReloadWaitPending; }

  // The SDK's initialised event: the attribution services start, the ad events are heard, a
  // banner is created and an interstitial loaded.
  void OnMAXSdkInitializedEvent(const platform::AdMediationConfiguration& configuration);
  // Subscribes one handler to each of the 16 ad events (banner 3, interstitial 6, rewarded 7).
  void RegisterMAXEvents();
  // With ads removed it tries again every 3 s; otherwise the SDK loads "level_win".
  void LoadInterstitialiOS();
  bool IsInterstitialLoadAvailable() const { return !IsAdsRemoved(); }
  // Rewarded videos come from the channel; nothing is loaded here.
  void LoadRewardedVideoiOS() {}
  // Shows the mediation interstitial when "level_win" is ready, with the ad-freeze marker.
  void ShowMAXInterstitial();
  // Ads not removed, the player's level not below the configured minimum, and the configured
  // frequency passed since "LastAdWatchTime".
  bool IsInterstitialShowAvailable() const;
  void DestroyBanner();
  void SetBannerBackgroundColor(platform::AdMediationColor color);
  void SendAdvertisementRevenueEventIfNecessary();
  void SendTotalLifeTimeValueEventIfNecessary() {}

  // The ad info of a unit or a given ad: "Unknown" and 0 when there is none; a unit whose info the
  // SDK cannot read gives a warning and the same. Revenue is never below 0 and always finite.
  std::string GetNetworkNameFromMaxWithAdUnitId(const std::string& adUnitId) const;
  std::string GetCreativeIdentifierFromMaxWithAdUnitId(const std::string& adUnitId) const;
  double GetRevenueFromMaxWithAdUnitId(const std::string& adUnitId) const;
  static std::string GetNetworkNameFromMaxWithAdInfo(const std::optional<platform::AdMediationAdInfo>& adInfo);
  static std::string GetCreativeIdentifierFromMaxWithAdInfo(const std::optional<platform::AdMediationAdInfo>& adInfo);
  static double GetRevenueFromMaxWithAdInfo(const std::optional<platform::AdMediationAdInfo>& adInfo);

 private:
  void ShowMAXRewardedVideo(const std::string& location);
  void OnMAXBannerAdLoaded(const std::string& adUnitId, const std::optional<platform::AdMediationAdInfo>& adInfo);
  engine::Routine BannerReloadRoutine(float waitTime);
  engine::Routine InterstitialReloadRoutine(float waitTime);
  engine::Routine RewardedReloadRoutine(float waitTime);
  engine::Routine RaiseInterstitialLoadedNextFrame();
  void ShowNoFill();
  void LogBoth(const std::string& line) const;
  void OnMAXBannerAdLoadFailed(const std::string& adUnitId, const platform::AdMediationErrorInfo& errorInfo);
  void OnMAXInterstitialAdLoaded(const std::string& adUnitId, const std::optional<platform::AdMediationAdInfo>& adInfo);
  void OnMAXInterstitialAdLoadFailed(const std::string& adUnitId, const platform::AdMediationErrorInfo& errorInfo);
  void OnMAXInterstitialAdDisplayed(const std::string& adUnitId,
                                    const std::optional<platform::AdMediationAdInfo>& adInfo);
  void OnMAXInterstitialAdDisplayFailed(const std::string& adUnitId, const platform::AdMediationErrorInfo& errorInfo);
  void OnMAXInterstitialAdHidden(const std::string& adUnitId, const std::optional<platform::AdMediationAdInfo>& adInfo);
  void OnMAXRewardedAdLoaded(const std::string& adUnitId, const std::optional<platform::AdMediationAdInfo>& adInfo);
  void OnMAXRewardedAdLoadFailed(const std::string& adUnitId, const platform::AdMediationErrorInfo& errorInfo);
  void OnMAXRewardedAdDisplayed(const std::string& adUnitId, const std::optional<platform::AdMediationAdInfo>& adInfo);
  void OnMAXRewardedAdDisplayFailed(const std::string& adUnitId, const platform::AdMediationErrorInfo& errorInfo);
  void OnMAXRewardedAdHidden(const std::string& adUnitId, const std::optional<platform::AdMediationAdInfo>& adInfo);
  void OnMAXRewardedAdReceivedReward(const std::string& adUnitId, const platform::AdMediationReward& reward,
                                     const std::optional<platform::AdMediationAdInfo>& adInfo);
  void OnMAXAdRevenuePaid(const std::string& adUnitId, const std::optional<platform::AdMediationAdInfo>& adInfo);
  void WriteAdFreezeMarker(const std::string& adType, const std::string& networkName,
                           const std::string& creativeIdentifier);
  void DeleteAdFreezeMarker();
  int Now() const;
  int Today() const;
  void SupportLog(const std::string& message) const;
  void SetLimitFlagFor(const std::string& location);
  // A per-day show counter's rule: zeroed, with its check day set to today, once a day has passed.
  void ResetShowCountPerDayIfNecessary(const char* counter, std::int32_t (UserController::*getCheckDay)() const,
                                       void (UserController::*setCheckDay)(std::int32_t),
                                       void (UserController::*setCount)(std::int32_t));

  bool _shouldDailyRewardedLimitDecrease = false;
  bool _showBannerAfterLoad = true;
  bool _isBannerLoaded = false;
  bool _isAdaptiveBannerLoaded = false;
  // Only the mediation path starts the rewarded reload wait; while it runs, cross promotion stands in.
  bool _isRewardedReloadWaitPending = false;
  engine::Coroutine _bannerReloadCoroutine;
  engine::Coroutine _bannerShowCoroutine;
  bool _isBannerReloadPending = false;
  engine::Coroutine _interstitialReloadCoroutine;
  bool _isInterstitialReloadPending = false;
  engine::Coroutine _rewardedReloadCoroutine;

  const std::string _MAXInterstitialAdUnit = "level_win";
  const std::string _MAXRewardedVideoAdUnit = "coin_mfzs";
  const std::string _MAXBannerAdUnit = "banner";

  engine::Ref<ConfigController> _configController;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<InformationTextController> _informationTextController;
  engine::Ref<CrossPromotionController> _crossPromotionController;
  engine::Ref<TenjinController> _tenjinController;
  engine::Ref<AdjustController> _adjustController;
  engine::Ref<AppsFlyerController> _appsFlyerController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<IosSupportController> _iosSupportController;
  engine::Ref<AudienceNetworkController> _audienceNetworkController;
  VexoLogController _logController{VexoLogLevels::Log, "AdvertisementController"};
};

}  // namespace orvane
