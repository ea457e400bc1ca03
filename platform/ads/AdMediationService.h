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

enum class AdMediationBannerPosition { BottomCenter };

struct AdMediationColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const AdMediationColor&) const = default;
};

// The ad-mediation SDK, as far as the game's banner needs it: banners per ad unit, their extra
// parameters and background colour, and the banner-loaded event (raised on the main thread with
// the ad unit id and the ad's information, when the SDK has any). This edition never starts the
// mediation SDK; what runs is the simulated layer, which serves nothing.
//
// Current() is the engine's instance (ServiceSlot). Subscribers of BannerLoaded() belong to the
// service they subscribed on.
class AdMediationService : public ServiceSlot<AdMediationService, SimulatedAdMediationService> {
 public:
  virtual ~AdMediationService() = default;

  virtual void CreateBanner(const std::string& adUnitId, AdMediationBannerPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                       const std::string& value) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, AdMediationColor color) = 0;

  engine::Event<const std::string&, const std::optional<AdMediationAdInfo>&>& BannerLoaded() { return bannerLoaded_; }

 protected:
  engine::Event<const std::string&, const std::optional<AdMediationAdInfo>&> bannerLoaded_;
};

extern template class ServiceSlot<AdMediationService, SimulatedAdMediationService>;

}  // namespace platform
