/*
 * Runs the popup that pays out the stars of a level, either as they are or multiplied after a
 * rewarded video. ArrangePopup takes the arguments and starts the indicator, whose position sets
 * _claimMultiplier on every update until a claim stops it. The plain claim pays and closes at
 * once. The multiplied claim fixes the amounts, listens to the video's events and, once the video
 * has closed with a reward, lets CollectStarsRoutine fly the extra stars before paying and
 * closing. _subscribedToVideo and _flyingStars carry the state between these steps, so each start
 * needs its matching end.
 */
#include "game/rewards/StarPopup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/levels/LevelStatistics.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/UserController.h"
#include "game/rewards/StarPopupArgs.h"

namespace orvane {
namespace {

// Limits the icons, not the stars: a larger amount is shared out among these icons.
constexpr int kMaxFlyingStars = 15;

std::string MultiplierText(int multiplier) { return "x" + std::to_string(multiplier); }

}  // namespace

int StarPopup::ClaimMultiplierAt(float x) {
  if (x > 555.0f) return 2;
  if (x > 368.0f) return 3;
  if (x > 138.0f) return 4;
  if (x > -142.0f) return 5;
  if (x > -372.0f) return 4;
  if (x > -555.0f) return 3;
  return 2;
}

// Without a registry the references stay empty, which is why the methods below test a controller
// before they use it.
void StarPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _configController = registry->ConfigController;
    _advertisementController = registry->AdvertisementController;
    _audioController = registry->AudioController;
    _informationTextController = registry->InformationTextController;
    _timeController = registry->TimeController;
    _supportLogController = registry->SupportLogController;
  }
}

// Ends what could still call into the popup after its destruction: the video events and the
// endless indicator tween.
void StarPopup::OnDestroy() {
  UnsubscribeRewardedVideoEvents();
  _gamificationSequence.Kill();
}

void StarPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // The cast yields null both for missing arguments and for arguments of another type; the popup
  // then keeps its previous state.
  auto* args = dynamic_cast<StarPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _starCount = args->StarCount;
  _onClaimX1 = args->OnClaimX1;
  _onClaimX3 = args->OnClaimX3;
  _onClose = args->OnPopupClose;
  // This value stays in force if there is no indicator to swing, because StartGamificationSequence
  // then returns before it sets one.
  _claimMultiplier = 2;
  if (engine::Text* stars = _sceneReferences._starCountText.Get()) stars->SetText(std::to_string(_starCount));
  if (engine::Text* multiplier = _sceneReferences._claimMultiplierText.Get()) {
    multiplier->SetText(MultiplierText(_claimMultiplier));
  }
  StartGamificationSequence();
}

void StarPopup::StartGamificationSequence() {
  // Two sequences on the same indicator would fight over its position, so a running one ends
  // first.
  StopGamificationSequence();
  engine::RectTransform* indicator = _sceneReferences._gamificationIndicatorRectTransform.Get();
  if (indicator == nullptr) return;
  indicator->SetAnchoredPosition({kIndicatorRightX, kIndicatorY});
  // The multiplier follows the indicator from where it starts.
  _claimMultiplier = ClaimMultiplierAt(kIndicatorRightX);
  if (engine::Text* text = _sceneReferences._claimMultiplierText.Get()) text->SetText(MultiplierText(_claimMultiplier));
  const ConfigController* config = _configController.Get();
  // One swing there and back takes two legs: 4 seconds in the slow variant, 1.6 otherwise. A
  // missing config means the fast one.
  const float leg = config != nullptr && config->SlowStarGamificationABStatus == 1 ? 2.0f : 0.8f;
  // The update callback holds this reference instead of a bare pointer, so it can notice that the
  // popup is gone.
  engine::Ref<StarPopup> self(this);
  _gamificationSequence = engine::Tween::Sequence();
  // The second leg ends where the first begins, so restarting the loop causes no visible jump.
  _gamificationSequence
      .Append(engine::Tween::AnchorPosX(indicator, -kIndicatorRightX, leg).SetEase(engine::Ease::InOutSine))
      .Append(engine::Tween::AnchorPosX(indicator, kIndicatorRightX, leg).SetEase(engine::Ease::InOutSine))
      .SetLoops(-1, engine::LoopType::Restart)
      .SetLink(this)
      .OnUpdate([self] {
        StarPopup* popup = self.Get();
        if (popup == nullptr) return;
        const engine::RectTransform* moving = popup->_sceneReferences._gamificationIndicatorRectTransform.Get();
        if (moving == nullptr) return;
        // Reads the real position, not the elapsed time, so easing and leg length cannot make the
        // multiplier disagree with the picture.
        popup->_claimMultiplier = ClaimMultiplierAt(moving->GetAnchoredPosition().x);
        if (engine::Text* text = popup->_sceneReferences._claimMultiplierText.Get()) {
          text->SetText(MultiplierText(popup->_claimMultiplier));
        }
      });
}

