#include "engine/font/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kTolerance = 1e-3f;

// A line as a range of clusters of one shaped paragraph.
struct LineRange {
  std::size_t begin;
  std::size_t end;
  float width;
};

// Breaks one paragraph into lines (see TextLayout).
void BreakLines(const ShapedRun& run, float fontSize, float maxWidth, bool wrap, std::vector<LineRange>& lines) {
  const auto& clusters = run.clusters;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t lineStart = 0;
  std::size_t afterSpace = kNone;  // the cluster after the line's last space
  float line = 0.0f;
  float sinceSpace = 0.0f;
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    const float advance = clusters[i].advance * fontSize;
    const bool space = clusters[i].codePoint == U' ';
    if (wrap && line > 0.0f && line + advance > maxWidth + kTolerance) {
      if (space) {
        lines.push_back({lineStart, i, line});
        lineStart = i + 1;
        line = sinceSpace = 0.0f;
        afterSpace = kNone;
        continue;
      }
      if (afterSpace != kNone) {
        lines.push_back({lineStart, afterSpace, line - sinceSpace});
        lineStart = afterSpace;
        line = sinceSpace;
      } else {
        lines.push_back({lineStart, i, line});
        lineStart = i;
        line = sinceSpace = 0.0f;
      }
      afterSpace = kNone;
    }
    line += advance;
    if (space) {
      afterSpace = i + 1;
      sinceSpace = 0.0f;
    } else {
      sinceSpace += advance;
    }
  }
  lines.push_back({lineStart, clusters.size(), line});
}

// The style tags texts may carry (<color=...>, <size=...>, <b>, <i> and their ends): the text is
// laid out and drawn without them, in the text's own colour and size. A "<" that opens no such tag
// is text.
bool IsStyleTag(std::string_view tag) {
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  for (std::string_view name : {"color", "size"}) {
    if (tag == name || (tag.size() > name.size() && tag.substr(0, name.size()) == name && tag[name.size()] == '=')) {
      return true;
    }
  }
  return tag == "b" || tag == "i";
}

// `paragraph` without its style tags; the paragraph itself when it has none. The buffer keeps its
// capacity, so laying out the same texts again allocates nothing.
std::string_view WithoutStyleTags(std::string_view paragraph, std::string& buffer) {
  std::size_t open = paragraph.find('<');
  if (open == std::string_view::npos) return paragraph;
  buffer.clear();
  std::size_t from = 0;
  while (open != std::string_view::npos) {
    const std::size_t close = paragraph.find('>', open + 1);
    if (close == std::string_view::npos) break;
    if (IsStyleTag(paragraph.substr(open + 1, close - open - 1))) {
      buffer.append(paragraph.substr(from, open - from));
      from = close + 1;
      open = paragraph.find('<', from);
    } else {
      open = paragraph.find('<', open + 1);
    }
  }
  if (from == 0) return paragraph;
  buffer.append(paragraph.substr(from));
  return buffer;
}

template <class OnLine>
void ForEachLine(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap,
                 OnLine&& onLine) {
  wrap = wrap && std::isfinite(maxWidth);
  std::vector<LineRange> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    thread_local std::string untagged;
    const ShapedRun& run = face.Shape(WithoutStyleTags(paragraph, untagged));
    lines.clear();
    BreakLines(run, fontSize, maxWidth, wrap, lines);
    for (const LineRange& l : lines) onLine(run, l);
    start = end + 1;
  }
}

}  // namespace

Vec2 TextLayout::Measure(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap) {
  if (text.empty()) return {0.0f, 0.0f};
  float widest = 0.0f;
  int count = 0;
  ForEachLine(face, text, fontSize, maxWidth, wrap, [&](const ShapedRun&, const LineRange& l) {
    widest = std::max(widest, l.width);
    ++count;
  });
  return {widest, static_cast<float>(count) * face.LineHeight() * fontSize};
}

void TextLayout::Layout(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap,
                        LaidOutText& out) {
  out.lines.clear();
  out.glyphs.clear();
  out.size = {0.0f, 0.0f};
  out.lineHeight = face.LineHeight() * fontSize;
  if (text.empty()) return;
  // The ascender sits inside the line's height with the descender, centred in any line gap.
  const float gap = face.LineHeight() - (face.Ascender() - face.Descender());
  const float firstBaseline = (face.Ascender() + gap * 0.5f) * fontSize;
  ForEachLine(face, text, fontSize, maxWidth, wrap, [&](const ShapedRun& run, const LineRange& l) {
    const auto index = static_cast<std::uint32_t>(out.lines.size());
    LaidOutLine line;
    line.width = l.width;
    line.baseline = firstBaseline + static_cast<float>(index) * out.lineHeight;
    out.lines.push_back(line);
    float pen = 0.0f;
    for (std::size_t c = l.begin; c < l.end; ++c) {
      const ShapedCluster& cluster = run.clusters[c];
      for (std::uint32_t g = 0; g < cluster.glyphCount; ++g) {
        const ShapedGlyph& glyph = run.glyphs[cluster.firstGlyph + g];
        if (cluster.codePoint == U' ' || cluster.codePoint == U'\t') continue;
        out.glyphs.push_back({glyph.glyph, {pen + glyph.x * fontSize, line.baseline - glyph.y * fontSize}, index});
      }
      pen += cluster.advance * fontSize;
    }
    out.size.x = std::max(out.size.x, l.width);
  });
  out.size.y = static_cast<float>(out.lines.size()) * out.lineHeight;
}

}  // namespace engine
