/*
 * Opens a scalable font with FreeType, shapes lines with HarfBuzz and renders single glyphs to
 * grey bitmaps. Open fills an Impl with measures in fractions of the em, and Shape gives its
 * advances and offsets in the same unit, while Rasterize works in pixels. The const methods still
 * change state in Impl (the shape cache, the HarfBuzz buffer, the face's pixel size and glyph
 * slot) and take no lock, so calls on one face must not overlap.
 */
#include "engine/font/FontFace.h"

#include <ft2build.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Shaped lines kept per face before the cache starts afresh.
constexpr std::size_t kShapeCacheLimit = 4096;

std::string Hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}
}  // namespace

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;  // unhinted, scaled to font units
  std::filesystem::path file;
  std::string family;
  float unitsPerEm = 1.0f;
  float ascender = 0.8f;
  float descender = -0.2f;
  float lineHeight = 1.0f;
  int rasterSize = 0;  // the pixel size the FreeType face is set to
  mutable std::unordered_map<std::string, ShapedRun> shaped;
  // Code points already warned about, so that each is logged once per face.
  mutable std::set<char32_t> reportedMissing;
  mutable hb_buffer_t* buffer = nullptr;

  // Release runs from user to owner: the HarfBuzz font refers to the face, and the face belongs to
  // the library. The null checks matter because Open can drop an Impl that is only partly filled.
  ~Impl() {
    if (buffer != nullptr) hb_buffer_destroy(buffer);
    if (font != nullptr) hb_font_destroy(font);
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is a complete type, as unique_ptr needs to delete it.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, int index, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<FontFace> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  if (FT_Init_FreeType(&impl->library) != 0) return fail("FreeType did not start");
  if (FT_New_Face(impl->library, file.c_str(), index, &impl->face) != 0) {
    return fail("cannot read font file " + file.string());
  }
  FT_Face face = impl->face;
  // Bitmap-only fonts have no design size to scale from, and a zero em would be a divisor below.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return fail("not a scalable font: " + file.string());
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  impl->family = face->family_name != nullptr ? face->family_name : file.filename().string();
  impl->unitsPerEm = static_cast<float>(face->units_per_EM);
  impl->ascender = static_cast<float>(face->ascender) / impl->unitsPerEm;
  impl->descender = static_cast<float>(face->descender) / impl->unitsPerEm;
  // Lines never come closer than the ascender-to-descender span: with 0.8, -0.2 and a height of
  // 0.9, the result is 1.0.
  impl->lineHeight = std::max(static_cast<float>(face->height) / impl->unitsPerEm, impl->ascender - impl->descender);
  // Shaping reads the font's own tables at its design size, so measures do not depend on the
  // size the rasteriser was last set to.
  hb_face_t* hbFace = hb_ft_face_create_referenced(face);
  impl->font = hb_font_create(hbFace);
  // The font holds its own reference to the HarfBuzz face, so the local one can go.
  hb_face_destroy(hbFace);
  // With the scale equal to the em, positions come back in font units, which Shape divides by
  // unitsPerEm.
  hb_font_set_scale(impl->font, face->units_per_EM, face->units_per_EM);
  impl->buffer = hb_buffer_create();
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

const std::string& FontFace::FamilyName() const { return impl_->family; }
const std::filesystem::path& FontFace::File() const { return impl_->file; }
float FontFace::Ascender() const { return impl_->ascender; }
float FontFace::Descender() const { return impl_->descender; }
float FontFace::LineHeight() const { return impl_->lineHeight; }

std::uint32_t FontFace::GlyphIndex(char32_t codePoint) const {
  return FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(codePoint));
}

bool FontFace::HasGlyph(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }

