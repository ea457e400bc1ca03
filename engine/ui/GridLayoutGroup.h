#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays the children out in a grid of equal cells, filling rows (or columns) from the start corner.
// Flexible fits as many columns as the width allows; a fixed column or row count fixes that side.
// The grid as a whole is placed by the child alignment.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  const Vec2& GetCellSize() const { return cellSize_; }
  void SetCellSize(const Vec2& size) {
    cellSize_ = size;
    MarkLayoutChanged();
  }
  const Vec2& GetSpacing() const { return spacing_; }
  void SetSpacing(const Vec2& spacing) {
    spacing_ = spacing;
    MarkLayoutChanged();
  }
  Corner GetStartCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner) {
    startCorner_ = corner;
    MarkLayoutChanged();
  }
  Axis GetStartAxis() const { return startAxis_; }
  void SetStartAxis(Axis axis) {
    startAxis_ = axis;
    MarkLayoutChanged();
  }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) {
    constraint_ = constraint;
    MarkLayoutChanged();
  }
  int GetConstraintCount() const { return constraintCount_; }
  // At least 1.
  void SetConstraintCount(int count) {
    constraintCount_ = count > 0 ? count : 1;
    MarkLayoutChanged();
  }

  bool ControlsChildSize(int /*axis*/) const override { return true; }
  LayoutInput CalculateLayoutInput(const std::vector<LayoutItem>& children, Vec2 size) const override;
  void SetLayout(const std::vector<LayoutItem>& children, const Rect& rect) const override;

 private:
  // How many cells fit along `axis` in `size`, at least 1.
  int FittingCells(int axis, float size) const;

  Vec2 cellSize_{100.0f, 100.0f};
  Vec2 spacing_{0.0f, 0.0f};
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
