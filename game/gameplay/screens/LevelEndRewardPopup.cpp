/*
 * Shows a won level together with the progress towards the next pair pack. ArrangePopup reports
 * the win, works out the progress before and after it, displays the old value and stores the new
 * one. OnPopupScaleCompleted then animates the bar between the two from the same _progress record,
 * so ArrangePopup has to run first. Home and next leave through LevelEndCommon, with _level
 * deciding whether the menu comes next.
 */
#include "game/gameplay/screens/LevelEndRewardPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SessionDataController.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/levels/LevelStatistics.h"
#include "game/gameplay/screens/LevelEndRewardPopupArgs.h"
#include "game/gameplay/screens/RewardFillBar.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/UserController.h"

namespace orvane {

void LevelEndRewardPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _pairController = registry->PairController;
    _popupController = registry->PopupController;
    _configController = registry->ConfigController;
    _sessionDataController = registry->SessionDataController;
    _advertisementController = registry->AdvertisementController;
    _sceneLoadingController = registry->SceneLoadingController;
    _crownRushController = registry->CrownRushController;
  }
  if (AdvertisementController* ads = _advertisementController.Get()) ads->ShowNative();
}

void LevelEndRewardPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<LevelEndRewardPopupArgs*>(popupArgs.get());
  UserController* user = _userController.Get();
  const PairController* pairs = _pairController.Get();
  // Args of the wrong type or a missing controller end the method before anything is reported or
  // stored, so a win is not counted without its progress being handled.
  if (args == nullptr || user == nullptr || pairs == nullptr) return;

  // A win has raised the level already, so the level just won is one below it.
  LevelStatistics::SendLevelEvent("success", user->GetUserLevel() - 1);
  LevelStatistics::SendLevelFinished(user->GetUserLevel() - 1);

  _level = args->Level;
  if (engine::Text* clear = _sceneReferences._levelClearText.Get()) {
    clear->SetText("关卡" + std::to_string(_level) + "\n\n通关");
  }
  _shouldIncreaseRewardProgress = args->ShouldIncreaseRewardProgress;

  const PairMatchPacks current = user->GetLastEarnedPairMatchPack();
  const PairMatchPacks next = pairs->GetNextPairMatchPack(current);
  // The pair controller answers with the same pack when no further one follows. The progress area
  // then gives way to the coming-soon notice.
  if (next == current) {
    if (engine::GameObject* progress = _sceneReferences._rewardProgressParent.Get()) progress->SetActive(false);
    if (engine::GameObject* soon = _sceneReferences._rewardComingSoonParent.Get()) soon->SetActive(true);
  }

  _silhouettePairMatchPack = next;
  const int offset = pairs->GetPairMatchPackLevelOffset(next);
  // An offset below 1 is only logged here, and the value itself goes on to OfOneWin unchanged.
  if (offset < 1) {
    engine::Debug::LogWarning("LevelEndRewardPopup: pack " + ToString(next) + " has a level offset of " +
                              std::to_string(offset) + "; 1 is used");
  }
  // This must be read before the new progress is stored below, or the win would be counted from
  // the wrong starting point. The text and bar show currentPercent, the state before this win.
  _progress = RewardFillBar::PackProgress::OfOneWin(user->GetPairMatchPackLevelProgress(), offset);
  if (engine::Text* percentage = _sceneReferences._rewardProgressPercentageText.Get()) {
    percentage->SetText(RewardFillBar::PercentText(_progress.currentPercent));
  }

  SetButtonsInteractable(true);
  if (RewardFillBar* bar = _sceneReferences._rewardFillBar.Get()) {
    bar->ActivateFillBar();
    bar->SetFillBarProgress(_progress.currentPercent);
  }
  if (engine::CanvasGroup* silhouette = _sceneReferences._packRewardSilhouetteCanvasGroup.Get()) {
    silhouette->SetAlpha(1.0f);
    silhouette->GetGameObject()->SetActive(true);
  }

  // The new progress is saved now and not when the animation ends, so a player who leaves during
  // the fill keeps it.
  if (_shouldIncreaseRewardProgress) user->SetPairMatchPackLevelProgress(_progress.after);

  // Uses the same rule as the tap on next, so the layout and the destination agree as long as the
  // session data stays the same.
  if (CheckReturnToMainMenuRequirements()) {
    if (engine::Button* home = _sceneReferences._homeButton.Get()) home->GetGameObject()->SetActive(false);
    if (engine::Button* nextButton = _sceneReferences._nextButton.Get()) {
      nextButton->GetGameObject()->GetRectTransform()->SetAnchoredPosition({0, 336});
    }
  }
}

