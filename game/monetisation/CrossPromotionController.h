#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/tween/Sequence.h"
#include "game/core/VexoLogController.h"
#include "game/monetisation/CrossPromotionDTO.h"
#include "game/monetisation/CrossPromotionTypes.h"
#include "platform/ads/VideoClips.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace platform {
class VideoPlayer;
}

namespace orvane {

class AdvertisementController;
class ConfigController;
class NetworkController;
class UserController;

// The full-screen promotion video of another game by the same makers, shown over everything as an
// interstitial or in place of a rewarded video, with a play button to the promoted game's store
// page and an end card after the video. Two daily variants force it on the N-th interstitial or
// rewarded video of a day. It reports its opening and close through the ad controller's events,
// so the screen that asked for an ad behaves as after a real one (a rewarded promotion is never
// "rewarded": screens pay by the 20-second rule).
//
// Life cycle: idle until a configuration is loaded (OnRemoteConfigFetched with a non-empty
// setting; nothing raises it in this edition), then at most one video at a time: showing (skip
// countdown) -> end card (after skip or the video's end) -> closed. The configuration is outside
// input: a videoId that is not a plain name (letters, digits, "_", "-", "."; not starting with
// "."; at most 64 characters) leaves the promotion off with one log line; one that names no
// packaged clip shows nothing and logs. The download cache keeps each video as a file named by
// the id in the data folder, written atomically, and retries a failed download every 10 s of
// game time. A long-lived controller of the registry; its overlay is on the registry's object.
class CrossPromotionController : public engine::Component {
 public:
  static constexpr const char* kVideoFolder = "CrossPromotion/Videos";
  static constexpr const char* kRemoteConfigKey = "cross_promotion_config_031221";
  static constexpr float kInterstitialSkipSeconds = 6.0f;
  static constexpr float kDownloadRetrySeconds = 10.0f;
  static constexpr std::size_t kMaxVideoBytes = 64u * 1024u * 1024u;
  static constexpr std::size_t kMaxVideoIdLength = 64;

  // The overlay, built on the registry's object.
  struct SceneReferences {
    engine::Ref<engine::RectTransform> _canvasTransformParent;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::RectTransform> _videoRawImageTransform;
    engine::Ref<platform::VideoPlayer> _crossPromotionVideoPlayer;
    engine::Ref<engine::RectTransform> _skipLoaderParentTransform;
    engine::Ref<engine::Image> _skipLoaderFillImage;
    engine::Ref<engine::Button> _skipProgressButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::RectTransform> _videoProgressParentTransform;
    engine::Ref<engine::Image> _videoProgressFillImage;
    engine::Ref<engine::RectTransform> _bottomBarParentTransform;
    engine::Ref<engine::RectTransform> _gameInfoParentTransform;
    engine::Ref<engine::Text> _topDescText;
    engine::Ref<engine::Text> _bottomDescText;
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Image> _playButtonBackgroundImage;
    engine::Ref<engine::Text> _playButtonText;
    engine::Ref<engine::RectTransform> _endCardTransform;
    engine::Ref<engine::ScrollRect> _endCardScrollRect;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  bool IsAllVideosCached = false;
  bool ShouldShowCrossPromotionVideo = false;
  // A promotion video is on screen; the banner waits for it to close.
  bool IsCrossPromotionShowing = false;

  // Raised when a promotion video opens and when it closes (the menu pager stops paging between).
  engine::Event<CrossPromotionTypes> OnCrossPromotionVideoOpened;
  engine::Event<CrossPromotionTypes> OnCrossPromotionVideoClosed;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool IsCrossPromotionInterstitialLoaded() const;
  bool IsCrossPromotionDailyInterstitialLoaded() const;
  bool IsCrossPromotionRewardedVideoLoaded() const;
  bool IsCrossPromotionDailyRewardedVideoLoaded() const;
  void ShowCrossPromotionInterstitial();
  void ShowCrossPromotionDailyInterstitial();
  void ShowCrossPromotionRewardedVideo();
  void ShowCrossPromotionDailyRewardedVideo();

  // Takes the record (a refused videoId leaves the promotion off).
  void InitializeCrossPromotion(const CrossPromotionDTO& crossPromotionConfig);
  // The configuration service's news: a non-empty CrossPromotionConfig setting is parsed and taken.
  void OnRemoteConfigFetched();
  const std::optional<CrossPromotionDTO>& Config() const { return _crossPromotionConfig; }

  // The download cache: which videos are stale or missing, and their downloads.
  void ControlCachedVideos();
  void StartDownloadVideos();
  void StopDownloadVideos();
  bool IsDownloading() const { return _downloadRoutine.IsRunning(); }
  // The cache file of a video, relative to the data folder ("{id}.mp4").
  static std::string CachedVideoFileName(const std::string& videoId);
  // A plain name: letters, digits, "_", "-", "."; not starting with "."; 1 to 64 characters.
  static bool IsPlainVideoId(std::string_view videoId);

  void OnCloseButtonClicked();
  void OnSkipButtonClicked();
  void OnVideoClicked();
  void OnPlayGameClicked();

  bool IsButtonEnabled() const { return _isButtonEnabled; }
  bool IsButtonForcedToEnable() const { return _isButtonForcedToEnable; }
  CrossPromotionTypes CurrentType() const { return _currentCrossPromotionType; }

 private:
  bool IsConfigured() const;
  bool IsNetworkReachable() const;
  bool IsPurchaseAdsRemoved() const;
  void Show(CrossPromotionTypes type);
  void ResetOverlay();
  void OnVideoPrepareCompleted(platform::VideoPlayer& player);
  void OnVideoEnded(platform::VideoPlayer& player);
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  void SubscribeShowHandlers();
  void UnsubscribeShowHandlers();
  void ShowEndCard();
  void ReleaseVideo();
  void RunEnableSequence();
  void RunDisableSequence();
  void DisableButtonAutomatically(float delay);
  engine::Routine DisableButtonAfter(float delay);
  engine::Routine DownloadVideos();
  void StopDisableButtonAutomatically();
  void StopShowVideoSequence(bool completeSequence);
  void StopEnableButtonSequence(bool completeSequence);
  void StopDisableButtonSequence(bool completeSequence);
  void StopSkipLoaderSequence(bool completeSequence);

  SceneReferences _sceneReferences;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<UserController> _userController;
  bool _isMenuSceneOpen = false;
  bool _isCachedVideosControlled = false;
  bool _isButtonEnabled = false;
  bool _isButtonForcedToEnable = false;
  bool _previousBannerStatus = false;
  bool _showHandlersSubscribed = false;
  bool _configSubscribed = false;
  float _volumeBeforeAd = 1.0f;
  CrossPromotionTypes _currentCrossPromotionType = CrossPromotionTypes::Interstitial;
  std::optional<platform::VideoClip> _currentVideoClipResources;
  std::optional<CrossPromotionDTO> _crossPromotionConfig;
  std::vector<CrossPromotionDTO> _downloadVideoList;
  engine::Coroutine _downloadRoutine;
  engine::Coroutine _disableButtonRoutine;
  engine::Sequence _showVideoSequence;
  engine::Sequence _enableButtonSequence;
  engine::Sequence _disableButtonSequence;
  engine::Sequence _skipLoaderSequence;
  VexoLogController _logController{VexoLogLevels::Log, "CrossPromotionController"};
};

}  // namespace orvane
