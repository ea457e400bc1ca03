/*
 * Shows progress towards a reward as the fill amount of one image, either set directly, tweened by
 * FillWithEase or driven step by step by FillProgress. OfOneWin works out the shares before and
 * after a win, and FillProgress moves bar and text between them along a curve. Missing images or
 * texts are skipped, and completion callbacks still run, so a caller waiting for the end is not
 * left hanging.
 */
#include "game/gameplay/screens/RewardFillBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {
namespace {
// A fill never stands still, whatever the physics step says.
constexpr float kLeastStep = 0.001f;
}  // namespace

void RewardFillBar::ActivateFillBar() {
  // Emptied before it is made active, so the previous fill never shows.
  SetFillBarProgress(0.0f);
  GetGameObject()->SetActive(true);
}

void RewardFillBar::DeactivateFillBar() { GetGameObject()->SetActive(false); }

void RewardFillBar::SetFillBarProgress(float fillBarProgress) {
  if (engine::Image* image = _sceneReferences._fillBarImage.Get()) image->SetFillAmount(fillBarProgress);
}

void RewardFillBar::AddFillBarProgress(float fillBarProgress) {
  SetFillBarProgress(GetFillBarProgress() + fillBarProgress);
}

float RewardFillBar::GetFillBarProgress() const {
  const engine::Image* image = _sceneReferences._fillBarImage.Get();
  return image != nullptr ? image->GetFillAmount() : 0.0f;
}

void RewardFillBar::FillWithEase(float fillBarProgress, float duration, engine::Ease ease,
                                 std::function<void()> callback) {
  engine::Image* image = _sceneReferences._fillBarImage.Get();
  if (image == nullptr) {
    // Without an image the callback runs at once, before this method returns.
    VexoActionExtension::SafeInvoke(callback);
    return;
  }
  engine::Tween::To(
      image, [image] { return image->GetFillAmount(); }, [image](float amount) { image->SetFillAmount(amount); },
      image->GetFillAmount() + fillBarProgress, duration)
      .SetEase(ease)
      .SetLink(this)
      .OnComplete([callback = std::move(callback)] { VexoActionExtension::SafeInvoke(callback); });
}

// For 2 wins out of 5 this gives after = 3, delta = 1 and shares 0.4 and 0.6. At 5 out of 5 the
// cap keeps after at 5, so delta is 0 and the bar stays full.
RewardFillBar::PackProgress RewardFillBar::PackProgress::OfOneWin(std::int32_t before, std::int32_t offset) {
  PackProgress p;
  // Keeps the divisions here and in FillProgress away from zero.
  p.offset = std::max(1, offset);
  p.before = before;
  p.after = std::min(before + 1, p.offset);
  p.delta = std::abs(p.after - p.before);
  p.currentPercent = static_cast<float>(p.before) / static_cast<float>(p.offset);
  p.newPercent = static_cast<float>(p.after) / static_cast<float>(p.offset);
  return p;
}

std::string RewardFillBar::PercentText(float share) {
  // A share of 1/3 becomes "33%"; 0.125 is 12.5 and becomes "12%", 0.375 is 37.5 and becomes
  // "38%".
  return std::to_string(static_cast<long long>(std::nearbyint(share * 100.0f))) + "%";
}

// Takes fill by value because the routine is suspended between steps and needs its own copy; the
// progress reference below points into that copy.
engine::Routine RewardFillBar::FillProgress(ProgressFill fill, std::function<void()> onCompleted) {
  if (fill.startDelay > 0.0f) co_await engine::WaitForSeconds{fill.startDelay};
  const PackProgress& progress = fill.progress;
  const float step = static_cast<float>(progress.delta) / static_cast<float>(progress.offset);
  float f = 0.0f;
  while (true) {
    const float value = progress.currentPercent + fill.curve.Evaluate(f) * step;
    if (RewardFillBar* bar = fill.bar.Get()) bar->SetFillBarProgress(value);
    if (engine::Text* text = fill.percentageText.Get()) text->SetText(PercentText(value));
    // With a physics step of 0.02 and stepScale 1 the curve takes about 50 steps. The lower bound
    // lets the loop end even when stepScale is 0.
    f += std::max(engine::Time::FixedDeltaTime() * fill.stepScale, kLeastStep);
    co_await engine::WaitForFixedUpdate{};
    if (f >= 1.0f) break;
  }
  // The loop last drew a point with f below 1, so the exact end share is set here.
  if (RewardFillBar* bar = fill.bar.Get()) bar->SetFillBarProgress(progress.newPercent);
  if (engine::Text* text = fill.percentageText.Get()) text->SetText(PercentText(progress.newPercent));
  VexoActionExtension::SafeInvoke(onCompleted);
}

}  // namespace orvane
