/*
 * Sizes and places children in a grid of equal cells. CalculateLayoutInput turns the constraint
 * into column and row counts and those into minimum and preferred sizes. SetLayout works the
 * counts out again from the rect it is given, trims them to the number of children and maps each
 * child's index to a cell. With Flexible both rely on FittingCells, so the height asked for
 * depends on the width passed in.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

int GridLayoutGroup::FittingCells(int axis, float size) const {
  float step = cellSize_[axis] + spacing_[axis];
  // Half of INT_MAX stands for "no limit" and leaves CeilDiv room to add the child count without
  // overflowing.
  if (!(step > 0.0f)) return INT_MAX / 2;
  float padding = axis == 0 ? GetPadding().Horizontal() : GetPadding().Vertical();
  // n cells have only n - 1 gaps, so one spacing is added back: 320 wide with cells of 100 and
  // spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that fits exactly.
  float fit = std::floor((size - padding + spacing_[axis] + 0.001f) / step);
  if (!std::isfinite(fit)) return 1;
  return std::max(1, static_cast<int>(std::min(fit, static_cast<float>(INT_MAX / 2))));
}

LayoutInput GridLayoutGroup::CalculateLayoutInput(const std::vector<LayoutItem>& children, Vec2 size) const {
  const int n = static_cast<int>(children.size());
  int minColumns = 1;
  int preferredColumns = 1;
  int rows = 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      minColumns = preferredColumns = constraintCount_;
      rows = CeilDiv(n, constraintCount_);
      break;
    case Constraint::FixedRowCount:
      minColumns = preferredColumns = CeilDiv(n, constraintCount_);
      rows = constraintCount_;
      break;
    case Constraint::Flexible:
      minColumns = 1;
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
      rows = CeilDiv(n, FittingCells(0, size.x));
      break;
  }
  const RectOffset& p = GetPadding();
  LayoutInput in;
  in.min.x = p.Horizontal() + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x;
  in.preferred.x = p.Horizontal() + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x;
  in.min.y = p.Vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
  in.preferred.y = in.min.y;
  // With no children the Flexible preferred column count is 0, which would ask for less than the
  // minimum.
  in.preferred = glm::max(in.preferred, in.min);
  return in;
}

void GridLayoutGroup::SetLayout(const std::vector<LayoutItem>& children, const Rect& rect) const {
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  int columns = 1;
  int rows = 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      columns = constraintCount_;
      rows = CeilDiv(n, columns);
      break;
    case Constraint::FixedRowCount:
      rows = constraintCount_;
      columns = CeilDiv(n, rows);
      break;
    case Constraint::Flexible:
      columns = FittingCells(0, rect.width);
      rows = FittingCells(1, rect.height);
      break;
  }
  int perMainAxis = 1;
  int usedColumns = 1;
  int usedRows = 1;
  if (startAxis_ == Axis::Horizontal) {
    perMainAxis = std::max(1, columns);
    usedColumns = std::clamp(columns, 1, n);
    // Trimming to the lines really filled lets the alignment place the occupied block: 4 children
    // in 3 columns use 2 rows, even if 5 would fit.
    usedRows = std::clamp(rows, 1, CeilDiv(n, perMainAxis));
  } else {
    perMainAxis = std::max(1, rows);
    usedRows = std::clamp(rows, 1, n);
    usedColumns = std::clamp(columns, 1, CeilDiv(n, perMainAxis));
  }
  Vec2 required(static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x,
                static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y);
  Vec2 start(StartOffset(0, required.x, rect.Size()), StartOffset(1, required.y, rect.Size()));
  const int corner = static_cast<int>(startCorner_);
  for (int i = 0; i < n; ++i) {
    int x = startAxis_ == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = startAxis_ == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    // Relies on the order of Corner: odd values are the right corners, and 2 and 3 the lower ones.
    if (corner % 2 == 1) x = usedColumns - 1 - x;
    if (corner / 2 == 1) y = usedRows - 1 - y;
    RectTransform* child = children[static_cast<std::size_t>(i)].rect;
    SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

}  // namespace engine
