#pragma once
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

// A colour that changes over a parameter from 0 to 1, given by colour keys and alpha keys (each at
// a time in [0, 1]). Evaluate blends linearly between the two keys around the time and holds the
// first and last key's value outside them; with no colour keys the colour is white, with no alpha
// keys the alpha is 1. Keys need not be given in order.
class Gradient {
 public:
  struct ColorKey {
    Color color;
    float time = 0.0f;
  };
  struct AlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
  };

  Gradient() = default;
  Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys = {});
  void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
  const std::vector<ColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys_; }

  // The colour at `time` (clamped to [0, 1]; a time that is not a number reads as 0).
  Color Evaluate(float time) const;

 private:
  std::vector<ColorKey> colorKeys_;
  std::vector<AlphaKey> alphaKeys_;
};

}  // namespace engine
