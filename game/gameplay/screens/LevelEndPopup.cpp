/*
 * Turns the outcome of a level into what the popup shows, reports and opens next. Awake gathers
 * the controllers, then ArrangePopup stores the level and the popup kind, and these two fields
 * steer the later choices: which panels appear, whether the menu comes next, and which popup is
 * opened again after the subscription offer. The handlers that leave the popup begin with the same
 * steps: they ignore a popup that is already closed, stop the countdown and play the click sound.
 * Work that must outlive the popup is handed to ClosePopup as a callback holding copies, not the
 * popup itself.
 */
#include "game/gameplay/screens/LevelEndPopup.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/levels/LevelStatistics.h"
#include "game/menu/LifePopupArgs.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/SubscriptionOfferPopupArgs.h"
#include "game/profile/UserController.h"
#include "game/rewards/LifeController.h"

namespace orvane {

void LevelEndPopup::Awake() {
  // Without a registry the references stay empty. Later code therefore tests what Get() returns
  // before calling a controller, or passes the pointer on to LevelEndCommon.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _configController = registry->ConfigController;
    _lifeController = registry->LifeController;
    _questController = registry->QuestController;
    _advertisementController = registry->AdvertisementController;
    _sessionDataController = registry->SessionDataController;
    _sceneLoadingController = registry->SceneLoadingController;
    _crownRushController = registry->CrownRushController;
  }
  _adtype = kFailAdType;
  // This has to follow the block above, which fills the reference it reads.
  if (AdvertisementController* ads = _advertisementController.Get()) ads->ShowNative();
}

int LevelEndPopup::PlayerLevel() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetUserLevel() : 0;
}

void LevelEndPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // The cast gives null both for missing args and for args of another type. In either case nothing
  // is reported, and the level and kind keep their previous values.
  auto* args = dynamic_cast<LevelResultPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  // A win has raised the level already, so the level just won is one below it.
  if (_sceneReferences._nextButton.Get() != nullptr) {
    // The branch is chosen by the template's next button, not by the kind in the args. For
    // example, a player who has just won level 7 already stands at 8, so 8 - 1 = 7 is sent. A
    // failure leaves the level alone and sends it unchanged.
    LevelStatistics::SendLevelEvent("success", PlayerLevel() - 1);
    LevelStatistics::SendLevelFinished(PlayerLevel() - 1);
  } else {
    LevelStatistics::SendLevelFailed(PlayerLevel());
    if (AdvertisementController* ads = _advertisementController.Get()) ads->ShowInterstitial(_adtype);
  }
  // Both fields must be set before CheckReturnToMainMenuRequirements is called below, because it
  // reads them.
  _level = args->Level;
  _levelEndPopupType = args->LevelEndPopupType;
  if (engine::Text* clear = _sceneReferences._levelClearText.Get();
      clear != nullptr && _levelEndPopupType == LevelEndPopupType::LevelSuccess) {
    clear->SetText("关卡" + std::to_string(_level) + "\n\n通关");
  }
  // When next leads to the menu anyway, a home button would offer the same destination twice, so
  // it is hidden and next moves to the horizontal centre of its anchor.
  if (CheckReturnToMainMenuRequirements()) {
    if (engine::Button* home = _sceneReferences._homeButton.Get()) home->GetGameObject()->SetActive(false);
    if (engine::Button* next = _sceneReferences._nextButton.Get()) {
      next->GetGameObject()->GetRectTransform()->SetAnchoredPosition({0, 400});
    }
  }
}

// The kind is tested first, so a failure or a coming-soon popup gives false without looking at the
// session data or the level.
bool LevelEndPopup::CheckReturnToMainMenuRequirements() const {
  return _levelEndPopupType == LevelEndPopupType::LevelSuccess &&
         LevelEndCommon::ShouldReturnToMainMenu(_sessionDataController.Get(), _level);
}

