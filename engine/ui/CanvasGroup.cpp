/*
 * Combines the settings of nested groups by walking from a transform up to the root and folding in
 * each group the UI system holds for the objects on the way. Without a UI system the walk visits
 * nothing, so the alpha is 1 and both flags are true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
template <class F>
void ForEachGroup(const Transform* t, F&& f) {
  const UiSystem* ui = UiSystem::Find();
  if (ui == nullptr) return;
  for (; t != nullptr; t = t->GetParent()) {
    if (const UiSystem::Parts* parts = ui->PartsOf(t); parts != nullptr && parts->group != nullptr) f(*parts->group);
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  // NaN needs its own test: std::clamp would return it unchanged, and as NaN never equals itself
  // each later call would mark the layout.
  const float clamped = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
  if (clamped == alpha_) return;
  alpha_ = clamped;
  MarkLayoutChanged();
}

float CanvasGroup::CombinedAlpha(const Transform* t) {
  float alpha = 1.0f;
  ForEachGroup(t, [&](const CanvasGroup& g) { alpha *= g.GetAlpha(); });
  return alpha;
}

bool CanvasGroup::CombinedInteractable(const Transform* t) {
  bool on = true;
  ForEachGroup(t, [&](const CanvasGroup& g) { on = on && g.IsInteractable(); });
  return on;
}

bool CanvasGroup::CombinedBlocksRaycasts(const Transform* t) {
  bool on = true;
  ForEachGroup(t, [&](const CanvasGroup& g) { on = on && g.GetBlocksRaycasts(); });
  return on;
}

}  // namespace engine
