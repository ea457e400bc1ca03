#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/font/FontFace.h"

namespace engine {

// Where one rasterised glyph lies in the atlas: its texture rectangle (0 to 1) and its pixel box
// relative to the pen position (x right, y up from the baseline).
struct AtlasGlyph {
  Vec2 uvMin{0, 0};
  Vec2 uvMax{0, 0};
  Vec2 offset{0, 0};  // left, top
  Vec2 size{0, 0};    // width, height; zero for a glyph with no ink (a space)
};

// The glyphs drawn so far, rasterised once per face, glyph and pixel size into one coverage image
// (one byte a pixel) that the renderer keeps as a texture. Rows are filled shelf by shelf; when
// the image is full it is cleared and refilled with the glyphs still asked for (Generation()
// changes, so every copy of an AtlasGlyph must be asked for again). Needs no display.
class GlyphAtlas {
 public:
  static constexpr int kSize = 2048;

  GlyphAtlas();

  // The glyph at that size (pixels per em, clamped to 4..256). The reference lasts until the next
  // call; the texel at (0, 0) to (4, 4) is always solid.
  const AtlasGlyph& Get(const FontFace& face, std::uint32_t glyph, int pixelSize);

  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Rows that changed since the last MarkUploaded, as [first, last); empty when none did.
  int DirtyFirstRow() const { return dirtyFirst_; }
  int DirtyEndRow() const { return dirtyEnd_; }
  void MarkUploaded() { dirtyFirst_ = dirtyEnd_ = 0; }
  unsigned Generation() const { return generation_; }

 private:
  struct Key {
    const FontFace* face;
    std::uint32_t glyph;
    int size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.face) ^ (std::hash<std::uint32_t>()(k.glyph) * 31u) ^
             (std::hash<int>()(k.size) * 131u);
    }
  };
  bool Place(int width, int height, int& x, int& y);
  void Reset();

  std::vector<std::uint8_t> pixels_;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  int dirtyFirst_ = 0;
  int dirtyEnd_ = 0;
  unsigned generation_ = 0;
  GlyphBitmap scratch_;
};

}  // namespace engine
