/*
 * Builds the tweens that menu bars and widgets use when a reward flies in. Each helper resets its
 * object to a known state before it starts new tweens, so a call that interrupts an earlier one
 * starts from the same place. The caller keeps what must outlive the call: the fade handle, the
 * icon's resting scale and the landing callback.
 */
#include "game/menu/CollectFlyIn.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace orvane {
namespace {
constexpr float kLabelGrowSeconds = 0.2f;
constexpr float kLabelRise = 50.0f;
constexpr float kLabelRiseSeconds = 1.0f;
constexpr float kLabelFadeDelay = 0.75f;
constexpr float kLabelFadeSeconds = 0.25f;
constexpr float kShakeSeconds = 0.2f;
constexpr float kShakeStrength = 0.3f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
constexpr float kPopSeconds = 0.2f;
constexpr float kRestSeconds = 0.8f;
constexpr float kFlightSeconds = 1.0f;
}  // namespace

// The whole text must be one number. "120" gives 120, while an empty text, "12a", "+5" or a value
// too large for 32 bits gives the fallback.
std::int32_t CollectFlyIn::ReadCounter(const engine::Text* counter, std::int32_t fallback) {
  if (counter == nullptr) return fallback;
  const std::string& s = counter->GetText();
  std::int32_t value = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  return result.ec == std::errc() && result.ptr == s.data() + s.size() && !s.empty() ? value : fallback;
}

void CollectFlyIn::PlayAmountText(engine::Text* label, const std::string& text, engine::Tween& fade) {
  PlayAmountText(label, text, fade, kLabelRise);
}

void CollectFlyIn::PlayAmountText(engine::Text* label, const std::string& text, engine::Tween& fade, float rise) {
  if (label == nullptr) return;
  // The fade is started on the label and the other two tweens on its rect, so it is stopped
  // through its own handle. Left running, an old fade would go on lowering the new text's alpha
  // and then hide it.
  fade.Kill();
  engine::RectTransform* rect = label->GetGameObject()->GetRectTransform();
  engine::Tween::KillTweensOf(rect);
  label->SetText(text);
  label->SetAlpha(1.0f);
  rect->SetLocalScale(engine::Vec3(0.0f));
  rect->SetAnchoredPosition({0.0f, 0.0f});
  label->GetGameObject()->SetActive(true);
  engine::Tween::Scale(rect, 1.0f, kLabelGrowSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::UpdateType::Unscaled);
  engine::Tween::AnchorPosY(rect, rect->GetAnchoredPosition().y + rise, kLabelRiseSeconds)
      .SetEase(engine::Ease::InCubic)
      .SetUpdate(engine::UpdateType::Unscaled);
  // The fade ends at 0.75 + 0.25 = 1 s, together with the rise. The callback looks the label up
  // through a reference before hiding it.
  engine::Ref<engine::Text> labelRef(label);
  fade = engine::Tween::To(
             label, [label] { return label->GetAlpha(); }, [label](float a) { label->SetAlpha(a); }, 0.0f,
             kLabelFadeSeconds)
             .SetDelay(kLabelFadeDelay)
             .SetEase(engine::Ease::InCubic)
             .SetUpdate(engine::UpdateType::Unscaled)
             .OnComplete([labelRef] {
               if (engine::Text* t = labelRef.Get()) t->GetGameObject()->SetActive(false);
             });
}

void CollectFlyIn::ShakeIcon(engine::RectTransform* icon, const engine::Vec3& initialScale) {
  if (icon == nullptr) return;
  // The scale is put back before the new shake, so one cut short by the next landing can't leave
  // the icon slightly off size.
  engine::Tween::KillTweensOf(icon);
  icon->SetLocalScale(initialScale);
  engine::Tween::ShakeScale(icon, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
      .SetUpdate(engine::UpdateType::Unscaled);
}

CollectFlyIn::Flight CollectFlyIn::Fly(engine::Transform* item, engine::RectTransform* target, float popScale,
                                       float restScale, engine::TweenCallback onLand) {
  Flight flight;
  item->SetLocalScale(engine::Vec3(0.0f));
  flight.scale = engine::Tween::Sequence();
  flight.scale.Append(engine::Tween::Scale(item, popScale, kPopSeconds))
      .Append(engine::Tween::Scale(item, restScale, kRestSeconds))
      .SetUpdate(engine::UpdateType::Unscaled);
  // Without a target the item flies to where it already is, so the move still takes its second and
  // onLand still runs.
  engine::Vec3 end = item->GetPosition();
  if (target != nullptr) {
    // The layout is brought up to date first, since a position read before that could be stale.
    engine::RectLayout::ForceUpdate(target);
    end = target->GetPosition();
  }
  flight.move = engine::Tween::Move(item, end, kFlightSeconds)
                    .SetEase(engine::Ease::InBack)
                    .SetUpdate(engine::UpdateType::Unscaled)
                    .OnComplete(std::move(onLand));
  return flight;
}

}  // namespace orvane
