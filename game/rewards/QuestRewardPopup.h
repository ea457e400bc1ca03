#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/rewards/QuestReward.h"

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
class UserController;

// The chest popup of both menu quests. It shows the closed chest; the first tap opens it (the
// quest's open callback grants and resets the quest), lists the contents and slides the chest
// down in game time while the rows fade in unscaled; the second tap closes it, after which the
// quest's widget flies the gold and lives into the bars. The back key does nothing here.
class QuestRewardPopup : public Popup {
 public:
  static constexpr int kPowerUpRows = 4;
  static constexpr float kChestMoveTargetY = -350.0f;
  static constexpr const char* kOpenText = "打开";
  static constexpr const char* kClaimText = "领取";
  static constexpr const char* kChestEvent = "chest";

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
    std::string _reachLevelChestClose;
    std::string _reachLevelChestOpen;
    std::string _destroyBricksChestClose;
    std::string _destroyBricksChestOpen;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;

  void OnClaimRewardButtonClicked();
  const std::string& GetAppropriateCloseChestSprite(QuestTypes questType) const;
  const std::string& GetAppropriateOpenChestSprite(QuestTypes questType) const;
  bool IsChestOpened() const { return _isChestOpened; }

 private:
  void HideRows();
  void ArrangeClosedState();
  void ArrangeOpenedState();
  void SendChestEvent(const char* reachLevelValue, const char* collectStarValue) const;

  SceneReferences _sceneReferences;
  engine::Ref<PowerUpController> _powerUpController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<UserController> _userController;
  QuestReward _questReward;
  std::function<void(const QuestReward&)> _onQuestChestOpen;
  Action _onClose;
  bool _isChestOpened = false;
};

}  // namespace orvane
