/*
 * Runs the skin shop panel: enabling it dresses the preview, sets up the pages and sends the pager
 * to the worn skin's page, and disabling it ends the listening and the waits. Page changes,
 * finished unlocks and paid videos end in ArrangeAppropriateGroupUI, which works out header, price
 * and unlock button anew, so gold and flags have to be up to date before it is called. Gold is
 * taken in the callback of a page's random pick, with _unlockSkinInProgress keeping out a second
 * one, and given when a rewarded video closes. Controllers and scene objects are tested for null
 * before use.
 */
#include "game/arcade/crowd/SkinUI.h"

#include <cctype>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/arcade/crowd/SkinBinder.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/arcade/crowd/SkinGroupUI.h"
#include "game/arcade/crowd/SkinItemUI.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoCoroutineController.h"
#include "game/menu/GoldBarUI.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/UserController.h"

namespace orvane {

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold. It works byte by byte, so "Rare" gives "RARE".
std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

SkinUI::SkinUI() : _logger(VexoLogLevels::Log, "SkinUI") {}

// The rarity is ignored: pages share one colour and differ by their header text.
engine::Color SkinUI::RarityColor(SkinRarityTypes /*rarity*/) { return engine::Color::FromBytes(255, 102, 0, 255); }

// Without the registry the references stay empty, and the methods below then skip what depends on
// them.
void SkinUI::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _skinController = registry->SkinController;
    _audioController = registry->AudioController;
    _timeController = registry->TimeController;
    _advertisementController = registry->AdvertisementController;
    _informationTextController = registry->InformationTextController;
  }
}

// ---- Opening and closing ----------------------------------------------------------------------

void SkinUI::OnEnable() {
  // _listening keeps a second enable from subscribing twice. It is set only when the controller
  // was there, so a later opening tries again.
  if (AdvertisementController* ads = _advertisementController.Get(); ads != nullptr && !_listening) {
    ads->ListenToRewardedVideo(this, &SkinUI::OnRewardedAdRewarded, &SkinUI::OnRewardedAdClosed,
                               &SkinUI::OnRewardedAdFailed);
    _listening = true;
  }
  ListenToPager(true);
  // These three belong to one opening. The page index of -1 means that the pager has reported
  // nothing yet; it also lets the first report through OnPageChanged, which drops a page equal to
  // the last one.
  _watchRewardedSuccess = false;
  _unlockSkinInProgress = false;
  _currentPageIndex = -1;

  const SkinController* skins = _skinController.Get();
  const UserController* user = _userController.Get();
  const SkinConfig* worn = skins != nullptr && user != nullptr
                               ? skins->GetAppropriateSkinConfigFromSkinType(user->GetEquippedSkinType())
                               : nullptr;
  if (worn != nullptr) {
    SkinItemEquipped(*worn);
  } else {
    engine::Debug::LogWarning("SkinUI: the worn skin has no configuration; the preview stays empty");
  }

  // The list is built anew at each opening; without the clear it would hold the same cells twice
  // after the second.
  _skinItemUIList.clear();
  for (const auto& ref : _sceneReferences._skinGroupUIList) {
    SkinGroupUI* page = ref.Get();
    if (page == nullptr) continue;
    // Has to come before the page is arranged below, as price and button depend on which cells are
    // owned.
    page->InitializeSkinGroupUI();
    for (SkinItemUI* item : page->GetSkinItemUIList()) _skinItemUIList.emplace_back(item);
  }

  const int pages = static_cast<int>(_sceneReferences._skinGroupUIList.size());
  // Pages start at 0 and rarities at 1, so Rare, with the value 2, opens page 1. No worn skin, or
  // a rarity without a page, leads to page 0.
  int page = worn != nullptr ? static_cast<int>(worn->SkinRarityType) - 1 : 0;
  if (page < 0 || page >= pages) page = 0;
  // Set before CurrentPage is called, which falls back to this index while the pager has not
  // reported a page.
  _openedPageIndex = page;
  ArrangeAppropriateGroupUI(CurrentPage());
  engine::Ref<SkinUI> self(this);
  // The pager is moved only after the next physics step, when the shop may already be closed or
  // gone, so both are checked again in the callback.
  VexoCoroutineController::DoAfterFixedUpdate([self, page] {
    SkinUI* shop = self.Get();
    if (shop == nullptr || !shop->IsActiveAndEnabled()) return;
    if (engine::HorizontalScrollSnap* pager = shop->_sceneReferences._hammerHorizontalScrollSnap.Get()) {
      pager->GoToScreen(page);
    }
  });
}

