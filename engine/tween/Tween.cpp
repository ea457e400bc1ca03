/*
 * Builds tweens and hands them to the running TweenManager. Each factory first turns away a
 * missing target or accessor with a warning and an empty handle. It then wraps a getter, a setter
 * and an end value in a plugin, puts that in a core and passes it to Start, which sets duration
 * and target and registers the core. The manager gets the strong reference while the caller gets a
 * weak handle, so dropping the handle does not stop the tween. Start values are not read here but
 * when the tween starts.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/LeafTween.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Tween and reference counts share a single allocation, made through the pool allocator.
template <class Plugin>
std::shared_ptr<detail::TweenCore> Leaf(Plugin plugin) {
  using Core = detail::LeafTween<Plugin>;
  return std::allocate_shared<Core>(TweenPoolAllocator<Core>(), std::move(plugin));
}

// Returns true when the caller must give up. It has to run before the accessors are built, since
// they use the captured pointer without a check.
bool Missing(const void* target, const char* what) {
  if (target != nullptr) return false;
  Debug::LogWarning(std::string("Tween: ") + what + " without a target is not started");
  return true;
}

}  // namespace

Tween Tween::Start(std::shared_ptr<detail::TweenCore> core, Object* target, float duration) {
  TweenManager* manager = TweenManager::Current();
  if (manager == nullptr) {
    Debug::LogError("Tween: no engine is running; the tween is not started");
    return Tween();
  }
  // NaN, infinite, zero and negative durations all become 0, so a bad value can't leave a tween
  // without an end.
  core->duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0;
  if (target != nullptr) {
    core->target = target;
    core->targetBlock = target->RefBlock();
    // A target that is already destroyed still yields a registered core, but one that is dead from
    // the outset.
    if (target->IsDestroyed()) core->Kill();
  }
  // The weak reference must be taken before the move below, which leaves `core` empty.
  std::weak_ptr<detail::TweenCore> weak = core;
  manager->Add(std::move(core));
  return Tween(std::move(weak));
}

namespace {
// T is deduced only when real std::function objects are passed. Callers that pass lambdas have to
// name it, as in LerpCore<Vec3>.
template <class T>
std::shared_ptr<detail::TweenCore> LerpCore(std::function<T()> getter, std::function<void(T)> setter, T end) {
  return Leaf(detail::LerpPlugin<T>{std::move(getter), std::move(setter), end});
}
// Takes the result of the test instead of the accessors, so one function serves every value type.
// Callers test before they move the accessors away.
bool MissingAccessors(bool ok) {
  if (ok) return false;
  Debug::LogWarning("Tween: a tween needs both a getter and a setter; not started");
  return true;
}
int AxisIndex(Axis axis) { return axis == Axis::X ? 0 : (axis == Axis::Y ? 1 : 2); }
}  // namespace

Tween Tween::Make(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration) {
  if (MissingAccessors(getter && setter)) return Tween();
  return Start(LerpCore(std::move(getter), std::move(setter), end), owner, duration);
}

Tween Tween::Make(Object* owner, std::function<int()> getter, std::function<void(int)> setter, int end,
                  float duration) {
  if (MissingAccessors(getter && setter)) return Tween();
  // The int overload of Lerp rounds each step to a whole number, so the setter never sees a
  // fraction: 0 to 3 at half way gives 1.5, set as 2.
  return Start(LerpCore(std::move(getter), std::move(setter), end), owner, duration);
}

Tween Tween::Make(Object* owner, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                  float duration) {
  if (MissingAccessors(getter && setter)) return Tween();
  return Start(LerpCore(std::move(getter), std::move(setter), end), owner, duration);
}

Tween Tween::Make(Object* owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                  float duration) {
  if (MissingAccessors(getter && setter)) return Tween();
  return Start(LerpCore(std::move(getter), std::move(setter), end), owner, duration);
}

Tween Tween::Make(Object* owner, std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end,
                  float duration) {
  if (MissingAccessors(getter && setter)) return Tween();
  // Interpolation between rotations expects unit quaternions, so an end such as (2, 0, 0, 0) is
  // scaled to (1, 0, 0, 0) first.
  return Start(LerpCore(std::move(getter), std::move(setter), glm::normalize(end)), owner, duration);
}

Tween Tween::Make(Object* owner, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                  float duration) {
  if (MissingAccessors(getter && setter)) return Tween();
  return Start(LerpCore(std::move(getter), std::move(setter), end), owner, duration);
}

Tween Tween::MakeAxis(Object* owner, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Axis axis,
                      float end, float duration) {
  if (MissingAccessors(getter && setter)) return Tween();
  // Axis Z would become index 2, past the end of a Vec2.
  if (axis == Axis::Z) {
    Debug::LogWarning("Tween: a two-component value has no Z axis; not started");
    return Tween();
  }
  return Start(Leaf(detail::AxisPlugin<Vec2>{std::move(getter), std::move(setter), AxisIndex(axis), end}), owner,
               duration);
}

Tween Tween::MakeAxis(Object* owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Axis axis,
                      float end, float duration) {
  if (MissingAccessors(getter && setter)) return Tween();
  // Only one component is written over a freshly read vector, so tweens on different axes of the
  // same value can run side by side.
  return Start(Leaf(detail::AxisPlugin<Vec3>{std::move(getter), std::move(setter), AxisIndex(axis), end}), owner,
               duration);
}

Tween Tween::ToAlpha(Object* owner, std::function<Color()> getter, std::function<void(Color)> setter, float end,
                     float duration) {
  if (MissingAccessors(getter && setter)) return Tween();
  return Start(Leaf(detail::AlphaPlugin{std::move(getter), std::move(setter), end}), owner, duration);
}

Tween Tween::Value(Object* owner, float from, float to, float duration, std::function<void(float)> onValue) {
  if (MissingAccessors(static_cast<bool>(onValue))) return Tween();
  // The start value is the captured `from`, so nothing is read from outside, and `owner` serves
  // only as the tween's target.
  return Start(LerpCore<float>([from] { return from; }, std::move(onValue), to), owner, duration);
}

// Transforms. The accessors may hold the raw pointer: a tween checks its target before every use.

Tween Tween::Move(Transform* t, const Vec3& end, float duration) {
  if (Missing(t, "Move")) return Tween();
  // All three components are written at each update, so this overrides a MoveX, MoveY or MoveZ
  // running on the same transform, or is overridden by it, depending on which is updated last.
  return Start(LerpCore<Vec3>([t] { return t->GetPosition(); }, [t](Vec3 v) { t->SetPosition(v); }, end), t, duration);
}

Tween Tween::MoveX(Transform* t, float end, float duration) {
  if (Missing(t, "MoveX")) return Tween();
  // The fields left out keep their defaults. The null `parent` makes the first update under a real
  // parent fetch that parent's matrices.
  return Start(Leaf(detail::WorldAxisPlugin{t, AxisIndex(Axis::X), end}), t, duration);
}

Tween Tween::MoveY(Transform* t, float end, float duration) {
  if (Missing(t, "MoveY")) return Tween();
  return Start(Leaf(detail::WorldAxisPlugin{t, AxisIndex(Axis::Y), end}), t, duration);
}

Tween Tween::MoveZ(Transform* t, float end, float duration) {
  if (Missing(t, "MoveZ")) return Tween();
  return Start(Leaf(detail::WorldAxisPlugin{t, AxisIndex(Axis::Z), end}), t, duration);
}

Tween Tween::LocalMove(Transform* t, const Vec3& end, float duration) {
  if (Missing(t, "LocalMove")) return Tween();
  return Start(LerpCore<Vec3>([t] { return t->GetLocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, end), t,
               duration);
}

Tween Tween::LocalMoveX(Transform* t, float end, float duration) {
  if (Missing(t, "LocalMoveX")) return Tween();
  // Local coordinates need no parent matrix, so the plain axis plugin does here.
  return MakeAxis(
      t, [t] { return t->GetLocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, Axis::X, end, duration);
}

Tween Tween::LocalMoveY(Transform* t, float end, float duration) {
  if (Missing(t, "LocalMoveY")) return Tween();
  return MakeAxis(
      t, [t] { return t->GetLocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, Axis::Y, end, duration);
}

Tween Tween::LocalMoveZ(Transform* t, float end, float duration) {
  if (Missing(t, "LocalMoveZ")) return Tween();
  return MakeAxis(
      t, [t] { return t->GetLocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, Axis::Z, end, duration);
}

Tween Tween::Scale(Transform* t, const Vec3& end, float duration) {
  if (Missing(t, "Scale")) return Tween();
  return Start(LerpCore<Vec3>([t] { return t->GetLocalScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end), t,
               duration);
}

// All three axes end at the same scale, even when they start apart: (2, 1, 1) towards 3 ends at
// (3, 3, 3).
Tween Tween::Scale(Transform* t, float end, float duration) { return Scale(t, Vec3(end), duration); }

Tween Tween::Rotate(Transform* t, const Vec3& endEulerDegrees, float duration) {
  if (Missing(t, "Rotate")) return Tween();
  // The end is a single orientation reached the shortest way round. From no rotation, 270 degrees
  // about one axis turns 90 degrees the other way, and 360 degrees does not turn at all;
  // LocalRotateBy keeps such turns.
  return Start(LerpCore<Quat>([t] { return t->GetRotation(); }, [t](Quat q) { t->SetRotation(q); },
                              EulerToQuat(endEulerDegrees)),
               t, duration);
}

Tween Tween::LocalRotate(Transform* t, const Vec3& endEulerDegrees, float duration) {
  if (Missing(t, "LocalRotate")) return Tween();
  return Start(LerpCore<Quat>([t] { return t->GetLocalRotation(); }, [t](Quat q) { t->SetLocalRotation(q); },
                              EulerToQuat(endEulerDegrees)),
               t, duration);
}

Tween Tween::LocalRotateBy(Transform* t, const Vec3& eulerDegrees, float duration) {
  if (Missing(t, "LocalRotateBy")) return Tween();
  // The angles are passed on as degrees, not as a quaternion, because a quaternion can't tell 720
  // degrees from 0. Scaled at each update, a turn of 720 degrees has reached 360 at half way.
  return Start(Leaf(detail::RotateByPlugin{[t] { return t->GetLocalRotation(); },
                                           [t](Quat q) { t->SetLocalRotation(q); }, eulerDegrees}),
               t, duration);
}

Tween Tween::AnchorPosX(RectTransform* r, float end, float duration) {
  if (Missing(r, "AnchorPosX")) return Tween();
  // The y component is read again at each update, so a layout change or an AnchorPosY tween can
  // alter it meanwhile.
  return MakeAxis(
      r, [r] { return r->GetAnchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, Axis::X, end, duration);
}

Tween Tween::AnchorPosY(RectTransform* r, float end, float duration) {
  if (Missing(r, "AnchorPosY")) return Tween();
  return MakeAxis(
      r, [r] { return r->GetAnchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, Axis::Y, end, duration);
}

// Both kinds of shake share one plugin and differ only in the accessors: local scale or world
// position. The callers have already checked `t`.
Tween Tween::MakeShake(Transform* t, bool scale, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut) {
  detail::ShakePlugin plugin;
  if (scale) {
    plugin.getter = [t] { return t->GetLocalScale(); };
    plugin.setter = [t](Vec3 v) { t->SetLocalScale(v); };
  } else {
    plugin.getter = [t] { return t->GetPosition(); };
    plugin.setter = [t](Vec3 v) { t->SetPosition(v); };
  }
  // The plugin needs its own copy, limited as in Start, because the number of legs is vibrato
  // times duration: 10 over 0.5 s gives 5 legs, and there are at least 2.
  plugin.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
  // A strength that is not finite becomes 0, which makes every offset zero and leaves the value at
  // its start.
  plugin.strength = std::isfinite(strength) ? strength : 0.0f;
  plugin.vibrato = vibrato;
  // With a randomness of 0 each leg heads straight back along the line of the one before.
  plugin.randomness = std::isfinite(randomness) ? randomness : 0.0f;
  plugin.fadeOut = fadeOut;
  return Start(Leaf(std::move(plugin)), t, duration);
}

Tween Tween::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (Missing(t, "ShakePosition")) return Tween();
  return MakeShake(t, false, duration, strength, vibrato, randomness, fadeOut);
}

Tween Tween::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (Missing(t, "ShakeScale")) return Tween();
  return MakeShake(t, true, duration, strength, vibrato, randomness, fadeOut);
}

engine::Sequence Tween::Sequence() {
  // Starts empty and without a target; the duration grows as items are added. The core is
  // registered at once, so it has to be filled before the next tween update.
  Tween started =
      Start(std::allocate_shared<detail::SequenceCore>(TweenPoolAllocator<detail::SequenceCore>()), nullptr, 0.0f);
  // Without a running engine `started` is empty, and so is the sequence made from it. The class
  // name is qualified because inside Tween the plain name means this function.
  return engine::Sequence(started.Core());
}

int Tween::KillTweensOf(const Object* target, bool complete) {
  TweenManager* manager = TweenManager::Current();
  // Without a manager there is nothing to kill, so the count is 0.
  return manager != nullptr ? manager->KillTweensOf(target, complete) : 0;
}

}  // namespace engine
