#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedAdMediationService;

// What the mediation SDK tells about one served ad.
struct AdMediationAdInfo {
  std::string networkName;
  std::string creativeIdentifier;
  double revenue = 0;  // USD
};

// Why an ad did not load or display.
struct AdMediationErrorInfo {
  int errorCode = 0;
  std::string message;
};

// The reward a rewarded ad reports as received.
struct AdMediationReward {
  std::string label;
  int amount = 0;
};

// What the SDK reports once it is initialised.
struct AdMediationConfiguration {
  std::string countryCode;
};

enum class AdMediationBannerPosition { BottomCenter };

struct AdMediationColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const AdMediationColor&) const = default;
};

// The ad-mediation SDK as the game uses it: banners per ad unit (their extra parameters and
// background colour), interstitials (load, readiness, show), the ad info of a unit, and its
// events, each raised on the main thread with the ad unit id: three of the banner, six of the
// interstitial, seven of the rewarded ad, and the SDK's initialised event. A missing ad info is
// std::nullopt; GetAdInfo may throw when the SDK cannot tell, and callers catch it.
//
// This edition never starts the mediation SDK; what runs is the simulated layer, which serves
// nothing by itself.
//
// Current() is the engine's instance (ServiceSlot). Subscribers of the events belong to the
// service they subscribed on.
class AdMediationService : public ServiceSlot<AdMediationService, SimulatedAdMediationService> {
 public:
  using AdEvent = engine::Event<const std::string&, const std::optional<AdMediationAdInfo>&>;
  using ErrorEvent = engine::Event<const std::string&, const AdMediationErrorInfo&>;
  using RewardEvent =
      engine::Event<const std::string&, const AdMediationReward&, const std::optional<AdMediationAdInfo>&>;

  virtual ~AdMediationService() = default;

  virtual void CreateBanner(const std::string& adUnitId, AdMediationBannerPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                       const std::string& value) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, AdMediationColor color) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;
  // The info of the ad the unit holds; nullopt when it holds none; may throw.
  virtual std::optional<AdMediationAdInfo> GetAdInfo(const std::string& adUnitId) const = 0;

  AdEvent& BannerLoaded() { return bannerLoaded_; }
  ErrorEvent& BannerLoadFailed() { return bannerLoadFailed_; }
  AdEvent& BannerRevenuePaid() { return bannerRevenuePaid_; }
  AdEvent& InterstitialLoaded() { return interstitialLoaded_; }
  ErrorEvent& InterstitialLoadFailed() { return interstitialLoadFailed_; }
  AdEvent& InterstitialDisplayed() { return interstitialDisplayed_; }
  ErrorEvent& InterstitialDisplayFailed() { return interstitialDisplayFailed_; }
  AdEvent& InterstitialHidden() { return interstitialHidden_; }
  AdEvent& InterstitialRevenuePaid() { return interstitialRevenuePaid_; }
  AdEvent& RewardedLoaded() { return rewardedLoaded_; }
  ErrorEvent& RewardedLoadFailed() { return rewardedLoadFailed_; }
  AdEvent& RewardedDisplayed() { return rewardedDisplayed_; }
  ErrorEvent& RewardedDisplayFailed() { return rewardedDisplayFailed_; }
  AdEvent& RewardedHidden() { return rewardedHidden_; }
  RewardEvent& RewardedReceivedReward() { return rewardedReceivedReward_; }
  AdEvent& RewardedRevenuePaid() { return rewardedRevenuePaid_; }
  engine::Event<const AdMediationConfiguration&>& SdkInitialized() { return sdkInitialized_; }

 protected:
  AdEvent bannerLoaded_;
  ErrorEvent bannerLoadFailed_;
  AdEvent bannerRevenuePaid_;
  AdEvent interstitialLoaded_;
  ErrorEvent interstitialLoadFailed_;
  AdEvent interstitialDisplayed_;
  ErrorEvent interstitialDisplayFailed_;
  AdEvent interstitialHidden_;
  AdEvent interstitialRevenuePaid_;
  AdEvent rewardedLoaded_;
  ErrorEvent rewardedLoadFailed_;
  AdEvent rewardedDisplayed_;
  ErrorEvent rewardedDisplayFailed_;
  AdEvent rewardedHidden_;
  RewardEvent rewardedReceivedReward_;
  AdEvent rewardedRevenuePaid_;
  engine::Event<const AdMediationConfiguration&> sdkInitialized_;
};

extern template class ServiceSlot<AdMediationService, SimulatedAdMediationService>;

}  // namespace platform
