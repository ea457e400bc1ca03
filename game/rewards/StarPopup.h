#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "game/core/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class ConfigController;
class AdvertisementController;
class AudioController;
class InformationTextController;
class TimeController;
class SupportLogController;

// After a won level (from level 3): the stars won and a chance to multiply them. An indicator
// swings in game time over zones x2 to x5 and back; the player takes the stars as they are (x1,
// followed by an interstitial) or stops the indicator and watches a rewarded video for the
// multiple shown, after which the extra stars fly into the star counter. The popup grants
// nothing: it reports the multiplier through its claim callbacks. It ignores the back key.
class StarPopup : public Popup {
 public:
  static constexpr const char* kRewardedVideoPlacement = "level_win_mfzs";
  static constexpr const char* kInterstitialPlacement = "level_win";
  static constexpr int kMaxStarClaimMultiplierTier = 7;
  static constexpr float kIndicatorRightX = 630.0f;
  static constexpr float kIndicatorY = -109.5f;

  struct SceneReferences {
    engine::Ref<engine::Text> _starCountText;
    engine::Ref<engine::Text> _claimMultiplierText;
    engine::Ref<engine::Image> _rewardedImage;
    engine::Ref<engine::Button> _claimX1Button;
    engine::Ref<engine::Button> _claimX3Button;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::RectTransform> _starIconRectTransform;
    engine::Ref<engine::RectTransform> _collectStarItemContainer;
    engine::Ref<engine::RectTransform> _gamificationIndicatorRectTransform;
    engine::Ref<engine::RectTransform> _collectStarReferenceTransform;
    // Pool template (prefab name) of a flying star.
    std::string _collectStarItemPrefab;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  // The multiplier of the indicator at anchored x: 2 at the ends, 5 in the middle; a boundary
  // value falls into the zone below it.
  static int ClaimMultiplierAt(float anchoredX);

  // Takes the collaborators.
  void Awake() override;
  void OnDestroy() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;

  void OnClaimX1StarButtonClicked();
  void OnClaimX3StarButtonClicked();

  // Checks every second of real time, at most 6 more times, whether a rewarded video is ready,
  // then runs `onCompleted`; the flows above do not start it.
  void StartWaitForRewardedVideo(std::function<void()> onCompleted);
  // The multiplier button's state: usable with a white picture, or not with a dimmed one and the
  // preloader.
  void SetAdButtonInteractable(bool interactable);

  int GetClaimMultiplier() const { return _claimMultiplier; }
  bool IsIndicatorSwinging() const { return _gamificationSequence.IsActive(); }
  bool IsCollectingStars() const { return _collectStarsCoroutine.IsRunning(); }
  // The number the star text shows while the stars fly in.
  std::int32_t GetShownStarCount() const { return _shownStarCount; }

 private:
  void StartGamificationSequence();
  void StopGamificationSequence();
  void SetButtonsInteractable(bool interactable);
  void SubscribeRewardedVideoEvents();
  void UnsubscribeRewardedVideoEvents();
  void OnRewardedAdRewarded();
  void OnRewardedAdFailed();
  void OnRewardedAdClosed();
  engine::Routine CollectStarsRoutine(std::int32_t count);
  engine::Routine WaitForRewardedVideoRoutine(std::function<void()> onCompleted);
  void OnStarsCollected();
  std::int32_t Now() const;

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<InformationTextController> _informationTextController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SupportLogController> _supportLogController;

  std::int32_t _starCount = 0;
  std::function<void(std::int32_t)> _onClaimX1;
  std::function<void(std::int32_t)> _onClaimX3;
  Action _onClose;
  bool _rewardedWatched = false;
  bool _subscribedToVideo = false;
  std::int32_t _starCountX3 = 0;
  std::int32_t _starCountDiff = 0;
  int _claimMultiplier = 2;
  engine::Coroutine _collectStarsCoroutine;
  engine::Coroutine _waitForRewardedVideoCoroutine;
  engine::Sequence _gamificationSequence;
  int _flyingStars = 0;
  std::int32_t _shownStarCount = 0;
};

}  // namespace orvane
