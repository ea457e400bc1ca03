/*
 * Holds colour and alpha keys as two independent lists, sorted once in SetKeys so that Evaluate
 * can run the same linear scan over each.
 */
#include "engine/core/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class Key, class Value, class Read>
Value Blend(const std::vector<Key>& keys, float time, Value fallback, Read read) {
  if (keys.empty()) return fallback;
  if (time <= keys.front().time) return read(keys.front());
  if (time >= keys.back().time) return read(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // Stops at the first key not before `time`: keys at 0 and 0.5 with time 0.2 give w = 0.4.
    if (time > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    const float w = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
    return read(keys[i - 1]) + (read(keys[i]) - read(keys[i - 1])) * w;
  }
  return read(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // Stable, so keys with equal times keep their given order and form a hard step: with two inner
  // keys at 0.5, time 0.5 reads the first and times just above blend from the second.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  // NaN is replaced first because std::clamp would pass it on into the blend weight.
  const float t = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, 1.0f);
  const Vec3 rgb =
      Blend(colorKeys_, t, Vec3(1.0f), [](const ColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); });
  const float a = Blend(alphaKeys_, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
  return {rgb.x, rgb.y, rgb.z, a};
}

}  // namespace engine
