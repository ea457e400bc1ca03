#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

// The animation of power-ups granted outside a level: an icon pops up and flies into a target (a
// menu button) with a "+n" label beside it; the target shakes when it arrives. One component per
// target. Its tweens run in unscaled time, so it plays while the game is paused; its waits run in
// scaled time.
//
// A call places one icon whatever the amount (the amount shows only in the label). A call first
// completes every icon still in flight (each arrives and calls back) and starts its own one
// physics step later, so calls made in the same frame fly together.
//
// Failure behaviour: an amount below 1, an unknown type or a type without its parts shows nothing
// and calls nothing back.
class PowerUpCollectItemCollector : public engine::Component {
 public:
  using Action = std::function<void()>;

  static constexpr float kIconGrowDuration = 0.2f;
  static constexpr float kIconGrowScale = 1.75f;
  static constexpr float kIconSettleDuration = 0.8f;
  static constexpr float kIconSettleScale = 1.25f;
  static constexpr float kIconFlightDuration = 1.0f;
  static constexpr float kPlaceWait = 0.05f;
  static constexpr float kEndWait = 1.0f;
  static constexpr float kLabelGrowDuration = 0.2f;
  static constexpr float kLabelMove = 50.0f;
  static constexpr float kLabelMoveDuration = 1.0f;
  static constexpr float kLabelFadeDelay = 0.75f;
  static constexpr float kLabelFadeDuration = 0.25f;

  // The parts of one type, or of the pack of all four.
  struct CollectParts {
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Transform> container;
    // Pool template of the icon.
    std::string prefab;
    engine::Ref<engine::Text> amountText;
  };
  struct SceneReferences {
    engine::Ref<engine::Transform> _targetObject;
    CollectParts _hint;
    CollectParts _shuffle;
    CollectParts _magnet;
    CollectParts _extraTime;
    CollectParts _allPowerUps;
    // The target's shake: its duration in seconds, and its strength.
    float _targetShakeScale = 0.3f;
    float _targetShakeStrength = 0.3f;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void OnDestroy() override;

  // Nothing for an empty list; four entries of one amount of at least 1 play the pack once;
  // otherwise each entry above 0 plays its own icon, in list order.
  void CollectPowerUpList(const std::vector<PowerUpDTO>& powerUpList);
  void CollectPowerUp(PowerUpTypes type, int amount, bool showCollectAmountText,
                      std::optional<engine::Vec3> collectStartPos, Action onCollectComplete);
  void CollectAllPowerUpsPack(int amount, bool showCollectAmountText, std::optional<engine::Vec3> collectStartPos,
                              Action onCollectComplete);
  // Stops the routine and lands every icon in flight at once, last first.
  void CompleteCollectPowerUpAnimationsImmediately();

  int CollectingCount() const { return static_cast<int>(_collectingPowerUps.size()); }

 private:
  struct Flight {
    engine::Ref<engine::GameObject> icon;
    engine::Sequence sequence;
  };
  const CollectParts* PartsOf(PowerUpTypes type) const;
  void Collect(const CollectParts* parts, int amount, bool showCollectAmountText,
               std::optional<engine::Vec3> collectStartPos, Action onCollectComplete);
  engine::Routine StartAfterPhysicsStep(const CollectParts* parts, int amount, bool showCollectAmountText,
                                        std::optional<engine::Vec3> collectStartPos, Action onCollectComplete);
  engine::Routine PlaceIconRoutine(const CollectParts* parts, std::optional<engine::Vec3> collectStartPos,
                                   Action onCollectComplete);
  void PlayAmountText(const CollectParts& parts, int amount);
  void OnIconArrived(engine::GameObject* icon, const std::shared_ptr<int>& arrived, const Action& onCollectComplete);

  SceneReferences _sceneReferences;
  engine::Vec3 _initialTargetObjectScale{1.0f};
  engine::Coroutine _collectCoroutine;
  std::vector<Flight> _collectingPowerUps;
};

}  // namespace orvane
