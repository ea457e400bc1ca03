#include "game/monetisation/AdvertisementController.h"

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {

void AdvertisementController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _informationTextController = registry->InformationTextController;
    _timeController = registry->TimeController;
  }
}

void AdvertisementController::InitializeAdvertisement() { _isInitialized = true; }

void AdvertisementController::ShowRewardedVideo(const std::string& rewardedVideoShowLocation) {
  _lastRewardedVideoPlacement = rewardedVideoShowLocation;
  if (!_isRewardedVideoLoaded) {
    engine::Debug::Log("AdvertisementController: no rewarded video for \"" + rewardedVideoShowLocation + "\"");
    VexoActionExtension::SafeInvoke(OnRewardedAdFailed);
    if (InformationTextController* info = _informationTextController.Get()) {
      info->ShowInfoText(kNoFillText, -80.0f, 30.0f, false);
    }
    return;
  }
  LastRewardedOpenTime = Now();
}

void AdvertisementController::ShowInterstitial(const std::string& adType) {
  ++_interstitialRequestCount;
  engine::Debug::Log("AdvertisementController: interstitial asked for \"" + adType + "\"");
}

void AdvertisementController::ShowNative() { _isNativeShown = true; }

void AdvertisementController::CloseNative() { _isNativeShown = false; }

std::int32_t AdvertisementController::Now() const {
  const TimeController* time = _timeController.Get();
  return time != nullptr ? time->GetClientUTCTimestamp() : 0;
}

}  // namespace orvane