// Undoes OnEnable and ends the ad wait. A stopped wait doesn't run its callback, so the ad button
// stays off until ResetUI turns it on at the next ShowSkinUI.
void SkinUI::OnDisable() {
  if (AdvertisementController* ads = _advertisementController.Get(); ads != nullptr && _listening) {
    ads->StopListeningToRewardedVideo(this, &SkinUI::OnRewardedAdRewarded, &SkinUI::OnRewardedAdClosed,
                                      &SkinUI::OnRewardedAdFailed);
  }
  _listening = false;
  ListenToPager(false);
  StopAdCheckCoroutine();
  // The pages stop a running pick as they go; nothing was charged for it.
  _unlockSkinInProgress = false;
  // The model goes first, so that its assets are no longer in use when the unused ones are
  // unloaded.
  if (SkinBinder* preview = _sceneReferences._skinBinderPreview.Get()) preview->DestroySkin();
  engine::Application::UnloadUnusedAssets();
}

void SkinUI::ListenToPager(bool on) {
  engine::HorizontalScrollSnap* pager = _sceneReferences._hammerHorizontalScrollSnap.Get();
  if (pager == nullptr) return;
  // Unsubscribing first also when switching on means that repeated calls still leave a single
  // subscription.
  pager->OnSelectionPageChanged().Unsubscribe(this, &SkinUI::OnPageChanged);
  if (on) pager->OnSelectionPageChanged().Subscribe(this, &SkinUI::OnPageChanged);
}

// Resets before the panel becomes active, so it doesn't appear with the last visit's spinner or
// bar position.
void SkinUI::ShowSkinUI() {
  ResetUI();
  SetSkinUIStatus(true);
}

void SkinUI::HideSkinUI() { SetSkinUIStatus(false); }

// The run's camera and the shop are switched in opposite directions; a change to one without the
// other would leave both or neither shown.
void SkinUI::SetSkinUIStatus(bool status) {
  if (CrowdRunLevelController* run = _sceneReferences._gamePlaySceneController.Get()) {
    if (engine::Camera* camera = run->GameCamera()) camera->GetGameObject()->SetActive(!status);
  }
  GetGameObject()->SetActive(status);
}

void SkinUI::ResetUI() {
  if (engine::Text* text = _sceneReferences._earnCurrencyAmountText.Get()) {
    text->SetText("+" + std::to_string(kEarnCurrencyAmount));
  }
  if (engine::RectTransform* bar = _sceneReferences._goldBarTransform.Get()) {
    bar->SetAnchoredPosition(_goldBarInitialAnchoredPosition);
  }
  SetAdButtonInteractableStatus(true);
}

// ---- Buttons ----------------------------------------------------------------------------------

void SkinUI::PlayButtonSound() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
}

void SkinUI::OnCloseButtonClicked() {
  PlayButtonSound();
  HideSkinUI();
}

void SkinUI::OnUnlockSkinButtonClicked() {
  PlayButtonSound();
  if (SkinGroupUI* page = CurrentPage()) UnlockSkin(page->SkinRarityType);
}

void SkinUI::OnEarnCurrencyButtonClicked() {
  PlayButtonSound();
  AdvertisementController* ads = _advertisementController.Get();
  if (ads != nullptr && ads->IsRewardedVideoLoaded()) {
    // Nothing is paid here; the gold comes with OnRewardedAdClosed.
    ads->ShowRewardedVideo(kEarnCurrencyPlacement);
    return;
  }
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(kAdNotReadyText, kInfoTextStartY, kInfoTextRise, false);
  }
  // The spinner stands in for the ad icon while the shop waits a little for a video.
  SetAdButtonInteractableStatus(false);
  engine::Ref<SkinUI> self(this);
  // When the wait ends the button merely works again: no video starts by itself, the player has to
  // tap once more.
  StartAdCheckCoroutine([self] {
    if (SkinUI* shop = self.Get()) shop->SetAdButtonInteractableStatus(true);
  });
}

// ---- Pages and prices -------------------------------------------------------------------------

SkinGroupUI* SkinUI::CurrentPage() const {
  const int index = CurrentPageIndex();
  if (index < 0 || index >= static_cast<int>(_sceneReferences._skinGroupUIList.size())) return nullptr;
  return _sceneReferences._skinGroupUIList[static_cast<std::size_t>(index)].Get();
}

// The count is that of owned cells on the page. Rare adds its surcharge from the first, so 1000
// becomes 3500; Common adds it from the second, so 500 stays 500 with one owned and becomes 2500
// with two. Legendary has none.
std::int32_t SkinUI::CalculateAppropriateDiamondCost(const SkinRarityConfig& skinRarityConfig,
                                                     int unavailableSkinItemCount) {
  switch (skinRarityConfig.SkinRarityType) {
    case SkinRarityTypes::Rare:
      return skinRarityConfig.DiamondCost + (unavailableSkinItemCount >= 1 ? kRareOwnedSurcharge : 0);
    case SkinRarityTypes::Common:
      return skinRarityConfig.DiamondCost + (unavailableSkinItemCount > 1 ? kCommonOwnedSurcharge : 0);
    case SkinRarityTypes::Legendary: break;
  }
  return skinRarityConfig.DiamondCost;
}

