/*
 * Packs rasterised glyphs into one square byte image and remembers where each went. Get looks in
 * the map first; on a miss it rasterises into a reused scratch bitmap, has Place find room, copies
 * the rows in and widens the dirty range for the next upload. When Place finds no room, Reset
 * empties image and map, and the new generation number tells users that rectangles they kept are
 * out of date.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kPadding = 1;
}

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<std::size_t>(kSize) * kSize, 0) {
  // A solid white corner, for drawing without a glyph.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) pixels_[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = 255;
  }
  shelfX_ = 4 + kPadding;
  shelfHeight_ = 4;
  dirtyFirst_ = 0;
  dirtyEnd_ = kSize;
}

void GlyphAtlas::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  for (int y = 0; y < 4; ++y) std::fill_n(pixels_.begin() + y * kSize, 4, 255);
  glyphs_.clear();
  shelfX_ = 4 + kPadding;
  shelfY_ = 0;
  shelfHeight_ = 4;
  dirtyFirst_ = 0;
  dirtyEnd_ = kSize;
  ++generation_;
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width + kPadding > kSize || height + kPadding > kSize) return false;
  if (shelfX_ + width + kPadding > kSize) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + kPadding > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, std::uint32_t glyph, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  const Key key{&face, glyph, pixelSize};
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;

  AtlasGlyph out;
  if (face.Rasterize(glyph, pixelSize, scratch_) && scratch_.width > 0 && scratch_.height > 0) {
    int x = 0;
    int y = 0;
    if (!Place(scratch_.width, scratch_.height, x, y)) {
      Reset();
      // Failing again means the glyph does not fit beside the white corner alone, so an entry of
      // zero size is stored and later calls skip the work.
      if (!Place(scratch_.width, scratch_.height, x, y)) return glyphs_.emplace(key, out).first->second;
    }
    for (int row = 0; row < scratch_.height; ++row) {
      std::copy_n(scratch_.pixels.begin() + row * scratch_.width, scratch_.width,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(y + row) * kSize + x);
    }
    // An empty range must be replaced, not widened: MarkUploaded leaves 0 and 0, so a glyph 20
    // rows high at row 100 would otherwise give [0, 120) instead of [100, 120).
    if (dirtyEnd_ == dirtyFirst_) {
      dirtyFirst_ = y;
      dirtyEnd_ = y + scratch_.height;
    } else {
      dirtyFirst_ = std::min(dirtyFirst_, y);
      dirtyEnd_ = std::max(dirtyEnd_, y + scratch_.height);
    }
    const float inv = 1.0f / static_cast<float>(kSize);
    out.uvMin = Vec2(static_cast<float>(x), static_cast<float>(y)) * inv;
    out.uvMax = Vec2(static_cast<float>(x + scratch_.width), static_cast<float>(y + scratch_.height)) * inv;
    out.offset = Vec2(static_cast<float>(scratch_.left), static_cast<float>(scratch_.top));
    out.size = Vec2(static_cast<float>(scratch_.width), static_cast<float>(scratch_.height));
  }
  return glyphs_.emplace(key, out).first->second;
}

}  // namespace engine
