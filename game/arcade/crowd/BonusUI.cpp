/*
 * Runs a visit to the bonus room, from placing rewards to leaving. Becoming active resets the
 * visit, hands out a set of hammers and prepares the chests; each opened chest calls back with its
 * reward, which is credited before one shared step counts it. That step either ends the visit,
 * uses up a hammer, or offers a video and starts two coroutines, one for the late no-thanks button
 * and one for the video's loading state. A paid video returns to the hammer phase, and hiding the
 * room stops the coroutines and calls the stored callback.
 */
#include "game/arcade/crowd/BonusUI.h"

#include <algorithm>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/crowd/BonusItemUI.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/core/AudioController.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/TimeController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->GetGameObject()->SetActive(shown);
}

engine::Tween FadeText(engine::Text* text, float end, float duration) {
  return engine::Tween::To(
      text, [text] { return text->GetColor().a; }, [text](float a) { text->SetAlpha(a); }, end, duration);
}

// Ends a running fade first, or its next update would overwrite the alpha set here.
void SetTextAlpha(engine::Text* text, float alpha) {
  engine::Tween::KillTweensOf(text);
  text->SetAlpha(alpha);
}

}  // namespace

void BonusUI::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _skinController = registry->SkinController;
    _audioController = registry->AudioController;
    _timeController = registry->TimeController;
    _advertisementController = registry->AdvertisementController;
    _informationTextController = registry->InformationTextController;
  }
  if (engine::Button* getMore = _sceneReferences._hammerGetMoreWithAdButton.Get()) {
    getMore->OnClick().Subscribe(this, &BonusUI::OnHammerGetMoreWithAdButtonClicked);
  }
  if (engine::Button* noThanks = _sceneReferences._hammerNoThanksButton.Get()) {
    noThanks->OnClick().Subscribe(this, &BonusUI::OnHammerNoThanksButtonClicked);
  }
}

void BonusUI::OnEnable() {
  // The hammers collected in the run are used up by entering; each visit starts with a full set
  // whatever their number was.
  if (UserController* user = _userController.Get()) user->ResetCollectedBonusCount();
  // The flag keeps the handlers from being subscribed twice, and OnDisable clears it for the next
  // visit.
  if (AdvertisementController* ads = _advertisementController.Get(); ads != nullptr && !_listening) {
    ads->OnRewardedAdRewarded.Subscribe(this, &BonusUI::OnRewardedAdRewarded);
    ads->OnRewardedAdClosed.Subscribe(this, &BonusUI::OnRewardedAdClosed);
    _listening = true;
  }
  _watchRewardedSuccess = false;
  _openedBonusItemAmount = 0;
  _visitGold = 0;
  _visitSkin = SkinTypes::None;
  SetCurrentSmashAmount(kHammersPerSet);
  // Comes before PlaceRewards, which disables each chest again until its pop has ended. In the
  // other order the chests would take taps while still appearing.
  UpdateBonusItemButtonsInteractableStatus(true);
  PlaceRewards();
  UpdateHammerImagesUI();
}

void BonusUI::OnDisable() {
  if (AdvertisementController* ads = _advertisementController.Get(); ads != nullptr && _listening) {
    ads->OnRewardedAdRewarded.Unsubscribe(this, &BonusUI::OnRewardedAdRewarded);
    ads->OnRewardedAdClosed.Unsubscribe(this, &BonusUI::OnRewardedAdClosed);
  }
  _listening = false;
  // Both coroutines end with the visit, so neither can show a button or swap an icon in a later
  // one.
  StopBonusCountdown();
  StopAdCheckCoroutine();
}

