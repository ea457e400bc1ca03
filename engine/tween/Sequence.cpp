/*
 * Forwards each timeline-building call to the sequence core behind the handle. When Live() yields
 * no core, the call does nothing and the chain goes on. An added tween is passed as a shared
 * pointer, null once that tween is gone, and the core refuses a null one with a warning.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"

namespace engine {

namespace {
// The cast is unchecked, so a Sequence handle must only ever be made around a SequenceCore.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
  return static_cast<detail::SequenceCore*>(core.get());
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
  if (auto core = Live()) AsSequence(core)->Append(tween.Core().lock());
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  if (auto core = Live()) AsSequence(core)->Join(tween.Core().lock());
  return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
  if (auto core = Live()) AsSequence(core)->Insert(atTime, tween.Core().lock());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto core = Live()) AsSequence(core)->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (auto core = Live()) AsSequence(core)->InsertCallback(core->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) {
  if (auto core = Live()) AsSequence(core)->InsertCallback(atTime, std::move(callback));
  return *this;
}

}  // namespace engine
