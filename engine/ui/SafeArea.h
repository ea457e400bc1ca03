#pragma once
#include "engine/ui/UiBehaviour.h"

namespace engine {

// Keeps its rectangle on the screen's safe area (Canvas::ScreenSafeArea): the layout sets its
// anchors to the safe area's corners inside the parent rectangle, with no offsets. Put it on a
// child of a canvas that covers the screen.
class SafeArea : public UiBehaviour {
 public:
  SafeArea() : UiBehaviour(Kind::SafeArea) {}
};

}  // namespace engine
