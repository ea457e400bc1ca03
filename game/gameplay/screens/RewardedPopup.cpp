/*
 * Offers the player a way to go on after a failed level: extra seconds for a rewarded video or for
 * gold, or giving up. The paths end in GetMoreMoves or NotGetMoreMoves, and _outcomeGiven lets
 * just one of them run once, so the level hears a single answer. Too little gold leads to the
 * store instead, which receives the shared properties so that the offer can be built again after
 * this popup has closed. While the popup is open, gold gains are played as coins flying to the
 * gold counter. Events are subscribed with a raw this, so OnDestroy has to undo what is still
 * attached.
 */
#include "game/gameplay/screens/RewardedPopup.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/screens/NoMovesPopupArgs.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

// Used both to split a gold gain and to bound the coin loop, so the per-coin share and the number
// of coins stay in step.
constexpr int kCoinCount = 5;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

// Fills the existing properties object rather than a new one. A record of another type leaves it
// untouched.
void RewardedPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<NoMovesPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _properties->OnGetMoreMoves = args->OnRewardedWatched;
  _properties->OnNotGetMoreMoves = args->OnRewardedNotWatched;
  _properties->CollectedStarCount = args->CollectedStarCount;
  _properties->ConsecutiveFailAmountInLevel = args->ConsecutiveFailAmountInLevel;
  _properties->ProgressiveLostCountInLevel = args->ProgressiveLostCountInLevel;
  _properties->FailType = args->FailType;
}

void RewardedPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _advertisementController = registry->AdvertisementController;
    _popupController = registry->PopupController;
    _userController = registry->UserController;
    _networkController = registry->NetworkController;
    _timeController = registry->TimeController;
    _sessionDataController = registry->SessionDataController;
    _configController = registry->ConfigController;
    _informationTextController = registry->InformationTextController;
  }
}

// Needs the properties from ArrangePopup, since the fail type picks the header and the video
// group. The gold bar stays hidden until OnPopupScaleCompleted, so it does not show while the
// popup grows.
void RewardedPopup::Start() {
  SetShown(_sceneReferences._goldBarParent, false);
  SetShown(_sceneReferences._midVideoParent, false);
  SetShown(_sceneReferences._midGoldParent, false);
  if (AdvertisementController* ads = _advertisementController.Get()) ads->ShowNative();

  const UserController* user = _userController.Get();
  // A count for display, taken from the profile once and then raised by each landing coin, so the
  // number climbs with the animation instead of jumping.
  _goldAmount = user != nullptr ? user->GetGold() : 0;
  if (engine::Text* gold = _sceneReferences._currentGoldText.Get()) gold->SetText(std::to_string(_goldAmount));
  _powerUpReward.reset();
  if (engine::Text* price = _sceneReferences._midGoldAmountText.Get()) price->SetText(std::to_string(_goldPrice));
  // The video and the gold offer give the same reward, so both labels share this text.
  const std::string extraSeconds = "+" + std::to_string(_extraSecondsReward);
  if (engine::Text* text = _sceneReferences._midGoldAddSecondsText.Get()) text->SetText(extraSeconds);
  if (engine::Text* text = _sceneReferences._midVideoAddSecondsText.Get()) text->SetText(extraSeconds);

  const bool timeOver = _properties->FailType == FailTypes::TimeOver;
  if (engine::Text* header = _sceneReferences._headerText.Get())
    header->SetText(timeOver ? kTimeOverHeader : kMaxTileHeader);
  SetShown(_sceneReferences._headerImageTimeOver, timeOver);
  SetShown(_sceneReferences._headerImageCleanBox, !timeOver);
  // Shows the video group of the current fail type and hides the video and gold groups of the
  // other one.
  if (timeOver) {
    SetShown(_sceneReferences._timeOverVideoParent, true);
    SetShown(_sceneReferences._cleanBoxVideoParent, false);
    SetShown(_sceneReferences._cleanBoxGoldParent, false);
  } else {
    SetShown(_sceneReferences._cleanBoxVideoParent, true);
    SetShown(_sceneReferences._timeOverVideoParent, false);
    SetShown(_sceneReferences._timeOverGoldParent, false);
  }

  SetShown(_sceneReferences._midVideoParent, true);
  SetShown(_sceneReferences._midGoldParent, true);
  if (UserController* profile = _userController.Get()) {
    profile->OnGoldUpdated.Subscribe(this, &RewardedPopup::OnGoldUpdated);
    // Remembered so that OnDestroy unsubscribes only if Start got this far.
    _subscribedToGold = true;
  }
}