// _claimMultiplier keeps the value of the last update, and that is what a claim pays. This is also
// called before a first sequence exists.
void StarPopup::StopGamificationSequence() { _gamificationSequence.Kill(); }

void StarPopup::SetButtonsInteractable(bool interactable) {
  for (const auto* button :
       {&_sceneReferences._claimX1Button, &_sceneReferences._claimX3Button, &_sceneReferences._continueButton}) {
    if (engine::Button* b = button->Get()) b->SetInteractable(interactable);
  }
}

// Serves both the plain claim and the continue button. The buttons are switched off before
// anything else is triggered, so a second click cannot pay twice.
void StarPopup::OnClaimX1StarButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  SetButtonsInteractable(false);
  UserController* user = _userController.Get();
  LevelStatistics::SendLevelEvent("claim", user != nullptr ? user->GetUserLevel() : 0);
  StopGamificationSequence();
  VexoActionExtension::SafeInvoke(_onClaimX1, 1);
  if (user != nullptr) {
    // Taking the stars without a video raises the tier by one, up to the maximum, where it stays.
    user->SetStarClaimMultiplierTier(std::min(user->GetStarClaimMultiplierTier() + 1, kMaxStarClaimMultiplierTier));
  }
  ClosePopup(true, _onClose);
  if (AdvertisementController* ads = _advertisementController.Get()) ads->ShowInterstitial(kInterstitialPlacement);
}

// A click is ignored when the popup is closed, while a video is being listened to and while stars
// are flying; otherwise one popup could pay more than once.
void StarPopup::OnClaimX3StarButtonClicked() {
  if (IsPopupAlreadyClosed() || _subscribedToVideo || IsCollectingStars()) return;
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("OnClaimX3StarButtonClicked", typeid(StarPopup), SupportLogType::INFO);
  }
  PlayClickButtonAudio();
  const UserController* user = _userController.Get();
  LevelStatistics::SendLevelEvent("double", user != nullptr ? user->GetUserLevel() : 0);
  StopGamificationSequence();
  // The amounts are fixed here, after the indicator has stopped. With 12 stars at x4 the total is
  // 48 and the difference, which the flying stars stand for, is 36.
  _starCountX3 = _starCount * _claimMultiplier;
  _starCountDiff = _starCountX3 - _starCount;
  AdvertisementController* ads = _advertisementController.Get();
  // With no video ready the player only sees a message, and the popup stays open with its buttons
  // enabled.
  if (ads == nullptr || !ads->IsRewardedVideoLoaded()) {
    if (InformationTextController* info = _informationTextController.Get()) {
      info->ShowInfoText(AdvertisementController::kNoFillText, -80.0f, 30.0f, false);
    }
    return;
  }
  SetButtonsInteractable(false);
  // Cleared before the video is shown, so that an earlier result cannot count for this one.
  // Subscribing also comes before showing, so that no event is missed.
  _rewardedWatched = false;
  SubscribeRewardedVideoEvents();
  ads->ShowRewardedVideo(kRewardedVideoPlacement);
}

void StarPopup::SubscribeRewardedVideoEvents() {
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr) return;
  ads->ListenToRewardedVideo(this, &StarPopup::OnRewardedAdRewarded, &StarPopup::OnRewardedAdClosed,
                             &StarPopup::OnRewardedAdFailed);
  // Set only after a real subscription; it blocks further video claims and tells the unsubscribing
  // method that there is work to do.
  _subscribedToVideo = true;
}

// Failure, closing and destruction all end up here, so repeated calls must do nothing. The flag is
// cleared even if the controller has gone, or the popup would go on refusing video claims.
void StarPopup::UnsubscribeRewardedVideoEvents() {
  if (!_subscribedToVideo) return;
  _subscribedToVideo = false;
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr) return;
  ads->StopListeningToRewardedVideo(this, &StarPopup::OnRewardedAdRewarded, &StarPopup::OnRewardedAdClosed,
                                    &StarPopup::OnRewardedAdFailed);
}

