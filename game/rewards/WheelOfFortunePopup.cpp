/*
 * Runs the wheel popup from the first tap to the collected prize. The slice is picked before the
 * wheel turns, kept in `_earnedWheelOfFortuneReward`, and then read by the claim, the spin target
 * and the reward panel. A free spin waits for the claim answer before turning, while a video spin
 * grants and turns in the same call. From there both paths share the spin controller's events: its
 * start shows the stop button, and its end shows the prize. `_startPending` spans the time from
 * `_onStart` to `_onSuccess`, so each path that ends a claim has to clear it and report.
 */
#include "game/rewards/WheelOfFortunePopup.h"

#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/NetworkController.h"
#include "game/rewards/WheelOfFortuneController.h"
#include "game/rewards/WheelOfFortunePopupArgs.h"
#include "game/rewards/WheelOfFortuneSpinController.h"

namespace orvane {
namespace {

// For a `Ref<GameObject>` this non-template overload wins over the template below, which goes
// through the component to its object. Both skip an empty reference, so a scene that lacks a part
// just doesn't show it.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->GetGameObject()->SetActive(shown);
}
// Asks for activity through the whole hierarchy, so a button that is active itself under an
// inactive parent counts as not shown.
template <class T>
bool IsShown(const engine::Ref<T>& component) {
  const T* c = component.Get();
  return c != nullptr && c->GetGameObject()->ActiveInHierarchy();
}
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
  if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

}  // namespace

// Caches the controllers as references. Without a registry they stay empty, which is why the later
// methods test what `Get()` returns before using it.
void WheelOfFortunePopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _wheelOfFortuneController = registry->WheelOfFortuneController;
    _advertisementController = registry->AdvertisementController;
    _networkController = registry->NetworkController;
    _popupController = registry->PopupController;
    _timeController = registry->TimeController;
    _supportLogController = registry->SupportLogController;
    _powerUpController = registry->PowerUpController;
    _informationTextController = registry->InformationTextController;
  }
}

// The close callback comes from the base arguments and is taken for any kind of popup arguments.
// The two claim callbacks are taken only when the dynamic type matches; otherwise they keep their
// former value.
void WheelOfFortunePopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  if (!popupArgs) return;
  _onClose = popupArgs->OnPopupClose;
  if (auto* args = dynamic_cast<WheelOfFortunePopupArgs*>(popupArgs.get())) {
    _onStart = args->OnClaimWheelOfFortuneRewardStart;
    _onSuccess = args->OnClaimWheelOfFortuneRewardSuccess;
  }
}

// Puts the popup in its free-spin state and clears what an earlier run left. The two subscriptions
// made here are undone in `OnDestroy` with the same object and methods, so a change to one list
// needs the same change in the other.
void WheelOfFortunePopup::Start() {
  _isSpinWithAd = false;
  _rewardedWatched = false;
  _earnedWheelOfFortuneRewardIndex = 0;
  _earnedWheelOfFortuneReward = WheelOfFortuneReward{};
  ArrangeAppropriateUI(true);
  if (WheelOfFortuneSpinController* spin = _sceneReferences._wheelOfFortuneSpinController.Get()) {
    spin->OnSpinStart.Subscribe(this, &WheelOfFortunePopup::OnSpinStart);
    spin->OnSpinEnd.Subscribe(this, &WheelOfFortunePopup::OnSpinEnd);
  }
}

// Ends whatever could still call into this object: the pulse tween, the spin events and the video
// events. The pending claim is settled last, with an empty reward, because the player never
// collected.
void WheelOfFortunePopup::OnDestroy() {
  _stopTextPulse.Kill();
  if (WheelOfFortuneSpinController* spin = _sceneReferences._wheelOfFortuneSpinController.Get()) {
    spin->OnSpinStart.Unsubscribe(this, &WheelOfFortunePopup::OnSpinStart);
    spin->OnSpinEnd.Unsubscribe(this, &WheelOfFortunePopup::OnSpinEnd);
  }
  StopListeningToVideo();
  // A start without its success (the popup went while a claim waited): the menu thaws its bars.
  if (_startPending) {
    _startPending = false;
    VexoActionExtension::SafeInvoke(_onSuccess, WheelOfFortuneReward{});
  }
}

