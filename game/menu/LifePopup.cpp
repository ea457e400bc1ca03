/*
 * Offers lives for a rewarded video or for gold, and closes itself once the player no longer needs
 * it. ArrangePopup stores where it was opened and what to run on closing; Start then picks the
 * life or energy look, sets the price and begins a refresh each second. The refresh, both offers
 * and the close button end in ClosingStep, which lets the closing callback go out once. The
 * exception is a gold tap without enough gold: it hands over to the store, with a step that can
 * bring this popup back.
 */
#include "game/menu/LifePopup.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"
#include "platform/channel/ChannelStatisticsService.h"

namespace orvane {
namespace {
// Used when no life is left, which is also the only time the gold offer appears.
constexpr char kEmptyHeader[] = "体力不够了";
constexpr char kMoreHeader[] = "获取更多体力";
// Serves as both the event name and its single key, so a video tap is reported as "lives" with
// lives=video.
constexpr char kLivesEvent[] = "lives";
constexpr char kVideoValue[] = "video";
constexpr char kCoinValue[] = "coin";
// Fixed sizes for the frame and its shadow when one offer is hidden.
constexpr engine::Vec2 kShrunkBackground{1890.0f, 1280.0f};
constexpr engine::Vec2 kShrunkShadow{1889.7f, 1276.0f};
constexpr float kInfoTextStartY = -80.0f;
constexpr float kInfoTextRise = 30.0f;

// An unset or destroyed reference is passed over, so a scene may leave out some of these objects.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

void SendLivesEvent(const char* value) {
  platform::ChannelStatisticsService::Current().CustomEvent(kLivesEvent, {{kLivesEvent, value}});
}
}  // namespace

// Without a registry the references stay empty, which is why each later use checks its pointer.
void LifePopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _lifeController = registry->LifeController;
    _timeController = registry->TimeController;
    _advertisementController = registry->AdvertisementController;
    _informationTextController = registry->InformationTextController;
  }
}

void LifePopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // The cast gives null both for a missing record and for one of another type, so one branch
  // handles the two and the location and callback keep their earlier values.
  auto* args = dynamic_cast<LifePopupArgs*>(popupArgs.get());
  if (args == nullptr) {
    engine::Debug::LogError("LifePopup: arranged without its own record; it opens from the menu without callbacks");
    return;
  }
  _showLifePopupLocation = args->ShowLifePopupLocation;
  _onClose = args->OnPopupClose;
}

// Needs ArrangePopup to have run, since the first refresh below may already close the popup and
// uses the stored location and callback.
void LifePopup::Start() {
  // All six groups go off first, so whatever the scene left active, only the three of the chosen
  // look end up shown.
  for (const auto* group : {&_sceneReferences._lifeParent, &_sceneReferences._energyParent,
                            &_sceneReferences._lifeGetWithAdParent, &_sceneReferences._energyGetWithAdParent,
                            &_sceneReferences._lifeGetWithGoldParent, &_sceneReferences._energyGetWithGoldParent}) {
    SetActive(*group, false);
  }
  // Reset before the first refresh, which can set it again at once when the lives are full.
  _isPopupClosed = false;
  _rewardedClicked = false;
  _rewardedWatched = false;
  const UserController* user = _userController.Get();
  const bool energy = user != nullptr && user->GetEnergyABStatus() == 1;
  SetActive(energy ? _sceneReferences._energyParent : _sceneReferences._lifeParent, true);
  SetActive(energy ? _sceneReferences._energyGetWithAdParent : _sceneReferences._lifeGetWithAdParent, true);
  SetActive(energy ? _sceneReferences._energyGetWithGoldParent : _sceneReferences._lifeGetWithGoldParent, true);
  // The price is per life and is multiplied by the maximum, because the gold offer fills all
  // lives. At 10 gold a life and a maximum of 5, for example, the offer would cost 50.
  const float price = energy ? kEnergyPrice : kLifePrice;
  const LifeController* lives = _lifeController.Get();
  _maxLife = lives != nullptr ? lives->MaxLife() : 0;
  // Rounded to the nearest integer, halves to the even one (the default rounding mode).
  _requiredGoldAmount = static_cast<std::int32_t>(std::nearbyint(price * static_cast<float>(_maxLife)));
  SetActive(_sceneReferences._preloader, false);
  // A missing life controller falls to the other branch, so no gold offer is shown without one.
  if (lives != nullptr && lives->IsLifeEmpty()) {
    if (engine::Text* header = _sceneReferences._headerText.Get()) header->SetText(kEmptyHeader);
    engine::Text* earn = energy ? _sceneReferences._energyGetWithGoldEarnAmountText.Get()
                                : _sceneReferences._lifeGetWithGoldEarnAmountText.Get();
    if (earn != nullptr) earn->SetText("+" + std::to_string(_maxLife));
    // Both looks share this label for the cost; only the earned amount has a label of its own in
    // each.
    if (engine::Text* cost = _sceneReferences._lifeGetWithGoldAmountText.Get()) {
      cost->SetText(std::to_string(_requiredGoldAmount));
    }
  } else {
    if (engine::Text* header = _sceneReferences._headerText.Get()) header->SetText(kMoreHeader);
    HideGetWithGoldButton();
  }
  // Fills the counter and the countdown now, so the player does not see placeholder text until the
  // first tick.
  UpdateLifeVariables();
  SubscribeAdEvents();
  StartCoroutine(TickRoutine());
}

