/*
 * Keeps the two numeric fill settings in range, whatever a caller passes.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Image::SetFillOrigin(int origin) {
  if (origin < 0 || origin > 3) {
    Debug::LogWarning("Image: fill origin " + std::to_string(origin) + " is outside 0..3; using 0.");
    origin = 0;
  }
  fillOrigin_ = origin;
}

void Image::SetFillAmount(float amount) {
  // Tested before the clamp, because every comparison with NaN is false and std::clamp would hand
  // it through.
  if (std::isnan(amount)) {
    Debug::LogWarning("Image: a fill amount that is not a number counts as 0.");
    amount = 0.0f;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