void BonusUI::PlaceRewards() {
  const SkinController* skins = _skinController.Get();
  const SkinTypes skin = skins != nullptr ? skins->GetRandomSkinRewardType() : SkinTypes::None;
  const SkinConfig* skinConfig = skins != nullptr ? skins->GetAppropriateSkinConfigFromSkinType(skin) : nullptr;
  const auto& chests = _sceneReferences._bonusItemUIList;
  // One position is drawn for the skin over the whole row, and -1 stands for an empty row. It goes
  // unused when there is no skin to win.
  const int skinIndex = chests.empty() ? -1 : engine::Random::Range(0, static_cast<int>(chests.size()));
  if (skinConfig == nullptr) {
    engine::Debug::LogWarning("BonusUI: there is no reward skin; every chest of the room holds gold");
  }
  std::deque<std::int32_t> amounts;
  // Shuffles a copy, so the configured list keeps its order and can be dealt again.
  auto refill = [this, &amounts] {
    std::vector<std::int32_t> copy = _goldBonusAmounts;
    CommonUtil::ShuffleList(copy);
    amounts.assign(copy.begin(), copy.end());
  };
  refill();
  for (std::size_t i = 0; i < chests.size(); ++i) {
    BonusItemUI* chest = chests[i].Get();
    if (chest == nullptr) continue;
    // The delay grows with the position, so the chests pop up one after another. A missing chest
    // leaves a gap in the rhythm.
    const float delay = kChestDelayStep * static_cast<float>(i);
    if (static_cast<int>(i) == skinIndex && skinConfig != nullptr) {
      chest->InitializeSkinBonusItem(*skinConfig, delay);
      continue;
    }
    // With eight amounts and no skin, the ninth chest is the first to need a second shuffle.
    if (amounts.empty()) refill();
    // Still empty after a refill means that no amounts are configured, and the chest then holds 0
    // gold.
    const std::int32_t amount = amounts.empty() ? 0 : amounts.front();
    if (!amounts.empty()) amounts.pop_front();
    chest->InitializeGoldBonusItem(amount, delay);
  }
  // With no skin to win, the preview and its background stay hidden, as ResetUI left them.
  if (engine::Image* preview = _sceneReferences._skinBonusRewardPreview.Get()) {
    if (skinConfig != nullptr) {
      preview->SetSprite(skinConfig->SkinPreviewSprite);
      preview->GetGameObject()->SetActive(true);
    }
  }
  if (skinConfig != nullptr) SetShown(_sceneReferences._skinBonusRewardPreviewBackground, true);
  SetShown(_sceneReferences._bottomPanelRectTransform, true);
}

void BonusUI::ShowBonusUI(Action onBonusUIClosed) {
  // Has to come before activation. OnEnable shows the bottom panel and the skin preview, and a
  // later reset would hide them again.
  ResetUI();
  GetGameObject()->SetActive(true);
  _bonusUIClosed = std::move(onBonusUIClosed);
  if (engine::CanvasGroup* group = _sceneReferences._bonusCanvasGroup.Get()) {
    engine::Tween::To(
        group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, kShowFadeSeconds)
        .SetLink(this);
  }
}

void BonusUI::HideBonusUI() {
  GetGameObject()->SetActive(false);
  // The callback is moved out and cleared before it runs, so it is called once per visit and may
  // open the room again with a new callback.
  Action closed = std::move(_bonusUIClosed);
  _bonusUIClosed = nullptr;
  if (closed) closed();
}

void BonusUI::ResetUI() {
  if (engine::CanvasGroup* group = _sceneReferences._bonusCanvasGroup.Get()) {
    // A fade-in left from an earlier visit would otherwise keep raising the alpha set to 0 here.
    engine::Tween::KillTweensOf(group);
    group->SetAlpha(0.0f);
  }
  if (engine::Text* text = _sceneReferences._hammerNoThanksText.Get()) SetTextAlpha(text, 0.0f);
  SetShown(_sceneReferences._skinBonusRewardCheckbox, false);
  SetShown(_sceneReferences._skinBonusRewardPreview, false);
  SetShown(_sceneReferences._skinBonusRewardPreviewBackground, false);
  SetShown(_sceneReferences._hammerGetMoreAdIcon, true);
  SetShown(_sceneReferences._hammerGetMorePreloader, false);
  SetShown(_sceneReferences._hammerGetMoreWithAdButton, false);
  SetShown(_sceneReferences._hammerNoThanksButton, false);
  SetShown(_sceneReferences._bottomPanelRectTransform, false);
}

// Asks for the skin that follows the silhouette skin, unlike PlaceRewards, which takes a random
// one. Gives None when either controller is absent.
SkinTypes BonusUI::GetSkinBonusRewardType() const {
  const SkinController* skins = _skinController.Get();
  const UserController* user = _userController.Get();
  if (skins == nullptr || user == nullptr) return SkinTypes::None;
  return skins->GetNextSkinRewardType(user->GetSilhouetteSkinType());
}

void BonusUI::SetCurrentSmashAmount(std::int32_t amount) {
  _currentSmashAmount = amount;
  UpdateHammerImagesUI();
}

