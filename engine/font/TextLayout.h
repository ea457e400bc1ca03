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
  // Inside a <color=...> span: drawn in `color` (its alpha times the text's) instead of the
  // text's own colour.
  bool colored = false;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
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
// size on it. A size tag whose number is not a positive size is left out and logged once. Glyphs
// inside <color=...>...</color> (a name such as red, or #RRGGBB / #RRGGBBAA) are marked with that
// colour; spans nest, an unknown colour keeps the one around it. Text between <noparse> and
// </noparse> is laid out as it stands, tags and all. <b>, <i> and their ends are left out. In plain
// mode (richText false) no tag is read: the text shows as typed, as text from other players must.
// Measuring and drawing go through this one routine, so what the UI lays out is what is drawn.
// Empty text measures zero.
class TextLayout {
 public:
  static void Layout(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap,
                     LaidOutText& out, bool richText = true);
  static Vec2 Measure(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap,
                      bool richText = true);
};

}  // namespace engine
