#pragma once
#include "engine/tween/TweenHandle.h"

namespace engine {

// A handle to a sequence: tweens and callbacks placed on one timeline. Build it with
// Tween::Sequence() and fill it in the same frame; once it has run (or been placed in another
// sequence) its contents are fixed. A tween placed in a sequence belongs to it: the sequence
// decides its time, clock and life. A sequence with nothing in it completes on the next tween
// update and still runs its callbacks.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;

  // Adds `tween` at the end of the timeline.
  Sequence& Append(const TweenHandle& tween);
  // Adds `tween` at the start time of the tween added last, so both play together.
  Sequence& Join(const TweenHandle& tween);
  // Adds `tween` at `atTime` seconds from the start of the timeline.
  Sequence& Insert(float atTime, const TweenHandle& tween);
  // Adds `seconds` of nothing at the end.
  Sequence& AppendInterval(float seconds);
  // Runs `callback` when the play head reaches the end of the timeline as it is now.
  Sequence& AppendCallback(TweenCallback callback);
  // Runs `callback` when the play head reaches `atTime`.
  Sequence& InsertCallback(float atTime, TweenCallback callback);

 private:
  friend class Tween;
  explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}
};

}  // namespace engine
