#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdMediationService.h"

namespace platform {

// The mediation layer of this edition: serves no ad and raises nothing by itself. It records the
// banners asked for with their parameters and colour, the interstitial loads and shows; a test
// scripts the readiness and ad info of a unit (missing, or throwing) and raises any event.
class SimulatedAdMediationService final : public AdMediationService {
 public:
  struct Banner {
    std::string adUnitId;
    AdMediationBannerPosition position = AdMediationBannerPosition::BottomCenter;
    std::map<std::string, std::string> extraParameters;
    std::optional<AdMediationColor> backgroundColor;
  };

  void CreateBanner(const std::string& adUnitId, AdMediationBannerPosition position) override;
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, AdMediationColor color) override;
  void LoadInterstitial(const std::string& adUnitId) override { interstitialLoads_.push_back(adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override { interstitialShows_.push_back(adUnitId); }
  std::optional<AdMediationAdInfo> GetAdInfo(const std::string& adUnitId) const override;

  // Every banner creation, in order; parameters and colour apply to the latest of the unit.
  const std::vector<Banner>& CreatedBanners() const { return banners_; }
  // The latest banner of the unit, or null.
  const Banner* LatestBanner(const std::string& adUnitId) const;
  const std::vector<std::string>& InterstitialLoads() const { return interstitialLoads_; }
  const std::vector<std::string>& InterstitialShows() const { return interstitialShows_; }

  void SetInterstitialReady(const std::string& adUnitId, bool ready) { readyInterstitials_[adUnitId] = ready; }
  // The unit's ad info from now on: a value, nullopt (none), or a throwing read.
  void SetAdInfo(const std::string& adUnitId, std::optional<AdMediationAdInfo> info) {
    adInfos_[adUnitId] = std::move(info);
    throwingAdInfo_.erase(adUnitId);
  }
  void SetAdInfoThrows(const std::string& adUnitId) { throwingAdInfo_[adUnitId] = true; }

  void RaiseBannerLoaded(const std::string& adUnitId, const std::optional<AdMediationAdInfo>& adInfo);

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedAdMediationService* Current() { return CurrentSimulated(); }

 private:
  Banner* Latest(const std::string& adUnitId);

  std::vector<Banner> banners_;
  std::vector<std::string> interstitialLoads_;
  std::vector<std::string> interstitialShows_;
  std::map<std::string, bool> readyInterstitials_;
  std::map<std::string, std::optional<AdMediationAdInfo>> adInfos_;
  std::map<std::string, bool> throwingAdInfo_;
};

}  // namespace platform