std::int32_t SkinUI::PriceOf(const SkinGroupUI& page, SkinRarityTypes rarity, bool& known) const {
  const SkinController* skins = _skinController.Get();
  const SkinRarityConfig* config =
      skins != nullptr ? skins->GetAppropriateSkinRarityConfigFromSkinRarityType(rarity) : nullptr;
  // Tells a missing configuration from a real price of 0. Callers must check it, as a returned 0
  // would pass the gold test of any player.
  known = config != nullptr;
  if (config == nullptr) return 0;
  return CalculateAppropriateDiamondCost(*config, page.GetUnavailableSkinItemCount());
}

void SkinUI::ArrangeAppropriateGroupUI(SkinGroupUI* selectedSkinGroupUI) {
  if (selectedSkinGroupUI == nullptr) return;
  const SkinRarityTypes rarity = selectedSkinGroupUI->SkinRarityType;
  bool known = false;
  const std::int32_t price = PriceOf(*selectedSkinGroupUI, rarity, known);
  if (!known) engine::Debug::LogWarning("SkinUI: the " + ToString(rarity) + " page has no price; it sells nothing");
  if (engine::Text* header = _sceneReferences._skinRarityText.Get()) header->SetText(Capitals(ToString(rarity)));
  if (engine::Image* background = _sceneReferences._skinRarityBackgroundImage.Get()) {
    background->SetColor(RarityColor(rarity));
  }
  if (engine::Text* amount = _sceneReferences._unlockSkinAmountText.Get()) amount->SetText(std::to_string(price));
  const UserController* user = _userController.Get();
  // Without a known price the label shows 0 and the button stays off. The progress flag matters
  // here because swiping during a pick arranges another page and would otherwise turn the button
  // on.
  const bool enabled = known && selectedSkinGroupUI->GetAvailableSkinItemCount() > 0 && user != nullptr &&
                       user->GetGold() >= price && !_unlockSkinInProgress;
  if (engine::Button* button = _sceneReferences._unlockSkinButton.Get()) button->SetInteractable(enabled);
}

void SkinUI::OnPageChanged(int pageIndex) {
  // Repeated and out-of-range reports are dropped, so the last valid page stays current.
  if (pageIndex == _currentPageIndex) return;
  if (pageIndex < 0 || pageIndex >= static_cast<int>(_sceneReferences._skinGroupUIList.size())) return;
  _currentPageIndex = pageIndex;
  ArrangeAppropriateGroupUI(CurrentPage());
}

// ---- Unlock -----------------------------------------------------------------------------------

void SkinUI::UnlockSkin(SkinRarityTypes skinRarityType) {
  // The cells come from the current page but the price from the argument, so callers pass that
  // page's rarity. Each check returns before anything has changed; gold is tested before the
  // locked cells.
  SkinGroupUI* page = CurrentPage();
  UserController* user = _userController.Get();
  if (page == nullptr || user == nullptr) return;
  bool known = false;
  const std::int32_t price = PriceOf(*page, skinRarityType, known);
  if (!known) {
    engine::Debug::LogWarning("SkinUI: there is no price for " + ToString(skinRarityType) + " skins");
    return;
  }
  if (user->GetGold() < price) {
    _logger.Log(VexoLogLevels::Warning, "Skin Insufficient Diamond -> " + ToString(skinRarityType));
    return;
  }
  if (page->GetAvailableSkinItemCount() == 0) {
    engine::Debug::LogWarning("SkinUI: the " + ToString(page->SkinRarityType) +
                              " page has no locked skin; the unlock does nothing");
    return;
  }
  if (_unlockSkinInProgress) return;
  // Has to be set before the pick starts: with one locked cell the callback runs before
  // SelectRandomSkin returns, and a flag set afterwards would stay on and block further unlocks.
  _unlockSkinInProgress = true;
  if (engine::Button* button = _sceneReferences._unlockSkinButton.Get()) button->SetInteractable(false);
  // Takes the border off the worn cell too, so the moving highlight is the only one; equipping the
  // winner brings a border back.
  UnselectAllSkinBorderImages();
  engine::Ref<SkinUI> self(this);
  // The price is captured at the tap. Worked out again after BuySkin it would include the new
  // skin, and the first Rare unlock would cost 3500 instead of 1000.
  page->SelectRandomSkin([self, price](SkinItemUI* item) {
    SkinUI* shop = self.Get();
    if (shop == nullptr || item == nullptr) return;
    if (SkinController* skins = shop->_skinController.Get()) {
      skins->BuySkin(item->GetSkinType());
      skins->EquipSkin(item->GetSkinType());
    }
    if (UserController* payer = shop->_userController.Get()) payer->ConsumeGold(price);
    // Gold and flag are settled before the page is arranged, since the button depends on both. The
    // page is looked up afresh because the player may have swiped during the pick.
    shop->_unlockSkinInProgress = false;
    shop->ArrangeAppropriateGroupUI(shop->CurrentPage());
  });
}

