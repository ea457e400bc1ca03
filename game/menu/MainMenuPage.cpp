/*
 * Runs the centre page of the menu: the way into a level, and gold paid for a rewarded video.
 * Start fetches the controllers and arranges the video offer, ShowPage and HidePage switch the
 * gold subscription on and off, and OnDestroy drops what is still subscribed. A video click
 * subscribes three handlers; the reward is only noted when it arrives and is paid when the video
 * closes. When the allowance is used up, the offer is hidden and a coroutine looks for its
 * renewal, with its handle guarding against a second one. Controllers are held as Refs and tested
 * for null before use.
 */
#include "game/menu/MainMenuPage.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/InformationTextController.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/TimeController.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupArgs.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifePopupArgs.h"
#include "game/menu/MenuUI.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/SaveProgressController.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"

namespace orvane {
namespace {
constexpr char kNewLevelsMessage[] = "新关卡正在制作中!";
constexpr float kInfoTextStartY = -80.0f;
constexpr float kInfoTextRise = 30.0f;

// A reference that is unset or whose object is gone is passed over.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}
}  // namespace

// The user, popup, time and information text controllers come from the base class and are not
// fetched here. InitializeFreeGoldAdUI already reads the user controller, so that one has to be
// set by then or the offer counts as used up.
void MainMenuPage::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _lifeController = registry->LifeController;
    _saveProgressController = registry->SaveProgressController;
    _sceneLoadingController = registry->SceneLoadingController;
    _advertisementController = registry->AdvertisementController;
  }
  InitializeFreeGoldAdUI();
}

// The events hold this page as a listener, so both kinds of subscription must go before the page
// does. The page may be destroyed while shown or while a video is open, without HidePage or a
// close having run.
void MainMenuPage::OnDestroy() {
  if (_goldSubscribed) {
    if (UserController* user = _userController.Get())
      user->OnGoldUpdated.Unsubscribe(this, &MainMenuPage::OnGoldUpdated);
    _goldSubscribed = false;
  }
  UnsubscribeAdEvents();
}

void MainMenuPage::ShowPage() {
  UserController* user = _userController.Get();
  // The flag keeps a repeated ShowPage from subscribing twice, which would make one gold gain
  // start two coin fly-ins.
  if (user != nullptr && !_goldSubscribed) {
    user->OnGoldUpdated.Subscribe(this, &MainMenuPage::OnGoldUpdated);
    _goldSubscribed = true;
  }
  _rewardedClicked = false;
  _rewardedWatched = false;
  // A running timer is stopped before its handle is dropped, so no timer runs on unseen.
  StopAvailabilityTimer();
  // Without a user controller the offer counts as unavailable, so the button is hidden and the
  // timer keeps looking.
  const bool available = user != nullptr && user->GetRewardedVideoRemainingLimit() > 0;
  if (engine::Button* button = _sceneReferences._freeGoldAdButton.Get()) button->GetGameObject()->SetActive(available);
  // With the allowance used up, the one timer watches for its renewal again.
  if (!available) StartAvailabilityTimer();
}

// Ends the gold subscription alone. The availability timer is left running and is replaced or
// dropped by the next ShowPage.
void MainMenuPage::HidePage() {
  if (!_goldSubscribed) return;
  if (UserController* user = _userController.Get()) user->OnGoldUpdated.Unsubscribe(this, &MainMenuPage::OnGoldUpdated);
  _goldSubscribed = false;
}

// ---- Free gold for a video --------------------------------------------------------------------

void MainMenuPage::SetFreeGoldAdButtonInteractable(bool interactable) {
  if (engine::Button* button = _sceneReferences._freeGoldAdButton.Get()) button->SetInteractable(interactable);
  SetActive(_sceneReferences._freeGoldAdRewardedImage, interactable);
  SetActive(_sceneReferences._freeGoldAdPreloader, !interactable);
}

void MainMenuPage::InitializeFreeGoldAdUI() {
  // Besides unlocking the button this switches the preloader off, which neither branch below does
  // itself.
  SetFreeGoldAdButtonInteractable(true);
  engine::Button* button = _sceneReferences._freeGoldAdButton.Get();
  const UserController* user = _userController.Get();
  if (user != nullptr && user->GetRewardedVideoRemainingLimit() > 0) {
    if (button != nullptr) {
      button->SetInteractable(true);
      button->GetGameObject()->SetActive(true);
    }
    SetActive(_sceneReferences._freeGoldAdRewardedImage, true);
    return;
  }
  if (button != nullptr) {
    button->SetInteractable(false);
    button->GetGameObject()->SetActive(false);
  }
  SetActive(_sceneReferences._freeGoldAdRewardedImage, false);
  StartAvailabilityTimer();
}

