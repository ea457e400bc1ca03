#pragma once
#include <algorithm>

#include "engine/core/MathUtil.h"

namespace engine {

// An axis-aligned rectangle: the corner with the smallest coordinates and the size. With the y axis
// pointing up (screen and canvas space), (x, y) is the bottom-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  static Rect MinMax(Vec2 min, Vec2 max) { return Rect(min.x, min.y, max.x - min.x, max.y - min.y); }

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // The overlap of two rectangles; empty (zero size) when they do not overlap.
  Rect Intersect(const Rect& o) const {
    Vec2 lo = glm::max(Min(), o.Min());
    Vec2 hi = glm::max(lo, glm::min(Max(), o.Max()));
    return MinMax(lo, hi);
  }
  bool operator==(const Rect&) const = default;
};

// Insets from the four edges of a rectangle (layout padding).
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

// Where content sits inside a rectangle: text alignment and layout child alignment.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// The fraction of the free space left of (x) and above (y) the content: 0, 0.5 or 1.
inline Vec2 AnchorFractions(TextAnchor anchor) {
  int i = static_cast<int>(anchor);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
