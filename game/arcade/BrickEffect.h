#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animator.h"

namespace orvane {

// The common life of the brick breaker's effects: taken from the object pool, it plays one
// animation state; the state's clip raises "OnAnimationVisualAppear" when the beam or blast shows,
// which finds the bricks in reach on the brick layer and hands each its damage; after its life it
// goes back to the pool. `_shouldRaycast` allows hitting; the one-shot kinds clear it when they
// hit, so a clip event raised twice hits once.
class BrickEffect : public engine::Component {
 public:
  struct EffectReferences {
    engine::Ref<engine::Animator> Animator;
  };
  void SetEffectReferences(EffectReferences references) {
    AssignSceneReferences(_effectReferences, std::move(references));
  }

  static constexpr int kBrickLayer = 14;
  int BrickLayerMask = 1 << kBrickLayer;

  void Awake() override;
  // Plays the state from its start and starts the return timer of the effect's life.
  void PlayLaserAnimation();
  virtual void CollideWithAppropriateBricks() = 0;
  virtual void OnAnimationVisualAppear();

  bool ShouldRaycast() const { return _shouldRaycast; }

 protected:
  BrickEffect(std::string state, float life) : _state(std::move(state)), _life(life) {}
  virtual void OnReturned() {}
  engine::Routine DespawnTimer(float time);

  EffectReferences _effectReferences;
  bool _shouldRaycast = false;

 private:
  void OnAnimatorEvent(const std::string& name);
  std::string _state;
  float _life;
  engine::Coroutine _despawn;
};

}  // namespace orvane
