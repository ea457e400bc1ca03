/*
 * Shows start-up progress as a bar and a percentage over a splash that fills the canvas. Start
 * sizes the splash, zeroes the bar and queues the stages as tweens, and both these tweens and
 * LoadingCompleted write through UpdateLoadingBar, so the bar and its text change together. The
 * table read comes last, after the schedule is in place.
 */
#include "game/core/LoadingUI.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/CommonUtil.h"

namespace orvane {
namespace {
// The schedule: from, to, seconds (scaled time, the tween library's default ease).
struct Stage {
  float from;
  float to;
  float seconds;
};
// Each stage begins at the value where the one before it ended, so the bar never jumps. The stages
// last 8 s together and stop at 0.99; only LoadingCompleted writes 1.
constexpr Stage kStages[] = {{0.0f, 0.9f, 2.0f}, {0.9f, 0.95f, 2.0f}, {0.95f, 0.99f, 4.0f}};

// The rectangle's size, whatever its anchors.
void SetSize(engine::RectTransform* rect, engine::Vec2 size) {
  engine::RectLayout::SetSizeWithCurrentAnchors(rect, engine::RectLayout::Axis::Horizontal, size.x);
  engine::RectLayout::SetSizeWithCurrentAnchors(rect, engine::RectLayout::Axis::Vertical, size.y);
}
}  // namespace

void LoadingUI::Start() {
  ResizeSplash();
  UpdateLoadingBar(0.0f);
  _sequence = engine::Tween::Sequence();
  for (const Stage& stage : kStages) {
    _sequence.Append(engine::Tween::Value(this, stage.from, stage.to, stage.seconds,
                                          [this](float value) { UpdateLoadingBar(value); }));
  }
  // The stage callbacks capture a raw `this`, so the sequence must not outlive the component.
  _sequence.SetLink(this);
  try {
    CommonUtil::ReadXmlData();
  } catch (const std::exception& error) {
    // A failed read is only logged; the bar's schedule carries on.
    engine::Debug::LogError(std::string("LoadingUI: the purchase table could not be read: ") + error.what());
  }
}

void LoadingUI::LoadingCompleted() {
  // Killed before the bar is filled, or a later tween step would write a smaller value over 100 %.
  _sequence.Kill();
  UpdateLoadingBar(1.0f);
}

void LoadingUI::UpdateLoadingBar(float fillAmount) {
  if (engine::RectTransform* bar = _sceneReferences._loadingBar.Get()) {
    SetSize(bar, {fillAmount * kLoadingBarWidth, kLoadingBarHeight});
  }
  if (engine::Text* text = _sceneReferences._loadingText.Get()) {
    const double percent = engine::RoundHalfToEven(static_cast<double>(fillAmount) * 100.0);
    text->SetText(std::to_string(static_cast<long long>(percent)) + "%");
  }
}

void LoadingUI::ResizeSplash() {
  engine::RectTransform* splash = _sceneReferences._splashImage.Get();
  engine::RectTransform* canvas = _sceneReferences._canvas.Get();
  if (splash == nullptr || canvas == nullptr) {
    engine::Debug::LogWarning("LoadingUI: the splash or the canvas is not set; the splash keeps its size");
    return;
  }
  const engine::Vec2 splashSize = engine::RectLayout::GetSize(splash);
  const engine::Vec2 canvasSize = engine::RectLayout::GetSize(canvas);
  // Written as a negated test so that a NaN size is refused too; the divisions below need sizes
  // above zero.
  if (!(splashSize.x > 0.0f && splashSize.y > 0.0f && canvasSize.x > 0.0f && canvasSize.y > 0.0f)) {
    engine::Debug::LogWarning("LoadingUI: the splash or the canvas has no area; the splash keeps its size");
    return;
  }
  const float splashAspect = splashSize.x / splashSize.y;
  const float canvasAspect = canvasSize.x / canvasSize.y;
  // A 1000x1000 splash has aspect 1. On a 1080x1920 canvas (0.5625) the height is matched, giving
  // 1920x1920 with the sides cut off; on 1920x1080 (about 1.78) the width is matched, again giving
  // 1920x1920.
  if (splashAspect > canvasAspect) {
    SetSize(splash, {canvasSize.y * splashAspect, canvasSize.y});
  } else {
    SetSize(splash, {canvasSize.x, canvasSize.x / splashAspect});
  }
}

}  // namespace orvane
