#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/Popup.h"
#include "game/rewards/GuildStarChestReward.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class PowerUpController;
class SupportLogController;

// The claimed team star chest, opened by the player: "Open" opens it (the reward is granted
// through the caller's chest-open callback and shows, the chest rising as its content fades in),
// then "Claim" closes the popup. The backend has recorded the claim before this popup shows, so a
// chest closed unopened (close button or back key) is opened first: the player is never left
// without a reward that is already spent. Four power-up slots, one per power-up kind; entries
// beyond them are granted, not shown.
class GuildStarChestRewardPopup : public Popup {
 public:
  static constexpr std::size_t kPowerUpSlotCount = 4;

  struct SceneReferences {
    engine::Ref<engine::CanvasGroup> _rewardsCanvasGroup;
    engine::Ref<engine::RectTransform> _lifeRewardRectTransform;
    engine::Ref<engine::RectTransform> _infiniteLifeRewardRectTransform;
    engine::Ref<engine::RectTransform> _goldRewardRectTransform;
    std::array<engine::Ref<engine::RectTransform>, kPowerUpSlotCount> _powerUpRewardsRectTransform;
    engine::Ref<engine::Text> _lifeRewardText;
    engine::Ref<engine::Text> _infiniteLifeRewardText;
    engine::Ref<engine::Text> _goldRewardText;
    std::array<engine::Ref<engine::Text>, kPowerUpSlotCount> _powerUpRewardsText;
    engine::Ref<engine::Text> _claimRewardText;
    engine::Ref<engine::Image> _chestImage;
    std::array<engine::Ref<engine::Image>, kPowerUpSlotCount> _powerUpRewardsImage;
    engine::Ref<engine::Button> _claimRewardButton;
    std::string _guildChestCloseSprite;
    std::string _guildChestOpenSprite;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr float kChestMoveDuration = 0.6f;
  static constexpr float kRewardsFadeDelay = 0.25f;
  static constexpr float kRewardsFadeDuration = 0.2f;

  void Awake() override;
  void Start() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnCloseButtonClicked() override;
  void OnClaimRewardButtonClicked();
  // Closes with the close callback, without the click sound.
  void Close();

  bool IsChestOpened() const { return _isChestOpened; }

 private:
  void ArrangeClosedState();
  void OpenChest();
  void ArrangeOpenState();
  Action TakeCloseCallback();

  SceneReferences _sceneReferences;
  engine::Ref<PowerUpController> _powerUpController;
  engine::Ref<SupportLogController> _supportLogController;
  GuildStarChestReward _guildStarChestReward;
  std::function<void(const GuildStarChestReward&)> _onChestOpen;
  Action _onClose;
  bool _closeCallbackTaken = false;
  bool _isChestOpened = false;
  float _chestMoveTargetY = -350.0f;
  engine::Tween _chestMoveTween;
  engine::Tween _rewardsFadeTween;
};

}  // namespace orvane