// Drops the reward panel at once, without the fade of `HideRewardPanel`, as soon as the popup
// begins to hide.
void WheelOfFortunePopup::OnPopupHideStarted() {
  if (engine::CanvasGroup* panel = _sceneReferences._rewardPanelCanvasGroup.Get()) {
    panel->GetGameObject()->SetActive(false);
  }
}

// Counts as closed when the object is missing, inactive anywhere up its hierarchy, or already
// marked closed by the base class. The claim answer relies on this to leave a dismissed popup
// alone.
bool WheelOfFortunePopup::IsPopupClosed() const {
  const engine::GameObject* go = GetGameObject();
  return go == nullptr || !go->ActiveInHierarchy() || IsPopupAlreadyClosed();
}

// Hides every state's controls, then gives the stop button back the sprite, text color and
// interactability that `OnStopButtonClicked` took away. Without that second part the video spin
// would start with a dead, inactive-looking stop button.
void WheelOfFortunePopup::ResetUI() {
  if (engine::CanvasGroup* panel = _sceneReferences._rewardPanelCanvasGroup.Get()) {
    panel->GetGameObject()->SetActive(false);
  }
  SetShown(_sceneReferences._closeButton, false);
  SetShown(_sceneReferences._freeSpinButton, false);
  SetShown(_sceneReferences._spinWithAdButton, false);
  SetShown(_sceneReferences._stopButton, false);
  SetShown(_sceneReferences._preloader, false);
  SetInteractable(_sceneReferences._freeSpinButton, true);
  SetInteractable(_sceneReferences._spinWithAdButton, true);
  SetInteractable(_sceneReferences._stopButton, true);
  if (engine::Image* background = _sceneReferences._stopButtonBackgroundImage.Get()) {
    background->SetSprite(_sceneReferences._stopButtonActiveSprite);
  }
  if (engine::Text* text = _sceneReferences._stopButtonText.Get()) {
    text->SetColor(_sceneReferences._stopButtonActiveTextColor);
  }
}

void WheelOfFortunePopup::ArrangeAppropriateUI(bool isDailySpin) {
  ResetUI();
  if (isDailySpin) {
    SetShown(_sceneReferences._freeSpinButton, true);
  } else {
    SetShown(_sceneReferences._closeButton, true);
    SetShown(_sceneReferences._spinWithAdButton, true);
    // `ResetUI` makes the button interactable but leaves its icon and small preloader as they
    // were, so a dimmed waiting look is cleared here.
    SetSpinWithAdButtonReady();
  }
}

// Blocks the collect, free spin and stop buttons while a claim is on its way, and releases them
// with the answer. The video button isn't touched; it has its own ready and waiting looks.
void WheelOfFortunePopup::SetPreloader(bool waiting) {
  SetShown(_sceneReferences._preloader, waiting);
  SetInteractable(_sceneReferences._collectButton, !waiting);
  SetInteractable(_sceneReferences._freeSpinButton, !waiting);
  SetInteractable(_sceneReferences._stopButton, !waiting);
}

void WheelOfFortunePopup::SetSpinWithAdButtonReady() {
  SetInteractable(_sceneReferences._spinWithAdButton, true);
  if (engine::Image* icon = _sceneReferences._spinWithAdIconImage.Get())
    icon->SetColor(engine::Color::FromBytes(255, 255, 255, 255));
  SetShown(_sceneReferences._spinWithAdPreloader, false);
}

void WheelOfFortunePopup::SetSpinWithAdButtonWaiting() {
  SetInteractable(_sceneReferences._spinWithAdButton, false);
  if (engine::Image* icon = _sceneReferences._spinWithAdIconImage.Get()) {
    icon->SetColor(engine::Color::FromBytes(255, 255, 255, 160));
  }
  SetShown(_sceneReferences._spinWithAdPreloader, true);
}

// Index and reward are set as a pair, since the wheel is sent to the index while the claim and the
// panel use the reward. Without a controller the pair is index 0 and an empty reward.
void WheelOfFortunePopup::PickReward() {
  const WheelOfFortuneController* wheel = _wheelOfFortuneController.Get();
  _earnedWheelOfFortuneRewardIndex = wheel != nullptr ? wheel->GetRandomWheelOfFortuneRewardIndex() : 0;
  _earnedWheelOfFortuneReward = wheel != nullptr
                                    ? wheel->GetAppropriateWheelOfFortuneReward(_earnedWheelOfFortuneRewardIndex)
                                    : WheelOfFortuneReward{};
}

