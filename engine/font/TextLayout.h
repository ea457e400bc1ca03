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
  float size = 0.0f;  // the font size the glyph is drawn at
};

struct LaidOutLine {
  float width = 0.0f;
  float baseline = 0.0f;  // down from the top of the block
  float height = 0.0f;    // the line height of the largest size on the line
};

struct LaidOutText {
  Vec2 size{0.0f, 0.0f};    // the widest line, and all lines' heights
  float lineHeight = 0.0f;  // the line height at the text's own size
  std::vector<LaidOutLine> lines;
  std::vector<PlacedGlyph> glyphs;
};

// Lays out UTF-8 text with a face: lines at the face's line height, "\n" starting a new line and,
// when wrapping with a finite width, lines broken at spaces (the space at a break disappears) or
// anywhere in a word longer than the line. Glyphs inside <size=N>...</size> are laid out at size N
// (tags nest; an unclosed one lasts to the end of the text), and a line is as high as the largest
// size on it. A size tag whose number is not a positive size is left out and logged once. The other
// style tags (<color=...>, <b>, <i> and their ends) are left out: drawn in the text's own colour.
// Measuring and drawing go through this one routine, so what the UI lays out is what is drawn.
// Empty text measures zero.
class TextLayout {
 public:
  static void Layout(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap,
                     LaidOutText& out);
  static Vec2 Measure(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap);
};

}  // namespace engine
