#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"
#include "game/rewards/QuestReward.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class AudioController;
class GoldBarUI;
class LifeBarUI;
class QuestController;
class UserController;

// The menu's reach-level quest: progress towards the next multiple of five levels ("level/target"
// and a fill of 0.2 a level), a dead button while in progress; once reached the button pulses in
// step with the play button and opens the quest chest. After the chest popup closes the widget
// arranges itself again and flies the chest's gold and lives into the bars.
class ReachLevelQuestUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<GoldBarUI> _goldBarUI;
    engine::Ref<LifeBarUI> _lifeBarUI;
    engine::Ref<engine::Text> _levelProgressText;
    engine::Ref<engine::Image> _levelProgressImage;
    engine::Ref<engine::Image> _backgroundImage;
    std::string _waitStateSprite;
    std::string _openStateSprite;
    engine::Ref<engine::Button> _claimRewardButton;
    engine::Ref<engine::Animator> _claimRewardButtonAnimator;
    engine::Ref<engine::Animator> _referenceAnimator;
    engine::Ref<engine::RectTransform> _waitStateRectTransform;
    engine::Ref<engine::RectTransform> _openStateRectTransform;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  void Start() override;
  void OnDestroy() override;
  void ArrangeAppropriateUI();
  void OnClaimRewardButtonClicked();

 private:
  void OnChestOpen(const QuestReward& reward);
  void OnPopupOpen();
  void OnPopupClose();

  SceneReferences _sceneReferences;
  engine::Ref<QuestController> _questController;
  engine::Ref<UserController> _userController;
  engine::Ref<AudioController> _audioController;
  bool _isReachLevelQuestPopupShowing = false;
  engine::Vec3 _initialButtonScale{1.0f};
  std::optional<QuestReward> _claimedQuestReward;
};

}  // namespace orvane