void BonusUI::UpdateHammerImagesUI() {
  const auto& hammers = _sceneReferences._hammerImageList;
  for (std::size_t i = 0; i < hammers.size(); ++i) {
    if (engine::Image* hammer = hammers[i].Get()) {
      // An amount of 2 shows images 0 and 1; zero or less hides them all.
      hammer->GetGameObject()->SetActive(static_cast<std::int32_t>(i) < _currentSmashAmount);
    }
  }
}

// Passes the wish to every chest, and each opened one refuses to be switched on.
void BonusUI::UpdateBonusItemButtonsInteractableStatus(bool status) {
  for (const auto& ref : _sceneReferences._bonusItemUIList) {
    if (BonusItemUI* chest = ref.Get()) chest->SetBonusItemButtonInteractableStatus(status);
  }
}

// Only swaps the icon and the preloader. The button still takes taps, and its handler shows an
// information text when no video is loaded.
void BonusUI::SetAdButtonInteractable(bool interactable) {
  SetShown(_sceneReferences._hammerGetMoreAdIcon, interactable);
  SetShown(_sceneReferences._hammerGetMorePreloader, !interactable);
}

void BonusUI::SkinBonusItemOpened(const SkinConfig& skinConfig) {
  if (SkinController* skins = _skinController.Get()) {
    // An owned skin may be drawn as well, so equipping does not depend on the purchase being new.
    skins->BuySkin(skinConfig.SkinType);
    skins->EquipSkin(skinConfig.SkinType);
  }
  _visitSkin = skinConfig.SkinType;
  SetShown(_sceneReferences._skinBonusRewardPreview, false);
  SetShown(_sceneReferences._skinBonusRewardPreviewBackground, false);
  SetShown(_sceneReferences._skinBonusRewardCheckbox, true);
  AfterChestOpened();
}

void BonusUI::DiamondBonusItemOpened(const SkinConfig& skinConfig, std::int32_t diamondAmount,
                                     engine::Vec3 /*diamondImagePos*/) {
  if (UserController* user = _userController.Get()) {
    // Held at the price: with a price of 200, a progress of 150 and 80 more gives 200, not 230.
    user->SetBonusProgress(std::min(user->GetBonusProgress() + diamondAmount, skinConfig.RequiredDiamondAmount));
  }
  AfterChestOpened();
}

void BonusUI::GoldBonusItemOpened(std::int32_t goldAmount, engine::Vec3 /*goldImagePos*/) {
  if (UserController* user = _userController.Get()) user->AddGold(goldAmount);
  // Counts this visit's gold apart from the user's balance, even when there is no user controller.
  _visitGold += goldAmount;
  AfterChestOpened();
}

// Called once by each of the three reward handlers after crediting, so a chest counts and costs a
// hammer only once.
void BonusUI::AfterChestOpened() {
  ++_openedBonusItemAmount;
  engine::Text* noThanksText = _sceneReferences._hammerNoThanksText.Get();
  // Checked before a hammer is taken, so the last chest leaves the amount as it was. With nine
  // chests and two refills, one hammer remains and no video is offered.
  if (_openedBonusItemAmount >= static_cast<std::int32_t>(_sceneReferences._bonusItemUIList.size())) {
    SetShown(_sceneReferences._bottomPanelRectTransform, false);
    if (noThanksText != nullptr) {
      SetTextAlpha(noThanksText, 1.0f);
      noThanksText->SetText("NEXT");
    }
    SetShown(_sceneReferences._hammerNoThanksButton, true);
    return;
  }
  SetCurrentSmashAmount(_currentSmashAmount - 1);
  if (_currentSmashAmount > 0) return;
  // At zero hammers the closed chests are switched off until a refill, so the amount cannot drop
  // below zero by further taps.
  UpdateBonusItemButtonsInteractableStatus(false);
  SetShown(_sceneReferences._bottomPanelRectTransform, false);
  if (engine::Button* getMore = _sceneReferences._hammerGetMoreWithAdButton.Get()) {
    engine::Transform* t = getMore->GetTransform();
    // An earlier growth may still hold this transform and would compete with the new one from the
    // small start scale.
    engine::Tween::KillTweensOf(t);
    getMore->GetGameObject()->SetActive(true);
    t->SetLocalScale(engine::Vec3(kGetMoreStartScale));
    engine::Tween::Scale(t, 1.0f, kGetMoreGrowSeconds).SetEase(engine::Ease::OutBack).SetLink(this);
  }
  if (noThanksText != nullptr) {
    // Made transparent now, so the label can fade in when the countdown shows its button.
    SetTextAlpha(noThanksText, 0.0f);
    noThanksText->SetText("NO THANKS");
  }
  StartAdCheckCoroutine();
  StartBonusCountdown();
}