// Covers both phases of a spin, turning and slowing down. The two spin buttons drop taps during
// them, because a new pick would replace the reward of the spin still running.
static bool IsSpinBusy(const WheelOfFortuneSpinController* spin) {
  return spin != nullptr && (spin->IsSpinning || spin->IsStopping);
}

void WheelOfFortunePopup::OnFreeSpinButtonClicked() {
  if (IsSpinBusy(_sceneReferences._wheelOfFortuneSpinController.Get())) return;
  PlayClickButtonAudio();
  NetworkController* network = _networkController.Get();
  WheelOfFortuneController* wheel = _wheelOfFortuneController.Get();
  // These checks come before the preloader and `_onStart`, so a tap that fails here has no claim
  // to settle and no button to release.
  if (network == nullptr || wheel == nullptr || !network->IsNetworkConnected()) {
    CloseWithMessage();
    return;
  }
  SetPreloader(true);
  PickReward();
  // Set before the callback and the request, so that if the popup is destroyed while waiting,
  // `OnDestroy` still sends the matching success.
  _startPending = true;
  VexoActionExtension::SafeInvoke(_onStart, _earnedWheelOfFortuneReward);
  // The answer may arrive after the popup is destroyed. The lambda therefore holds a reference and
  // not `this`, and does nothing once `Get()` returns null.
  engine::Ref<WheelOfFortunePopup> self(this);
  wheel->ClaimWheelOfFortune(_earnedWheelOfFortuneReward,
                             [self](ReturnCodes code, const ClaimWheelOfFortuneResponseDTO&) {
                               if (WheelOfFortunePopup* popup = self.Get()) {
                                 popup->OnClaimWheelOfFortune(static_cast<std::int32_t>(code));
                               }
                             });
}

// Closes this popup and opens the message from the close callback, so the two don't overlap. The
// callback captures references to the controllers and nothing of the popup, which is on its way
// out by then.
void WheelOfFortunePopup::CloseWithMessage() {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<NetworkController> network = _networkController;
  engine::Ref<PopupController> popupsRef(popups);
  popups->CloseActivePopup(false, [network, popupsRef] {
    PopupController* controller = popupsRef.Get();
    if (controller == nullptr) return;
    const NetworkController* net = network.Get();
    // The connection is read again when the callback runs, not taken from the tap. A tap made
    // offline shows the server text if the network is back by then, and a tap that failed for want
    // of a wheel controller while online shows it too.
    const bool connected = net != nullptr && net->IsNetworkConnected();
    controller->ShowMessagePopup(
        std::make_shared<MessagePopupArgs>(connected ? kServerFailText : kNoNetworkText, nullptr, nullptr));
  });
}

void WheelOfFortunePopup::OnClaimWheelOfFortune(std::int32_t code) {
  const bool closed = IsPopupClosed();
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("Wheel Of Fortune Claim Response. Return Code: " + ToString(static_cast<ReturnCodes>(code)) +
                 " - Is Popup Closed: " + (closed ? "True" : "False"),
             typeid(WheelOfFortunePopup), SupportLogType::INFO);
  }
  // Returns with `_startPending` still set; `OnDestroy` then reports the empty success. The log
  // line above is written for a closed popup as well, so late answers can be traced.
  if (closed) return;
  SetPreloader(false);
  if (code != static_cast<std::int32_t>(ReturnCodes::OK)) {
    // Cleared before the success call, so `OnDestroy` doesn't send a second one when the popup
    // closes just below.
    _startPending = false;
    VexoActionExtension::SafeInvoke(_onSuccess, WheelOfFortuneReward{});
    ClosePopup(true, _onClose);
    return;
  }
  if (WheelOfFortuneSpinController* spin = _sceneReferences._wheelOfFortuneSpinController.Get()) {
    spin->SpinWheelOfFortune(_earnedWheelOfFortuneRewardIndex);
  }
}