void LevelEndPopup::OnPopupScaleCompleted() {
  // The coming-soon kind shares the lower position with the failure.
  const float panelY = _levelEndPopupType == LevelEndPopupType::LevelSuccess ? 335.0f : 295.0f;
  LevelEndCommon::ShowCrownRushPanel(*this, _sceneReferences._crownRush, panelY, 0.25f);
  // A failure may carry level 0 in its args, so the panel is given the player's own level there. A
  // success passes the level just won, and the coming-soon kind shows no cross promotion.
  if (_levelEndPopupType == LevelEndPopupType::LevelFail) {
    LevelEndCommon::ShowCrossPromotionPanel(_sceneReferences._crossPromotion, _configController.Get(), PlayerLevel());
  } else if (_levelEndPopupType == LevelEndPopupType::LevelSuccess) {
    LevelEndCommon::ShowCrossPromotionPanel(_sceneReferences._crossPromotion, _configController.Get(), _level);
  }
}

void LevelEndPopup::OnPopupHideStarted() {
  if (engine::GameObject* removeAds = _sceneReferences._removeAdsPanel.Get()) removeAds->SetActive(false);
  LevelEndCommon::HideCrownRushPanel(_sceneReferences._crownRush);
  LevelEndCommon::HideCrossPromotionPanel(_sceneReferences._crossPromotion);
}

void LevelEndPopup::OnHomeButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  StopNextLevelCountdownCoroutine();
  PlayClickButtonAudio();
  LevelEndCommon::HideCrossPromotionPanel(_sceneReferences._crossPromotion);
  LevelStatistics::SendLevelEvent("fail_exit", PlayerLevel());
  // Closes the native ad that Awake asked for, before the scene changes.
  if (AdvertisementController* ads = _advertisementController.Get()) ads->CloseNative();
  LevelEndCommon::OpenScene(GameConstants::TOKEN_SCENE_NAME_MENU);
}

void LevelEndPopup::OnReplayButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  StopNextLevelCountdownCoroutine();
  PlayClickButtonAudio();
  LevelEndCommon::HideCrossPromotionPanel(_sceneReferences._crossPromotion);
  LevelStatistics::SendLevelEvent("fail_restart", PlayerLevel());
  // The references are copied into locals so that the callback captures them instead of this.
  engine::Ref<PopupController> popups = _popupController;
  engine::Ref<LifeController> lives = _lifeController;
  // The callback decides where replay leads. With no lives left the life popup comes first;
  // otherwise the pre-level popup is queued. A missing life controller counts as having lives,
  // here and in the inner check.
  ClosePopup(false, [popups, lives] {
    PopupController* controller = popups.Get();
    const LifeController* life = lives.Get();
    if (controller == nullptr) return;
    if (life != nullptr && life->IsLifeEmpty()) {
      controller->ShowLifePopup(std::make_shared<LifePopupArgs>(ShowLifePopupLocations::EndGame, nullptr, [lives] {
        // Lives are read again because the player may have gained one while the life popup was
        // open. The earlier answer would send that player to the menu.
        const LifeController* again = lives.Get();
        if (again != nullptr && again->IsLifeEmpty()) {
          LevelEndCommon::OpenScene(GameConstants::TOKEN_SCENE_NAME_MENU);
        } else {
          LevelEndCommon::QueuePreLevelPopup();
        }
      }));
    } else {
      LevelEndCommon::QueuePreLevelPopup();
    }
  });
  if (AdvertisementController* ads = _advertisementController.Get()) ads->CloseNative();
}

void LevelEndPopup::OnNextButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  StopNextLevelCountdownCoroutine();
  PlayClickButtonAudio();
  LevelEndCommon::HideCrossPromotionPanel(_sceneReferences._crossPromotion);
  // The return rule is evaluated again at the tap, so it uses the session data of that moment and
  // not what ArrangePopup saw.
  LevelEndCommon::GoToNextLevel(*this, CheckReturnToMainMenuRequirements(), _advertisementController.Get());
}

// Opens the gameplay scene directly, with neither the life check nor the pre-level popup that
// replay goes through.
void LevelEndPopup::OnInfinityPlayButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  StopNextLevelCountdownCoroutine();
  PlayClickButtonAudio();
  LevelEndCommon::HideCrossPromotionPanel(_sceneReferences._crossPromotion);
  LevelEndCommon::OpenScene(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY);
}

