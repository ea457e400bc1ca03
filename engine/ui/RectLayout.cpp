/*
 * Works out UI rectangles from anchors, pivots and size deltas, and maps them to world, canvas and
 * screen space. RectWith and ParentRectWith call each other up the parent chain until a root
 * canvas or the top of the hierarchy ends the climb; no result is cached here. ComputeRect and
 * AnchorReference hold the arithmetic for one level. The world-space queries have the UI system
 * update local positions before they read a matrix, and the setters solve the same size equation
 * backwards for the size delta.
 */
#include "engine/ui/RectLayout.h"

#include <cmath>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Only the parent's size matters here, not its position. A 1080 x 1920 parent, anchors (0,0) to
// (1,1), size delta (-40,-20) and a centre pivot give a size of 1040 x 1900 and a corner at
// (-520,-950).
Rect RectLayout::ComputeRect(const Rect& parentRect, const RectTransform& rt) {
  Vec2 size = parentRect.Size() * (rt.GetAnchorMax() - rt.GetAnchorMin()) + rt.GetSizeDelta();
  Vec2 min = -rt.GetPivot() * size;
  return Rect(min.x, min.y, size.x, size.y);
}

// For a parent rectangle (-540,-960,1080,1920), anchors (0.5,0) to (1,1) and a centre pivot, the
// anchors span (0,-960) to (540,960) and the reference point is (270,0).
Vec2 RectLayout::AnchorReference(const Rect& parentRect, const RectTransform& rt) {
  Vec2 lo = parentRect.Min() + parentRect.Size() * rt.GetAnchorMin();
  Vec2 hi = parentRect.Min() + parentRect.Size() * rt.GetAnchorMax();
  return lo + (hi - lo) * rt.GetPivot();
}

Rect RectLayout::RectWith(const UiSystem* ui, const RectTransform* rt) {
  if (rt == nullptr) return Rect{};
  // A root canvas takes its size from the canvas instead of its own anchors, and its rectangle is
  // centred on its origin whatever its pivot. This also ends the recursion.
  if (ui != nullptr && ui->IsRootCanvas(rt)) {
    const UiSystem::Parts* parts = ui->PartsOf(rt);
    Vec2 size = parts->canvas->GetCanvasSize();
    return Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
  }
  return ComputeRect(ParentRectWith(ui, rt), *rt);
}

Rect RectLayout::ParentRectWith(const UiSystem* ui, const RectTransform* rt) {
  if (rt == nullptr) return Rect{};
  // A plain transform between two rectangles passes its parent's rectangle through.
  for (const Transform* t = rt->GetParent(); t != nullptr; t = t->GetParent()) {
    if (const auto* parent = dynamic_cast<const RectTransform*>(t)) return RectWith(ui, parent);
  }
  // With no rectangle above, the anchors have nothing to stretch over, so the size is the size
  // delta alone.
  return Rect{};
}

Rect RectLayout::GetRect(const RectTransform* rt) { return RectWith(UiSystem::Find(), rt); }

Rect RectLayout::GetParentRect(const RectTransform* rt) { return ParentRectWith(UiSystem::Find(), rt); }

std::array<Vec3, 4> RectLayout::GetWorldCorners(RectTransform* rt) {
  std::array<Vec3, 4> out{};
  if (rt == nullptr) return out;
  UiSystem& ui = UiSystem::Current();
  // The sync has to come before the matrix is read, because it may move the rectangle or its
  // ancestors.
  const Rect r = ui.SyncChain(rt);
  const Mat4& m = rt->LocalToWorldMatrix();
  const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = Vec3(m * Vec4(local[i], 0.0f, 1.0f));
  return out;
}

// For a rotated rectangle this is larger than the rectangle itself: 200 x 20 turned by 45 degrees
// has bounds of about 156 x 156.
Rect RectLayout::GetWorldRect(RectTransform* rt) {
  auto corners = GetWorldCorners(rt);
  Vec2 lo(corners[0]);
  Vec2 hi(corners[0]);
  for (const Vec3& c : corners) {
    lo = glm::min(lo, Vec2(c));
    hi = glm::max(hi, Vec2(c));
  }
  return Rect::MinMax(lo, hi);
}

