#pragma once
#include <memory>
#include <utility>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;
namespace detail {
class TweenCore;
}

// A weak handle to a tween or sequence. It is safe to keep after the tween has died: every call
// on a dead (or empty) handle does nothing, and the queries answer false.
class TweenHandle {
 public:
  TweenHandle() = default;

  // True from the start until the tween completes or is killed (or its target is destroyed).
  // A tween inside a sequence is active as long as its sequence is.
  bool IsActive() const;
  // True while active and not at its end. A tween inside a sequence stops playing when the
  // sequence's play head has passed it, and plays again when a looping sequence comes back.
  bool IsPlaying() const;
  // Kills the tween; with `complete` it first jumps to its end values and runs its completion
  // callbacks (a finite yoyo with an even loop count ends at its start; a tween without end
  // finishes the pass it is in). Without `complete` no callback runs. A tween inside a sequence
  // dies with its sequence only.
  void Kill(bool complete = false);

  // The tween itself, for the tween library.
  const std::weak_ptr<detail::TweenCore>& Core() const { return core_; }

 protected:
  explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  std::shared_ptr<detail::TweenCore> Live() const;

  void ApplyEase(Ease ease);
  void ApplyCurve(const AnimationCurve& curve);
  void ApplyDelay(float seconds);
  void ApplyLoops(int loops, LoopType type);
  void ApplyUpdate(UpdateType type);
  void ApplyLink(Object* owner);
  void ApplyOnUpdate(TweenCallback callback);
  void ApplyOnComplete(TweenCallback callback);

  std::weak_ptr<detail::TweenCore> core_;
};

// The chaining options shared by Tween and Sequence; each returns the handle itself.
template <class Self>
class TweenOptions : public TweenHandle {
 public:
  Self& SetEase(Ease ease) {
    ApplyEase(ease);
    return Me();
  }
  // A keyframe curve as the ease; its time range [0, last key] is stretched over the duration.
  Self& SetEase(const AnimationCurve& curve) {
    ApplyCurve(curve);
    return Me();
  }
  // Seconds to wait before the first pass (once, not per loop). Fixed once the tween runs or is
  // placed in a sequence.
  Self& SetDelay(float seconds) {
    ApplyDelay(seconds);
    return Me();
  }
  // `loops` passes (-1: without end; 0 counts as 1). A tween inside a sequence plays at most
  // its finite count.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    ApplyLoops(loops, type);
    return Me();
  }
  // Scaled (the default) or unscaled time. Tweens inside a sequence follow their sequence.
  Self& SetUpdate(UpdateType type) {
    ApplyUpdate(type);
    return Me();
  }
  // Ties the tween to `owner` as well as to its target: when `owner` is destroyed the tween
  // dies without callbacks, and KillTweensOf(owner) reaches it. Null unties it.
  Self& SetLink(Object* owner) {
    ApplyLink(owner);
    return Me();
  }
  // Runs after every update that applied new values.
  Self& OnUpdate(TweenCallback callback) {
    ApplyOnUpdate(std::move(callback));
    return Me();
  }
  // Runs when the tween reaches its end, or is killed with completing.
  Self& OnComplete(TweenCallback callback) {
    ApplyOnComplete(std::move(callback));
    return Me();
  }

 protected:
  TweenOptions() = default;
  explicit TweenOptions(std::weak_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

}  // namespace engine
