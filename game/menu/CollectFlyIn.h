#pragma once
#include <cstdint>
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCallback.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace orvane {

// The pieces the bars' fly-ins share, all in unscaled time: the rising amount label, the icon's
// landing shake and one flying item's pop and flight.
struct CollectFlyIn {
  // One item in flight: its two-step scale and its move.
  struct Flight {
    engine::Sequence scale;
    engine::Tween move;
  };

  // The number a counter shows (the bars write their counters as plain decimal integers);
  // `fallback` for a counter that was never written.
  static std::int32_t ReadCounter(const engine::Text* counter, std::int32_t fallback);
  // The label: text, alpha 1, scale 0 at (0, 0), shown; grows to 1 (0.2 s, OutQuad), rises 50
  // (1 s, InCubic) and after 0.75 s fades out (0.25 s, InCubic) and hides. A label still playing
  // is stopped first. `fade` keeps the fade's handle.
  static void PlayAmountText(engine::Text* label, const std::string& text, engine::Tween& fade);
  // As above, rising by `rise`.
  static void PlayAmountText(engine::Text* label, const std::string& text, engine::Tween& fade, float rise);
  // The icon's scale back to `initialScale`, then shaken (0.2 s, strength 0.3, 10, 90, fading).
  static void ShakeIcon(engine::RectTransform* icon, const engine::Vec3& initialScale);
  // An item at scale 0 pops to `popScale` (0.2 s) and settles at `restScale` (0.8 s) while it
  // flies to the world position of `target` (taken now) in 1 s, InBack; `onLand` runs at the end.
  static Flight Fly(engine::Transform* item, engine::RectTransform* target, float popScale, float restScale,
                    engine::TweenCallback onLand);
};

}  // namespace orvane