// The returned reference points into the cache. Growth of the map leaves it valid, but a later
// call that finds the cache full clears every entry, so callers must not hold it across calls.
const ShapedRun& FontFace::Shape(std::string_view line) const {
  Impl& m = *impl_;
  auto found = m.shaped.find(std::string(line));
  if (found != m.shaped.end()) return found->second;
  if (m.shaped.size() >= kShapeCacheLimit) m.shaped.clear();

  hb_buffer_t* buffer = m.buffer;
  hb_buffer_reset(buffer);
  hb_buffer_add_utf8(buffer, line.data(), static_cast<int>(line.size()), 0, static_cast<int>(line.size()));
  hb_buffer_guess_segment_properties(buffer);
  // Before shaping the buffer holds the characters: remember the first one of every cluster.
  unsigned int count = 0;
  hb_glyph_info_t* chars = hb_buffer_get_glyph_infos(buffer, &count);
  std::unordered_map<std::uint32_t, char32_t> firstChar;
  // Clusters start as byte offsets and shaping merges them to the lowest one, so a merged cluster
  // finds its first character: "e" at 0 and a combining accent at 1 become cluster 0, hence "e".
  for (unsigned int i = 0; i < count; ++i)
    firstChar.emplace(chars[i].cluster, static_cast<char32_t>(chars[i].codepoint));
  hb_shape(m.font, buffer, nullptr, 0);
  // Shaping can join or split glyphs, so the array and count from before no longer apply.
  hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

  ShapedRun run;
  run.glyphs.reserve(count);
  const float scale = 1.0f / m.unitsPerEm;
  float pen = 0.0f;
  for (unsigned int i = 0; i < count; ++i) {
    const std::uint32_t cluster = infos[i].cluster;
    if (i == 0 || infos[i - 1].cluster != cluster) {
      ShapedCluster c;
      auto fc = firstChar.find(cluster);
      c.codePoint = fc != firstChar.end() ? fc->second : 0;
      c.firstGlyph = static_cast<std::uint32_t>(run.glyphs.size());
      run.clusters.push_back(c);
      // Glyph positions are relative to their own cluster, so the pen starts again at zero.
      pen = 0.0f;
    }
    ShapedCluster& c = run.clusters.back();
    ShapedGlyph g;
    g.glyph = infos[i].codepoint;
    // With an em of 1000, a glyph that advances 600 and a mark after it with x_offset -100 put the
    // mark at 0.6 - 0.1 = 0.5.
    g.x = pen + static_cast<float>(positions[i].x_offset) * scale;
    g.y = static_cast<float>(positions[i].y_offset) * scale;
    run.glyphs.push_back(g);
    ++c.glyphCount;
    const float advance = static_cast<float>(positions[i].x_advance) * scale;
    pen += advance;
    c.advance += advance;
    // Glyph 0 is the font's missing-glyph box; tabs are left out of the warning, and insert
    // reports true only for a new code point.
    if (g.glyph == 0 && c.codePoint != 0 && c.codePoint != U'\t' && m.reportedMissing.insert(c.codePoint).second) {
      Debug::LogWarning("Font: " + m.family + " has no glyph for " + Hex(c.codePoint) + "; it is drawn as a box");
    }
  }
  return m.shaped.emplace(std::string(line), std::move(run)).first->second;
}

bool FontFace::Rasterize(std::uint32_t glyph, int pixelSize, GlyphBitmap& out) const {
  Impl& m = *impl_;
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (m.rasterSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(m.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    // Recorded only after success, so a failed size change is tried again next time.
    m.rasterSize = pixelSize;
  }
  if (FT_Load_Glyph(m.face, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
  if (FT_Render_Glyph(m.face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = m.face->glyph->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = m.face->glyph->bitmap_left;
  out.top = m.face->glyph->bitmap_top;
  // A glyph without ink, such as a space, gives a size of zero and no pixels but still counts as
  // success.
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  for (int row = 0; row < out.height; ++row) {
    // FreeType's rows may be padded to a pitch wider than the glyph, so they are copied one by one
    // into tightly packed rows. The copy is needed because the next load overwrites the glyph
    // slot.
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(src, src + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
  }
  return true;
}

}  // namespace engine
