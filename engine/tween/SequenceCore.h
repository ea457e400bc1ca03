#pragma once
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenPool.h"

namespace engine::detail {

// A timeline of tweens and callbacks placed at times. The sequence plays its own timeline like a
// tween (delay, loops, ease) and drives each nested tween to the matching time; a nested tween
// takes its start values when the sequence first reaches it. Nested tweens whose target is
// destroyed drop out silently; the rest of the sequence plays on.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  // Places `tween` at `atTime`. Refused (with a warning) once the sequence has started, and for
  // a tween that is dead, already nested, already running on its own, or contains this sequence.
  bool Insert(double atTime, const std::shared_ptr<TweenCore>& tween);
  bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(duration, tween); }
  // At the start time of the tween placed last.
  bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastInsertTime_, tween); }
  void AppendInterval(double seconds);
  void InsertCallback(double atTime, TweenCallback callback);

  void Rewind() override;
  void Kill() override;

 protected:
  void Startup() override;
  void Render(double passTime, float fraction) override;
  void OnPassBoundary(bool restart, bool forward) override;
  bool RendersEveryPass() const override { return true; }

 private:
  struct Item {
    std::shared_ptr<TweenCore> tween;  // or
    TweenCallback callback;
    double start = 0.0;
    double end = 0.0;
  };
  bool CanAdd(const char* what) const;
  void MoveTo(double to);
  static void GotoChild(TweenCore& child, double localTime);

  std::vector<Item, TweenPoolAllocator<Item>> items_;
  double lastInsertTime_ = 0.0;
  double local_ = 0.0;     // the play head inside the current pass
  bool freshPass_ = true;  // callbacks at the start of the pass are still due
};

}  // namespace engine::detail
