#pragma once
#include "engine/core/MathUtil.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

// The root of a UI: a rectangle that covers the screen, in canvas units. With ScaleWithScreenSize
// the canvas unit follows a reference resolution: the scale factor blends (logarithmically) the
// screen-to-reference ratios of the width and the height by `matchWidthOrHeight` (0 width,
// 1 height), so a layout made for the reference resolution fits every screen. World coordinates
// under a canvas are screen pixels. Overlay canvases draw above the world and above camera
// canvases; among canvases of one kind a higher sorting order is on top.
class Canvas : public UiBehaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  Canvas() : UiBehaviour(Kind::Canvas) {}

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    MarkLayoutChanged();
  }
  int GetSortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) {
    sortingOrder_ = order;
    MarkLayoutChanged();
  }

  ScaleMode GetScaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    MarkLayoutChanged();
  }
  const Vec2& GetReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const Vec2& resolution);
  float GetMatchWidthOrHeight() const { return match_; }
  // Clamped to 0..1.
  void SetMatchWidthOrHeight(float match);
  // The scale factor of ConstantPixelSize.
  float GetConstantScaleFactor() const { return constantScale_; }
  void SetConstantScaleFactor(float factor);

  // Canvas units to screen pixels, for the current screen; always above 0.
  float GetScaleFactor() const;
  // The canvas size in canvas units for the current screen.
  Vec2 GetCanvasSize() const;

  bool IsRootCanvas() const;
  // The outermost enabled canvas at or above this one.
  Canvas* GetRootCanvas() const;
  // Order of registration, which breaks ties in the draw order.
  unsigned long long Sequence() const { return sequence_; }

  // Runs a layout pass now, so every rectangle and world position is current.
  static void ForceUpdateCanvases();
  // The screen's safe area in pixels (the whole screen unless set).
  static Rect ScreenSafeArea();
  static void SetScreenSafeArea(const Rect& safeArea);

 private:
  friend class UiSystem;
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
  Vec2 referenceResolution_{800.0f, 600.0f};
  float match_ = 0.0f;
  float constantScale_ = 1.0f;
  unsigned long long sequence_ = 0;
};

}  // namespace engine
