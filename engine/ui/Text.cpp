/*
 * Measures a text through the UI system, with an infinite width standing for unlimited line
 * length.
 */
#include "engine/ui/Text.h"

#include <limits>

#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Text::GetPreferredWidth() const {
  return UiSystem::Current().MeasureText(*this, std::numeric_limits<float>::infinity()).x;
}

float Text::GetPreferredHeight() const {
  float width = std::numeric_limits<float>::infinity();
  if (overflow_ == HorizontalOverflow::Wrap) {
    // Without a rectangle the width stays infinite, so nothing wraps.
    if (RectTransform* rt = GetRectTransform()) width = RectLayout::GetRect(rt).width;
  }
  return UiSystem::Current().MeasureText(*this, width).y;
}

}  // namespace engine