void WheelOfFortunePopup::OnSpinWithAdButtonClicked() {
  if (IsSpinBusy(_sceneReferences._wheelOfFortuneSpinController.Get())) return;
  PlayClickButtonAudio();
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr || !ads->IsRewardedVideoLoaded()) {
    if (InformationTextController* info = _informationTextController.Get()) {
      info->ShowInfoText(kNoFillText, -80.0f, 30.0f, false);
    }
    return;
  }
  // Removes leftover subscriptions and the old watched flag before listening anew. Otherwise one
  // close could be handled twice, or an earlier video could pay for this one.
  StopListeningToVideo();
  _rewardedWatched = false;
  ads->ListenToRewardedVideo(this, &WheelOfFortunePopup::OnRewardedAdRewarded, &WheelOfFortunePopup::OnRewardedAdClosed,
                             &WheelOfFortunePopup::OnRewardedAdFailed);
  // Set before the video is shown, so a callback that fires during `ShowRewardedVideo` can already
  // unsubscribe.
  _listeningToVideo = true;
  ads->ShowRewardedVideo(kPlacement);
}

void WheelOfFortunePopup::StopListeningToVideo() {
  if (!_listeningToVideo) return;
  _listeningToVideo = false;
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->StopListeningToRewardedVideo(this, &WheelOfFortunePopup::OnRewardedAdRewarded,
                                      &WheelOfFortunePopup::OnRewardedAdClosed,
                                      &WheelOfFortunePopup::OnRewardedAdFailed);
  }
}

// Only notes that the reward came; the spin waits for the close event, so the wheel doesn't turn
// behind the video. Just this one event is unsubscribed, and `_listeningToVideo` stays true
// because close and failure are still awaited.
void WheelOfFortunePopup::OnRewardedAdRewarded() {
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->OnRewardedAdRewarded.Unsubscribe(this, &WheelOfFortunePopup::OnRewardedAdRewarded);
  }
  _rewardedWatched = true;
}

void WheelOfFortunePopup::OnRewardedAdFailed() {
  StopListeningToVideo();
  _rewardedWatched = false;
  SetSpinWithAdButtonReady();
}

// Decides whether the video earned a spin. It unsubscribes first, so one video gives at most one
// spin.
void WheelOfFortunePopup::OnRewardedAdClosed() {
  StopListeningToVideo();
  const AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time = _timeController.Get();
  // The fallback for a video whose reward event didn't come: the time it stayed open can pay
  // instead. If the clock or the ad controller is missing this is false, and only the reward event
  // counts.
  const bool openLongEnough =
      time != nullptr && ads != nullptr && ads->WasRewardedOpenLongEnough(time->GetClientUTCTimestamp());
  if (!_rewardedWatched && !openLongEnough) {
    SetSpinWithAdButtonReady();
    return;
  }
  // From here on collect closes the popup instead of offering another video; only `Start` sets
  // this back to false.
  _isSpinWithAd = true;
  PickReward();
  _startPending = true;
  VexoActionExtension::SafeInvoke(_onStart, _earnedWheelOfFortuneReward);
  // Granted before the wheel turns and without waiting for an answer, so a popup closed in the
  // middle of the spin doesn't cost the player the prize.
  if (WheelOfFortuneController* wheel = _wheelOfFortuneController.Get()) {
    wheel->ClaimWheelOfFortuneReward(_earnedWheelOfFortuneReward);
  }
  if (WheelOfFortuneSpinController* spin = _sceneReferences._wheelOfFortuneSpinController.Get()) {
    spin->SpinWheelOfFortune(_earnedWheelOfFortuneRewardIndex);
  }
}

void WheelOfFortunePopup::OnStopButtonClicked() {
  WheelOfFortuneSpinController* spin = _sceneReferences._wheelOfFortuneSpinController.Get();
  // Accepts one stop per spin: before the wheel turns there is nothing to stop, and once it is
  // slowing its target is already chosen.
  if (spin == nullptr || !spin->IsSpinning || spin->IsStopping) return;
  PlayClickButtonAudio();
  StopStopTextPulse(true);
  SetInteractable(_sceneReferences._stopButton, false);
  if (engine::Image* background = _sceneReferences._stopButtonBackgroundImage.Get()) {
    background->SetSprite(_sceneReferences._stopButtonInactiveSprite);
  }
  if (engine::Text* text = _sceneReferences._stopButtonText.Get()) {
    text->SetColor(_sceneReferences._stopButtonInactiveTextColor);
  }
  spin->StopWheelOfFortune();
}