void SkinUI::SkinItemEquipped(const SkinConfig& equippedSkinConfig) {
  SkinBinder* preview = _sceneReferences._skinBinderPreview.Get();
  if (preview == nullptr) return;
  preview->BindSkin(equippedSkinConfig);
  if (engine::Animator* animator = preview->SkinAnimator.Get()) animator->Play(_previewAnimationKey);
}

void SkinUI::UnselectAllSkinBorderImages() {
  for (const auto& ref : _skinItemUIList) {
    if (SkinItemUI* item = ref.Get()) item->UnselectSkinBorderImage();
  }
}

// ---- Gold for a video -------------------------------------------------------------------------

void SkinUI::SetAdButtonInteractableStatus(bool interactable) {
  if (engine::GameObject* icon = _sceneReferences._earnCurrencyAdIcon.Get()) icon->SetActive(interactable);
  if (engine::GameObject* spinner = _sceneReferences._earnCurrencyPreloader.Get()) spinner->SetActive(!interactable);
  if (engine::Button* button = _sceneReferences._earnCurrencyButton.Get()) button->SetInteractable(interactable);
}

// Just notes the reward; payment waits for the close, so a video pays once even if it was both
// reported and up long enough.
void SkinUI::OnRewardedAdRewarded() { _watchRewardedSuccess = true; }

void SkinUI::OnRewardedAdFailed() { _watchRewardedSuccess = false; }

// Pays when the reward was reported or, failing that, when the video was up long enough by the
// client's clock. A missing controller counts as not long enough.
void SkinUI::OnRewardedAdClosed() {
  const AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time = _timeController.Get();
  const bool longEnough =
      ads != nullptr && time != nullptr && ads->WasRewardedOpenLongEnough(time->GetClientUTCTimestamp());
  if (!_watchRewardedSuccess && !longEnough) {
    _watchRewardedSuccess = false;
    return;
  }
  GoldBarUI* goldBar = _sceneReferences._goldBarUI.Get();
  // Frozen before the gold is added, so the bar doesn't jump to the new total and CollectCoin can
  // bring it there.
  if (goldBar != nullptr) goldBar->SetGoldBarFreezeStatus(true);
  if (UserController* user = _userController.Get()) user->AddGold(kEarnCurrencyAmount);
  if (goldBar != nullptr) goldBar->CollectCoin(kEarnCurrencyAmount, false, {0.0f, 0.0f}, nullptr);
  // Comes after AddGold: with 0 gold before and 1500 now, a price of 1000 becomes affordable and
  // the button turns on.
  ArrangeAppropriateGroupUI(CurrentPage());
  _watchRewardedSuccess = false;
}

void SkinUI::StartAdCheckCoroutine(std::function<void()> onAdLoad) {
  // At most one check runs at a time; a new one replaces the old, whose callback is then dropped.
  StopAdCheckCoroutine();
  _adCheckCoroutine = StartCoroutine(AdCheckRoutine(std::move(onAdLoad)));
}

void SkinUI::StopAdCheckCoroutine() {
  if (_adCheckCoroutine.IsRunning()) StopCoroutine(_adCheckCoroutine);
  _adCheckCoroutine = {};
}

// Looks before it waits, so a video that is already loaded ends the check at once. The longest
// wait is kAdCheckTries times kAdCheckWaitSeconds, in real time, so a changed time scale doesn't
// stretch it.
engine::Routine SkinUI::AdCheckRoutine(std::function<void()> onAdLoad) {
  for (int i = 0; i < kAdCheckTries; ++i) {
    const AdvertisementController* ads = _advertisementController.Get();
    if (ads != nullptr && ads->IsRewardedVideoLoaded()) break;
    co_await engine::WaitForSecondsRealtime{kAdCheckWaitSeconds};
  }
  // Cleared before the callback, so the check already counts as finished there and a new one
  // started from it would keep its handle. The callback runs whether a video was found or the
  // tries ran out.
  _adCheckCoroutine = {};
  if (onAdLoad) onAdLoad();
}

}  // namespace orvane
