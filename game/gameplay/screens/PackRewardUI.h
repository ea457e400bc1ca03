#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "game/gameplay/screens/RewardFillBar.h"
#include "game/profile/PairMatchPacks.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class PairController;
class AudioController;
class RewardController;
class TimeController;

// The full-screen pack reward of the gameplay scene's end-game interface (not a popup), shown by
// the level course when a win completes the next item pack: the bar fills to 100 %, the pack is
// granted at once (progress back to 0, the pack made the last earned one and added to the
// inventory), its items appear as small 3D previews, and the claim button hands back to the level
// course. Leaving the scene before the claim keeps the pack; a second showing resets the screen
// and grants the pack after.
class PackRewardUI : public engine::Component {
 public:
  static constexpr const char* _pairMatchItemsResourcesRootFolder = "PairMatchItems";

  struct SceneReferences {
    engine::Ref<engine::CanvasGroup> _packRewardCanvasGroup;
    engine::Ref<engine::CanvasGroup> _packRewardPreviewCanvasGroup;
    engine::Ref<engine::CanvasGroup> _packRewardSilhouetteCanvasGroup;
    engine::Ref<engine::Image> _packRewardSilhouetteImage;
    engine::Ref<engine::Text> _rewardProgressPercentageText;
    engine::Ref<engine::Button> _packRewardClaimButton;
    // Pool template (prefab name) of the preview particle.
    std::string _packRewardPreviewParticleSpawnerPrefab;
    // One anchor per preview order value, the first for order 1.
    std::vector<engine::Ref<engine::RectTransform>> _rewardPreviewSlots;
    engine::Ref<RewardFillBar> _rewardFillBar;
    engine::AnimationCurve _fillUIAnimationCurve;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  // Takes the collaborators.
  void Awake() override;
  // Stops the fill and destroys the previews.
  void OnDisable() override;

  // The whole sequence; `onPackRewardUIClosed` runs when the claim button is pressed.
  void ShowPackRewardUI(std::function<void()> onPackRewardUIClosed);
  void OnClaimButtonClicked();
  // Deactivates the screen and runs the stored callback; the level course does not use it.
  void HidePackRewardUI();

  PairMatchPacks GetSilhouettePairMatchPack() const { return _silhouettePairMatchPack; }
  const std::vector<engine::Ref<engine::GameObject>>& GetInstantiatedRewardPackItems() const {
    return _instantiatedRewardPackItems;
  }

 private:
  void CreatePreviews();
  void ShowPreview();
  engine::GameObject* Screen() const;

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PairController> _pairController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<TimeController> _timeController;

  // The level offset, the old and new progress, the levels added and both shares.
  RewardFillBar::PackProgress _progress;
  std::function<void()> _packRewardUIClosed;
  engine::Coroutine _fillCoroutine;
  PairMatchPacks _silhouettePairMatchPack = PairMatchPacks::None;
  engine::Ref<engine::GameObject> _rewardPreviewParticleSpawner;
  std::vector<engine::Ref<engine::GameObject>> _instantiatedRewardPackItems;
  const engine::Vec3 _packRewardPreviewParticleOffset{0, 0, 0};
};

}  // namespace orvane
