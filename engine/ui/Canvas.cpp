/*
 * Works out a canvas's scale and size from the screen and finds its outermost canvas. Setters
 * check their values and mark the layout as changed, while scale and size are computed on each
 * call, so they follow the screen without a cache. Layout passes and the safe area are handed to
 * the UiSystem.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::SetReferenceResolution(const Vec2& resolution) {
  // Written as a negated comparison so that NaN is refused too; GetScaleFactor divides by both
  // components.
  if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f) || !std::isfinite(resolution.x) ||
      !std::isfinite(resolution.y)) {
    Debug::LogWarning("Canvas: a reference resolution must be positive; kept the old one.");
    return;
  }
  referenceResolution_ = resolution;
  MarkLayoutChanged();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  // Clamping would let NaN through, so a value that is not finite becomes 0, matching the width.
  match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
  MarkLayoutChanged();
}

void Canvas::SetConstantScaleFactor(float factor) {
  if (!(factor > 0.0f) || !std::isfinite(factor)) {
    Debug::LogWarning("Canvas: a scale factor must be positive; kept the old one.");
    return;
  }
  constantScale_ = factor;
  MarkLayoutChanged();
}

float Canvas::GetScaleFactor() const {
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  // At least one pixel, since the logarithm of 0 is not finite.
  float w = static_cast<float>(std::max(1, Screen::Width()));
  float h = static_cast<float>(std::max(1, Screen::Height()));
  float logW = std::log2(w / referenceResolution_.x);
  float logH = std::log2(h / referenceResolution_.y);
  // Blending logarithms multiplies the ratios: on a 1600x600 screen with an 800x600 reference and
  // a match of 0.5, the ratios 2 and 1 give about 1.41, not 1.5.
  float scale = std::exp2(logW + (logH - logW) * match_);
  return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

Vec2 Canvas::GetCanvasSize() const {
  float s = GetScaleFactor();
  return {static_cast<float>(std::max(0, Screen::Width())) / s, static_cast<float>(std::max(0, Screen::Height())) / s};
}

bool Canvas::IsRootCanvas() const { return GetRootCanvas() == this; }

Canvas* Canvas::GetRootCanvas() const {
  Canvas* root = nullptr;
  UiSystem* ui = UiSystem::Find();
  // Climbs all the way to the top, each canvas found replacing the last, so the outermost one
  // remains.
  for (Transform* t = GetTransform(); t != nullptr; t = t->GetParent()) {
    if (ui != nullptr) {
      if (const UiSystem::Parts* parts = ui->PartsOf(t); parts != nullptr && parts->canvas != nullptr)
        root = parts->canvas;
    }
  }
  // Covers an active canvas that the UiSystem lookup did not yield: it counts as its own root.
  if (root == nullptr && IsActiveAndEnabled()) return const_cast<Canvas*>(this);
  return root;
}

void Canvas::ForceUpdateCanvases() { UiSystem::Current().UpdateLayout(); }

Rect Canvas::ScreenSafeArea() { return UiSystem::Current().ScreenSafeArea(); }

void Canvas::SetScreenSafeArea(const Rect& safeArea) { UiSystem::Current().SetScreenSafeArea(safeArea); }

}  // namespace engine
