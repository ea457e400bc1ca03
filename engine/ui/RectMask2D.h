#pragma once
#include "engine/ui/UiBehaviour.h"

namespace engine {

// Clips everything below it to its own rectangle: outside it nothing is drawn and nothing is hit
// (the viewport of a scroll view).
class RectMask2D : public UiBehaviour {
 public:
  RectMask2D() : UiBehaviour(Kind::RectMask2D) {}
};

}  // namespace engine
