#include "engine/font/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kTolerance = 1e-3f;
constexpr float kMaxTagSize = 1000.0f;
constexpr std::size_t kMaxSizeDepth = 16;

// A line as a range of clusters of one shaped paragraph.
struct LineRange {
  std::size_t begin;
  std::size_t end;
  float width;
  float size;  // the largest size on the line
};

// The sizes of open <size=N> tags; the text's own size below them. Deeper nesting than the stack
// holds keeps the deepest size it has and still counts the ends.
struct SizeStack {
  float sizes[kMaxSizeDepth];
  std::size_t depth = 0;  // open tags, held or not
  float base = 0.0f;
  float Current() const { return depth == 0 ? base : sizes[std::min(depth, kMaxSizeDepth) - 1]; }
  void Push(float size) {
    if (depth < kMaxSizeDepth) sizes[depth] = size;
    ++depth;
  }
  void Pop() {
    if (depth > 0) --depth;
  }
};

// A character of a paragraph without its tags and the size it is laid out at.
struct SizedChar {
  char32_t codePoint;
  float size;
};

// Breaks one paragraph into lines (see TextLayout). `sizes` is each cluster's size; `emptySize`
// the height of a line with no clusters.
void BreakLines(const ShapedRun& run, const std::vector<float>& sizes, float emptySize, float maxWidth, bool wrap,
                std::vector<LineRange>& lines) {
  const auto& clusters = run.clusters;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t lineStart = 0;
  std::size_t afterSpace = kNone;  // the cluster after the line's last space
  float line = 0.0f;
  float sinceSpace = 0.0f;
  auto largest = [&](std::size_t begin, std::size_t end) {
    if (begin >= end) return begin < sizes.size() ? sizes[begin] : emptySize;
    return *std::max_element(sizes.begin() + static_cast<std::ptrdiff_t>(begin),
                             sizes.begin() + static_cast<std::ptrdiff_t>(end));
  };
  auto push = [&](std::size_t begin, std::size_t end, float width) {
    lines.push_back({begin, end, width, largest(begin, end)});
  };
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    const float advance = clusters[i].advance * sizes[i];
    const bool space = clusters[i].codePoint == U' ';
    if (wrap && line > 0.0f && line + advance > maxWidth + kTolerance) {
      if (space) {
        push(lineStart, i, line);
        lineStart = i + 1;
        line = sinceSpace = 0.0f;
        afterSpace = kNone;
        continue;
      }
      if (afterSpace != kNone) {
        push(lineStart, afterSpace, line - sinceSpace);
        lineStart = afterSpace;
        line = sinceSpace;
      } else {
        push(lineStart, i, line);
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
  if (lineStart >= clusters.size()) {
    lines.push_back({lineStart, clusters.size(), line, emptySize});
  } else {
    push(lineStart, clusters.size(), line);
  }
}

// The style tags texts may carry (<color=...>, <size=...>, <b>, <i> and their ends). A "<" that
// opens no such tag is text.
bool IsStyleTag(std::string_view tag) {
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  for (std::string_view name : {"color", "size"}) {
    if (tag == name || (tag.size() > name.size() && tag.substr(0, name.size()) == name && tag[name.size()] == '=')) {
      return true;
    }
  }
  return tag == "b" || tag == "i";
}

// Applies a size tag (`tag` between its brackets) to the stack; other tags change nothing. A size
// that is no positive number is left out, logged the first time.
void ApplySizeTag(std::string_view tag, SizeStack& stack) {
  if (tag == "/size") {
    stack.Pop();
    return;
  }
  if (tag.substr(0, 5) != "size=") return;
  std::string_view number = tag.substr(5);
  if (!number.empty() && number.front() == '"' && number.size() >= 2 && number.back() == '"') {
    number = number.substr(1, number.size() - 2);
  }
  float size = 0.0f;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size);
  if (error == std::errc() && end == number.data() + number.size() && std::isfinite(size) && size > 0.0f &&
      size <= kMaxTagSize) {
    stack.Push(size);
    return;
  }
  static bool logged = false;
  if (!logged) {
    logged = true;
    Debug::LogWarning("Text: <" + std::string(tag) + "> is no size; the tag is left out");
  }
}

void AppendChars(std::string_view text, float size, std::vector<SizedChar>& chars) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    if (i + length > text.size()) length = 1;
    char32_t cp = length == 1 ? c : c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    chars.push_back({cp, size});
    i += length;
  }
}

