/*
 * Turns padding and alignment into a start offset, and passes each child's place to RectLayout as
 * a distance from the left or top edge.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectLayout.h"

namespace engine {

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding, Vec2 size) const {
  float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
  // A width of 1000 with 200 of content and no padding leaves 800, so centring starts at 400.
  float surplus = size[axis] - (requiredSpaceWithoutPadding + padding);
  float alignment = AnchorFractions(childAlignment_)[axis];
  return (axis == 0 ? padding_.left : padding_.top) + surplus * alignment;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  RectLayout::SetInsetAndSizeFromParentEdge(child, axis == 0 ? RectLayout::Edge::Left : RectLayout::Edge::Top, pos,
                                            size);
}

}  // namespace engine