void RewardedPopup::OnDestroy() {
  if (_subscribedToGold) {
    if (UserController* user = _userController.Get())
      user->OnGoldUpdated.Unsubscribe(this, &RewardedPopup::OnGoldUpdated);
    _subscribedToGold = false;
  }
  // Covers a popup destroyed while a video is still open; otherwise its events would reach an
  // object that is gone. Does nothing when no video listeners are attached.
  UnsubscribeRewardedVideoEvents();
}

void RewardedPopup::OnPopupScaleCompleted() { SetShown(_sceneReferences._goldBarParent, true); }

// Takes away the parts around the popup at the start of the hide, including a warning panel that
// may still be up.
void RewardedPopup::OnPopupHideStarted() {
  SetShown(_sceneReferences._goldBarParent, false);
  SetShown(_sceneReferences._botPanel, false);
  if (engine::RectTransform* panel = _sceneReferences._oneMoreChancePanel.Get())
    panel->GetGameObject()->SetActive(false);
}

bool RewardedPopup::IsOneMoreChancePanelShown() const {
  const engine::RectTransform* panel = _sceneReferences._oneMoreChancePanel.Get();
  return panel != nullptr && panel->GetGameObject()->ActiveSelf();
}

// _rewardedClicked blocks a second tap while a video is being shown. It is released when no video
// is loaded or the display fails, so the player can try again.
void RewardedPopup::OnRewardedButtonClicked() {
  if (_rewardedClicked || _outcomeGiven || IsPopupAlreadyClosed()) return;
  _rewardedClicked = true;
  PlayClickButtonAudio();
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr || !ads->IsRewardedVideoLoaded()) {
    if (InformationTextController* info = _informationTextController.Get()) {
      info->ShowInfoText(AdvertisementController::kNoFillText, -80.0f, 30.0f, false);
    }
    _rewardedClicked = false;
    return;
  }
  // Cleared before each showing, so a reward from an earlier attempt cannot count for this one.
  _rewardedWatched = false;
  // The listeners go on before the video is shown, so an event raised during the show call is not
  // missed.
  ads->ListenToRewardedVideo(this, &RewardedPopup::OnRewardedAdRewarded, &RewardedPopup::OnRewardedAdClosed,
                             &RewardedPopup::OnRewardedAdFailedToDisplay);
  _subscribedToVideo = true;
  ads->ShowRewardedVideo(kRewardedVideoPlacement);
}

// Only notes the reward; the outcome waits for OnRewardedAdClosed, so the level does not go on
// behind an open video. Dropping this one listener leaves the close listener attached.
void RewardedPopup::OnRewardedAdRewarded() {
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->OnRewardedAdRewarded.Unsubscribe(this, &RewardedPopup::OnRewardedAdRewarded);
  }
  _rewardedWatched = true;
}

// No outcome is given: the popup stays as it was and the video button works again.
void RewardedPopup::OnRewardedAdFailedToDisplay() {
  UnsubscribeRewardedVideoEvents();
  _rewardedClicked = false;
  _rewardedWatched = false;
}

// Decides the outcome of the video. Either sign is enough for the extra seconds: the reward event
// came, or the video was open long enough. Only when both are absent does the level hear a
// refusal.
void RewardedPopup::OnRewardedAdClosed() {
  UnsubscribeRewardedVideoEvents();
  const AdvertisementController* ads = _advertisementController.Get();
  // A missing advertisement controller counts as long enough, so the player then gets the seconds.
  const bool longEnough = ads == nullptr || ads->WasRewardedOpenLongEnough(std::int64_t{Now()});
  if (!_rewardedWatched && !longEnough) {
    NotGetMoreMoves();
    return;
  }
  GetMoreMoves();
}

