/*
 * Builds a looping scale beat and runs it on an animator that Awake finds or adds. Awake has to
 * come before Play, which does nothing without the animator.
 */
#include "game/menu/PlayButtonAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace orvane {

engine::AnimatorState PlayButtonAnimator::BeatState(std::string name) {
  // Flat tangents at the ends and at the top: an in-out ease each way.
  engine::AnimationCurve scale(
      {{0.0f, 1.0f, 0.0f, 0.0f}, {kBeatSeconds, kBeatScale, 0.0f, 0.0f}, {2.0f * kBeatSeconds, 1.0f, 0.0f, 0.0f}});
  // The length equals the last key's time, 1.2 s, and both ends have scale 1, so the loop restarts
  // without a jump.
  return engine::AnimatorState{
      std::move(name), 2.0f * kBeatSeconds, true, {{engine::AnimatedProperty::Scale, std::move(scale)}}, {}};
}

void PlayButtonAnimator::Awake() {
  engine::Animator* animator = GetGameObject()->GetComponent<engine::Animator>();
  if (animator == nullptr) animator = GetGameObject()->AddComponent<engine::Animator>();
  animator->AddState(BeatState(kPlayButtonAnimState));
  // Registered but idle until Play asks for the state.
  animator->SetEnabled(false);
  _animator = animator;
}

void PlayButtonAnimator::Play(const std::string& stateName) {
  engine::Animator* animator = _animator.Get();
  if (animator == nullptr) return;
  if (stateName != kPlayButtonAnimState) {
    engine::Debug::LogWarning("PlayButtonAnimator: no animation state \"" + stateName + "\"");
    animator->SetEnabled(false);
    // The beat may have been stopped part way, at 1.04 for example, so the resting scale is put
    // back by hand.
    GetTransform()->SetLocalScale(engine::Vec3(1.0f));
    _currentState.clear();
    return;
  }
  _currentState = stateName;
  animator->SetEnabled(true);
  animator->Play(stateName, 0, 0.0f);
}

}  // namespace orvane
