/*
 * Records in memory what the game asks of the ad layer and answers from what a test has scripted.
 * Each banner creation is appended, so a unit may have several, and parameters and colour go to
 * the newest one through a shared backward search. The readiness and ad info queries only read the
 * scripted maps.
 */
#include "platform/ads/SimulatedAdMediationService.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace platform {

void SimulatedAdMediationService::CreateBanner(const std::string& adUnitId, AdMediationBannerPosition position) {
  banners_.push_back({adUnitId, position, {}, std::nullopt});
}

namespace {
// The latest banner of the unit in `banners` (const or not), or null.
template <class Banners>
auto FindLatest(Banners& banners, const std::string& adUnitId) -> decltype(&banners.back()) {
  // Walks from the back: with units A, B, A the third entry is found for A. The pointer is good
  // only until the next CreateBanner, which may move the vector's elements.
  for (auto it = banners.rbegin(); it != banners.rend(); ++it) {
    if (it->adUnitId == adUnitId) return &*it;
  }
  return nullptr;
}
}  // namespace

SimulatedAdMediationService::Banner* SimulatedAdMediationService::Latest(const std::string& adUnitId) {
  return FindLatest(banners_, adUnitId);
}

const SimulatedAdMediationService::Banner* SimulatedAdMediationService::LatestBanner(
    const std::string& adUnitId) const {
  return FindLatest(banners_, adUnitId);
}

void SimulatedAdMediationService::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                                          const std::string& value) {
  Banner* banner = Latest(adUnitId);
  if (banner == nullptr) {
    engine::Debug::LogWarning("Ad mediation: a parameter for the banner " + adUnitId + ", which was never created");
    return;
  }
  // A repeated key overwrites its value. A banner created later for the same unit starts with no
  // parameters.
  banner->extraParameters[key] = value;
}

void SimulatedAdMediationService::SetBannerBackgroundColor(const std::string& adUnitId, AdMediationColor color) {
  Banner* banner = Latest(adUnitId);
  if (banner == nullptr) {
    engine::Debug::LogWarning("Ad mediation: a colour for the banner " + adUnitId + ", which was never created");
    return;
  }
  banner->backgroundColor = color;
}

bool SimulatedAdMediationService::IsInterstitialReady(const std::string& adUnitId) const {
  // Uses find because operator[] would insert and cannot be called on a const map; a unit that was
  // not scripted counts as not ready.
  auto it = readyInterstitials_.find(adUnitId);
  return it != readyInterstitials_.end() && it->second;
}

std::optional<AdMediationAdInfo> SimulatedAdMediationService::GetAdInfo(const std::string& adUnitId) const {
  // Tested first, so a scripted throw wins over stored info until SetAdInfo erases the entry.
  if (throwingAdInfo_.contains(adUnitId)) throw std::runtime_error("no ad info for " + adUnitId);
  auto it = adInfos_.find(adUnitId);
  return it != adInfos_.end() ? it->second : std::nullopt;
}

void SimulatedAdMediationService::RaiseBannerLoaded(const std::string& adUnitId,
                                                    const std::optional<AdMediationAdInfo>& adInfo) {
  bannerLoaded_.Invoke(adUnitId, adInfo);
}

}  // namespace platform
