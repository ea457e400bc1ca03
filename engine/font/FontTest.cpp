/*
 * Checks loading, shaping, rasterising and layout against the installed fonts, so most
 * expectations are ratios, counts and bounds instead of exact pixel widths. TextFace gives the
 * tests one face shared by the whole process, and several tests measure a sample word first and
 * derive their line widths from it. Because that face and the once-only warnings outlive a single
 * test, the tests that count log lines depend on what ran before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/font/FontFace.h"
#include "engine/font/FontLibrary.h"
#include "engine/font/TextLayout.h"
#include "testing/HeadlessWorld.h"

namespace engine {
namespace {

// Throwing fails the calling test with a reason, and lets the tests use a reference without a null
// check.
const FontFace& TextFace() {
  const FontFace* face = FontLibrary::Text();
  if (face == nullptr) throw std::runtime_error("no text font installed (scripts/setup installs fonts-wqy-microhei)");
  return *face;
}

TEST(FontTest, TheTextFaceCoversChineseAndEnglishAndTheIconFaceItsSymbols) {
  const FontFace& face = TextFace();
  for (char32_t cp : {U'A', U'z', U'0', U'%', U'中', U'关', U'卡', U'，'})
    EXPECT_TRUE(face.HasGlyph(cp)) << static_cast<unsigned>(cp);
  EXPECT_GT(face.Ascender(), 0.5f);
  EXPECT_LT(face.Descender(), 0.0f);
  EXPECT_GE(face.LineHeight(), face.Ascender() - face.Descender());
  const FontFace* icons = FontLibrary::Icons();
  ASSERT_NE(icons, nullptr);
  EXPECT_TRUE(icons->HasGlyph(0xf005));  // star
}

TEST(FontTest, ProportionalWidthsAndOneLineHeightPerLine) {
  const FontFace& face = TextFace();
  const float inf = std::numeric_limits<float>::infinity();
  const Vec2 narrow = TextLayout::Measure(face, "iiii", 40, inf, true);
  const Vec2 wide = TextLayout::Measure(face, "WWWW", 40, inf, true);
  EXPECT_LT(narrow.x * 2, wide.x);
  EXPECT_FLOAT_EQ(narrow.y, face.LineHeight() * 40);
  // Chinese characters take about an em each.
  const Vec2 chinese = TextLayout::Measure(face, "关卡关卡", 40, inf, true);
  // Four characters at 40 pixels per em give 4 * 40 = 160, with a tenth of that as leeway.
  EXPECT_NEAR(chinese.x, 160, 16);
  EXPECT_EQ(TextLayout::Measure(face, "", 40, inf, true), Vec2(0, 0));
  // The final newline opens a third, empty line that still has height: paragraphs start at offsets
  // 0, 4 and 8 of the 8 bytes. Wholly empty text returns early and measures zero.
  EXPECT_FLOAT_EQ(TextLayout::Measure(face, "one\ntwo\n", 40, inf, true).y, 3 * face.LineHeight() * 40);
  // Twice the size, twice the width.
  EXPECT_NEAR(TextLayout::Measure(face, "Hello", 80, inf, true).x,
              2 * TextLayout::Measure(face, "Hello", 40, inf, true).x, 1e-3f);
}

TEST(FontTest, StyleTagsAreLeftOutAndOtherAngleBracketsStay) {
  const FontFace& face = TextFace();
  const float inf = std::numeric_limits<float>::infinity();
  auto width = [&](const char* text) { return TextLayout::Measure(face, text, 30, inf, true).x; };
  // The size tag repeats the base size of 30, so dropping the tags must leave the widths equal.
  EXPECT_FLOAT_EQ(width("<color=red>Free</color> <size=30>100</size> <b>Coins</b><i>!</i>"), width("Free 100 Coins!"));
  EXPECT_FLOAT_EQ(width("get\n<color=#ff0000>Free</color>"), width("get\nFree"));
  // Not tags: drawn as they stand.
  EXPECT_GT(width("a <3 b"), width("a 3 b"));
  // A tag name must match exactly up to its end or an equals sign; this one differs from color at
  // the fifth letter.
  EXPECT_GT(width("<colour>x"), width("x"));
  EXPECT_GT(width("<color=red unclosed"), width("unclosed"));
  LaidOutText laid;
  TextLayout::Layout(face, "<color=red>ab</color>", 30, inf, true, laid);
  EXPECT_EQ(laid.glyphs.size(), 2u);
}

TEST(FontTest, ColourSpansMarkTheirGlyphsAndPlainTextShowsItsTagsAsTyped) {
  const FontFace& face = TextFace();
  const float inf = std::numeric_limits<float>::infinity();
  LaidOutText laid;
  TextLayout::Layout(face, "a<color=red>bc<color=#00FF0080>d</color>e</color>f<color=nope>g</color>", 30, inf, true,
                     laid);
  // Only the letters a to g remain. The inner colour falls on d at index 3, and nope is an unknown
  // colour with none around it, so g stays uncoloured.
  ASSERT_EQ(laid.glyphs.size(), 7u);
  const std::vector<bool> colored = {false, true, true, true, true, false, false};
  for (std::size_t i = 0; i < colored.size(); ++i) EXPECT_EQ(laid.glyphs[i].colored, colored[i]) << i;
  EXPECT_EQ(laid.glyphs[1].color, Color(1, 0, 0, 1));
  // The last two hex digits are the alpha: 8 * 16 + 0 = 128.
  EXPECT_EQ(laid.glyphs[3].color, Color::FromBytes(0, 255, 0, 128));
  EXPECT_EQ(laid.glyphs[4].color, Color(1, 0, 0, 1));  // the outer span again after the inner one

  // A <noparse> stretch stands as it is, tags and all.
  auto width = [&](const char* text, bool rich) { return TextLayout::Measure(face, text, 30, inf, true, rich).x; };
  EXPECT_FLOAT_EQ(width("<color=red><noparse><b>Bo</b></noparse></color>", true), width("<b>Bo</b>", false));
  // Plain mode reads no tag: every character is a glyph.
  EXPECT_GT(width("<color=red>Red</color>", false), width("Red", false));
  TextLayout::Layout(face, "<b>x</b>", 30, inf, true, laid, false);
  // Opening tag, letter and closing tag give 3 + 1 + 4 = 8 glyphs.
  EXPECT_EQ(laid.glyphs.size(), 8u);
  EXPECT_FALSE(laid.glyphs.front().colored);
  // A very long plain name lays out (wrapped) without trouble.
  const std::string longName(2000, 'W');
  TextLayout::Layout(face, longName, 30, 400, true, laid, false);
  EXPECT_EQ(laid.glyphs.size(), 2000u);
  EXPECT_GT(laid.lines.size(), 10u);
}

TEST(FontTest, WrappingBreaksAtSpacesOrInsideWordsLongerThanTheLine) {
  const FontFace& face = TextFace();
  const float inf = std::numeric_limits<float>::infinity();
  // The limits are multiples of this measured word, so the expected line counts do not hang on one
  // font's exact advances.
  const float hello = TextLayout::Measure(face, "Hello", 30, inf, true).x;
  const float line = face.LineHeight() * 30;
  struct Case {
    const char* text;
    float width;
    bool wrap;
    int lines;
  } cases[] = {
      {"Hello world", hello * 1.5f, true, 2},   // breaks at the space
      {"Hello world", hello * 1.5f, false, 1},  // overflowing text stays on its line
      {"Hello world", inf, true, 1},            // an infinite width never wraps
      {"Hello world again", hello * 1.3f, true, 3},
      {"HelloHelloHello", hello * 1.5f, true, 3},  // one word longer than the line: broken inside
      {"关卡关卡关卡关卡", 30 * 3.5f, true, 3},    // Chinese breaks where the line is full
  };
  // In the Chinese row the limit is 30 * 3.5 = 105 pixels, room for three characters of about 30,
  // so eight split as 3 + 3 + 2. In the unspaced row each line ends at the last whole letter
  // within 1.5 words, which leaves a rest for a third line.
  for (const Case& c : cases) {
    const Vec2 size = TextLayout::Measure(face, c.text, 30, c.width, c.wrap);
    EXPECT_FLOAT_EQ(size.y, static_cast<float>(c.lines) * line) << c.text << " in " << c.width;
    if (c.wrap && std::isfinite(c.width)) {
      // The slack equals the tolerance the line breaker allows before it wraps.
      EXPECT_LE(size.x, std::max(c.width, hello) + 1e-3f) << c.text;
    }
  }
}

TEST(FontTest, LayoutPlacesEveryVisibleGlyphAndAgreesWithTheMeasure) {
  const FontFace& face = TextFace();
  LaidOutText laid;
  const float width = TextLayout::Measure(face, "Hello", 30, std::numeric_limits<float>::infinity(), true).x * 1.5f;
  TextLayout::Layout(face, "Hello world", 30, width, true, laid);
  EXPECT_EQ(laid.size, TextLayout::Measure(face, "Hello world", 30, width, true));
  ASSERT_EQ(laid.lines.size(), 2u);
  ASSERT_EQ(laid.glyphs.size(), 10u);  // the space at the break is not drawn
  // Hello takes glyphs 0 to 4, so index 5 is the w.
  EXPECT_EQ(laid.glyphs[5].line, 1u);
  EXPECT_FLOAT_EQ(laid.glyphs[5].pen.x, 0.0f);  // "world" starts its own line
  EXPECT_GT(laid.lines[1].baseline, laid.lines[0].baseline);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_GT(laid.glyphs[i].pen.x, laid.glyphs[i - 1].pen.x);
}

TEST(FontTest, SizeTagsSetTheSizeOfTheirGlyphsAndTheHeightOfTheirLines) {
  testing_support::HeadlessWorld world;
  const FontFace& face = TextFace();
  const float inf = std::numeric_limits<float>::infinity();
  // An empty glyphSizes asks only that each glyph keeps the base size of 20. A line is as high as
  // its largest size, so the nested row with 10, 40, 10 and 20 expects 40; a line with no
  // characters takes the size in force where it starts.
  struct Case {
    const char* text;
    std::vector<float> glyphSizes;
    std::vector<float> lineSizes;  // each line's height, as the size it is the line height of
  } cases[] = {
      {"a<size=32>bc</size>d", {20, 32, 32, 20}, {32}},
      {"<size=32>一折</size>\n\n优惠", {32, 32, 20, 20}, {32, 20, 20}},
      {"<size=10>a<size=40>b</size>c</size>d", {10, 40, 10, 20}, {40}},  // nested
      {"<size=30>ab\ncd", {30, 30, 30, 30}, {30, 30}},                   // unclosed: to the end
      {"</size>a</size>", {20}, {20}},                                   // ends with no start
      {"<size=12.5>a</size><size=\"40\">b</size>", {12.5f, 40}, {40}},
      {"<size=9>ab</size>\ncd", {9, 9, 20, 20}, {9, 20}},  // a line of small glyphs is low
      // Malformed sizes: the tag is left out, the text keeps its size.
      {"<size=abc>ab</size>", {20, 20}, {20}},
      {"<size=>a<size=0>b<size=-5>c<size=1e30>d", {20, 20, 20, 20}, {20}},
      {"<size=12px>a<size=nan>b<size=inf>c", {20, 20, 20}, {20}},
      {"<size=32 a", {}, {20}},  // no closing bracket: plain text
  };
  // The malformed rows fail in different ways: abc and the empty value do not parse, 12px leaves
  // letters over, 0 and -5 are not positive, nan and inf are not finite, and 1e30 exceeds the
  // limit of 1000.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LaidOutText laid;
    TextLayout::Layout(face, c.text, 20, inf, true, laid);
    if (!c.glyphSizes.empty()) {
      ASSERT_EQ(laid.glyphs.size(), c.glyphSizes.size());
      for (std::size_t i = 0; i < laid.glyphs.size(); ++i) EXPECT_FLOAT_EQ(laid.glyphs[i].size, c.glyphSizes[i]) << i;
    } else {
      for (const PlacedGlyph& g : laid.glyphs) EXPECT_FLOAT_EQ(g.size, 20.0f);
    }
    ASSERT_EQ(laid.lines.size(), c.lineSizes.size());
    float top = 0.0f;
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
      EXPECT_FLOAT_EQ(laid.lines[i].height, face.LineHeight() * c.lineSizes[i]) << i;
      EXPECT_GT(laid.lines[i].baseline, top) << i;  // each baseline inside its own line
      EXPECT_LT(laid.lines[i].baseline, top + laid.lines[i].height) << i;
      top += laid.lines[i].height;
    }
    for (const PlacedGlyph& g : laid.glyphs) EXPECT_FLOAT_EQ(g.pen.y, laid.lines[g.line].baseline);
    EXPECT_FLOAT_EQ(laid.size.y, top);
    EXPECT_EQ(laid.size, TextLayout::Measure(face, c.text, 20, inf, true));
  }
  // The warning is given once per process, so the count is zero here if earlier text has already
  // used it up.
  EXPECT_LE(world.CountLog(LogType::Warning, "is no size"), 1);

  // Glyphs at a larger size take more room, and wrap by their own widths.
  const float small = TextLayout::Measure(face, "WW", 20, inf, true).x;
  EXPECT_NEAR(TextLayout::Measure(face, "<size=40>WW</size>", 20, inf, true).x, 2 * small, 1e-3f);
  // At 40 each WW is 2 * small wide, so two overflow the limit of 3 * small and wrap; measured at
  // 20 they would fit on one line.
  EXPECT_EQ(TextLayout::Measure(face, "<size=40>WW WW</size>", 20, small * 3, true).y, 2 * face.LineHeight() * 40);
}

TEST(FontTest, GlyphsRasteriseToCoverage) {
  const FontFace& face = TextFace();
  GlyphBitmap bitmap;
  ASSERT_TRUE(face.Rasterize(face.GlyphIndex(U'中'), 32, bitmap));
  EXPECT_GT(bitmap.width, 16);
  EXPECT_GT(bitmap.height, 16);
  int inked = 0;
  // Counting pixels more than half covered shows that real strokes were drawn, which the bitmap's
  // dimensions alone would not.
  for (std::uint8_t v : bitmap.pixels) inked += v > 128;
  EXPECT_GT(inked, 40);
  // A space succeeds with no pixels. Reusing the bitmap also checks that the previous glyph's
  // dimensions are replaced.
  ASSERT_TRUE(face.Rasterize(face.GlyphIndex(U' '), 32, bitmap));
  EXPECT_EQ(bitmap.width * bitmap.height, 0);
}

TEST(FontTest, AMissingGlyphIsABoxLoggedOnceAndAMissingFileIsNoFace) {
  testing_support::HeadlessWorld world;
  const FontFace& face = TextFace();
  // The literal is split because a hex escape swallows the hex digits after it, and B is one. The
  // bytes ee 80 81 decode to U+E001.
  const std::string text =
      "A\xee\x80\x81"
      "B\xee\x80\x81";  // U+E001, a private-use character
  // The reference is valid only until the next Shape call, so its checks come before the second
  // text is shaped.
  const ShapedRun& run = face.Shape(text);
  ASSERT_EQ(run.clusters.size(), 4u);
  EXPECT_EQ(run.glyphs[run.clusters[1].firstGlyph].glyph, 0u);
  EXPECT_GT(run.clusters[1].advance, 0.0f);  // the box takes room
  // A different text avoids the per-text cache, so a count of one shows that the warning is tied
  // to the character. It also requires that no earlier test in the process shaped U+E001 with this
  // shared face.
  face.Shape("\xee\x80\x81 again");
  EXPECT_EQ(world.CountLog(LogType::Warning, "U+E001"), 1);

  std::string error;
  EXPECT_EQ(FontFace::Open("/nonexistent/font.ttf", 0, &error), nullptr);
  // FontLibrary's own warning adds no path, so the error text has to name the file.
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace engine
