/*
 * Turns a clock icon back and forth in an endless tween. Start launches a coroutine that may first
 * wait in real time, then builds the looping sequence, which is killed when the component is
 * destroyed.
 */
#include "game/gameplay/course/ClockUI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace orvane {

void ClockUI::Start() { StartCoroutine(StartClockAnimation()); }

void ClockUI::OnDestroy() { _playSequence.Kill(false); }

engine::Routine ClockUI::StartClockAnimation() {
  const double unscaled = engine::Time::UnscaledTime();
  const double wait = (unscaled - std::floor(unscaled)) - kTickLead;
  if (wait > 0.0) co_await engine::WaitForSecondsRealtime(wait);
  Play(kPlayState);
}

void ClockUI::Play(std::string_view state) {
  engine::Transform* icon = _sceneReferences._clockAnimator.Get();
  if (icon == nullptr || state != kPlayState) return;
  // Ending the earlier sequence first keeps two loops from turning the same icon.
  _playSequence.Kill(false);
  _playSequence = engine::Tween::Sequence();
  _playSequence.Append(engine::Tween::LocalRotate(icon, {0, 0, _tickAngle}, _tickOutDuration))
      .Append(engine::Tween::LocalRotate(icon, {0, 0, 0}, _tickBackDuration))
      .AppendInterval(1.0f - _tickOutDuration - _tickBackDuration)
      .SetLoops(-1)
      .SetLink(GetGameObject());
}

}  // namespace orvane
