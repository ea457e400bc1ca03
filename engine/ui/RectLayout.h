#pragma once
#include <array>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class UiSystem;

// The geometry of UI rectangles. A RectTransform's anchors are fractions of its parent's
// rectangle; its size is the distance between the anchors plus the size delta; its pivot is the
// point of its own rectangle that sits at the anchor reference point (the point between the
// anchors given by the pivot) plus the anchored position. Local rectangles have their origin at
// the pivot. World coordinates under a screen-space canvas are screen pixels.
//
// The queries below that answer world or canvas positions first bring the local positions from
// the root down to the rectangle up to date, so they are right even between layout passes.
class RectLayout {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  // The rectangle of `rt` in its own local space.
  static Rect GetRect(const RectTransform* rt);
  static Vec2 GetSize(const RectTransform* rt) { return GetRect(rt).Size(); }
  // The rectangle `rt`'s anchors refer to, in the parent's local space (the nearest rectangle
  // above it; a zero rectangle at the origin when there is none).
  static Rect GetParentRect(const RectTransform* rt);

  // Pure rect arithmetic, for a given parent rectangle.
  static Rect ComputeRect(const Rect& parentRect, const RectTransform& rt);
  static Vec2 AnchorReference(const Rect& parentRect, const RectTransform& rt);
  static Vec2 ComputeLocalPosition(const Rect& parentRect, const RectTransform& rt) {
    return AnchorReference(parentRect, rt) + rt.GetAnchoredPosition();
  }

  // World corners: bottom-left, top-left, top-right, bottom-right.
  static std::array<Vec3, 4> GetWorldCorners(RectTransform* rt);
  // The axis-aligned bounds of the world corners (the screen rectangle under a screen-space canvas).
  static Rect GetWorldRect(RectTransform* rt);
  // The centre of the rectangle in screen pixels: where a test taps to press it.
  static Vec2 GetScreenCenter(RectTransform* rt);
  // The bounds of the rectangle in its root canvas's own space (canvas units, origin at the canvas
  // centre); the world bounds when it is under no canvas.
  static Rect GetCanvasRect(RectTransform* rt);

  static bool RectangleContainsScreenPoint(RectTransform* rt, Vec2 screenPoint);
  // The screen point in `rt`'s local space; false (and `local` untouched) when the rectangle is
  // collapsed to zero scale.
  static bool ScreenPointToLocalPointInRectangle(RectTransform* rt, Vec2 screenPoint, Vec2& local);

  // Sets the size along an axis, keeping the anchors (the size delta absorbs the difference).
  static void SetSizeWithCurrentAnchors(RectTransform* rt, Axis axis, float size);
  // Anchors the rectangle to one edge of its parent, `inset` from it, with the given size.
  static void SetInsetAndSizeFromParentEdge(RectTransform* rt, Edge edge, float inset, float size);

  // Brings the local positions of `rt`, its ancestors and everything below it up to date with
  // their rect fields now (after code changed anchored positions and needs world positions at once).
  static void ForceUpdate(RectTransform* rt);

  // GetRect and GetParentRect with a known UI system (null when there is none).
  static Rect RectWith(const UiSystem* ui, const RectTransform* rt);
  static Rect ParentRectWith(const UiSystem* ui, const RectTransform* rt);
};

}  // namespace engine