// `paragraph` without its style tags (the paragraph itself when it has none), its characters with
// their sizes in `chars`. The buffers keep their capacity, so laying out the same texts again
// allocates nothing.
std::string_view WithoutStyleTags(std::string_view paragraph, std::string& buffer, SizeStack& stack,
                                  std::vector<SizedChar>& chars) {
  chars.clear();
  std::size_t open = paragraph.find('<');
  if (open == std::string_view::npos) {
    AppendChars(paragraph, stack.Current(), chars);
    return paragraph;
  }
  buffer.clear();
  std::size_t from = 0;
  while (open != std::string_view::npos) {
    const std::size_t close = paragraph.find('>', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view tag = paragraph.substr(open + 1, close - open - 1);
    if (IsStyleTag(tag)) {
      buffer.append(paragraph.substr(from, open - from));
      AppendChars(paragraph.substr(from, open - from), stack.Current(), chars);
      ApplySizeTag(tag, stack);
      from = close + 1;
      open = paragraph.find('<', from);
    } else {
      open = paragraph.find('<', open + 1);
    }
  }
  AppendChars(paragraph.substr(from), stack.Current(), chars);
  if (from == 0) return paragraph;
  buffer.append(paragraph.substr(from));
  return buffer;
}

// Each cluster's size: the size of the character it starts with, found in order.
void ClusterSizes(const ShapedRun& run, const std::vector<SizedChar>& chars, float fallback,
                  std::vector<float>& sizes) {
  sizes.clear();
  std::size_t next = 0;
  float last = chars.empty() ? fallback : chars.front().size;
  for (const ShapedCluster& cluster : run.clusters) {
    std::size_t k = next;
    while (k < chars.size() && chars[k].codePoint != cluster.codePoint) ++k;
    if (k < chars.size()) {
      last = chars[k].size;
      next = k + 1;
    }
    sizes.push_back(last);
  }
}

template <class OnLine>
void ForEachLine(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap,
                 OnLine&& onLine) {
  wrap = wrap && std::isfinite(maxWidth);
  thread_local std::vector<LineRange> lines;
  thread_local std::vector<SizedChar> chars;
  thread_local std::vector<float> sizes;
  SizeStack stack;
  stack.base = fontSize;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    thread_local std::string untagged;
    const float atStart = stack.Current();
    const ShapedRun& run = face.Shape(WithoutStyleTags(paragraph, untagged, stack, chars));
    ClusterSizes(run, chars, atStart, sizes);
    lines.clear();
    BreakLines(run, sizes, atStart, maxWidth, wrap, lines);
    for (const LineRange& l : lines) onLine(run, sizes, l);
    start = end + 1;
  }
}

}  // namespace

Vec2 TextLayout::Measure(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap) {
  if (text.empty()) return {0.0f, 0.0f};
  float widest = 0.0f;
  float height = 0.0f;
  ForEachLine(face, text, fontSize, maxWidth, wrap,
              [&](const ShapedRun&, const std::vector<float>&, const LineRange& l) {
                widest = std::max(widest, l.width);
                height += face.LineHeight() * l.size;
              });
  return {widest, height};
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
  const float ascent = face.Ascender() + gap * 0.5f;
  float lineTop = 0.0f;
  ForEachLine(
      face, text, fontSize, maxWidth, wrap,
      [&](const ShapedRun& run, const std::vector<float>& sizes, const LineRange& l) {
        const auto index = static_cast<std::uint32_t>(out.lines.size());
        LaidOutLine line;
        line.width = l.width;
        line.height = face.LineHeight() * l.size;
        line.baseline = lineTop + ascent * l.size;
        lineTop += line.height;
        out.lines.push_back(line);
        float pen = 0.0f;
        for (std::size_t c = l.begin; c < l.end; ++c) {
          const ShapedCluster& cluster = run.clusters[c];
          const float size = sizes[c];
          for (std::uint32_t g = 0; g < cluster.glyphCount; ++g) {
            const ShapedGlyph& glyph = run.glyphs[cluster.firstGlyph + g];
            if (cluster.codePoint == U' ' || cluster.codePoint == U'\t') continue;
            out.glyphs.push_back({glyph.glyph, {pen + glyph.x * size, line.baseline - glyph.y * size}, index, size});
          }
          pen += cluster.advance * size;
        }
        out.size.x = std::max(out.size.x, l.width);
      });
  out.size.y = lineTop;
}

}  // namespace engine