void WheelOfFortunePopup::StopStopTextPulse(bool complete) { _stopTextPulse.Kill(complete); }

void WheelOfFortunePopup::OnSpinStart() {
  SetShown(_sceneReferences._closeButton, false);
  SetShown(_sceneReferences._freeSpinButton, false);
  SetShown(_sceneReferences._stopButton, true);
  // The old pulse is killed and the scale put back to 1 before a new one starts; otherwise a
  // second spin would pulse from whatever size the text was left at. The tween grows the text to
  // 1.06 in one second and shrinks it back in the next, endlessly, in unscaled time.
  _stopTextPulse.Kill();
  if (engine::Text* text = _sceneReferences._stopButtonText.Get()) {
    text->GetTransform()->SetLocalScale(engine::Vec3(1.0f));
    _stopTextPulse = engine::Tween::Scale(text->GetTransform(), 1.06f, 1.0f)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Yoyo)
                         .SetUpdate(engine::UpdateType::Unscaled)
                         .SetLink(this);
  }
}

void WheelOfFortunePopup::OnSpinEnd(std::int32_t index) {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("Wheel Of Fortune Spin End! Reward Index -> " + std::to_string(index), typeid(WheelOfFortunePopup),
             SupportLogType::INFO);
  }
  ShowReward();
}

// Fills and reveals the reward panel in two steps. First all rows are hidden and those with a
// positive amount are switched on, so a slice may show several rows or none. Then the panel fades
// in over 0.2 s, and its completion pops in the rows and the collect button over another 0.2 s, so
// collect can't be tapped during the fade.
void WheelOfFortunePopup::ShowReward() {
  const WheelOfFortuneReward& reward = _earnedWheelOfFortuneReward;
  SetShown(_sceneReferences._rewardsHolder, false);
  SetShown(_sceneReferences._goldReward, false);
  SetShown(_sceneReferences._infiniteLifeReward, false);
  SetShown(_sceneReferences._powerUpReward, false);
  SetShown(_sceneReferences._collectButton, false);
  SetInteractable(_sceneReferences._collectButton, true);
  SetShown(_sceneReferences._rewardParticle, false);
  if (engine::RectTransform* holder = _sceneReferences._rewardsHolder.Get()) holder->SetLocalScale(engine::Vec3(1.0f));
  if (reward.GoldRewardAmount > 0) {
    SetShown(_sceneReferences._goldReward, true);
    if (engine::Text* text = _sceneReferences._goldRewardText.Get()) {
      text->SetText("+" + std::to_string(reward.GoldRewardAmount));
    }
  }
  if (reward.InfiniteLifeRewardMinutes > 0) {
    SetShown(_sceneReferences._infiniteLifeReward, true);
    if (engine::Text* text = _sceneReferences._infiniteLifeRewardText.Get()) {
      // The formatter is given seconds, so 30 minutes go in as 1800.
      text->SetText(TimeController::GetPrettyTimeText(reward.InfiniteLifeRewardMinutes * 60, false));
    }
  }
  if (reward.PowerUpReward.powerUpAmount > 0) {
    SetShown(_sceneReferences._powerUpReward, true);
    if (engine::Text* text = _sceneReferences._powerUpRewardText.Get()) {
      text->SetText("+" + std::to_string(reward.PowerUpReward.powerUpAmount));
    }
    const PowerUpController* powerUps = _powerUpController.Get();
    if (engine::Image* image = _sceneReferences._powerUpRewardImage.Get(); image != nullptr && powerUps != nullptr) {
      if (auto config = powerUps->GetAppropriatePowerUpConfigFromType(reward.PowerUpReward.powerUpType)) {
        image->SetSprite(config->PowerUpSpriteBig);
      }
    }
  }
  engine::CanvasGroup* panel = _sceneReferences._rewardPanelCanvasGroup.Get();
  if (panel == nullptr) return;
  // Made transparent before it is activated, so it doesn't flash at full opacity for a frame.
  panel->SetAlpha(0.0f);
  panel->GetGameObject()->SetActive(true);
  engine::Ref<WheelOfFortunePopup> self(this);
  engine::Tween::To(
      panel, [panel] { return panel->GetAlpha(); }, [panel](float a) { panel->SetAlpha(a); }, 1.0f, 0.2f)
      .SetEase(engine::Ease::InQuad)
      .SetUpdate(engine::UpdateType::Unscaled)
      .SetLink(this)
      .OnComplete([self] {
        WheelOfFortunePopup* popup = self.Get();
        if (popup == nullptr) return;
        SceneReferences& r = popup->_sceneReferences;
        SetShown(r._rewardParticle, true);
        if (engine::RectTransform* holder = r._rewardsHolder.Get()) {
          // Shrunk before activation for the same reason: the holder would otherwise appear at
          // full size and then jump to small.
          holder->SetLocalScale(engine::Vec3(0.01f));
          holder->GetGameObject()->SetActive(true);
          engine::Tween::Scale(holder, 1.0f, 0.2f)
              .SetEase(engine::Ease::OutBack)
              .SetUpdate(engine::UpdateType::Unscaled)
              .SetLink(popup);
        }
        if (engine::Button* collect = r._collectButton.Get()) {
          collect->GetTransform()->SetLocalScale(engine::Vec3(0.01f));
          collect->GetGameObject()->SetActive(true);
          // The button's resting scale is 0.35, not 1, unlike the holder's.
          engine::Tween::Scale(collect->GetTransform(), 0.35f, 0.2f)
              .SetEase(engine::Ease::OutBack)
              .SetUpdate(engine::UpdateType::Unscaled)
              .SetLink(popup);
        }
      });
}

