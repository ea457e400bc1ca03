/*
 * Applies handle calls to the tween core behind a weak pointer. Each operation first calls Live,
 * which yields a shared pointer that keeps the core alive for the call, or null if it is gone or
 * killed. Delay and loops also have to pass TimingOpen, while ease, update type, link and
 * callbacks can change at any time before death. Killing goes through TweenManager.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// Whether the timing of `core` may still change: not while it runs or sits in a sequence.
bool TimingOpen(const detail::TweenCore& core, const char* what) {
  // Delay and loop count define the timeline that position is measured on, so changing them midway
  // would shift the meaning of the current position.
  if (core.nested || core.updated || core.started) {
    Debug::LogWarning(std::string("Tween: ") + what + " ignored; the tween is already running or in a sequence");
    return false;
  }
  return true;
}
}  // namespace

std::shared_ptr<detail::TweenCore> TweenHandle::Live() const {
  auto core = core_.lock();
  if (!core || core->killed) return nullptr;
  return core;
}

bool TweenHandle::IsActive() const {
  auto core = Live();
  return core && !core->TargetLost();
}

bool TweenHandle::IsPlaying() const {
  auto core = Live();
  // A completed core can still be live, which is why complete is tested here and not in IsActive.
  return core && !core->TargetLost() && !core->complete;
}

void TweenHandle::Kill(bool complete) {
  auto core = Live();
  if (!core) return;
  if (core->nested) {
    Debug::LogWarning("Tween: a tween inside a sequence can't be killed on its own; kill the sequence");
    return;
  }
  TweenManager::Kill(*core, complete);
}

void TweenHandle::ApplyEase(Ease ease) {
  if (auto core = Live()) {
    core->ease = ease;
    // Keys take precedence over the ease in EasedFraction, so a leftover curve would hide the new
    // ease.
    core->curve.clear();
  }
}

void TweenHandle::ApplyCurve(const AnimationCurve& curve) {
  auto core = Live();
  if (!core) return;
  if (curve.Empty()) {
    Debug::LogWarning("Tween: an ease curve without keys is ignored");
    return;
  }
  core->curve.assign(curve.Keys().begin(), curve.Keys().end());
}

void TweenHandle::ApplyDelay(float seconds) {
  auto core = Live();
  if (!core || !TimingOpen(*core, "SetDelay")) return;
  // Negative, infinite and NaN delays all become 0.
  core->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
}

void TweenHandle::ApplyLoops(int loops, LoopType type) {
  auto core = Live();
  if (!core || !TimingOpen(*core, "SetLoops")) return;
  // Any negative count is stored as -1, and 0 becomes 1.
  core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  core->loopType = type;
}

void TweenHandle::ApplyUpdate(UpdateType type) {
  if (auto core = Live()) core->updateType = type;
}

void TweenHandle::ApplyLink(Object* owner) {
  auto core = Live();
  if (!core) return;
  core->link = owner;
  // TargetLost looks at the block, not at the raw link pointer, to learn that the owner is gone; a
  // null owner clears both.
  core->linkBlock = owner != nullptr ? owner->RefBlock() : nullptr;
}

void TweenHandle::ApplyOnUpdate(TweenCallback callback) {
  if (auto core = Live()) core->onUpdate = std::move(callback);
}

void TweenHandle::ApplyOnComplete(TweenCallback callback) {
  if (auto core = Live()) core->onComplete = std::move(callback);
}

}  // namespace engine
