#pragma once
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The base of the layout groups: arranges the active children of its object inside its rectangle
// (less the padding) in every layout pass. A child with a LayoutElement that ignores layout keeps
// its place. Arranged children get point anchors at the parent's top-left corner.
class LayoutGroup : public UiBehaviour {
 public:
  LayoutGroup() : UiBehaviour(Kind::LayoutGroup) {}

  const RectOffset& GetPadding() const { return padding_; }
  void SetPadding(const RectOffset& padding) {
    padding_ = padding;
    MarkLayoutChanged();
  }
  TextAnchor GetChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment) {
    childAlignment_ = alignment;
    MarkLayoutChanged();
  }

  // Whether the group sets its children's size on `axis` (0 x, 1 y); otherwise each child keeps
  // its own size there and the group only places it.
  virtual bool ControlsChildSize(int axis) const = 0;
  // The group's own minimum, preferred and flexible sizes for these children, given its current
  // size.
  virtual LayoutInput CalculateLayoutInput(const std::vector<LayoutItem>& children, Vec2 size) const = 0;
  // Places (and where it controls their size, sizes) the children inside `rect`, the group's
  // rectangle in its own local space.
  virtual void SetLayout(const std::vector<LayoutItem>& children, const Rect& rect) const = 0;

 protected:
  // Where content of `requiredSpaceWithoutPadding` starts on `axis`, measured from the left (x) or
  // top (y) edge, following the child alignment.
  float StartOffset(int axis, float requiredSpaceWithoutPadding, Vec2 size) const;
  // Places a child at `pos` from the left (x) or top (y) edge with the given size.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
