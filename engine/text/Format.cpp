/*
 * Fills the "{...}" items of a composite string with the texts of typed values. FormatComposite
 * scans once from left to right, copying plain text and parsing each item into index, alignment
 * and format; ToText then passes the format to the formatter for the type held. Inserted texts are
 * not scanned again, so braces inside a value stay as they are.
 */
#include "engine/text/Format.h"

#include "engine/core/Log.h"
#include "engine/text/NumberText.h"
#include "engine/text/Utf8.h"

namespace engine {

std::string FormatValue::ToText(std::string_view format) const {
  struct Visitor {
    std::string_view format;
    char character;
    std::string operator()(std::int64_t v) const { return FormatInteger(v, format); }
    std::string operator()(std::uint64_t v) const { return FormatUnsigned(v, format); }
    std::string operator()(float v) const { return FormatFloat(v, format); }
    std::string operator()(double v) const { return FormatDouble(v, format); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(std::string_view v) const {
      // A char is stored as an empty view plus `character_`, so a nonzero `character_` marks that
      // case. The character '\0' therefore gives empty text.
      return character != 0 ? std::string(1, character) : std::string(v);
    }
    std::string operator()(const DateTime& v) const { return v.ToString(format); }
  };
  return std::visit(Visitor{format, character_}, value_);
}

std::string FormatComposite(std::string_view composite, std::span<const FormatValue> values) {
  std::string out;
  out.reserve(composite.size() + 16 * values.size());
  std::size_t i = 0;
  bool reported = false;
  // Logs only the first problem of a call, so one bad string with many faults makes one error
  // line.
  auto report = [&](std::string_view what) {
    if (!reported) Debug::LogError("Format: " + std::string(what) + " in \"" + std::string(composite) + "\"");
    reported = true;
  };
  while (i < composite.size()) {
    const char c = composite[i];
    if (c == '}') {
      if (i + 1 < composite.size() && composite[i + 1] == '}')
        ++i;
      else
        report("a lone '}'");
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < composite.size() && composite[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // The item ends at the first '}', so a format inside an item cannot contain that character.
    const std::size_t close = composite.find('}', i + 1);
    if (close == std::string_view::npos) {
      report("an unclosed '{'");
      out.append(composite.substr(i));
      break;
    }
    const std::string_view item = composite.substr(i + 1, close - i - 1);
    const std::string_view raw = composite.substr(i, close - i + 1);
    // Moving past the item now lets the error branches below simply continue.
    i = close + 1;

    std::size_t p = 0;
    std::size_t index = 0;
    bool hasIndex = false;
    while (p < item.size() && item[p] >= '0' && item[p] <= '9') {
      index = index * 10 + static_cast<std::size_t>(item[p] - '0');
      hasIndex = true;
      // Stops before the index can overflow. `p` still points at a digit, which is neither ',' nor
      // ':', so the item is then rejected as malformed.
      if (index > 1'000'000) break;
      ++p;
    }
    while (p < item.size() && item[p] == ' ') ++p;
    long alignment = 0;
    bool ok = hasIndex;
    if (ok && p < item.size() && item[p] == ',') {
      ++p;
      while (p < item.size() && item[p] == ' ') ++p;
      bool negative = false;
      if (p < item.size() && item[p] == '-') {
        negative = true;
        ++p;
      }
      bool digits = false;
      while (p < item.size() && item[p] >= '0' && item[p] <= '9') {
        // Caps the width at 10,000, which bounds both the arithmetic and the padding.
        alignment = std::min(alignment * 10 + (item[p] - '0'), 10'000L);
        digits = true;
        ++p;
      }
      while (p < item.size() && item[p] == ' ') ++p;
      ok = digits;
      if (negative) alignment = -alignment;
    }
    std::string_view format;
    if (ok && p < item.size()) {
      if (item[p] == ':')
        format = item.substr(p + 1);
      else
        ok = false;
    }
    if (!ok) {
      report("a malformed item");
      out.append(raw);
      continue;
    }
    if (index >= values.size()) {
      report("an item without a value");
      out.append(raw);
      continue;
    }
    std::string text = values[index].ToText(format);
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    // The width counts code points rather than bytes, so a two-byte letter takes one place. With
    // 42, "{0,5}" adds three blanks on the left and "{0,-5}" three on the right.
    const std::size_t characters = Utf8::CodePointCount(text);
    if (characters < width) {
      if (alignment > 0)
        text.insert(0, width - characters, ' ');
      else
        text.append(width - characters, ' ');
    }
    out += text;
  }
  return out;
}

}  // namespace engine
