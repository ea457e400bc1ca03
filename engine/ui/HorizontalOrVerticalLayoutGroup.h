#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays the children out in one row (horizontal) or one column (vertical), `spacing` apart. Along
// the row, children with room to spare share it by their flexible sizes (force expand makes every
// child flexible); across it, each child is aligned by the child alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  float GetSpacing() const { return spacing_; }
  void SetSpacing(float spacing) {
    spacing_ = spacing;
    MarkLayoutChanged();
  }
  bool GetChildControlWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool control) {
    controlWidth_ = control;
    MarkLayoutChanged();
  }
  bool GetChildControlHeight() const { return controlHeight_; }
  void SetChildControlHeight(bool control) {
    controlHeight_ = control;
    MarkLayoutChanged();
  }
  bool GetChildForceExpandWidth() const { return expandWidth_; }
  void SetChildForceExpandWidth(bool expand) {
    expandWidth_ = expand;
    MarkLayoutChanged();
  }
  bool GetChildForceExpandHeight() const { return expandHeight_; }
  void SetChildForceExpandHeight(bool expand) {
    expandHeight_ = expand;
    MarkLayoutChanged();
  }
  bool IsVertical() const { return vertical_; }

  bool ControlsChildSize(int axis) const override { return axis == 0 ? controlWidth_ : controlHeight_; }
  LayoutInput CalculateLayoutInput(const std::vector<LayoutItem>& children, Vec2 size) const override;
  void SetLayout(const std::vector<LayoutItem>& children, const Rect& rect) const override;

 private:
  struct AxisTotals {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };
  AxisTotals Totals(const std::vector<LayoutItem>& children, int axis) const;
  void SetAlongAxis(const std::vector<LayoutItem>& children, const Rect& rect, int axis) const;
  bool Expands(int axis) const { return axis == 0 ? expandWidth_ : expandHeight_; }

  bool vertical_;
  float spacing_ = 0.0f;
  bool controlWidth_ = false;
  bool controlHeight_ = false;
  bool expandWidth_ = true;
  bool expandHeight_ = true;
};

}  // namespace engine