// Corners 0 and 2 are opposite, so their midpoint stays the centre under rotation and scale.
Vec2 RectLayout::GetScreenCenter(RectTransform* rt) {
  auto c = GetWorldCorners(rt);
  return Vec2(c[0] + c[2]) * 0.5f;
}

Rect RectLayout::GetCanvasRect(RectTransform* rt) {
  if (rt == nullptr) return Rect{};
  auto corners = GetWorldCorners(rt);
  const Transform* canvasTransform = nullptr;
  if (UiSystem* ui = UiSystem::Find()) {
    // The loop does not stop at the first canvas: the last one found is the outermost, so nested
    // canvases are passed over.
    for (const Transform* t = rt; t != nullptr; t = t->GetParent()) {
      if (const UiSystem::Parts* parts = ui->PartsOf(t); parts != nullptr && parts->canvas != nullptr)
        canvasTransform = t;
    }
  }
  Vec2 lo(std::numeric_limits<float>::max());
  Vec2 hi(std::numeric_limits<float>::lowest());
  for (const Vec3& c : corners) {
    Vec2 p = canvasTransform != nullptr ? Vec2(canvasTransform->InverseTransformPoint(c)) : Vec2(c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo, hi);
}

// Testing in local space makes this exact for rotated rectangles, where the world bounds would
// accept too much.
bool RectLayout::RectangleContainsScreenPoint(RectTransform* rt, Vec2 screenPoint) {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rt, screenPoint, local)) return false;
  return GetRect(rt).Contains(local);
}

bool RectLayout::ScreenPointToLocalPointInRectangle(RectTransform* rt, Vec2 screenPoint, Vec2& local) {
  if (rt == nullptr) return false;
  UiSystem::Current().SyncChain(rt);
  const Mat4& m = rt->LocalToWorldMatrix();
  // Only the x-y plane of the rectangle matters: invert its 2D part.
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  // The determinant is also near zero when the rectangle is turned edge-on to the screen. `local`
  // is written only after this check.
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f || !std::isfinite(det)) return false;
  Vec2 p = screenPoint - Vec2(m[3][0], m[3][1]);
  local = Vec2((d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det);
  return true;
}

// Solves size = parent size * anchor span + delta for the delta: a width of 500 with anchors
// spanning a 1080 parent gives -580.
void RectLayout::SetSizeWithCurrentAnchors(RectTransform* rt, Axis axis, float size) {
  if (rt == nullptr || !std::isfinite(size)) return;
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vec2 parentSize = GetParentRect(rt).Size();
  Vec2 delta = rt->GetSizeDelta();
  float want = size - parentSize[i] * (rt->GetAnchorMax()[i] - rt->GetAnchorMin()[i]);
  if (delta[i] == want) return;
  delta[i] = want;
  rt->SetSizeDelta(delta);
}

void RectLayout::SetInsetAndSizeFromParentEdge(RectTransform* rt, Edge edge, float inset, float size) {
  if (rt == nullptr || !std::isfinite(inset) || !std::isfinite(size)) return;
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  Vec2 amin = rt->GetAnchorMin();
  Vec2 amax = rt->GetAnchorMax();
  Vec2 delta = rt->GetSizeDelta();
  Vec2 pos = rt->GetAnchoredPosition();
  amin[i] = anchor;
  amax[i] = anchor;
  delta[i] = size;
  const float pivot = rt->GetPivot()[i];
  // Both anchors now lie on the edge, so the position is measured from it to the pivot. With size
  // 80, inset 20 and pivot 0.5, the top edge gives -20 - 40 = -60 and the bottom edge 20 + 40 =
  // 60.
  pos[i] = end ? -inset - size * (1.0f - pivot) : inset + size * pivot;
  if (amin == rt->GetAnchorMin() && amax == rt->GetAnchorMax() && delta == rt->GetSizeDelta() &&
      pos == rt->GetAnchoredPosition()) {
    return;
  }
  // The values of the other axis are written back as they were, so two calls can pin a corner.
  rt->Set(amin, amax, rt->GetPivot(), pos, delta);
}

void RectLayout::ForceUpdate(RectTransform* rt) {
  if (rt == nullptr) return;
  UiSystem::Current().SyncSubtree(rt);
}

}  // namespace engine
