#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenTypes.h"

namespace engine::detail {

// The state and play head shared by every tween and sequence. Handles (Tween, Sequence) reach it
// weakly; the manager owns running top-level tweens, a sequence owns the tweens inside it. Every
// tween lives in the TweenPool (made with allocate_shared over TweenPoolAllocator).
//
// The timeline of a tween is its start delay followed by `loops` passes of `duration` seconds;
// `position` is the play head on that timeline. Moving the play head (Goto) takes the start
// values when the delay is first passed, applies the value of the pass the head is in, raises
// OnUpdate, and OnComplete when the head reaches the end.
class TweenCore {
 public:
  virtual ~TweenCore() = default;
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Options.
  double delay = 0.0;
  double duration = 0.0;
  int loops = 1;  // -1: without end
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  // The keys of an ease curve, which replaces `ease` when there are any.
  std::vector<Keyframe, TweenPoolAllocator<Keyframe>> curve;
  UpdateType updateType = UpdateType::Scaled;
  // The object the tween animates (its liveness and the key of KillTweensOf), and an optional
  // second object the tween lives and dies with.
  const Object* target = nullptr;
  std::shared_ptr<RefBlock> targetBlock;
  const Object* link = nullptr;
  std::shared_ptr<RefBlock> linkBlock;
  TweenCallback onUpdate;
  TweenCallback onComplete;

  // State.
  double position = 0.0;
  bool started = false;   // start values taken
  bool complete = false;  // the play head reached the end
  bool killed = false;
  bool nested = false;   // owned by a sequence
  bool updated = false;  // advanced at least once as a top-level tween (its timing is fixed)
  TweenCore* parent = nullptr;

  // True when the target or the linked object has been destroyed.
  bool TargetLost() const {
    return (targetBlock && targetBlock->object == nullptr) || (linkBlock && linkBlock->object == nullptr);
  }
  // Seconds from the start of the timeline to its end (infinity for endless loops).
  double FullDuration() const;
  // The eased progress of the linear progress `fraction` (0 to 1), by curve or ease.
  float EasedFraction(float fraction) const;

  // Moves the play head to `newPosition` (clamped to the timeline).
  void Goto(double newPosition);
  // Jumps to the end and runs the completion callbacks. A tween without end finishes the pass it
  // is in. Does not kill.
  void Complete();
  // Back to the start of the timeline, showing the start values when they were taken; no callbacks.
  virtual void Rewind();
  // Marks this tween (and everything inside it) dead; no callbacks.
  virtual void Kill() { killed = true; }

 protected:
  // Takes the start values (the first time the delay is passed).
  virtual void Startup() {}
  // Applies the state at `passTime` seconds into a pass (already mirrored for a backward yoyo
  // pass); `fraction` is passTime / duration (1 at the end of a zero-length tween).
  virtual void Render(double passTime, float fraction) = 0;
  // The play head crossed from one pass into the next (forward) or the previous one (backward).
  virtual void OnPassBoundary(bool /*restart*/, bool /*forward*/) {}
  // Whether every pass crossed in one move must be played (sequences: their callbacks fire).
  virtual bool RendersEveryPass() const { return false; }

  static void Invoke(const TweenCallback& callback, const char* what);

 private:
  int PassAt(double play) const;
  void RenderPass(int pass, double loopTime);
  void Finish();
};

}  // namespace engine::detail
