#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdMediationService.h"

namespace platform {

// The mediation layer of this edition: serves no ad and raises nothing by itself; it records the
// banners asked for with their parameters and colour, and a test may raise BannerLoaded.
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

  // Every banner creation, in order; parameters and colour apply to the latest of the unit.
  const std::vector<Banner>& CreatedBanners() const { return banners_; }
  // The latest banner of the unit, or null.
  const Banner* LatestBanner(const std::string& adUnitId) const;
  void RaiseBannerLoaded(const std::string& adUnitId, const std::optional<AdMediationAdInfo>& adInfo);

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedAdMediationService* Current() { return CurrentSimulated(); }

 private:
  Banner* Latest(const std::string& adUnitId);

  std::vector<Banner> banners_;
};

}  // namespace platform
