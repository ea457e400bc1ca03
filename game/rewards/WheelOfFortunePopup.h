#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Popup.h"
#include "game/rewards/WheelOfFortuneReward.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class AdvertisementController;
class InformationTextController;
class NetworkController;
class PopupController;
class PowerUpController;
class SupportLogController;
class TimeController;
class WheelOfFortuneController;
class WheelOfFortuneSpinController;

// The lucky wheel's popup. It opens on the free spin of the day (no close button, so the back
// key does nothing): the backend confirms the spin, the controller grants the slice picked before
// the wheel turns, the wheel spins until the stop button, the reward panel shows the prize, and
// collect turns the popup to its video state (close and spin-with-video). A video that paid (its
// reward came, or it stayed open 20 s) spins once more and grants at once; collect after it
// closes the popup. A claim answer that is not OK closes the popup; an answer that comes after
// the popup is gone touches nothing of it. Every start is followed by one success call (with an
// empty slice when nothing was granted), so the menu never keeps a bar frozen.
class WheelOfFortunePopup : public Popup {
 public:
  static constexpr const char* kPlacement = "WheelOfFortune";
  static constexpr const char* kNoFillText = "广告未填充,请稍候重试";
  static constexpr const char* kNoNetworkText = "网络未连接!";
  static constexpr const char* kServerFailText = "连接服务器失败!\n请稍候重试";

  struct SceneReferences {
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _freeSpinButton;
    engine::Ref<engine::Button> _spinWithAdButton;
    engine::Ref<engine::Image> _spinWithAdIconImage;
    engine::Ref<engine::GameObject> _spinWithAdPreloader;
    engine::Ref<engine::Button> _stopButton;
    engine::Ref<engine::Image> _stopButtonBackgroundImage;
    engine::Ref<engine::Text> _stopButtonText;
    std::string _stopButtonActiveSprite;
    std::string _stopButtonInactiveSprite;
    engine::Color _stopButtonActiveTextColor;
    engine::Color _stopButtonInactiveTextColor;
    engine::Ref<WheelOfFortuneSpinController> _wheelOfFortuneSpinController;
    engine::Ref<engine::CanvasGroup> _rewardPanelCanvasGroup;
    engine::Ref<engine::RectTransform> _rewardsHolder;
    engine::Ref<engine::GameObject> _goldReward;
    engine::Ref<engine::Text> _goldRewardText;
    engine::Ref<engine::GameObject> _infiniteLifeReward;
    engine::Ref<engine::Text> _infiniteLifeRewardText;
    engine::Ref<engine::GameObject> _powerUpReward;
    engine::Ref<engine::Text> _powerUpRewardText;
    engine::Ref<engine::Image> _powerUpRewardImage;
    engine::Ref<engine::Button> _collectButton;
    engine::Ref<engine::GameObject> _rewardParticle;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnDestroy() override;
  void OnPopupHideStarted() override;
  void OnCloseButtonClicked() override;

  void OnFreeSpinButtonClicked();
  void OnSpinWithAdButtonClicked();
  void OnStopButtonClicked();
  void OnCollectButtonClicked();

  // The free-spin state (only the free spin button) or the video state (close and video buttons).
  void ArrangeAppropriateUI(bool isDailySpin);
  // Fades the reward panel out and hides it.
  void HideRewardPanel();
  // Ends the stop text's pulse, completing it or not.
  void StopStopTextPulse(bool complete);
  // Asks up to six more times, one real second apart, whether a video is ready, then runs the
  // action whether or not one became ready.
  void StartWaitForRewardedVideo(std::function<void()> action);
  void StopWaitForRewardedVideo();
  // The video button not interactable, its icon dimmed (alpha 160 of 255), its small preloader on.
  void SetSpinWithAdButtonWaiting();

  bool IsPopupClosed() const;
  std::int32_t GetEarnedRewardIndex() const { return _earnedWheelOfFortuneRewardIndex; }
  const WheelOfFortuneReward& GetEarnedReward() const { return _earnedWheelOfFortuneReward; }
  bool IsSpinWithAd() const { return _isSpinWithAd; }

 private:
  void ResetUI();
  void SetSpinWithAdButtonReady();
  void SetPreloader(bool waiting);
  void PickReward();
  void CloseWithMessage();
  void OnClaimWheelOfFortune(std::int32_t code);
  void OnSpinStart();
  void OnSpinEnd(std::int32_t index);
  void ShowReward();
  void OnRewardedAdRewarded();
  void OnRewardedAdClosed();
  void OnRewardedAdFailed();
  void StopListeningToVideo();
  engine::Routine WaitForRewardedVideoRoutine(std::function<void()> action);

  SceneReferences _sceneReferences;
  engine::Ref<WheelOfFortuneController> _wheelOfFortuneController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<PowerUpController> _powerUpController;
  engine::Ref<InformationTextController> _informationTextController;

  std::function<void(const WheelOfFortuneReward&)> _onStart;
  std::function<void(const WheelOfFortuneReward&)> _onSuccess;
  Action _onClose;
  bool _isSpinWithAd = false;
  bool _rewardedWatched = false;
  bool _listeningToVideo = false;
  // A start was told and no success yet: the menu's bars wait for it.
  bool _startPending = false;
  std::int32_t _earnedWheelOfFortuneRewardIndex = 0;
  WheelOfFortuneReward _earnedWheelOfFortuneReward;
  engine::Tween _stopTextPulse;
  engine::Coroutine _waitForVideoRoutine;
};

}  // namespace orvane
