#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace orvane {

class InformationTextController;
class TimeController;

// Rewarded videos, interstitials, the banner and the native ad through the distribution channel.
// The start-up initialises it once its other work is done.
//
// The rewarded-video contract of every paying screen: subscribe to OnRewardedAdRewarded and
// OnRewardedAdClosed (and the failure events), call ShowRewardedVideo, and grant on the close when
// the reward came, or when at least kWatchedSeconds of device UTC time passed since
// LastRewardedOpenTime. For one video Rewarded always comes before Closed.
//
// This build carries no channel video service yet: no video is ever loaded, so ShowRewardedVideo
// answers OnRewardedAdFailed with the no-fill text, and interstitials and the native ad are only
// logged. The cooldown stamps are kept here for the popup controller and the continue popup.
class AdvertisementController : public engine::Component {
 public:
  static constexpr int kWatchedSeconds = 20;
  static constexpr const char* kNoFillText = "广告未填充,请稍候重试";

  void Start() override;

  // Starts the ad service; no result.
  void InitializeAdvertisement();
  bool IsInitialized() const { return _isInitialized; }

  // A rewarded video can be shown now.
  bool IsRewardedVideoLoaded() const { return _isRewardedVideoLoaded; }
  // Asks for a rewarded video at the placement. Without a loaded video it raises
  // OnRewardedAdFailed and shows the no-fill information text; with one it stamps
  // LastRewardedOpenTime and the video's own events follow.
  void ShowRewardedVideo(const std::string& rewardedVideoShowLocation);
  // Shows an interstitial for the placement when the channel's rules allow one; logged only here.
  void ShowInterstitial(const std::string& adType);
  // The native ad of the result popups; logged only here.
  void ShowNative();
  void CloseNative();

  engine::Event<> OnInterstitialAdOpened;
  engine::Event<> OnInterstitialAdClosed;
  engine::Event<> OnRewardedAdRewarded;
  engine::Event<> OnRewardedAdClosed;
  engine::Event<> OnRewardedAdFailed;
  engine::Event<> OnRewardedAdFailedToDisplay;

  // True from the moment an interstitial opens until it closes.
  bool IsInterstitialShown = false;
  // Device UTC seconds when the last rewarded video opened; 0 until then.
  std::int32_t LastRewardedOpenTime = 0;
  // When an automatic offer was last shown before the level-failed popup, before the lives popup
  // and from the continue popup (device UTC seconds, in memory, 0 at start); read and written by
  // those callers.
  std::int32_t LastFailOpenTime = 0;
  std::int32_t LastEnergyOpenTime = 0;
  std::int32_t LastReviveOpenTime = 0;

  // The video the channel holds ready, for a scripted channel in tests; false in this build.
  void SetRewardedVideoLoaded(bool loaded) { _isRewardedVideoLoaded = loaded; }
  // The placement of the last video asked for, and the ads asked for so far.
  const std::string& LastRewardedVideoPlacement() const { return _lastRewardedVideoPlacement; }
  int InterstitialRequestCount() const { return _interstitialRequestCount; }
  bool IsNativeShown() const { return _isNativeShown; }

 private:
  std::int32_t Now() const;

  bool _isInitialized = false;
  bool _isRewardedVideoLoaded = false;
  bool _isNativeShown = false;
  int _interstitialRequestCount = 0;
  std::string _lastRewardedVideoPlacement;
  engine::Ref<InformationTextController> _informationTextController;
  engine::Ref<TimeController> _timeController;
};

}  // namespace orvane
