#pragma once
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"

namespace orvane {

// The clock icon of the countdown bar. Once before its first frame it waits, in real time, until
// just before the next whole second of unscaled time and then starts the clock's "Play"
// animation, so the icon's tick falls on the seconds of the countdown. The animation is a tick of
// the icon once a second (a short turn and back), in scaled time, for as long as the scene lives.
class ClockUI : public engine::Component {
 public:
  static constexpr std::string_view kPlayState = "Play";
  static constexpr float kTickLead = 0.2f;

  // The clock's animated icon.
  struct SceneReferences {
    engine::Ref<engine::Transform> _clockAnimator;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void OnDestroy() override;

  bool IsPlaying() const { return _playSequence.IsActive(); }

 private:
  static constexpr float _tickAngle = -12.0f;
  static constexpr float _tickOutDuration = 0.1f;
  static constexpr float _tickBackDuration = 0.15f;

  engine::Routine StartClockAnimation();
  void Play(std::string_view state);

  SceneReferences _sceneReferences;
  engine::Sequence _playSequence;
};

}  // namespace orvane
