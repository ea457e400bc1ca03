/*
 * Sets up the level HUD before play, switches the pause button on and off, and converts between
 * world and canvas positions. Awake fetches the user and audio controllers, and the user's ad
 * state then decides how high ShowBeforeGameUI puts the bottom panel. Scene references are checked
 * before use, so a missing element skips its own step and the rest still runs.
 */
#include "game/gameplay/course/GameplayUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "game/core/AudioController.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/powerups/PowerUpUI.h"
#include "game/profile/UserController.h"

namespace orvane {

void GameplayUI::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _audioController = registry->AudioController;
  }
}

// Removed ads take priority over the adaptive banner, and a missing user counts as the ordinary
// banner. The multiplier is a divisor, so a smaller one lifts the panel higher and zero is not
// allowed: a width of 10 gives about 13.4 without ads, 73.5 with the ordinary banner and 79.4 with
// the adaptive one.
float GameplayUI::BottomPanelHeight(float viewWidth) const {
  const UserController* user = _userController.Get();
  float multiplier = _bottomBorderOffsetWithBannerMultiplier;
  if (user != nullptr && user->IsAdsRemoved()) {
    multiplier = _bottomBorderOffsetWithoutBannerMultiplier;
  } else if (user != nullptr && user->GetAdaptiveBannerLatestABStatus() == 1) {
    multiplier = kBottomBorderOffsetWithAdaptiveBannerMultiplier;
  }
  return viewWidth / multiplier;
}

void GameplayUI::ShowBeforeGameUI(int userLevel) {
  if (engine::Text* title = _sceneReferences._levelText.Get()) {
    title->SetText("关卡" + std::to_string(userLevel));
    title->SetAlpha(1.0f);
    title->GetGameObject()->SetActive(true);
  }
  if (engine::RectTransform* panel = _sceneReferences._bottomPanelTransform.Get()) {
    const GamePlaySceneController* course = _sceneReferences._gamePlaySceneController.Get();
    const LevelController* levels = course != nullptr ? course->GetSceneReferences()._levelController.Get() : nullptr;
    // Without a level controller the width is 0, which puts the panel at height 0.
    const float viewWidth = levels != nullptr ? levels->GetOrthographicCameraBounds().size.x : 0.0f;
    panel->SetAnchoredPosition({0.0f, BottomPanelHeight(viewWidth)});
  }
  if (engine::Button* pause = _sceneReferences._pauseButton.Get()) pause->GetGameObject()->SetActive(true);
  SetPauseButtonInteractable(true);
  if (PowerUpUI* powerUps = _sceneReferences._powerUpUI.Get()) powerUps->PreparePowerUpUI();
}

void GameplayUI::ShowInGameUI() { SetPauseButtonInteractable(true); }

void GameplayUI::HideInGameUI() { SetPauseButtonInteractable(false); }

void GameplayUI::SetPauseButtonInteractable(bool interactable) {
  if (engine::Button* pause = _sceneReferences._pauseButton.Get()) pause->SetInteractable(interactable);
}

void GameplayUI::OnPauseButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  if (GamePlaySceneController* course = _sceneReferences._gamePlaySceneController.Get()) course->PauseGameWithUI();
}

engine::Vec3 GameplayUI::WorldPositionToCanvasPosition(const engine::Vec3& worldPosition) const {
  const engine::Vec2 p = CommonUtil::WorldPositionToCanvasPosition(
      _sceneReferences._gameplayCanvas.Get(), worldPosition, _sceneReferences._gameplayCamera.Get());
  return {p.x, p.y, 0.0f};
}

// Moves the shared reference rectangle to the given position and reads back where it ends up in
// the world, so each call overwrites the previous placement. Without the rectangle the input comes
// back unchanged.
engine::Vec3 GameplayUI::RectTransformPositionToWorldPosition(const engine::Vec3& rectTransformPosition) const {
  engine::RectTransform* reference = _sceneReferences._worldToCanvasPositionReferenceRectTransform.Get();
  if (reference == nullptr) return rectTransformPosition;
  reference->SetAnchoredPosition({rectTransformPosition.x, rectTransformPosition.y});
  // The layout is forced between the write and the read so that GetPosition reflects the new
  // anchored position.
  engine::RectLayout::ForceUpdate(reference);
  return reference->GetPosition();
}

}  // namespace orvane
