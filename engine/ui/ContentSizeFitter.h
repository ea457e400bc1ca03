#pragma once
#include "engine/ui/UiBehaviour.h"

namespace engine {

// Resizes its own rectangle, per axis, to the minimum or preferred size of its content: the
// layout group on the same object, or its text.
class ContentSizeFitter : public UiBehaviour {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  ContentSizeFitter() : UiBehaviour(Kind::ContentSizeFitter) {}

  FitMode GetHorizontalFit() const { return horizontal_; }
  void SetHorizontalFit(FitMode mode) {
    horizontal_ = mode;
    MarkLayoutChanged();
  }
  FitMode GetVerticalFit() const { return vertical_; }
  void SetVerticalFit(FitMode mode) {
    vertical_ = mode;
    MarkLayoutChanged();
  }
  FitMode GetFit(int axis) const { return axis == 0 ? horizontal_ : vertical_; }

 private:
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine
