#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One cluster of shaped text: the characters HarfBuzz keeps together (a letter with its marks, a
// ligature) and the glyphs that draw them. Advances and offsets are in ems (1 = the font size).
struct ShapedCluster {
  char32_t codePoint = 0;        // the cluster's first character
  float advance = 0.0f;          // the whole cluster's advance
  std::uint32_t firstGlyph = 0;  // index into ShapedRun::glyphs
  std::uint32_t glyphCount = 0;
};

struct ShapedGlyph {
  std::uint32_t glyph = 0;  // 0 is the face's missing-glyph box
  float x = 0.0f;           // pen position from the cluster's start, ems
  float y = 0.0f;           // raise above the baseline, ems
};

// One line of text (no line breaks in it) shaped once.
struct ShapedRun {
  std::vector<ShapedCluster> clusters;
  std::vector<ShapedGlyph> glyphs;
};

// A glyph as coverage pixels (one byte a pixel, rows top to bottom) and where it sits: `left` from
// the pen position, `top` above the baseline, in pixels.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> pixels;
};

// A font file opened with FreeType and HarfBuzz: its vertical metrics, shaping of a line (cached
// per text, main thread only) and rasterising of glyphs at a pixel size. Needs no display.
// A character the face lacks shapes to glyph 0, which draws as the face's box; the first time each
// such character is met one warning is logged.
class FontFace {
 public:
  // Opens face `index` of a font file; null (and `error` set) when it cannot be read.
  static std::unique_ptr<FontFace> Open(const std::filesystem::path& file, int index, std::string* error = nullptr);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& FamilyName() const;
  const std::filesystem::path& File() const;
  // Above (positive) and below (negative) the baseline, and from one baseline to the next, in ems.
  float Ascender() const;
  float Descender() const;
  float LineHeight() const;

  bool HasGlyph(char32_t codePoint) const;
  std::uint32_t GlyphIndex(char32_t codePoint) const;
  // The shaped form of one line of UTF-8 text; the reference stays valid until the next call.
  const ShapedRun& Shape(std::string_view line) const;
  // Rasterises a glyph at `pixelSize` pixels per em; false for a glyph FreeType cannot render.
  bool Rasterize(std::uint32_t glyph, int pixelSize, GlyphBitmap& out) const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