// The panel is deactivated in the completion callback, since doing it earlier would cut the fade
// short.
void WheelOfFortunePopup::HideRewardPanel() {
  engine::CanvasGroup* panel = _sceneReferences._rewardPanelCanvasGroup.Get();
  if (panel == nullptr) return;
  engine::Ref<engine::CanvasGroup> panelRef(panel);
  engine::Tween::To(
      panel, [panel] { return panel->GetAlpha(); }, [panel](float a) { panel->SetAlpha(a); }, 0.0f, 0.2f)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::UpdateType::Unscaled)
      .SetLink(this)
      .OnComplete([panelRef] {
        if (engine::CanvasGroup* p = panelRef.Get()) p->GetGameObject()->SetActive(false);
      });
}

// Closes the claim with the picked reward. The prize was granted before the wheel turned, so this
// call reports it and does not grant it. After a free spin the popup moves to the video state,
// whose `ResetUI` also hides the reward panel.
void WheelOfFortunePopup::OnCollectButtonClicked() {
  PlayClickButtonAudio();
  _startPending = false;
  VexoActionExtension::SafeInvoke(_onSuccess, _earnedWheelOfFortuneReward);
  if (_isSpinWithAd) {
    ClosePopup(true, _onClose);
  } else {
    ArrangeAppropriateUI(false);
  }
}

void WheelOfFortunePopup::OnCloseButtonClicked() {
  // Before the free spin the close button is hidden, and the back key does nothing either.
  if (!IsShown(_sceneReferences._closeButton)) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

// Stops the wait in progress first, so at most one runs; the replaced wait's action isn't called.
void WheelOfFortunePopup::StartWaitForRewardedVideo(std::function<void()> action) {
  StopWaitForRewardedVideo();
  _waitForVideoRoutine = StartCoroutine(WaitForRewardedVideoRoutine(std::move(action)));
}

void WheelOfFortunePopup::StopWaitForRewardedVideo() { StopCoroutine(_waitForVideoRoutine); }

// Looks happen at 0, 1, 2 and up to 6 seconds. A video found ready on the third look runs the
// action after 2 seconds; with none ready it runs after 6. The action is a by-value parameter, so
// it lives in the coroutine's frame across the waits.
engine::Routine WheelOfFortunePopup::WaitForRewardedVideoRoutine(std::function<void()> action) {
  // The first look, then up to six more, one real second apart.
  for (int look = 0; look <= 6; ++look) {
    if (look > 0) co_await engine::WaitForSecondsRealtime{1.0};
    const AdvertisementController* ads = _advertisementController.Get();
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) break;
  }
  VexoActionExtension::SafeInvoke(action);
}

}  // namespace orvane