// Only notes the reward and drops this one event. The payout waits for OnRewardedAdClosed, whose
// subscription stays in place.
void StarPopup::OnRewardedAdRewarded() {
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->OnRewardedAdRewarded.Unsubscribe(this, &StarPopup::OnRewardedAdRewarded);
  }
  _rewardedWatched = true;
}

void StarPopup::OnRewardedAdFailed() {
  UnsubscribeRewardedVideoEvents();
  _rewardedWatched = false;
  SetButtonsInteractable(true);
}

void StarPopup::OnRewardedAdClosed() {
  UnsubscribeRewardedVideoEvents();
  const AdvertisementController* ads = _advertisementController.Get();
  // Either the reward event or a long enough opening time earns the stars, so a missing event
  // alone does not cost the player the reward. If the controller is gone, the time test counts as
  // passed.
  const bool longEnough = ads == nullptr || ads->WasRewardedOpenLongEnough(std::int64_t{Now()});
  // Nothing was earned: the player gets the buttons and a swinging indicator back and may choose
  // again.
  if (!_rewardedWatched && !longEnough) {
    SetButtonsInteractable(true);
    StartGamificationSequence();
    return;
  }
  if (_collectStarsCoroutine.IsRunning()) StopCoroutine(_collectStarsCoroutine);
  _collectStarsCoroutine = StartCoroutine(CollectStarsRoutine(_starCountDiff));
}

// Flies the icons one after another, counts the shown number up as they land, then waits for the
// last one before paying. An amount of zero flies nothing but still reaches the payout.
engine::Routine StarPopup::CollectStarsRoutine(std::int32_t count) {
  if (AudioController* audio = _audioController.Get()) audio->ResetStarCollectPitch();
  _flyingStars = 0;
  // For 36 extra stars this gives 15 icons worth floor(36 / 15) = 2 each. They add 30, and the
  // missing 6 appear when the exact total is written at the end.
  const int icons = std::clamp(count, 0, kMaxFlyingStars);
  // Each icon adds the whole part of its share; no icon, no share.
  const int perIcon =
      icons > 0 ? static_cast<int>(std::floor(static_cast<float>(count) / static_cast<float>(icons))) : 0;
  _shownStarCount = _starCount;
  engine::RectTransform* starIcon = _sceneReferences._starIconRectTransform.Get();
  // The resting scale is read before any shake starts, so that each landing can return to it.
  const engine::Vec3 iconScale = starIcon != nullptr ? starIcon->GetLocalScale() : engine::Vec3(1.0f);
  engine::Ref<StarPopup> self(this);
  for (int i = 0; i < icons; ++i) {
    // The first icon leaves at once and the others 0.05 seconds apart, so 15 icons need about 0.7
    // seconds to launch.
    if (i > 0) co_await engine::WaitForSecondsRealtime{0.05};
    // Looked up again on each pass, because these objects may have disappeared during the wait.
    engine::RectTransform* container = _sceneReferences._collectStarItemContainer.Get();
    engine::RectTransform* reference = _sceneReferences._collectStarReferenceTransform.Get();
    engine::RectTransform* target = _sceneReferences._starIconRectTransform.Get();
    // An icon that cannot fly still adds its share, so the following landings show the right
    // number.
    if (container == nullptr || reference == nullptr || target == nullptr ||
        _sceneReferences._collectStarItemPrefab.empty()) {
      _shownStarCount += perIcon;
      continue;
    }
    engine::GameObject* star = engine::ObjectPool::Current().Spawn(
        _sceneReferences._collectStarItemPrefab, reference->GetPosition(), engine::kQuatIdentity, container);
    if (star == nullptr) {
      _shownStarCount += perIcon;
      continue;
    }
    engine::Transform* starTransform = star->GetTransform();
    // The reference's world position is converted into the container's space, then scattered by up
    // to 40 units on both axes.
    const engine::Vec3 start =
        container->InverseTransformPoint(reference->GetPosition()) +
        engine::Vec3(engine::Random::Range(-40.0f, 40.0f), engine::Random::Range(-40.0f, 40.0f), 0.0f);
    starTransform->SetLocalPosition(start);
    starTransform->SetLocalScale(engine::Vec3(0.0f));
    // Raised at launch and lowered at landing; the wait after the loop depends on this balance.
    ++_flyingStars;
    engine::Ref<engine::GameObject> starRef(star);
    engine::Sequence flight = engine::Tween::Sequence();
    // Growing for 0.2 and shrinking for 0.6 seconds together last as long as the 0.8 second move
    // inserted at time zero. Unscaled time keeps the flight in step with the realtime waits, even
    // when the game is paused.
    flight.Append(engine::Tween::Scale(starTransform, 1.6f, 0.2f))
        .Append(engine::Tween::Scale(starTransform, 1.2f, 0.6f))
        .Insert(0.0f, engine::Tween::Move(starTransform, target->GetPosition(), 0.8f).SetEase(engine::Ease::InBack))
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetLink(this)
        .OnComplete([self, starRef, perIcon, iconScale] {
          // The star goes back to the pool before the popup is checked, so it is returned even if
          // the popup no longer exists.
          if (engine::GameObject* arrived = starRef.Get()) engine::ObjectPool::Current().Despawn(arrived);
          StarPopup* popup = self.Get();
          if (popup == nullptr) return;
          --popup->_flyingStars;
          if (engine::RectTransform* icon = popup->_sceneReferences._starIconRectTransform.Get()) {
            // Landings can follow each other faster than the 0.2 second shake. Without ending the
            // old shake and restoring the scale, the icon could keep a distorted size.
            engine::Tween::KillTweensOf(icon);
            icon->SetLocalScale(iconScale);
            engine::Tween::ShakeScale(icon, 0.2f, 0.3f, 10, 90.0f, true).SetUpdate(engine::UpdateType::Unscaled);
          }
          popup->_shownStarCount += perIcon;
          if (engine::Text* text = popup->_sceneReferences._starCountText.Get()) {
            text->SetText(std::to_string(popup->_shownStarCount));
          }
          if (AudioController* audio = popup->_audioController.Get()) audio->PlayStarCollectSound();
        });
  }
  co_await engine::WaitUntil{[this] { return _flyingStars <= 0; }};
  // Replaces the counted number by the exact total, which covers the remainder lost in rounding
  // down.
  if (engine::Text* text = _sceneReferences._starCountText.Get()) text->SetText(std::to_string(_starCountX3));
  co_await engine::WaitForSecondsRealtime{0.3};
  OnStarsCollected();
}

