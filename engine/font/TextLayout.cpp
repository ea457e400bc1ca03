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

// The colours of open <color=...> tags; none below them (the text's own colour). Deeper nesting
// than the stack holds keeps the deepest colour it has and still counts the ends.
struct ColorStack {
  Color colors[kMaxSizeDepth];
  bool known[kMaxSizeDepth];
  std::size_t depth = 0;
  bool Colored() const { return depth > 0 && known[std::min(depth, kMaxSizeDepth) - 1]; }
  Color Current() const { return Colored() ? colors[std::min(depth, kMaxSizeDepth) - 1] : Color(1, 1, 1, 1); }
  void Push(bool isKnown, Color color) {
    if (depth < kMaxSizeDepth) {
      // An unknown colour keeps the one around it.
      known[depth] = isKnown || Colored();
      colors[depth] = isKnown ? color : Current();
    }
    ++depth;
  }
  void Pop() {
    if (depth > 0) --depth;
  }
};

// A character of a paragraph without its tags, the size it is laid out at and its span colour.
struct SizedChar {
  char32_t codePoint;
  float size;
  bool colored = false;
  Color color{1, 1, 1, 1};
};

// The colour of a cluster: that of the character it starts with.
struct ClusterColor {
  bool colored = false;
  Color color{1, 1, 1, 1};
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
  if (tag == "noparse") return true;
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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour a <color=...> tag names: a name or #RRGGBB / #RRGGBBAA (quotes allowed).
bool ParseTagColor(std::string_view value, Color& out) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNamed[] = {
      {"red", Color(1, 0, 0, 1)},           {"green", Color(0, 0.5f, 0, 1)},
      {"blue", Color(0, 0, 1, 1)},          {"white", Color(1, 1, 1, 1)},
      {"black", Color(0, 0, 0, 1)},         {"yellow", Color(1, 0.92f, 0.016f, 1)},
      {"orange", Color(1, 0.65f, 0, 1)},    {"purple", Color(0.63f, 0.13f, 0.94f, 1)},
      {"grey", Color(0.5f, 0.5f, 0.5f, 1)}, {"gray", Color(0.5f, 0.5f, 0.5f, 1)},
  };
  for (const Named& n : kNamed) {
    if (value == n.name) {
      out = n.color;
      return true;
    }
  }
  if (value.empty() || value.front() != '#' || (value.size() != 7 && value.size() != 9)) return false;
  int bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
    const int hi = HexDigit(value[i + 1]);
    const int lo = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    bytes[i / 2] = hi * 16 + lo;
  }
  out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

// Applies a colour tag to the stack; other tags change nothing.
void ApplyColorTag(std::string_view tag, ColorStack& colors) {
  if (tag == "/color") {
    colors.Pop();
    return;
  }
  if (tag.substr(0, 6) != "color=") return;
  Color color;
  const bool known = ParseTagColor(tag.substr(6), color);
  colors.Push(known, color);
}

void AppendChars(std::string_view text, float size, const ColorStack& colors, std::vector<SizedChar>& chars) {
  const bool colored = colors.Colored();
  const Color color = colors.Current();
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    if (i + length > text.size()) length = 1;
    char32_t cp = length == 1 ? c : c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    chars.push_back({cp, size, colored, color});
    i += length;
  }
}

// `paragraph` without its style tags (the paragraph itself when it has none, or in plain mode),
// its characters with their sizes and colours in `chars`. The buffers keep their capacity, so
// laying out the same texts again allocates nothing.
std::string_view WithoutStyleTags(std::string_view paragraph, std::string& buffer, SizeStack& stack, ColorStack& colors,
                                  std::vector<SizedChar>& chars, bool richText) {
  chars.clear();
  std::size_t open = richText ? paragraph.find('<') : std::string_view::npos;
  if (open == std::string_view::npos) {
    AppendChars(paragraph, stack.Current(), colors, chars);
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
      AppendChars(paragraph.substr(from, open - from), stack.Current(), colors, chars);
      if (tag == "noparse") {
        // Everything up to the end tag (or the paragraph's end) stands as it is.
        constexpr std::string_view kEnd = "</noparse>";
        const std::size_t end = paragraph.find(kEnd, close + 1);
        const std::string_view literal =
            paragraph.substr(close + 1, end == std::string_view::npos ? std::string_view::npos : end - close - 1);
        buffer.append(literal);
        AppendChars(literal, stack.Current(), colors, chars);
        from = end == std::string_view::npos ? paragraph.size() : end + kEnd.size();
      } else {
        ApplySizeTag(tag, stack);
        ApplyColorTag(tag, colors);
        from = close + 1;
      }
      open = paragraph.find('<', from);
    } else {
      open = paragraph.find('<', open + 1);
    }
  }
  AppendChars(paragraph.substr(from), stack.Current(), colors, chars);
  if (from == 0) return paragraph;
  buffer.append(paragraph.substr(from));
  return buffer;
}

