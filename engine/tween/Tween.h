#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/MathUtil.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class Transform;
class RectTransform;

namespace detail {
template <class Getter>
using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Quat> || std::same_as<T, Color>;
template <class T>
concept TweenVector = std::same_as<T, Vec2> || std::same_as<T, Vec3>;
}  // namespace detail

// A handle to a running tween, and the ways to start one.
//
//   Tween::Move(transform, end, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(fn);
//
// A tween runs from the moment it is made: it first moves in the next tween phase of the frame
// (a tween made by a tween callback waits for the next frame), in scaled time unless told
// otherwise, and takes its start value from the target when its delay has passed. The default ease
// is OutQuad. A tween tied to an engine object (its target, and the object given to SetLink)
// dies without callbacks when that object is destroyed. Exceptions thrown by getters, setters and
// callbacks are logged; a tween whose getter or setter threw is killed.
class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;
  // Any handle, a sequence's included.
  Tween(const TweenHandle& other) : TweenOptions(other.Core()) {}

  // Any value through a getter and a setter: float, int (rounded, halves to even), Vec2, Vec3,
  // Quat (the shortest way) or Color. The value type is the getter's. `owner` (may be null) is
  // the tween's target: the object whose destruction kills it and that KillTweensOf finds.
  template <class Getter, class Setter>
  static Tween To(Object* owner, Getter getter, Setter setter, detail::TweenValueOf<Getter> end, float duration) {
    using T = detail::TweenValueOf<Getter>;
    static_assert(detail::TweenValue<T>, "Tween::To animates float, int, Vec2, Vec3, Quat or Color");
    return Make(owner, std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), end, duration);
  }
  // One component of a Vec2 or Vec3; the other components stay free for other tweens.
  template <class Getter, class Setter>
  static Tween ToAxis(Object* owner, Getter getter, Setter setter, Axis axis, float end, float duration) {
    using T = detail::TweenValueOf<Getter>;
    static_assert(detail::TweenVector<T>, "Tween::ToAxis animates a component of Vec2 or Vec3");
    return MakeAxis(owner, std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), axis, end,
                    duration);
  }
  // The alpha of a colour; red, green and blue stay free.
  static Tween ToAlpha(Object* owner, std::function<Color()> getter, std::function<void(Color)> setter, float end,
                       float duration);
  // A number from `from` to `to`, handed to `onValue` at every update.
  static Tween Value(Object* owner, float from, float to, float duration, std::function<void(float)> onValue);

  // Transforms (the transform is the target).
  static Tween Move(Transform* transform, const Vec3& end, float duration);
  static Tween MoveX(Transform* transform, float end, float duration);
  static Tween MoveY(Transform* transform, float end, float duration);
  static Tween MoveZ(Transform* transform, float end, float duration);
  static Tween LocalMove(Transform* transform, const Vec3& end, float duration);
  static Tween LocalMoveX(Transform* transform, float end, float duration);
  static Tween LocalMoveY(Transform* transform, float end, float duration);
  static Tween LocalMoveZ(Transform* transform, float end, float duration);
  // The local scale.
  static Tween Scale(Transform* transform, const Vec3& end, float duration);
  static Tween Scale(Transform* transform, float end, float duration);
  // To a world or local rotation given as Euler angles in degrees, the shortest way.
  static Tween Rotate(Transform* transform, const Vec3& endEulerDegrees, float duration);
  static Tween LocalRotate(Transform* transform, const Vec3& endEulerDegrees, float duration);
  // Adds a rotation of `eulerDegrees` about the transform's own axes to its local rotation;
  // 360 degrees is a full turn.
  static Tween LocalRotateBy(Transform* transform, const Vec3& eulerDegrees, float duration);
  // The anchored position of a user-interface rectangle, one axis.
  static Tween AnchorPosX(RectTransform* rect, float end, float duration);
  static Tween AnchorPosY(RectTransform* rect, float end, float duration);

  // Shakes of the world position and of the local scale: about `vibrato` moves a second, each up
  // to `strength` away from the start value and turned by up to `randomness` degrees (0 to 180)
  // from the reverse of the last one, shrinking to nothing when `fadeOut`. A shake ends at its
  // start value. Each move is eased by the tween's ease.
  static Tween ShakePosition(Transform* transform, float duration, float strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeScale(Transform* transform, float duration, float strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);

  // A new, empty sequence.
  static engine::Sequence Sequence();

  // Kills every running tween and sequence whose target or linked object is `target`,
  // completing each first when `complete`. Tweens inside sequences go with their sequence.
  // Returns how many were killed.
  static int KillTweensOf(const Object* target, bool complete = false);

 private:
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}
  static Tween Start(std::shared_ptr<detail::TweenCore> core, Object* target, float duration);

  static Tween Make(Object* owner, std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
  static Tween Make(Object* owner, std::function<int()> getter, std::function<void(int)> setter, int end,
                    float duration);
  static Tween Make(Object* owner, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                    float duration);
  static Tween Make(Object* owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                    float duration);
  static Tween Make(Object* owner, std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end,
                    float duration);
  static Tween Make(Object* owner, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);
  static Tween MakeAxis(Object* owner, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Axis axis,
                        float end, float duration);
  static Tween MakeAxis(Object* owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Axis axis,
                        float end, float duration);
  static Tween MakeShake(Transform* transform, bool scale, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut);
};

}  // namespace engine