// Both ShowPage and InitializeFreeGoldAdUI may ask for the timer, so a call while one runs changes
// nothing.
void MainMenuPage::StartAvailabilityTimer() {
  if (_availabilityCoroutine.IsRunning()) return;
  _availabilityCoroutine = StartCoroutine(AvailabilityTimer());
}

void MainMenuPage::StopAvailabilityTimer() {
  if (_availabilityCoroutine.IsRunning()) StopCoroutine(_availabilityCoroutine);
  _availabilityCoroutine = {};
}

engine::Routine MainMenuPage::AvailabilityTimer() {
  const double now = engine::Time::UnscaledTime();
  co_await engine::WaitForSecondsRealtime{static_cast<float>(now - std::floor(now))};
  while (true) {
    // Looked up anew on each pass, since the controller may have gone while the routine was
    // waiting.
    const UserController* user = _userController.Get();
    if (user != nullptr && user->GetRewardedVideoRemainingLimit() > 0) {
      // Renewed: the timer ends itself and the button is arranged again.
      _availabilityCoroutine = {};
      if (engine::Button* button = _sceneReferences._freeGoldAdButton.Get()) button->GetGameObject()->SetActive(true);
      // This call may need to start a new timer if the allowance is gone again.
      // StartAvailabilityTimer would refuse that if the handle still pointed to this routine, so
      // it is cleared first.
      InitializeFreeGoldAdUI();
      co_return;
    }
    UpdateFreeGoldAdUI();
    co_await engine::WaitForSecondsRealtime{1.0f};
  }
}

void MainMenuPage::UpdateFreeGoldAdUI() {
  if (AdvertisementController* ads = _advertisementController.Get()) ads->GetRewardedVideoLimitRemainingTime();
  if (engine::Button* button = _sceneReferences._freeGoldAdButton.Get()) button->GetGameObject()->SetActive(false);
}

void MainMenuPage::OnFreeGoldAdButtonClicked() {
  // Further taps are ignored while a video is under way, so it is neither shown nor subscribed to
  // twice.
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
  // Subscribed before the video is shown, so that no result can arrive ahead of its listener.
  ads->ListenToRewardedVideo(this, &MainMenuPage::OnRewardedAdRewarded, &MainMenuPage::OnRewardedAdClosed,
                             &MainMenuPage::OnRewardedAdFailed);
  ads->ShowRewardedVideo(kFreeGoldPlacement);
}

// Must name the same three handlers as the ListenToRewardedVideo call. It also runs when some or
// all of them are no longer subscribed, as after a reward or from OnDestroy.
void MainMenuPage::UnsubscribeAdEvents() {
  AdvertisementController* ads = _advertisementController.Get();
  if (ads == nullptr) return;
  ads->StopListeningToRewardedVideo(this, &MainMenuPage::OnRewardedAdRewarded, &MainMenuPage::OnRewardedAdClosed,
                                    &MainMenuPage::OnRewardedAdFailed);
}

// Pays nothing yet, because OnRewardedAdClosed reads the flag and pays once, even if the video was
// also open long enough. Only the reward handler is dropped here; the close is still awaited.
void MainMenuPage::OnRewardedAdRewarded() {
  if (AdvertisementController* ads = _advertisementController.Get()) {
    ads->OnRewardedAdRewarded.Unsubscribe(this, &MainMenuPage::OnRewardedAdRewarded);
  }
  _rewardedWatched = true;
}

void MainMenuPage::OnRewardedAdClosed() {
  // The reward, when it comes, comes before the close; a reward subscription kept past the close
  // would take a later video of another screen for this one.
  UnsubscribeAdEvents();
  const AdvertisementController* ads = _advertisementController.Get();
  const TimeController* time = _timeController.Get();
  // The second way to earn the gold, for a video that closes without a reward: open for 25 seconds
  // it pays, for 10 it does not. If a controller is missing this is false, and the reward flag
  // decides alone.
  const bool longEnough =
      ads != nullptr && time != nullptr && ads->WasRewardedOpenLongEnough(time->GetClientUTCTimestamp());
  if (_rewardedWatched || longEnough) {
    // The freeze has to come before AddGold, because the gain reaches OnGoldUpdated while the page
    // is shown and starts the fly-in on this same bar.
    if (GoldBarUI* bar = _sceneReferences._goldBarUI.Get()) bar->SetGoldBarFreezeStatus(true);
    if (UserController* user = _userController.Get()) user->AddGold(kFreeGoldReward);
  }
  _rewardedClicked = false;
  _rewardedWatched = false;
  // The video may have used up the allowance, so the offer is arranged again and, if nothing
  // remains, hidden with the timer started.
  InitializeFreeGoldAdUI();
}