void RewardedPopup::UnsubscribeRewardedVideoEvents() {
  if (!_subscribedToVideo) return;
  // Cleared first, which makes repeated calls harmless: closing the video and then destroying the
  // popup detaches the listeners once.
  _subscribedToVideo = false;
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr) return;
  ads->StopListeningToRewardedVideo(this, &RewardedPopup::OnRewardedAdRewarded, &RewardedPopup::OnRewardedAdClosed,
                                    &RewardedPopup::OnRewardedAdFailedToDisplay);
}

void RewardedPopup::OnRewardedGoldClicked() {
  if (_outcomeGiven || IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  UserController* user = _userController.Get();
  AdvertisementController* ads = _advertisementController.Get();
  if (user == nullptr) return;
  // Gold equal to the price is enough: with a price of 100, a player with 100 pays and one with 99
  // goes to the store.
  if (user->GetGold() < _goldPrice) {
    PopupController* popups = _popupController.Get();
    // At least 60 must have passed on the client timestamp since the last recorded offer: after
    // 1000, a press at 1059 skips the offer and one at 1060 asks for it.
    if (ads != nullptr && popups != nullptr && std::int64_t{Now()} - ads->LastReviveOpenTime >= 60) {
      engine::Ref<AdvertisementController> adsRef(ads);
      engine::Ref<TimeController> timeRef = _timeController;
      // The callback holds references instead of this, as the popup is closed just below. It reads
      // the time when it runs, so the wait counts from then and not from the press.
      popups->AutoShowOfferPopup([adsRef, timeRef] {
        AdvertisementController* target = adsRef.Get();
        const TimeController* time = timeRef.Get();
        if (target != nullptr && time != nullptr) target->LastReviveOpenTime = time->GetClientUTCTimestamp();
      });
    }
    // The store returns to a new continue popup built from these properties, after this popup has
    // gone; it keeps them, not the popup.
    engine::Ref<PopupController> popupsRef(popups);
    std::shared_ptr<RewardedPopupProperties> properties = _properties;
    ClosePopup(false, [popupsRef, properties] {
      if (PopupController* controller = popupsRef.Get()) {
        controller->ShowStorePopup(
            std::make_shared<StorePopupArgs>(ShowStoreLocations::EndGame, properties, nullptr, nullptr));
      }
    });
  } else {
    // Paid before the outcome is given. OnGoldUpdated ignores changes that are not gains, so
    // spending starts no coin flight.
    user->ConsumeGold(_goldPrice);
    GetMoreMoves();
  }
  // Needed for the store path; on the paying path GetMoreMoves has already made this call.
  if (ads != nullptr) ads->CloseNative();
}

// Gives the extra seconds. The flag is set before the close and the callback, so anything they
// trigger that leads back here returns at once. The close gets no completion: the level's callback
// is called directly below, without waiting for the hide.
void RewardedPopup::GetMoreMoves() {
  if (_outcomeGiven) return;
  _outcomeGiven = true;
  ClosePopup(true, nullptr);
  if (AdvertisementController* ads = _advertisementController.Get()) ads->CloseNative();
  // A copy: the level course may replace the properties' callbacks while it runs.
  RewardedPopupProperties::GetMoreMovesAction onGetMoreMoves = _properties->OnGetMoreMoves;
  VexoActionExtension::SafeInvoke(onGetMoreMoves, _extraSecondsReward, _powerUpReward);
}

// The refusing counterpart, under the same flag: once either outcome was given, this does nothing.
// The callback is copied for the same reason as in GetMoreMoves.
void RewardedPopup::NotGetMoreMoves() {
  if (_outcomeGiven) return;
  _outcomeGiven = true;
  std::function<void()> onNotGetMoreMoves = _properties->OnNotGetMoreMoves;
  VexoActionExtension::SafeInvoke(onNotGetMoreMoves);
}

// With a tier above None the first press only warns, and the press after it gives up. Without a
// tier, or without a panel in the template, the first press gives up. The native ad is closed on
// the first press in either case.
void RewardedPopup::OnCloseButtonClicked() {
  if (_outcomeGiven || IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  if (AdvertisementController* ads = _advertisementController.Get()) ads->CloseNative();
  const SessionDataController* session = _sessionDataController.Get();
  const CrownRushTiers tier = session != nullptr ? session->CurrentCrownRushTier : CrownRushTiers::None;
  engine::RectTransform* panel = _sceneReferences._oneMoreChancePanel.Get();
  if (panel != nullptr && !panel->GetGameObject()->ActiveSelf() && tier > CrownRushTiers::None) {
    SetShown(_sceneReferences._starParentTransform, false);
    SetShown(_sceneReferences._crownRushParentTransform, false);
    SetShown(_sceneReferences._crownRushParentTransform, true);
    const int t = static_cast<int>(tier);
    for (std::size_t i = 0; i < _sceneReferences._crownRushTierImages.size(); ++i) {
      if (engine::Image* image = _sceneReferences._crownRushTierImages[i].Get()) {
        // Images count from 0 and tiers from 1, so a tier value of 2 leaves image 1 active.
        image->GetGameObject()->SetActive(static_cast<int>(i) == t - 1);
      }
    }
    if (engine::Text* description = _sceneReferences._oneMoreChanceDescText.Get()) {
      description->SetText("如果你现在放弃的话，你将\n会失去第" + std::to_string(t) + "级飞碟援助!");
    }
    engine::Ref<engine::Button> closeButton = _sceneReferences._closeButton;
    // Locked until the panel has slid in, because the next press on this button means giving up.
    if (engine::Button* button = closeButton.Get()) button->SetInteractable(false);
    panel->GetGameObject()->SetActive(true);
    engine::Tween::AnchorPosX(panel, -360.0f, 0.4f)
        .SetEase(engine::Ease::OutQuad)
        .SetLink(this)
        .OnComplete([closeButton] {
          if (engine::Button* button = closeButton.Get()) button->SetInteractable(true);
        });
    return;
  }
  NotGetMoreMoves();
}

// Gives up straight away, with no warning even when a tier would be lost.
void RewardedPopup::OnRetryButtonClicked() {
  if (_outcomeGiven || IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  NotGetMoreMoves();
}

// Only gains are animated. A gain of 100 sends 5 coins worth 20 each, while the text shows the
// whole +100.
void RewardedPopup::OnGoldUpdated(std::int32_t delta) {
  if (delta <= 0) return;
  StartCoroutine(CollectGoldRoutine(delta / kCoinCount));
  AnimateCollectAmountText(delta);
}

// Pops the gained amount up, lets it rise and fades it out. It runs on unscaled time, so it also
// plays while the game stands still.
void RewardedPopup::AnimateCollectAmountText(std::int32_t amount) {
  engine::Text* text = _sceneReferences._collectAmountText.Get();
  if (text == nullptr) return;
  engine::RectTransform* rect = text->GetGameObject()->GetRectTransform();
  // The fade is bound to the text, the scale and the rise to its rect, so both are stopped. An
  // earlier fade left running would dim or hide the new amount.
  engine::Tween::KillTweensOf(text);
  engine::Tween::KillTweensOf(rect);
  text->SetText("+" + std::to_string(amount));
  // Puts back what the last run left behind: faded out, moved up and inactive.
  text->SetAlpha(1.0f);
  rect->SetLocalScale(engine::Vec3(0.0f));
  rect->SetAnchoredPosition({0.0f, -340.0f});
  text->GetGameObject()->SetActive(true);
  engine::Tween::Scale(rect, 1.0f, 0.2f).SetEase(engine::Ease::OutQuad).SetUpdate(engine::UpdateType::Unscaled);
  // Rises from -340 to -190 in 1 s. The fade below waits 0.75 s and takes 0.25 s, so both end
  // together and the object is hidden at the top.
  engine::Tween::AnchorPosY(rect, -340.0f + 150.0f, 1.0f)
      .SetEase(engine::Ease::InCubic)
      .SetUpdate(engine::UpdateType::Unscaled);
  engine::Ref<engine::Text> textRef(text);
  engine::Tween::To(
      text, [text] { return text->GetAlpha(); }, [text](float alpha) { text->SetAlpha(alpha); }, 0.0f, 0.25f)
      .SetDelay(0.75f)
      .SetEase(engine::Ease::InCubic)
      .SetUpdate(engine::UpdateType::Unscaled)
      .OnComplete([textRef] {
        if (engine::Text* faded = textRef.Get()) faded->GetGameObject()->SetActive(false);
      });
}

// Sends the coins off one by one in real time: the first after 0.1 s, the others 0.05 s apart, so
// the fifth starts at about 0.3 s. Each flight takes 1 s, and the coins land between about 1.1 s
// and 1.3 s.
engine::Routine RewardedPopup::CollectGoldRoutine(std::int32_t perCoinAmount) {
  co_await engine::WaitForSecondsRealtime{0.1};
  const ConfigController* config = _configController.Get();
  const bool fromCentre = config != nullptr && config->CollectPowerUpABStatus == 1;
  engine::Ref<RewardedPopup> self(this);
  for (int i = 0; i < kCoinCount; ++i) {
    if (i > 0) co_await engine::WaitForSecondsRealtime{0.05};
    // Looked up again for each coin, because the routine was suspended in between and the objects
    // may have gone. A coin that cannot be made is skipped and the loop goes on.
    engine::RectTransform* parent = _sceneReferences._collectGoldParent.Get();
    engine::RectTransform* goldImage = _sceneReferences._currentGoldImage.Get();
    if (parent == nullptr || goldImage == nullptr || _sceneReferences._collectItemPrefab.empty()) continue;
    engine::GameObject* coin = engine::ObjectPool::Current().Spawn(
        _sceneReferences._collectItemPrefab, parent->GetPosition(), engine::kQuatIdentity, parent);
    if (coin == nullptr) continue;
    engine::Transform* coinTransform = coin->GetTransform();
    const engine::Vec3 local =
        fromCentre ? engine::Vec3(0.0f)
                   : engine::Vec3(engine::Random::Range(-50.0f, 50.0f), engine::Random::Range(-50.0f, 50.0f), 0.0f);
    coinTransform->SetLocalPosition(local);
    coinTransform->SetLocalScale(engine::Vec3(0.0f));
    // The completion gets references to coin and popup rather than pointers, as either may be gone
    // when the flight ends.
    engine::Ref<engine::GameObject> coinRef(coin);
    engine::Sequence flight = engine::Tween::Sequence();
    // Growing for 0.2 s and shrinking for 0.8 s fill the same second as the move, which Insert
    // places at time 0 to run beside them.
    flight.Append(engine::Tween::Scale(coinTransform, 0.52f, 0.2f))
        .Append(engine::Tween::Scale(coinTransform, 0.35f, 0.8f))
        .Insert(0.0f, engine::Tween::Move(coinTransform, goldImage->GetPosition(), 1.0f).SetEase(engine::Ease::InBack))
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetLink(this)
        .OnComplete([self, coinRef, perCoinAmount] {
          RewardedPopup* popup = self.Get();
          // Handed back before the popup is checked, so the pool gets its coin even if the popup
          // has gone.
          if (engine::GameObject* arrived = coinRef.Get()) engine::ObjectPool::Current().Despawn(arrived);
          if (popup == nullptr) return;
          if (engine::RectTransform* icon = popup->_sceneReferences._currentGoldImage.Get()) {
            // Coins land about 0.05 s apart but a shake lasts 0.2 s, so the next one arrives
            // mid-shake. Stopping it and resetting the scale to 1 keeps the icon from drifting in
            // size.
            engine::Tween::KillTweensOf(icon);
            icon->SetLocalScale(engine::Vec3(1.0f));
            engine::Tween::ShakeScale(icon, 0.2f, 0.3f, 10, 90.0f, true).SetUpdate(engine::UpdateType::Unscaled);
          }
          // Raises the displayed number only; the profile's gold is not changed here.
          popup->_goldAmount += perCoinAmount;
          if (engine::Text* gold = popup->_sceneReferences._currentGoldText.Get()) {
            gold->SetText(engine::FormatInteger(popup->_goldAmount, "N0"));
          }
        });
  }
  // Keeps the routine alive until about 1.3 s, when the last coin lands.
  co_await engine::WaitForSecondsRealtime{1.0};
}

// Falls back to 0 without a time controller.
std::int32_t RewardedPopup::Now() const {
  const TimeController* time = _timeController.Get();
  return time != nullptr ? time->GetClientUTCTimestamp() : 0;
}

}  // namespace orvane
