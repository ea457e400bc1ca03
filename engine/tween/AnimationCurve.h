#pragma once
#include <span>
#include <vector>

namespace engine {

// One key of an AnimationCurve: the value at a time and the slopes arriving at and leaving it.
// An infinite slope makes the curve hold the previous key's value up to this key (a step).
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// A keyframe curve: cubic Hermite segments between keys ordered by time, flat before the first
// key and after the last. Tweens use it as an ease; they stretch the curve's time range
// [0, last key's time] over the tween's duration.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Inserts a key in time order (after keys of the same time).
  void AddKey(const Keyframe& key);
  // The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const { return Evaluate(keys_, time); }
  // The same for keys kept elsewhere, ordered by time.
  static float Evaluate(std::span<const Keyframe> keys, float time);

  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  // The time of the last key (0 without keys).
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