// Pays nothing, and clears the flags so that the offer can be clicked again.
void MainMenuPage::OnRewardedAdFailed() {
  UnsubscribeAdEvents();
  _rewardedClicked = false;
  _rewardedWatched = false;
}

void MainMenuPage::OnGoldUpdated(std::int32_t deltaGold) {
  if (GoldBarUI* bar = _sceneReferences._goldBarUI.Get()) bar->CollectCoin(deltaGold, true, {0.0f, 0.0f}, nullptr);
}

// ---- The way into a level ---------------------------------------------------------------------

bool MainMenuPage::IsCurrentProgressDataAvailable() {
  SaveProgressController* progress = _saveProgressController.Get();
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (progress == nullptr || user == nullptr || !progress->IsProgressDataExistInLocal()) return false;
  const std::optional<Progress> snapshot = progress->LoadProgressDataFromLocal();
  // A snapshot that cannot be read or belongs to another level is refused, for example one of
  // level 11 when the player has reached 12.
  if (!snapshot.has_value() || snapshot->LevelId != user->GetUserLevel()) return false;
  if (snapshot->SaveTimestamp != 0 && time != nullptr) {
    // The client time is made signed before the subtraction, so a stamp in the future gives a
    // negative age and passes. An age of 3600 seconds gives 1.0 and still passes, while 5400 gives
    // 1.5 and is refused.
    const double hours =
        static_cast<double>(static_cast<std::int64_t>(time->GetClientTimestamp()) - snapshot->SaveTimestamp) / 3600.0;
    if (hours > 1.0) return false;
  }
  return !snapshot->ProgressItems.empty();
}

void MainMenuPage::OpenGameplayScene() {
  if (SceneLoadingController* loader = _sceneLoadingController.Get()) {
    loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
  }
}

// The order of the checks matters. Finished levels come before lives, so nobody is asked to buy
// lives with no level left to play, and lives come before the snapshot, so resuming a level needs
// a life too.
void MainMenuPage::OnPlayButtonClicked() {
  // The type is written with its namespace because the inherited function MenuUI() hides the plain
  // name inside this class.
  const orvane::MenuUI* pager = MenuUI();
  if (!IsCanvasGroupInteractable() || (pager != nullptr && pager->IsDraging())) return;
  PlayClickButtonAudio();
  PopupController* popups = _popupController.Get();
  const UserController* user = _userController.Get();
  if (popups == nullptr || user == nullptr) return;
  if (user->IsUserCompleteAllLevels()) {
    popups->ShowMessagePopup(std::make_shared<MessagePopupArgs>(kNewLevelsMessage, nullptr, nullptr));
    return;
  }
  const LifeController* lives = _lifeController.Get();
  if (lives != nullptr && lives->IsLifeEmpty()) {
    // No close callback is passed, so gaining a life does not start the level by itself; the
    // player presses play again.
    popups->ShowLifePopup(std::make_shared<LifePopupArgs>(ShowLifePopupLocations::StartGame, nullptr, nullptr));
    return;
  }
  if (IsCurrentProgressDataAvailable()) {
    OpenGameplayScene();
    return;
  }
  // The callback captures this Ref and not the page, so it stays valid if the page is destroyed
  // while the popup is open. The loader is tested again when the callback runs.
  engine::Ref<SceneLoadingController> loader = _sceneLoadingController;
  popups->ShowPreLevelPowerUpPopup(std::make_shared<PreLevelPowerUpPopupArgs>(
      user->GetUserLevel(), true, ShowPreLevelPowerUpLocations::MainMenu,
      [loader] {
        if (SceneLoadingController* l = loader.Get())
          l->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
      },
      nullptr, nullptr));
}

void MainMenuPage::OnStoreButtonClicked() {
  PlayClickButtonAudio();
  if (orvane::MenuUI* pager = MenuUI()) pager->SetCurrentMenuPage(MenuPages::StoreMenu);
}

void MainMenuPage::OnSettingButtonClicked() {
  const orvane::MenuUI* pager = MenuUI();
  // Stricter than the play button: without a pager, or while its dragging is switched off, the tap
  // is ignored.
  if (!IsCanvasGroupInteractable() || pager == nullptr || pager->IsDraging() || !pager->IsDragActive) return;
  PlayClickButtonAudio();
  if (PopupController* popups = _popupController.Get()) popups->ShowSettingsPopup(nullptr);
}

}  // namespace orvane