void StarPopup::OnStarsCollected() {
  // The callback receives the multiplier, not the number of stars, and runs before the popup
  // closes.
  VexoActionExtension::SafeInvoke(_onClaimX3, _claimMultiplier);
  ClosePopup(true, _onClose);
}

// A new wait replaces a running one, whose callback is then not called by that routine.
void StarPopup::StartWaitForRewardedVideo(std::function<void()> onCompleted) {
  if (_waitForRewardedVideoCoroutine.IsRunning()) StopCoroutine(_waitForRewardedVideoCoroutine);
  _waitForRewardedVideoCoroutine = StartCoroutine(WaitForRewardedVideoRoutine(std::move(onCompleted)));
}

// Checks up to seven times, one second apart, so it waits six seconds at most. The callback runs
// in either case and has to find out for itself whether a video is loaded.
engine::Routine StarPopup::WaitForRewardedVideoRoutine(std::function<void()> onCompleted) {
  for (int check = 0; check < 7; ++check) {
    const AdvertisementController* ads = _advertisementController.Get();
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) break;
    // The last check ends the loop here, as another second of waiting would not be followed by a
    // check.
    if (check == 6) break;
    co_await engine::WaitForSecondsRealtime{1.0};
  }
  VexoActionExtension::SafeInvoke(onCompleted);
}

// Affects only the video claim: when off, its icon fades to alpha 160 and the preloader appears.
void StarPopup::SetAdButtonInteractable(bool interactable) {
  if (engine::Button* button = _sceneReferences._claimX3Button.Get()) button->SetInteractable(interactable);
  if (engine::Image* image = _sceneReferences._rewardedImage.Get()) {
    image->SetColor(engine::Color::FromBytes(255, 255, 255, interactable ? 255 : 160));
  }
  if (engine::GameObject* preloader = _sceneReferences._preloader.Get()) preloader->SetActive(!interactable);
}

// Returns 0 when there is no time controller.
std::int32_t StarPopup::Now() const {
  const TimeController* time = _timeController.Get();
  return time != nullptr ? time->GetClientUTCTimestamp() : 0;
}

}  // namespace orvane
