#pragma once
#include "engine/ui/Rect.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace orvane {

// The rows' holder of a vertical scrolling list inside `view`, the one way our screens build one:
// a content of `contentWidth` pinned to the view's top that grows with its rows (each keeping its
// own size, centred, `spacing` apart, `padding` around), and on the view a ScrollRect that moves
// it vertically only. The view's mask and background are the caller's.
struct VerticalListParts {
  engine::RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
};
VerticalListParts BuildVerticalListContent(engine::RectTransform* view, float contentWidth, float spacing,
                                           const engine::RectOffset& padding);

}  // namespace orvane