// Passes the same object and handlers as the subscription, so the controller does not call a popup
// that is gone.
void LifePopup::OnDestroy() { UnsubscribeAdEvents(); }

// Runs on real time, so the countdown goes on while game time is paused. A tick that comes after
// ClosingStep cannot close the popup a second time.
engine::Routine LifePopup::TickRoutine() {
  const double now = engine::Time::UnscaledTime();
  co_await engine::WaitForSecondsRealtime{static_cast<float>(now - std::floor(now))};
  while (true) {
    UpdateLifeVariables();
    co_await engine::WaitForSecondsRealtime{1.0f};
  }
}

// Sets absolute sizes, so a second call changes nothing.
void LifePopup::ShrinkFrame() {
  if (engine::RectTransform* frame = _sceneReferences._backgroundTransform.Get())
    frame->SetSizeDelta(kShrunkBackground);
  if (engine::RectTransform* shadow = _sceneReferences._shadowTransform.Get()) shadow->SetSizeDelta(kShrunkShadow);
}

void LifePopup::HideGetWithGoldButton() {
  SetActive(_sceneReferences._lifeGetWithGold, false);
  ShrinkFrame();
}

void LifePopup::HideGetWithAdButton() {
  SetActive(_sceneReferences._lifeGetWithAd, false);
  ShrinkFrame();
}

// The video image and the preloader swap places: one of them shows, depending on whether the
// button can be pressed.
void LifePopup::SetAdButtonInteractable(bool interactable) {
  if (engine::Button* button = _sceneReferences._lifeGetWithAdButton.Get()) button->SetInteractable(interactable);
  SetActive(_sceneReferences._rewardedImage, interactable);
  SetActive(_sceneReferences._preloader, !interactable);
}

// Refreshes the counter first, so the final number is visible when the popup then closes by
// itself.
void LifePopup::UpdateLifeVariables() {
  const LifeController* lives = _lifeController.Get();
  if (lives == nullptr) return;
  const UserController* user = _userController.Get();
  const bool energy = user != nullptr && user->GetEnergyABStatus() == 1;
  engine::Text* counter = energy ? _sceneReferences._energyAmountText.Get() : _sceneReferences._lifeAmountText.Get();
  if (counter != nullptr) counter->SetText(std::to_string(lives->GetCurrentLife()));
  // Full lives leave nothing to offer and nothing to count down to.
  if (lives->IsLifeFull()) {
    ClosingStep();
    return;
  }
  const std::int32_t t = lives->CalculateTimestampToNextLife();
  if (engine::Text* desc = _sceneReferences._lifeDescText.Get()) {
    // With no time left before the next life, the text shows a whole refill period in place of
    // zero or a negative time.
    desc->SetText(TimeController::GetPrettyTimeTextAlternate(t <= 0 ? lives->TimestampUnitFill() : t, true));
  }
  const bool inLevel = _showLifePopupLocation == ShowLifePopupLocations::InGame ||
                       _showLifePopupLocation == ShowLifePopupLocations::EndGame;
  // In a level the popup only has to get the player past zero lives, so the first life closes it,
  // even one that came by waiting. In the menu it stays until the lives are full.
  if (inLevel && !lives->IsLifeEmpty()) ClosingStep();
}

// The flag is set before ClosePopup, so a callback that leads back here does nothing. This keeps
// the stored callback from running twice when, say, a tick and a tap both ask to close.
void LifePopup::ClosingStep() {
  if (_isPopupClosed) return;
  _isPopupClosed = true;
  ClosePopup(true, _onClose);
}

void LifePopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosingStep();
}

void LifePopup::Close() { ClosingStep(); }

// Decides which store location is used and whether the popup returns after the store; in-level
// locations give false.
bool LifePopup::IsOpenedInMenu() const {
  return _showLifePopupLocation == ShowLifePopupLocations::MainMenu ||
         _showLifePopupLocation == ShowLifePopupLocations::StartGame;
}

// ---- The video offer --------------------------------------------------------------------------

