#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenPool.h"

namespace engine {
class Transform;
}

namespace engine::detail {

// A tween of one value. The plugin knows the value: it takes the start value (Startup) and
// applies the value for a linear progress (Apply), easing it through the tween.
template <class Plugin>
class LeafTween final : public TweenCore {
 public:
  explicit LeafTween(Plugin plugin) : plugin_(std::move(plugin)) {}

 protected:
  void Startup() override { plugin_.Startup(); }
  void Render(double /*passTime*/, float fraction) override { plugin_.Apply(*this, fraction); }

 private:
  Plugin plugin_;
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Color Lerp(const Color& a, const Color& b, float t) {
  return Color(Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t));
}
// Rounded to the nearest whole number, halves to even.
inline int Lerp(int a, int b, float t) {
  const double v = std::nearbyint(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
  if (!(v > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}
// The shortest way round.
inline Quat Lerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

// From the value at the start to `end`.
template <class T>
struct LerpPlugin {
  std::function<T()> getter;
  std::function<void(T)> setter;
  T end;
  T start{};

  void Startup() { start = getter(); }
  void Apply(const TweenCore& tween, float fraction) { setter(Lerp(start, end, tween.EasedFraction(fraction))); }
};

// One component of a vector; the other components are left as they are at each update.
template <class V>
struct AxisPlugin {
  std::function<V()> getter;
  std::function<void(V)> setter;
  int axis = 0;
  float end = 0.0f;
  float start = 0.0f;

  void Startup() { start = getter()[axis]; }
  void Apply(const TweenCore& tween, float fraction) {
    V v = getter();
    v[axis] = Lerp(start, end, tween.EasedFraction(fraction));
    setter(v);
  }
};

// One axis of a transform's world position, as AxisPlugin over GetPosition and SetPosition: the
// parent's world-to-local matrix is kept from one update to the next while the parent has not
// changed, since a tween moves its object every frame under a parent that mostly stands still.
struct WorldAxisPlugin {
  Transform* transform = nullptr;
  int axis = 0;
  float end = 0.0f;
  float start = 0.0f;
  // The parent's world matrix and its inverse, kept while the parent stands still.
  const Transform* parent = nullptr;
  std::uint64_t parentChanges = 0;
  Mat4 parentToWorld{1.0f};
  Mat4 toParentLocal{1.0f};

  void Startup();
  void Apply(const TweenCore& tween, float fraction);
};

// The alpha of a colour; red, green and blue are left as they are at each update.
struct AlphaPlugin {
  std::function<Color()> getter;
  std::function<void(Color)> setter;
  float end = 0.0f;
  float start = 0.0f;

  void Startup() { start = getter().a; }
  void Apply(const TweenCore& tween, float fraction) {
    Color c = getter();
    c.a = Lerp(start, end, tween.EasedFraction(fraction));
    setter(c);
  }
};

// A rotation added to the start rotation about its own (local) axes, by Euler angles in degrees;
// turns of 360 degrees and more are kept.
struct RotateByPlugin {
  std::function<Quat()> getter;
  std::function<void(Quat)> setter;
  Vec3 eulerDegrees{0.0f};
  Quat start{1.0f, 0.0f, 0.0f, 0.0f};

  void Startup() { start = getter(); }
  void Apply(const TweenCore& tween, float fraction) {
    const Vec3 degrees = eulerDegrees * tween.EasedFraction(fraction);
    Quat turn;
    if (degrees.x == 0.0f && degrees.z == 0.0f) {
      // The usual spin about one's own up axis, without the general Euler composition.
      const float half = glm::radians(degrees.y) * 0.5f;
      turn = Quat(std::cos(half), 0.0f, std::sin(half), 0.0f);
    } else {
      turn = EulerToQuat(degrees);
    }
    setter(glm::normalize(start * turn));
  }
};

// A shake: the value jumps between random offsets around the start value, each leg eased by the
// tween, and comes back to the start value at the end.
struct ShakePlugin {
  std::function<Vec3()> getter;
  std::function<void(Vec3)> setter;
  float duration = 0.0f;
  float strength = 0.0f;
  int vibrato = 10;
  float randomness = 90.0f;
  bool fadeOut = true;
  Vec3 start{0.0f};
  std::vector<Vec3, TweenPoolAllocator<Vec3>> offsets;    // the offset at the end of each leg; the last is zero
  std::vector<float, TweenPoolAllocator<float>> legEnds;  // the progress at the end of each leg; the last is 1

  void Startup();
  void Apply(const TweenCore& tween, float fraction);
};

}  // namespace engine::detail
