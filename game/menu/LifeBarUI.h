#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class LifeController;
class PopupController;
class TimeController;
class AudioController;
class ConfigController;

// The lives counter of the menu's top bar: the lives, what comes next (the time to the next life,
// the time left on infinite lives, or "全满" when full) and the add button that opens the lives
// popup, refreshed once a second in real time on the second's tick. Two looks, chosen once at
// set-up by the player's lives A/B group: lives or energy; only the pictures differ.
//
// Fly-ins for lives already granted: CollectLife (one icon per life, the counter counting up from
// the count before the grant) and CollectInfiniteLife (one icon and the granted duration). Like the
// gold bar it has a freeze: a granter sets it before it changes the lives, so the counter and the
// infinite-versus-counter choice keep their old state (the description and the button still follow
// the lives), and the end of a fly-in clears it and refreshes the bar. Lives with its scene.
class LifeBarUI : public engine::Component {
 public:
  struct SceneReferences {
    // The heart: target of every flight and of the landing shake.
    engine::Ref<engine::RectTransform> _lifeImageRectTransform;
    engine::Ref<engine::Text> _lifeAmountText;
    engine::Ref<engine::Text> _energyAmountText;
    engine::Ref<engine::Text> _lifeDescText;
    engine::Ref<engine::RectTransform> _lifeDescTextTran;
    engine::Ref<engine::Text> _collectLifeAmountText;
    engine::Ref<engine::Image> _lifeInfiniteImage;
    engine::Ref<engine::Image> _energyInfiniteImage;
    engine::Ref<engine::Button> _lifeAddButton;
    engine::Ref<engine::Image> _addImage;
    engine::Ref<engine::GameObject> _collectLifeItemParent;
    engine::Ref<engine::RectTransform> _collectLifeItemContainer;
    engine::Ref<engine::GameObject> _lifeParent;
    engine::Ref<engine::GameObject> _energyParent;
    // Pool templates of the flying icons.
    std::string _collectLifeItemTemplate;
    std::string _collectInfiniteLifeItemTemplate;
    std::string _collectEnergyItemTemplate;
    std::string _collectInfiniteEnergyItemTemplate;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr float kInfiniteOrFullDescWidth = 65.0f;
  static constexpr float kRefillingDescWidth = 44.0f;
  static constexpr float kDescHeight = 32.0f;

  void SetLifeBarFreezeStatus(bool freezeStatus) { _lifeBarFreezed = freezeStatus; }
  bool IsLifeBarFreezed() const { return _lifeBarFreezed; }
  // The fly-in of `lifeAmount` lives already granted; 0 or less only unfreezes the bar.
  void CollectLife(std::int32_t lifeAmount);
  // The fly-in of `infiniteLifeRewardMinutes` minutes of infinite lives already granted; 0 or less
  // only unfreezes the bar.
  void CollectInfiniteLife(std::int32_t infiniteLifeRewardMinutes);
  // The add button: opens the lives popup at the location bound to it (a ShowLifePopupLocations
  // value).
  void OnLifeButtonClicked(int showLifePopupLocation);
  void UpdateLifeVariables();

  void Start() override;

 private:
  engine::Routine TickRoutine();
  engine::Routine CollectLifeRoutine(std::int32_t lifeAmount);
  engine::Routine CollectInfiniteLifeRoutine();
  void PlayCollectAmountText(const std::string& text);
  void LandIcon(engine::GameObject* icon);
  void ShakeHeart();
  void FinishFlyIn();
  engine::Text* ActiveCounter() const;
  engine::Image* ActiveInfiniteImage() const;
  engine::GameObject* SpawnIcon(const std::string& templateName, engine::Vec2 localPosition);
  bool IsCollectPowerUpABActive() const;

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<ConfigController> _configController;

  bool _lifeBarFreezed = false;
  bool _isEnergyABActive = false;
  engine::Vec3 _initialLifeImageScale{1.0f};
  engine::Tween _collectAmountFadeTween;
};

}  // namespace orvane
