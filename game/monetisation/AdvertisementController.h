#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace orvane {

// Rewarded videos, interstitials and banners through the distribution channel. The start-up
// initialises it once its other work is done.
class AdvertisementController : public engine::Component {
 public:
  // Starts the ad service; no result.
  void InitializeAdvertisement();
  bool IsInitialized() const { return _isInitialized; }

  // True from the moment an interstitial opens until it closes.
  bool IsInterstitialShown = false;
  engine::Event<> OnInterstitialAdOpened;
  engine::Event<> OnInterstitialAdClosed;

 private:
  bool _isInitialized = false;
};

}  // namespace orvane
