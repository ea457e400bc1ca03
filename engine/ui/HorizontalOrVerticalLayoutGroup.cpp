/*
 * Adds up what the children ask for along each axis and then shares the real size out among them.
 * Totals treats the two axes differently: along the row or column sizes add up, across it the
 * largest child decides. CalculateLayoutInput reports those totals, and SetAlongAxis uses the same
 * totals to choose between shrinking towards the minimums, resting at the preferred sizes and
 * growing by flexible share.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace engine {

namespace {
// Like std::clamp, but a lower bound above the upper one wins instead of being undefined.
float ClampLowFirst(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
}  // namespace

HorizontalOrVerticalLayoutGroup::AxisTotals HorizontalOrVerticalLayoutGroup::Totals(
    const std::vector<LayoutItem>& children, int axis) const {
  const float padding = axis == 0 ? GetPadding().Horizontal() : GetPadding().Vertical();
  // True for the axis the children do not follow: the width of a column or the height of a row.
  const bool across = vertical_ != (axis == 1);
  AxisTotals t{padding, padding, 0.0f};
  for (const LayoutItem& item : children) {
    float min = item.input.min[axis];
    float pref = item.input.preferred[axis];
    float flex = item.input.flexible[axis];
    if (Expands(axis)) flex = std::max(flex, 1.0f);
    if (across) {
      t.min = std::max(t.min, min + padding);
      t.preferred = std::max(t.preferred, pref + padding);
      t.flexible = std::max(t.flexible, flex);
    } else {
      t.min += min + spacing_;
      t.preferred += pref + spacing_;
      t.flexible += flex;
    }
  }
  // The loop added a spacing per child, one more than there are gaps: three children of 50,
  // spacing 10 and padding 20 make 20 + 180 - 10 = 190.
  if (!across && !children.empty()) {
    t.min -= spacing_;
    t.preferred -= spacing_;
  }
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

LayoutInput HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(const std::vector<LayoutItem>& children,
                                                                  Vec2 /*size*/) const {
  LayoutInput in;
  for (int axis = 0; axis < 2; ++axis) {
    AxisTotals t = Totals(children, axis);
    in.min[axis] = t.min;
    in.preferred[axis] = t.preferred;
    in.flexible[axis] = t.flexible;
  }
  return in;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(const std::vector<LayoutItem>& children, const Rect& rect) const {
  SetAlongAxis(children, rect, 0);
  SetAlongAxis(children, rect, 1);
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(const std::vector<LayoutItem>& children, const Rect& rect,
                                                   int axis) const {
  const Vec2 size = rect.Size();
  const float padding = axis == 0 ? GetPadding().Horizontal() : GetPadding().Vertical();
  const bool control = ControlsChildSize(axis);
  const float alignment = AnchorFractions(GetChildAlignment())[axis];
  const bool across = vertical_ != (axis == 1);

  if (across) {
    const float inner = size[axis] - padding;
    for (const LayoutItem& item : children) {
      float min = item.input.min[axis];
      float pref = item.input.preferred[axis];
      float flex = item.input.flexible[axis];
      if (Expands(axis)) flex = std::max(flex, 1.0f);
      // A flexible child fills the inner size, others stop at their preferred size. A minimum
      // above the inner size wins, so the child overflows: inner 80 with minimum 100 gives 100.
      float required = ClampLowFirst(inner, min, flex > 0.0f ? size[axis] : pref);
      float start = StartOffset(axis, required, size);
      if (control) {
        SetChildAlongAxis(item.rect, axis, start, required);
      } else {
        float own = item.input.preferred[axis];
        SetChildAlongAxis(item.rect, axis, start + (required - own) * alignment, own);
      }
    }
    return;
  }

  AxisTotals t = Totals(children, axis);
  float pos = axis == 0 ? GetPadding().left : GetPadding().top;
  float flexMultiplier = 0.0f;
  float surplus = size[axis] - t.preferred;
  if (surplus > 0.0f) {
    if (t.flexible == 0.0f) {
      // Nobody takes the surplus, so the row is aligned as one block. StartOffset is given the
      // extent without padding, which the totals include.
      pos = StartOffset(axis, t.preferred - padding, size);
    } else {
      flexMultiplier = surplus / t.flexible;
    }
  }
  float minMaxLerp = 0.0f;
  // Between the two totals every child gives way by the same share: size 150 between 100 and 200
  // gives 0.5, halfway from minimum to preferred. Equal totals would divide by zero.
  if (t.min != t.preferred) minMaxLerp = std::clamp((size[axis] - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
  for (const LayoutItem& item : children) {
    float min = item.input.min[axis];
    float pref = item.input.preferred[axis];
    float flex = item.input.flexible[axis];
    if (Expands(axis)) flex = std::max(flex, 1.0f);
    // With a surplus the lerp is 1, so flexible shares come on top of the preferred size: a
    // surplus of 90 over weights 1 and 2 adds 30 and 60.
    float cell = min + (pref - min) * minMaxLerp + flex * flexMultiplier;
    if (control) {
      SetChildAlongAxis(item.rect, axis, pos, cell);
    } else {
      // An uncontrolled child keeps its own size and is aligned inside its cell; the next child
      // still starts after the whole cell.
      float own = item.input.preferred[axis];
      SetChildAlongAxis(item.rect, axis, pos + (cell - own) * alignment, own);
    }
    pos += cell + spacing_;
  }
}

}  // namespace engine
