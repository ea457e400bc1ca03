/*
 * Listens for the clip's event, lets the concrete effect search for bricks when it arrives, and
 * times the return to the pool.
 */
#include "game/arcade/BrickEffect.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"

namespace orvane {

void BrickEffect::Awake() {
  if (engine::Animator* animator = _effectReferences.Animator.Get()) {
    animator->OnAnimationEvent.Subscribe(this, &BrickEffect::OnAnimatorEvent);
  }
}

void BrickEffect::OnAnimatorEvent(const std::string& name) {
  if (name == "OnAnimationVisualAppear") OnAnimationVisualAppear();
}

void BrickEffect::OnAnimationVisualAppear() { CollideWithAppropriateBricks(); }

void BrickEffect::PlayLaserAnimation() {
  if (engine::Animator* animator = _effectReferences.Animator.Get()) animator->Play(_state, 0, 0.0f);
  // A replay must cancel the earlier timer, or that one would return the effect to the pool
  // partway through the new run.
  StopCoroutine(_despawn);
  _despawn = StartCoroutine(DespawnTimer(_life));
}

engine::Routine BrickEffect::DespawnTimer(float time) {
  co_await engine::WaitForSeconds{time};
  _shouldRaycast = false;
  OnReturned();
  engine::ObjectPool::Current().Despawn(GetGameObject());
}

}  // namespace orvane
