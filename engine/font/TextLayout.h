#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/font/FontFace.h"

namespace engine {

// One glyph placed in a laid-out text: its pen position on its line's baseline, in text units
// (the unit the font size is given in), x to the right of the line's start, y down from the top
// of the text block.
struct PlacedGlyph {
  std::uint32_t glyph = 0;
  Vec2 pen{0.0f, 0.0f};
  std::uint32_t line = 0;
};

struct LaidOutLine {
  float width = 0.0f;
  float baseline = 0.0f;  // down from the top of the block
};

struct LaidOutText {
  Vec2 size{0.0f, 0.0f};  // the widest line, and every line's height
  float lineHeight = 0.0f;
  std::vector<LaidOutLine> lines;
  std::vector<PlacedGlyph> glyphs;
};

// Lays out UTF-8 text with a face: lines at the face's line height, "\n" starting a new line and,
// when wrapping with a finite width, lines broken at spaces (the space at a break disappears) or
// anywhere in a word longer than the line. Style tags (<color=...>, <size=...>, <b>, <i> and their
// ends) are left out: the text is laid out and drawn without them, in its own colour and size.
// Measuring and drawing go through this one routine, so what the UI lays out is what is drawn.
// Empty text measures zero.
class TextLayout {
 public:
  static void Layout(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap,
                     LaidOutText& out);
  static Vec2 Measure(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap);
};

}  // namespace engine