// There is no check of a popup kind, because this popup reports each result it arranges as a win.
bool LevelEndRewardPopup::CheckReturnToMainMenuRequirements() const {
  return LevelEndCommon::ShouldReturnToMainMenu(_sessionDataController.Get(), _level);
}

void LevelEndRewardPopup::SetButtonsInteractable(bool interactable) {
  if (engine::Button* home = _sceneReferences._homeButton.Get()) home->SetInteractable(interactable);
  if (engine::Button* next = _sceneReferences._nextButton.Get()) next->SetInteractable(interactable);
}

void LevelEndRewardPopup::OnPopupScaleCompleted() {
  // The bar is animated only when the win counts and moves the percentage. A win that counts but
  // adds nothing just enables the buttons, and one that does not count leaves them as ArrangePopup
  // set them.
  if (_shouldIncreaseRewardProgress && _progress.delta > 0) {
    // A fill still running is stopped first, so that two routines do not write to the same bar and
    // text.
    if (_fillCoroutine.IsRunning()) StopCoroutine(_fillCoroutine);
    RewardFillBar::ProgressFill fill{_sceneReferences._rewardFillBar,
                                     _sceneReferences._rewardProgressPercentageText,
                                     _sceneReferences._fillUIAnimationCurve,
                                     _progress,
                                     1.0f,
                                     0.25f};
    // The callback holds a Ref and not this, so it does nothing if the popup has gone by the time
    // the fill ends.
    engine::Ref<LevelEndRewardPopup> self(this);
    _fillCoroutine = StartCoroutine(RewardFillBar::FillProgress(std::move(fill), [self] {
      if (LevelEndRewardPopup* popup = self.Get()) popup->SetButtonsInteractable(true);
    }));
  } else if (_shouldIncreaseRewardProgress) {
    SetButtonsInteractable(true);
  }
  // Both panels appear whichever branch ran above, and they do not wait for the fill to finish.
  LevelEndCommon::ShowCrownRushPanel(*this, _sceneReferences._crownRush, 405.0f, 0.2f);
  LevelEndCommon::ShowCrossPromotionPanel(_sceneReferences._crossPromotion, _configController.Get(), _level);
}

void LevelEndRewardPopup::OnPopupHideStarted() {
  LevelEndCommon::HideCrownRushPanel(_sceneReferences._crownRush);
  LevelEndCommon::HideCrossPromotionPanel(_sceneReferences._crossPromotion);
}

// No statistics are sent on leaving, as the win was already reported in ArrangePopup.
void LevelEndRewardPopup::OnHomeButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  LevelEndCommon::HideCrossPromotionPanel(_sceneReferences._crossPromotion);
  if (AdvertisementController* ads = _advertisementController.Get()) ads->CloseNative();
  LevelEndCommon::OpenScene(GameConstants::TOKEN_SCENE_NAME_MENU);
}

void LevelEndRewardPopup::OnNextButtonClicked() {
  // Without this check a second quick tap would ask for the next level again while the popup is
  // closing.
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  LevelEndCommon::HideCrossPromotionPanel(_sceneReferences._crossPromotion);
  LevelEndCommon::GoToNextLevel(*this, CheckReturnToMainMenuRequirements(), _advertisementController.Get());
}

void LevelEndRewardPopup::OnCrossPromotionPlayButtonClicked() {
  LevelEndCommon::OpenCrossPromotionLink(_configController.Get());
}

}  // namespace orvane