// Each cluster's size: the size of the character it starts with, found in order.
void ClusterSizes(const ShapedRun& run, const std::vector<SizedChar>& chars, float fallback, std::vector<float>& sizes,
                  std::vector<ClusterColor>& colors) {
  sizes.clear();
  colors.clear();
  std::size_t next = 0;
  float last = chars.empty() ? fallback : chars.front().size;
  ClusterColor lastColor = chars.empty() ? ClusterColor{} : ClusterColor{chars.front().colored, chars.front().color};
  for (const ShapedCluster& cluster : run.clusters) {
    std::size_t k = next;
    while (k < chars.size() && chars[k].codePoint != cluster.codePoint) ++k;
    if (k < chars.size()) {
      last = chars[k].size;
      lastColor = {chars[k].colored, chars[k].color};
      next = k + 1;
    }
    sizes.push_back(last);
    colors.push_back(lastColor);
  }
}

template <class OnLine>
void ForEachLine(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap, bool richText,
                 OnLine&& onLine) {
  wrap = wrap && std::isfinite(maxWidth);
  thread_local std::vector<LineRange> lines;
  thread_local std::vector<SizedChar> chars;
  thread_local std::vector<float> sizes;
  thread_local std::vector<ClusterColor> colors;
  SizeStack stack;
  ColorStack colorStack;
  stack.base = fontSize;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    thread_local std::string untagged;
    const float atStart = stack.Current();
    const ShapedRun& run = face.Shape(WithoutStyleTags(paragraph, untagged, stack, colorStack, chars, richText));
    ClusterSizes(run, chars, atStart, sizes, colors);
    lines.clear();
    BreakLines(run, sizes, atStart, maxWidth, wrap, lines);
    for (const LineRange& l : lines) onLine(run, sizes, colors, l);
    start = end + 1;
  }
}

}  // namespace

Vec2 TextLayout::Measure(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap,
                         bool richText) {
  if (text.empty()) return {0.0f, 0.0f};
  float widest = 0.0f;
  float height = 0.0f;
  ForEachLine(face, text, fontSize, maxWidth, wrap, richText,
              [&](const ShapedRun&, const std::vector<float>&, const std::vector<ClusterColor>&, const LineRange& l) {
                widest = std::max(widest, l.width);
                height += face.LineHeight() * l.size;
              });
  return {widest, height};
}

void TextLayout::Layout(const FontFace& face, std::string_view text, float fontSize, float maxWidth, bool wrap,
                        LaidOutText& out, bool richText) {
  out.lines.clear();
  out.glyphs.clear();
  out.size = {0.0f, 0.0f};
  out.lineHeight = face.LineHeight() * fontSize;
  if (text.empty()) return;
  // The ascender sits inside the line's height with the descender, centred in any line gap.
  const float gap = face.LineHeight() - (face.Ascender() - face.Descender());
  const float ascent = face.Ascender() + gap * 0.5f;
  float lineTop = 0.0f;
  ForEachLine(face, text, fontSize, maxWidth, wrap, richText,
              [&](const ShapedRun& run, const std::vector<float>& sizes, const std::vector<ClusterColor>& colors,
                  const LineRange& l) {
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
                    out.glyphs.push_back({glyph.glyph,
                                          {pen + glyph.x * size, line.baseline - glyph.y * size},
                                          index,
                                          size,
                                          colors[c].colored,
                                          colors[c].color});
                  }
                  pen += cluster.advance * size;
                }
                out.size.x = std::max(out.size.x, l.width);
              });
  out.size.y = lineTop;
}

}  // namespace engine
