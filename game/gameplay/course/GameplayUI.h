#pragma once
#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace orvane {

class AudioController;
class ComboBarUI;
class CountdownBarUI;
class GamePlaySceneController;
class PowerUpUI;
class UserController;

// The root of the level's HUD: the level title, the bottom panel with the power-up buttons (set
// above the banner), the pause button, and the conversions between the board's world and the
// gameplay canvas. The level course drives it; the pause button is its only input.
class GameplayUI : public engine::Component {
 public:
  // The bottom panel's height above the screen's bottom is the board's view width divided by one
  // of these: without ads, with the adaptive banner, with the ordinary banner.
  static constexpr float kBottomBorderOffsetWithAdaptiveBannerMultiplier = 0.126f;

  struct SceneReferences {
    engine::Ref<orvane::GamePlaySceneController> _gamePlaySceneController;
    engine::Ref<orvane::PowerUpUI> _powerUpUI;
    engine::Ref<orvane::CountdownBarUI> _countdownBarUI;
    engine::Ref<orvane::ComboBarUI> _comboBarUI;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::RectTransform> _bottomPanelTransform;
    engine::Ref<engine::Button> _pauseButton;
    engine::Ref<engine::Camera> _gameplayCamera;
    engine::Ref<engine::Canvas> _gameplayCanvas;
    // An empty rectangle at the canvas centre used to turn canvas positions into world positions.
    engine::Ref<engine::RectTransform> _worldToCanvasPositionReferenceRectTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;

  // The title "关卡{level}", the bottom panel's place, the pause button shown and usable, and the
  // power-up buttons laid out.
  void ShowBeforeGameUI(int userLevel);
  void HideBeforeGameUI() {}
  // The pause button usable or not; it stays visible.
  void ShowInGameUI();
  void HideInGameUI();
  void ShowEndGameUI() {}
  void HideEndGameUI() {}
  void OnPauseButtonClicked();

  // The canvas position (relative to the canvas centre, in canvas units) that shows a world
  // position through the gameplay camera; z is 0.
  engine::Vec3 WorldPositionToCanvasPosition(const engine::Vec3& worldPosition) const;
  // The world position (screen pixels) of a canvas position.
  engine::Vec3 RectTransformPositionToWorldPosition(const engine::Vec3& rectTransformPosition) const;

  // The bottom panel's anchored height for the board's view width and the player's ads.
  float BottomPanelHeight(float viewWidth) const;

  float _bottomBorderOffsetWithBannerMultiplier = 0.136f;
  float _bottomBorderOffsetWithoutBannerMultiplier = 0.7485f;

 private:
  void SetPauseButtonInteractable(bool interactable);

  engine::Ref<UserController> _userController;
  engine::Ref<AudioController> _audioController;
  SceneReferences _sceneReferences;
};

}  // namespace orvane
