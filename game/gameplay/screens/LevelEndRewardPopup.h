#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "game/core/Popup.h"
#include "game/gameplay/screens/LevelEndCommon.h"
#include "game/gameplay/screens/RewardFillBar.h"
#include "game/profile/PairMatchPacks.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class PairController;
class PopupController;
class ConfigController;
class SessionDataController;
class AdvertisementController;
class SceneLoadingController;
class CrownRushController;

// The level-success popup with the progress towards the next item pack: the bar, the pack's
// silhouette, the UFO Rush bar, the cross promotion, home and next. When this win adds to the
// progress (ShouldIncreaseRewardProgress), the popup stores the new progress while it is arranged
// and fills the bar once it has grown in; when every pack is earned it shows the coming-soon group
// instead. Next opens the pre-level popup, or the menu after the wins of levels 4, 9, 14 ... and
// when a chest waits there. The framework's close request leaves it open.
class LevelEndRewardPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::CanvasGroup> _packRewardSilhouetteCanvasGroup;
    engine::Ref<engine::Text> _levelClearText;
    engine::Ref<engine::Text> _rewardProgressPercentageText;
    engine::Ref<engine::GameObject> _rewardProgressParent;
    engine::Ref<engine::GameObject> _rewardComingSoonParent;
    engine::Ref<engine::Button> _homeButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<RewardFillBar> _rewardFillBar;
    CrossPromotionPanelReferences _crossPromotion;
    CrownRushPanelReferences _crownRush;
    engine::AnimationCurve _fillUIAnimationCurve;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  // Takes the collaborators and asks for the native ad.
  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnPopupScaleCompleted() override;
  void OnPopupHideStarted() override;

  void OnHomeButtonClicked();
  void OnNextButtonClicked();
  void OnCrossPromotionPlayButtonClicked();

  // What the popup computed when it was arranged.
  PairMatchPacks GetSilhouettePairMatchPack() const { return _silhouettePairMatchPack; }
  float GetCurrentRewardProgressPercent() const { return _progress.currentPercent; }
  float GetNewRewardProgressPercent() const { return _progress.newPercent; }
  bool IsFilling() const { return _fillCoroutine.IsRunning(); }

 private:
  bool CheckReturnToMainMenuRequirements() const;
  void SetButtonsInteractable(bool interactable);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PairController> _pairController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;
  engine::Ref<CrownRushController> _crownRushController;

  bool _shouldIncreaseRewardProgress = false;
  std::int32_t _level = 0;
  // The level offset, the old and new progress, the levels added and both shares.
  RewardFillBar::PackProgress _progress;
  PairMatchPacks _silhouettePairMatchPack = PairMatchPacks::None;
  engine::Coroutine _fillCoroutine;
};

}  // namespace orvane
