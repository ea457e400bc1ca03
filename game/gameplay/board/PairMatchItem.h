#pragma once
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/Outlinable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Sequence.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/PairMatchItemConfig.h"

namespace orvane {

// One item of a level: a 3D model the player taps. It knows its kind, switches its physics body
// between the states the rules of play need, moves to the row's layer when taken into the row, and
// plays its own highlight (grow and lift) and outline effects.
//
// Physics states, each entered through one operation; a setting not named is left as it was:
//   prepared     PreparePairMatchItem   colliders off, gravity off, speculative detection,
//                                       velocities zero
//   on the pile  ReleasePairMatchItem   colliders on, gravity on, discrete detection
//                EnterOnThePileState    back from highlighted: gravity on, not kinematic, discrete,
//                                       velocities zero
//   highlighted  EnterHighlightedState  kinematic, speculative detection, velocities zero
//   selected     EnterSelectedState     colliders off, gravity off, kinematic, speculative,
//                                       velocities zero
//   thrown back  EnterThrownBackState   colliders on, gravity on, not kinematic, discrete,
//                                       velocities zero
// The layer is apart from the body: the match controller activates an item it selects
// (ActivatePairMatchItem) and deactivates it a while after a throw-back; an item restored into the
// row is selected without being activated.
//
// The item's effects are tween sequences in scaled time; a completion callback that is absent is
// skipped. Everything happens on the main thread.
class PairMatchItem final : public engine::Component {
 public:
  // The local scale the item had when it was prepared; every scale effect is relative to it.
  engine::Vec3 InitialScale{1, 1, 1};
  // The item's kind, set by its template.
  PairMatchItemTypes PairMatchItemType = PairMatchItemTypes::Acorn;

  // True after the item has been taken into the row, false on the pile.
  bool IsActivated() const { return _isActivated; }
  // The configuration the item was prepared from.
  const PairMatchItemConfig& GetPairMatchItemConfig() const { return *_pairMatchItemConfig; }

  // Set by the item's template: the model's first renderer, its collider and its body.
  struct SceneReferences {
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Rigidbody> _rigidbody;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Life cycle. The caller places, turns and scales the item before preparing it.
  void PreparePairMatchItem(const PairMatchItemConfig& pairMatchItemConfig);
  // Lets the item fall into the pile; only the first call after a preparation acts.
  void ReleasePairMatchItem();
  // Layer 21 (taken into the row), or back to 20, on the item and every descendant.
  void ActivatePairMatchItem();
  void DeactivatePairMatchItem();
  // Completes the effects, removes the outline and destroys the item's object; only once.
  void DestroyPairMatchItem();

  // The physics states of the table above; a missing body or collider is skipped.
  void EnterOnThePileState();
  void EnterHighlightedState();
  void EnterSelectedState();
  void EnterThrownBackState();
  // Lifted off the pile by the UFO or the magnet: collider off, no velocity, no gravity.
  void EnterCarriedState();

  // Direct settings of the body.
  void SetColliderStatus(bool status);
  void SetRigidbodyGravityStatus(bool status);
  void SetRigidbodyKinematicStatus(bool status);
  void SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode collisionDetectionMode);
  void ResetAllVelocity();
  void SetVelocity(const engine::Vec3& velocity);
  void AddForce(const engine::Vec3& force, engine::ForceMode forceMode);

  // Effects. Each waits `delay` seconds, then plays; the callback runs when it completes.
  // Grows to 1.2 × InitialScale and lifts the body by (0, 0.4, -0.1) from where it is now.
  void StartPairMatchItemShowHighlightSequence(float delay,
                                               std::function<void()> onPairMatchItemShowHighlightSequenceComplete);
  // Returns to InitialScale; the lift is left to gravity.
  void StartPairMatchItemHideHighlightSequence(float delay,
                                               std::function<void()> onPairMatchItemHideHighlightSequenceComplete);
  // Adds the outline at once.
  void StartPairMatchItemShowOutlineSequence(float delay,
                                             std::function<void()> onPairMatchItemShowOutlineSequenceComplete);
  // Removes the outline on the next tween update (after `delay`).
  void StartPairMatchItemHideOutlineSequence(float delay,
                                             std::function<void()> onPairMatchItemHideOutlineSequenceComplete);
  // Kills the four effects, completing them when `completeSequence`, and forgets them.
  void StopAllSequences(bool completeSequence);

  // The outline component while the item is outlined; both do nothing once the item is destroyed.
  void AddOutlineComponent();
  void RemoveOutlineComponent();

  // The outline component while outlined, else null.
  engine::Outlinable* GetOutlinable() const { return _pairMatchItemOutlinable.Get(); }
  engine::Rigidbody* GetRigidbody() const { return _sceneReferences._rigidbody.Get(); }

 private:
  static constexpr int _pairMatchItemLayer = GameplayBoardLayout::kItemLayer;
  static constexpr int _pairMatchItemActiveLayer = GameplayBoardLayout::kActiveItemLayer;
  static constexpr int _pairMatchItemOutlineLayer = 25;
  static constexpr float _pairMatchItemSelectScaleMultiplier = 1.2f;
  static constexpr engine::Vec3 _pairMatchItemSelectPositionOffset{0.0f, 0.4f, -0.1f};
  static constexpr std::string_view _pairMatchItemTag = "PairMatchItem";
  static constexpr engine::Color _pairMatchItemOutlineColor = engine::Color::FromBytes(7, 166, 1, 0);
  static constexpr float _pairMatchItemHighlightDuration = 0.2f;

  bool _isActivated = false;
  SceneReferences _sceneReferences;
  bool _isDestroyed = false;
  bool _isReleased = false;
  // An entry of the item catalogue, which lives as long as the engine and so outlives every item;
  // any other configuration is copied into _ownPairMatchItemConfig.
  const PairMatchItemConfig* _pairMatchItemConfig = &kUnpreparedConfig;
  std::optional<PairMatchItemConfig> _ownPairMatchItemConfig;
  static const PairMatchItemConfig kUnpreparedConfig;
  engine::Ref<engine::Outlinable> _pairMatchItemOutlinable;
  engine::Sequence _pairMatchItemShowHighlightSequence;
  engine::Sequence _pairMatchItemHideHighlightSequence;
  engine::Sequence _pairMatchItemShowOutlineSequence;
  engine::Sequence _pairMatchItemHideOutlineSequence;
};

}  // namespace orvane
