#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace orvane {

class UserController;

// The run's hammer bar: three slots that show the bonus hammers collected in the run (the
// profile's CollectedBonusCount, following OnCollectedBonusUpdated unless frozen). CollectBonus
// flies a hammer from the bar's centre into the next free slot; the fly-in needs PrepareBonusBarUI
// to have stored the slots' positions (call it once the bar is laid out).
class BonusBarUI : public engine::Component {
 public:
  struct SceneReferences {
    std::vector<engine::Ref<engine::Image>> _hammerImageList;
    std::vector<engine::Ref<engine::Image>> _hammerBorderImageList;
    std::string _bonusCollectItemPrefab;
    engine::Ref<engine::GameObject> _bonusCollectItemParent;
    engine::Ref<engine::RectTransform> _bonusCollectItemContainer;
    engine::Ref<engine::RectTransform> _bonusCollectInverseRectTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr engine::Color _hammerCollectedColor = engine::Color::FromBytes(15, 11, 2, 255);
  static constexpr engine::Color _hammerUncollectedColor = engine::Color::FromBytes(15, 11, 2, 110);
  static constexpr int kSlots = 3;
  // The fly-in: a burst, a settle, the flight, then the slot's shake.
  static constexpr float kBurstScale = 3.2f;
  static constexpr float kBurstSeconds = 0.2f;
  static constexpr float kSettleScale = 1.25f;
  static constexpr float kSettleSeconds = 0.8f;
  static constexpr float kFlySeconds = 1.0f;
  static constexpr float kShakeSeconds = 0.06f;
  static constexpr float kShakeStrength = 0.18f;
  static constexpr int kShakeVibrato = 10;
  static constexpr float kShakeRandomness = 90.0f;

  void Start() override;
  void OnDestroy() override;

  void UpdateHammerImagesUI();
  void PrepareBonusBarUI();
  void SetBonusBarFreezeStatus(bool freezeStatus) { _bonusBarFreezed = freezeStatus; }
  bool IsFrozen() const { return _bonusBarFreezed; }
  // Reads the collected count as it is now (before the caller adds this bonus) and flies a hammer
  // to that slot after one physics step; from the third on it only lifts the freeze.
  void CollectBonus();
  bool IsPrepared() const { return !_hammerBorderImageInitialInversePositions.empty(); }

 private:
  void OnCollectedBonusUpdated(std::int32_t count);
  void FlyIn(int slot);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  bool _bonusBarFreezed = false;
  std::vector<engine::Vec3> _hammerBorderImageInitialInversePositions;
};

}  // namespace orvane