void LevelEndPopup::OnRemoveAdsButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  StopNextLevelCountdownCoroutine();
  PlayClickButtonAudio();
  PopupController* popups = _popupController.Get();
  // With no popup controller the offer could not be opened, so the result popup is left on screen
  // instead of being closed with nothing to follow.
  if (popups == nullptr) return;
  const LevelEndPopupType kind = _levelEndPopupType;
  // A failure comes back with level 0 whatever _level holds; the other kinds keep their level.
  // Kind and level are plain copies, so both nested callbacks can use them once this popup is
  // gone.
  const std::int32_t level = kind == LevelEndPopupType::LevelFail ? 0 : _level;
  engine::Ref<PopupController> popupsRef(popups);
  // The close goes through the popup itself, so its buttons stop answering at once.
  ClosePopup(false, [popupsRef, kind, level] {
    PopupController* controller = popupsRef.Get();
    if (controller == nullptr) return;
    controller->ShowSubscriptionAdvancedOfferPopup(
        std::make_shared<SubscriptionOfferPopupArgs>(nullptr, nullptr, [popupsRef, kind, level] {
          PopupController* again = popupsRef.Get();
          if (again == nullptr) return;
          // The reopened popup gets new args and runs ArrangePopup like a first opening, including
          // its statistics.
          auto record = std::make_shared<LevelResultPopupArgs>(level, kind, nullptr, nullptr, nullptr);
          switch (kind) {
            case LevelEndPopupType::LevelFail: again->ShowLevelFailedPopup(record); break;
            case LevelEndPopupType::LevelSuccess: again->ShowLevelSuccessPopup(record); break;
            case LevelEndPopupType::LevelComing: again->ShowNewLevelsComingSoonPopup(record); break;
          }
        }));
  });
}

void LevelEndPopup::OnCrossPromotionPlayButtonClicked() {
  LevelEndCommon::OpenCrossPromotionLink(_configController.Get());
}

void LevelEndPopup::SetButtonsInteractableStatus(bool status) {
  if (engine::Button* home = _sceneReferences._homeButton.Get()) home->SetInteractable(status);
  if (engine::Button* next = _sceneReferences._nextButton.Get()) next->SetInteractable(status);
}

void LevelEndPopup::StartNextLevelCountdownCoroutine() {
  if (engine::RectTransform* rect = _sceneReferences._nextLevelCountdownRectTransform.Get()) {
    rect->GetGameObject()->SetActive(true);
  }
  // Stopping first ensures that a second call replaces the running countdown, so two routines
  // cannot both write the text and open a scene.
  StopNextLevelCountdownCoroutine();
  _nextLevelCounterCoroutine = StartCoroutine(NextLevelCounterRoutine());
  if (engine::Image* fill = _sceneReferences._nextLevelCounterFillImage.Get()) {
    // The fill runs from its present amount to 1 at a constant rate in 5 seconds, the same length
    // as the five one-second steps of the routine.
    _nextLevelCounterFillTween = engine::Tween::To(
                                     fill, [fill] { return fill->GetFillAmount(); },
                                     [fill](float amount) { fill->SetFillAmount(amount); }, 1.0f, 5.0f)
                                     .SetEase(engine::Ease::Linear);
  }
}

void LevelEndPopup::StopNextLevelCountdownCoroutine() {
  // With no countdown running only the handle is reset, so handlers can call this without checking
  // first.
  if (_nextLevelCounterCoroutine.IsRunning()) StopCoroutine(_nextLevelCounterCoroutine);
  _nextLevelCounterCoroutine.Reset();
}

// Shows 5, 4, 3, 2 and 1 for a second each, then 0, and opens the next scene at once. The waits
// use real time, so a time scale of zero does not hold them up.
engine::Routine LevelEndPopup::NextLevelCounterRoutine() {
  for (int i = 5; i >= 1; --i) {
    if (engine::Text* text = _sceneReferences._nextLevelCountdownText.Get()) text->SetText(std::to_string(i));
    co_await engine::WaitForSecondsRealtime{1.0};
  }
  if (engine::Text* text = _sceneReferences._nextLevelCountdownText.Get()) text->SetText("0");
  if (AdvertisementController* ads = _advertisementController.Get()) ads->CloseNative();
  LevelEndCommon::OpenScene(CheckReturnToMainMenuRequirements() ? GameConstants::TOKEN_SCENE_NAME_MENU
                                                                : GameConstants::TOKEN_SCENE_NAME_GAMEPLAY);
}

}  // namespace orvane
