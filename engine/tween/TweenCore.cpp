/*
 * Moves a tween's play head and turns its position into rendered values and callbacks. Goto clamps
 * the head, calls Startup once when the delay has passed, finds the old and new pass with PassAt,
 * and renders through RenderPass, which hands the mirrored time to the subclass's Render. OnUpdate
 * comes after the final render, and Finish sets complete before OnComplete runs. Startup can kill
 * the tween, so killed is read again before rendering goes on.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A move that crosses more passes than this plays only the first and the last (a tiny duration
// with a long frame must not stall the frame).
constexpr int kMaxPlayedPasses = 1000;
}  // namespace

double TweenCore::FullDuration() const {
  // Tested before the loop count, so a zero-length tween ends at its delay even when it loops
  // without end.
  if (duration <= 0.0) return delay;
  if (loops < 0) return kInfinity;
  return delay + duration * std::max(1, loops);
}

float TweenCore::EasedFraction(float fraction) const {
  if (!curve.empty()) return AnimationCurve::Evaluate(curve, fraction * curve.back().time);
  return EvaluateEase(ease, fraction);
}

void TweenCore::Invoke(const TweenCallback& callback, const char* what) {
  if (!callback) return;
  // The copy keeps the callable alive until the call returns.
  TweenCallback hold = callback;  // the callback may replace itself
  try {
    hold();
  } catch (...) {
    Debug::LogCurrentException(what);
  }
}

int TweenCore::PassAt(double play) const {
  // The exact end belongs to the last pass: with duration 0.5 and 3 loops, play 1.5 would floor to
  // pass 3, but the result is 2.
  if (loops >= 0 && play >= duration * std::max(1, loops)) return std::max(1, loops) - 1;
  const double pass = std::floor(play / duration);
  // Capped one below the largest int so that a caller can add 1 to the pass without overflow.
  return pass >= std::numeric_limits<int>::max() - 1 ? std::numeric_limits<int>::max() - 1 : static_cast<int>(pass);
}

void TweenCore::RenderPass(int pass, double loopTime) {
  const bool backward = loopType == LoopType::Yoyo && (pass % 2) == 1;
  loopTime = std::clamp(loopTime, 0.0, std::max(0.0, duration));
  // For a duration of 2, loop time 0.5 in yoyo pass 1 becomes pass time 1.5 and fraction 0.75.
  const double passTime = backward ? duration - loopTime : loopTime;
  const float fraction = duration > 0.0 ? static_cast<float>(passTime / duration) : (backward ? 0.0f : 1.0f);
  Render(passTime, fraction);
}

void TweenCore::Finish() {
  complete = true;
  Invoke(onComplete, "tween OnComplete");
}

void TweenCore::Goto(double newPosition) {
  if (killed) return;
  const double end = FullDuration();
  // Written as a negation so that NaN also becomes 0.
  if (!(newPosition > 0.0)) newPosition = 0.0;
  if (newPosition > end) newPosition = end;
  const double oldPosition = position;
  // An unstarted tween must go on even if the head stays at 0, or one without a delay would not
  // take its start values.
  if (started && newPosition == oldPosition) return;
  position = newPosition;

  if (newPosition < delay) {
    // Only a sequence playing backwards brings a started tween back before its start.
    if (started) {
      complete = false;
      RenderPass(0, 0.0);
      Invoke(onUpdate, "tween OnUpdate");
    }
    return;
  }
  if (!started) {
    started = true;
    Startup();
    if (killed) return;
  }
  if (duration <= 0.0) {
    // Every pass of a zero-length tween happens at once.
    RenderPass(loops > 0 ? loops - 1 : 0, 0.0);
    Invoke(onUpdate, "tween OnUpdate");
    if (!complete) Finish();
    return;
  }

  const double play = newPosition - delay;
  const double oldPlay = std::max(0.0, oldPosition - delay);
  const int oldPass = PassAt(oldPlay);
  const int newPass = PassAt(play);
  const bool restart = loopType == LoopType::Restart;
  if (newPass > oldPass) {
    // The pass being left is shown at its end before OnPassBoundary runs for the next one.
    RenderPass(oldPass, duration);
    const bool playEach = RendersEveryPass() && newPass - oldPass <= kMaxPlayedPasses;
    for (int p = oldPass + 1; p <= newPass && !killed; ++p) {
      OnPassBoundary(restart, true);
      if (p < newPass && playEach) RenderPass(p, duration);
    }
  } else if (newPass < oldPass) {
    complete = false;
    RenderPass(oldPass, 0.0);
    const bool playEach = RendersEveryPass() && oldPass - newPass <= kMaxPlayedPasses;
    for (int p = oldPass - 1; p >= newPass && !killed; --p) {
      OnPassBoundary(restart, false);
      if (p > newPass && playEach) RenderPass(p, 0.0);
    }
  } else if (newPosition < oldPosition) {
    complete = false;
  }
  if (killed) return;
  // With duration 2 and play 5, the head is in pass 2, at 1 second.
  RenderPass(newPass, play - static_cast<double>(newPass) * duration);
  Invoke(onUpdate, "tween OnUpdate");
  if (newPosition >= end && !complete && !killed) Finish();
}

void TweenCore::Complete() {
  if (killed || complete) return;
  if (loops >= 0 || duration <= 0.0) {
    Goto(kInfinity);
    // Goto returns early when a started tween's head is already at the end.
    if (!complete && !killed) Finish();  // already at the end without having finished
    return;
  }
  // Without end: finish the pass in progress.
  if (position < delay) position = delay;
  if (!started) {
    started = true;
    Startup();
    if (killed) return;
  }
  const int pass = PassAt(position - delay);
  RenderPass(pass, duration);
  // Puts the head on the next pass boundary: delay 1, duration 2 and position 4 give pass 1 and a
  // new position of 5.
  position = delay + static_cast<double>(pass + 1) * duration;
  Invoke(onUpdate, "tween OnUpdate");
  if (!killed) Finish();
}

void TweenCore::Rewind() {
  if (started) Render(0.0, 0.0f);
  position = 0.0;
  complete = false;
}

}  // namespace engine::detail
