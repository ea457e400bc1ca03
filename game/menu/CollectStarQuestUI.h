#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "game/rewards/QuestReward.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class AudioController;
class GoldBarUI;
class LifeBarUI;
class QuestController;
class SessionDataController;
class UserController;

// The menu's collect-star quest: progress towards 1000 stars ("current/required" and its fill),
// and, after a level that won stars, their fly-in: at most five pooled star icons rise from the
// widget and land on the progress text, each adding its share, while a "+n" label rises. During
// the fly-in the button stays dead even if the quest became complete; once complete the button
// pulses in step with the play button and opens the quest chest, whose gold and lives fly into
// the bars when its popup has closed. All its animations run in unscaled time.
class CollectStarQuestUI : public engine::Component {
 public:
  static constexpr int kMaxStarIcons = 5;

  struct SceneReferences {
    engine::Ref<GoldBarUI> _goldBarUI;
    engine::Ref<LifeBarUI> _lifeBarUI;
    engine::Ref<engine::Text> _starProgressText;
    engine::Ref<engine::Image> _starProgressImage;
    engine::Ref<engine::RectTransform> _starProgressRectTransform;
    engine::Ref<engine::Image> _backgroundImage;
    std::string _waitStateSprite;
    std::string _openStateSprite;
    engine::Ref<engine::RectTransform> _waitStateRectTransform;
    engine::Ref<engine::RectTransform> _openStateRectTransform;
    engine::Ref<engine::Button> _claimRewardButton;
    engine::Ref<engine::Animator> _claimRewardButtonAnimator;
    engine::Ref<engine::Animator> _referenceAnimator;
    engine::Ref<engine::Text> _collectStarAmountText;
    engine::Ref<engine::GameObject> _collectStarItemParent;
    engine::Ref<engine::RectTransform> _collectStarItemContainer;
    // Pool template (prefab name) of a star icon.
    std::string _collectStarItemPrefab;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  void Start() override;
  void OnDestroy() override;
  void ArrangeAppropriateUI(bool isCollectAnimationPlaying);
  void SetStarProgressSlider(std::int32_t current, std::int32_t required);
  void CollectStar(std::int32_t starAmount);
  void OnClaimRewardButtonClicked();

  bool IsCollecting() const { return _iconsInFlight > 0; }

 private:
  engine::Routine CollectStarRoutine(std::int32_t starAmount);
  void OnStarArrived(float step);
  void OnChestOpen(const QuestReward& reward);
  void OnPopupOpen();
  void OnPopupClose();

  SceneReferences _sceneReferences;
  engine::Ref<QuestController> _questController;
  engine::Ref<UserController> _userController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<SessionDataController> _sessionDataController;
  bool _isCollectStarQuestPopupShowing = false;
  std::int32_t _lastQuestStarCollectAmount = 0;
  engine::Vec3 _initialButtonScale{1.0f};
  engine::Vec3 _progressScale{1.0f};
  std::optional<QuestReward> _claimedQuestReward;
  int _iconsInFlight = 0;
  float _shownValue = 0.0f;
  engine::Tween _labelFade;
  engine::Coroutine _collectRoutine;
};

}  // namespace orvane
