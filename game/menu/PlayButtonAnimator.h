#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"

namespace orvane {

// The play button's animation with its named states, on the engine's animator of the same object.
// "PlayButtonAnim" is the idle beat: the button breathes (scale 1 to 1.06 and back, 0.6 s each
// way, eased, without end). Any other state stops the beat and logs. Other pulsing buttons of the
// menu follow the beat by playing their own state from its normalised time (BeatState gives the
// same pass under another name).
class PlayButtonAnimator : public engine::Component {
 public:
  static constexpr const char* kPlayButtonAnimState = "PlayButtonAnim";
  static constexpr float kBeatScale = 1.06f;
  static constexpr float kBeatSeconds = 0.6f;

  // One pass of the beat (out and back), looping, named `name`.
  static engine::AnimatorState BeatState(std::string name);

  void Awake() override;
  void Play(const std::string& stateName);
  const std::string& CurrentState() const { return _currentState; }
  // The animator the beat runs on (the reference of the buttons that follow it).
  engine::Animator* GetAnimator() const { return _animator.Get(); }

 private:
  engine::Ref<engine::Animator> _animator;
  std::string _currentState;
};

}  // namespace orvane
