#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

// A UTF-8 text on a canvas, drawn in its rectangle with the given size, colour and alignment.
// Wrapping text breaks lines at spaces (or anywhere in a word longer than the line) to fit the
// rectangle's width; overflowing text stays on the lines it has.
class Text : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkLayoutChanged();
  }
  int GetFontSize() const { return fontSize_; }
  // At least 1.
  void SetFontSize(int size) {
    fontSize_ = size > 0 ? size : 1;
    MarkLayoutChanged();
  }
  TextAnchor GetAlignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    MarkLayoutChanged();
  }
  HorizontalOverflow GetHorizontalOverflow() const { return overflow_; }
  void SetHorizontalOverflow(HorizontalOverflow overflow) {
    overflow_ = overflow;
    MarkLayoutChanged();
  }

  // The size the text needs: unwrapped width, and height when wrapped in the current width.
  float GetPreferredWidth() const;
  float GetPreferredHeight() const;

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalOverflow overflow_ = HorizontalOverflow::Wrap;
};

}  // namespace engine
