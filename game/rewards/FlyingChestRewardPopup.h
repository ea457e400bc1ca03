#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/rewards/FlyingChestReward.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class PowerUpController;

// The flying chest's reward, shown while the level is paused, so every animation runs in unscaled
// time. The closed chest waits; the first tap opens it (the open callback grants the reward),
// lists the contents and slides the chest down while the rows fade in; the second tap, the close
// button or the back key closes it, and the close callback resumes the game. Closing before
// opening grants nothing.
class FlyingChestRewardPopup : public Popup {
 public:
  static constexpr int kPowerUpRows = 4;
  static constexpr float _chestMoveTargetY = -350.0f;
  static constexpr const char* kOpenText = "打开";
  static constexpr const char* kClaimText = "领取";

  struct SceneReferences {
    engine::Ref<engine::CanvasGroup> _rewardsCanvasGroup;
    engine::Ref<engine::RectTransform> _lifeRewardRectTransform;
    engine::Ref<engine::RectTransform> _infiniteLifeRewardRectTransform;
    engine::Ref<engine::RectTransform> _goldRewardRectTransform;
    std::array<engine::Ref<engine::RectTransform>, kPowerUpRows> _powerUpRewardsRectTransform;
    engine::Ref<engine::Text> _lifeRewardText;
    engine::Ref<engine::Text> _infiniteLifeRewardText;
    engine::Ref<engine::Text> _goldRewardText;
    std::array<engine::Ref<engine::Text>, kPowerUpRows> _powerUpRewardsText;
    std::array<engine::Ref<engine::Image>, kPowerUpRows> _powerUpRewardsImage;
    engine::Ref<engine::Text> _claimRewardText;
    engine::Ref<engine::Image> _chestImage;
    engine::Ref<engine::Button> _claimRewardButton;
    engine::Ref<engine::Button> _closeButton;
    std::string _flyingChestCloseSprite;
    std::string _flyingChestOpenSprite;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnCloseButtonClicked() override;

  void OnClaimRewardButtonClicked();
  bool IsChestOpened() const { return _isChestOpened; }

 private:
  void HideRows();
  void ArrangeClosedState();
  void ArrangeOpenedState();

  SceneReferences _sceneReferences;
  engine::Ref<PowerUpController> _powerUpController;
  FlyingChestReward _flyingChestReward;
  std::function<void()> _onChestOpen;
  Action _onClose;
  bool _isChestOpened = false;
};

}  // namespace orvane
