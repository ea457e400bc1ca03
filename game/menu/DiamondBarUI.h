#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class AudioController;

// The diamond counter: the gold bar's twin for the second currency. It follows every change of the
// diamonds unless frozen and has the same fly-in with these differences: a new fly-in does not
// finish the one running (coins are not tracked), the one-step wait runs on the persistent routine
// host, the coins fly in the container's local space to where the icon was at set-up, the icon's
// scale is the one it had when the fly-in started, and the last coin shows the diamonds stored at
// that moment. It has no tap. Lives with its scene.
class DiamondBarUI : public engine::Component {
 public:
  using Action = std::function<void()>;

  struct SceneReferences {
    engine::Ref<engine::RectTransform> _diamondImage;
    engine::Ref<engine::Text> _diamondAmountText;
    engine::Ref<engine::Text> _diamondCollectAmountText;
    engine::Ref<engine::GameObject> _diamondCollectItemParent;
    engine::Ref<engine::RectTransform> _diamondCollectItemContainer;
    // The rectangle in whose local space the flights end.
    engine::Ref<engine::RectTransform> _diamondCollectInverseRectTransform;
    std::string _diamondCollectItemTemplate;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  float _randomMinX = -60.0f;
  float _randomMaxX = 60.0f;
  float _randomMinY = -60.0f;
  float _randomMaxY = 60.0f;

  void SetDiamondBarFreezeStatus(bool freezeStatus) { _diamondBarFreezed = freezeStatus; }
  bool IsDiamondBarFreezed() const { return _diamondBarFreezed; }
  // As GoldBarUI::CollectCoin, for diamonds already granted.
  void CollectDiamond(std::int32_t diamondAmount, bool showCollectAmountText, engine::Vec2 collectStartPos,
                      Action onCollectComplete);
  void OnDiamondUpdated(std::int32_t deltaDiamond);
  void UpdateDiamondAmountText();

  void Start() override;
  void OnDestroy() override;

 private:
  struct Collect {
    int coinCount = 0;
    float sharePerCoin = 0.0f;
    std::int32_t shownAmount = 0;
    int landedCount = 0;
    Action onComplete;
    engine::Vec3 iconScale{1.0f};
  };

  engine::Routine CollectDiamondRoutine(std::int32_t diamondAmount, engine::Vec2 collectStartPos,
                                        Action onCollectComplete);
  void LandCoin(engine::GameObject* coin, const std::shared_ptr<Collect>& collect);
  std::int32_t ShownAmount() const;

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<AudioController> _audioController;

  bool _diamondBarFreezed = false;
  engine::Vec3 _diamondImageInitialPosition{0.0f};
  engine::Vec3 _diamondImageInitialInversePosition{0.0f};
  engine::Tween _collectAmountFadeTween;
};

}  // namespace orvane