void LifePopup::SubscribeAdEvents() {
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr) return;
  ads->ListenToRewardedVideo(this, &LifePopup::OnRewardedAdRewarded, &LifePopup::OnRewardedAdClosed,
                             &LifePopup::OnRewardedAdFailed);
}

void LifePopup::UnsubscribeAdEvents() {
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr) return;
  ads->StopListeningToRewardedVideo(this, &LifePopup::OnRewardedAdRewarded, &LifePopup::OnRewardedAdClosed,
                                    &LifePopup::OnRewardedAdFailed);
}

void LifePopup::OnGetWithAdButtonClicked() {
  // Ignores further taps while a video is up; the closed and failed handlers clear the flag.
  if (_rewardedClicked) return;
  _rewardedClicked = true;
  PlayClickButtonAudio();
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr || !ads->IsRewardedVideoLoaded()) {
    if (InformationTextController* info = _informationTextController.Get()) {
      info->ShowInfoText(AdvertisementController::kNoFillText, kInfoTextStartY, kInfoTextRise, false);
    }
    return;
  }
  // Cleared just before showing, so a reward noted for an earlier video cannot count for this one.
  _rewardedWatched = false;
  SendLivesEvent(kVideoValue);
  ads->ShowRewardedVideo(kRewardedPlacement);
}

// Only notes the reward. The life is given when the video closes, so it is granted in one place.
void LifePopup::OnRewardedAdRewarded() { _rewardedWatched = true; }

void LifePopup::OnRewardedAdClosed() {
  const AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time = _timeController.Get();
  // A second way to earn the life: a video that stayed open long enough counts even if no reward
  // was reported. Without either controller only the reported reward counts.
  const bool longEnough =
      ads != nullptr && time != nullptr && ads->WasRewardedOpenLongEnough(time->GetClientUTCTimestamp());
  // Closed too early: no life is given, and the popup stays open with its offer ready for another
  // tap.
  if (!_rewardedWatched && !longEnough) {
    _rewardedClicked = false;
    _rewardedWatched = false;
    return;
  }
  // The life is added before closing, so the closing callback already finds it.
  if (LifeController* lives = _lifeController.Get()) lives->EarnLife(1);
  ClosingStep();
  _rewardedClicked = false;
  _rewardedWatched = false;
}

// A failed video gives nothing and leaves the popup open, ready for another try.
void LifePopup::OnRewardedAdFailed() {
  _rewardedClicked = false;
  _rewardedWatched = false;
}

// ---- The gold offer ---------------------------------------------------------------------------

void LifePopup::OnGetWithGoldButtonClicked() {
  PlayClickButtonAudio();
  UserController* user = _userController.Get();
  LifeController* lives = _lifeController.Get();
  if (user == nullptr || lives == nullptr) return;
  // Gold equal to the price is enough: 50 gold buys an offer of 50, while 49 leads to the store.
  if (user->GetGold() < _requiredGoldAmount) {
    const ShowStoreLocations storeLocation =
        IsOpenedInMenu() ? ShowStoreLocations::LifeMainMenu : ShowStoreLocations::LifeInGame;
    SendLivesEvent(kCoinValue);
    // Everything the return needs is kept by value: this popup is gone by then.
    const ShowLifePopupLocations location = _showLifePopupLocation;
    // Worked out now and copied into the lambda, which must not touch this object after it closes.
    const bool openedInMenu = IsOpenedInMenu();
    Action onClose = _onClose;
    engine::Ref<PopupController> popups = _popupController;
    engine::Ref<LifeController> livesRef = _lifeController;
    // Runs after the store. From the menu there is no return if the lives became full or infinite
    // meanwhile. In a level the popup does come back, and with full lives its first refresh closes
    // it and runs the callback, so the level can go on.
    Action returnStep = [popups, livesRef, location, openedInMenu, onClose] {
      const LifeController* l = livesRef.Get();
      if (openedInMenu && l != nullptr && (l->IsLifeFull() || l->IsLifeInfinite())) return;
      if (PopupController* p = popups.Get())
        p->ShowLifePopup(std::make_shared<LifePopupArgs>(location, nullptr, onClose));
    };
    // Bypasses ClosingStep, as the player is not done yet: the original callback travels with the
    // return step, and the store opens from this popup's own closing step.
    ClosePopup(false, [popups, storeLocation, returnStep] {
      if (PopupController* p = popups.Get()) {
        p->ShowStorePopup(std::make_shared<StorePopupArgs>(storeLocation, nullptr, nullptr, returnStep));
      }
    });
    return;
  }
  // Lives and gold are both settled before ClosingStep, so the callback sees the finished
  // purchase.
  lives->FullLife();
  user->ConsumeGold(_requiredGoldAmount);
  ClosingStep();
}

}  // namespace orvane