void BonusUI::StartBonusCountdown() {
  // A countdown still running is stopped first, so two never run side by side.
  StopBonusCountdown();
  _bonusCountdownCoroutine = StartCoroutine(BonusCountdown());
}

void BonusUI::StopBonusCountdown() {
  if (_bonusCountdownCoroutine.IsRunning()) StopCoroutine(_bonusCountdownCoroutine);
  _bonusCountdownCoroutine.Reset();
}

engine::Routine BonusUI::BonusCountdown() {
  // Counts down in seconds. The no-thanks button appears when the counter reaches its step, which
  // leaves the video offer alone on screen until then. The remaining steps only wait.
  for (int counter = static_cast<int>(_countdownTotalTime); counter >= 1; --counter) {
    if (counter == kNoThanksAtStep) {
      SetShown(_sceneReferences._hammerNoThanksButton, true);
      if (engine::Text* text = _sceneReferences._hammerNoThanksText.Get()) {
        SetTextAlpha(text, 0.0f);
        FadeText(text, 1.0f, kNoThanksFadeSeconds).SetEase(engine::Ease::Linear).SetLink(this);
      }
    }
    co_await engine::WaitForSeconds(1.0);
  }
  // Clears the handle at the natural end, so the countdown no longer counts as running.
  _bonusCountdownCoroutine.Reset();
}

void BonusUI::StartAdCheckCoroutine() {
  StopAdCheckCoroutine();
  _adCheckCoroutine = StartCoroutine(AdCheck());
}

void BonusUI::StopAdCheckCoroutine() {
  if (_adCheckCoroutine.IsRunning()) StopCoroutine(_adCheckCoroutine);
  _adCheckCoroutine.Reset();
}

engine::Routine BonusUI::AdCheck() {
  // Looks once a second for a loaded video and shows the preloader meanwhile. A video that is
  // already loaded ends the loop at once, without a wait.
  for (int i = 0; i < kAdCheckTries; ++i) {
    const AdvertisementController* ads = _advertisementController.Get();
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) break;
    SetAdButtonInteractable(false);
    // Real time keeps the check going even while game time is slowed or stopped.
    co_await engine::WaitForSecondsRealtime(1.0);
  }
  // Reached when a video is loaded and also when the tries run out, so the preloader never spins
  // forever.
  SetAdButtonInteractable(true);
  _adCheckCoroutine.Reset();
}

void BonusUI::PlayButtonSound() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
}

void BonusUI::OnHammerGetMoreWithAdButtonClicked() {
  PlayButtonSound();
  AdvertisementController* ads = _advertisementController.Get();
  if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
    ads->ShowRewardedVideo(kGetHammerPlacement);
    return;
  }
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(AdvertisementController::kNoFillText, -80.0f, 30.0f, false);
  }
}

// Only notes the reward. The hammers are handed out when the video closes, so this event has to
// come first to count.
void BonusUI::OnRewardedAdRewarded() { _watchRewardedSuccess = true; }

void BonusUI::OnRewardedAdClosed() {
  const AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time = _timeController.Get();
  const std::int64_t now = time != nullptr ? time->GetClientUTCTimestamp() : 0;
  // A video pays when its reward was reported or when it stayed open long enough by the
  // advertisement controller's measure. Closed early without a reward, it leaves the offer and the
  // countdown as they are.
  if (!_watchRewardedSuccess && (ads == nullptr || !ads->WasRewardedOpenLongEnough(now))) {
    _watchRewardedSuccess = false;
    return;
  }
  // Stopped before the buttons are hidden, or the countdown could bring the no-thanks button back
  // during the new set.
  StopBonusCountdown();
  // Sets the amount to a full set instead of adding one.
  SetCurrentSmashAmount(kHammersPerSet);
  UpdateBonusItemButtonsInteractableStatus(true);
  SetShown(_sceneReferences._hammerGetMoreWithAdButton, false);
  SetShown(_sceneReferences._hammerNoThanksButton, false);
  SetShown(_sceneReferences._bottomPanelRectTransform, true);
  // Cleared once used, so the next video has to earn its own refill.
  _watchRewardedSuccess = false;
}

void BonusUI::OnHammerNoThanksButtonClicked() {
  PlayButtonSound();
  // Serves both labels of the button, NO THANKS and NEXT, since leaving is the same in either
  // case.
  HideBonusUI();
}

}  // namespace orvane
