#include "engine/storage/JsonText.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/JsonTokenizer.h"
#include "engine/core/JsonWriter.h"

namespace engine {
namespace {

// The bytes from text[i] on that begin a UTF-8 sequence without completing it: the lead and the
// continuation bytes in range that follow it before a byte out of range or the end of the text.
// The library replaces such a start with one U+FFFD and reads the byte that broke it afresh; a
// lead that can begin no sequence is one byte replaced.
std::size_t BrokenSequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t needed = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  std::size_t length = 1;
  while (length <= needed && i + length < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + length]);
    if (next < low || next > high) break;
    ++length;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

// What an ASCII byte takes in a written string: itself, a two-byte escape, or \u00XX (the
// bytes of UTF-8 are counted apart).
constexpr std::array<unsigned char, 256> kWrittenBytes = [] {
  std::array<unsigned char, 256> width{};
  for (int c = 0; c < 128; ++c) width[static_cast<std::size_t>(c)] = c < 0x20 ? 6 : 1;
  for (const char c : {'"', '\\', '\b', '\t', '\n', '\f', '\r'}) width[static_cast<unsigned char>(c)] = 2;
  return width;
}();

std::size_t DigitCount(std::uint64_t value) {
  std::size_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

std::size_t JsonStringTextSize(std::string_view text) {
  // A stored text is almost always printable ASCII: then it takes its length and one more byte
  // for each quote and backslash. The counts are simple enough for the compiler to take many
  // bytes at a time; the 32-bit counters of a block keep its lanes narrow.
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t escaped = 0;
  std::size_t controls = 0;
  unsigned char high = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = std::min(text.size(), i + (std::size_t{1} << 20));
    std::uint32_t blockEscaped = 0;
    std::uint32_t blockControls = 0;
    for (; i < end; ++i) {
      const unsigned char c = data[i];
      blockEscaped += static_cast<std::uint32_t>((c == '"') | (c == '\\'));
      blockControls += static_cast<std::uint32_t>(c < 0x20);
      high |= c;
    }
    escaped += blockEscaped;
    controls += blockControls;
  }
  if (controls == 0 && high < 0x80) return 2 + text.size() + escaped;
  std::size_t bytes = 2;
  // Control bytes and UTF-8: each sequence as it is, each broken one as U+FFFD.
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      bytes += kWrittenBytes[c];
      ++i;
    } else if (const std::size_t length = json_text::Utf8SequenceLength(text, i); length > 0) {
      bytes += length;
      i += length;
    } else {
      bytes += 3;
      i += BrokenSequenceLength(text, i);
    }
  }
  return bytes;
}

std::size_t JsonTextSize(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return 4;
    case Json::value_t::boolean: return value.get<bool>() ? 4 : 5;
    case Json::value_t::string: return JsonStringTextSize(value.get_ref<const std::string&>());
    case Json::value_t::number_unsigned: return DigitCount(value.get<std::uint64_t>());
    case Json::value_t::number_integer: {
      const auto whole = value.get<std::int64_t>();
      // The magnitude of the most negative value is taken without overflow.
      return whole < 0 ? 1 + DigitCount(0 - static_cast<std::uint64_t>(whole))
                       : DigitCount(static_cast<std::uint64_t>(whole));
    }
    case Json::value_t::array: {
      std::size_t bytes = 2 + (value.empty() ? 0 : value.size() - 1);
      for (const Json& element : value) bytes += JsonTextSize(element);
      return bytes;
    }
    case Json::value_t::object: {
      std::size_t bytes = 2 + (value.empty() ? 0 : value.size() - 1);
      for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
        bytes += JsonStringTextSize(key) + 1 + JsonTextSize(member);
      }
      return bytes;
    }
    case Json::value_t::number_float: {
      const double fraction = value.get<double>();
      if (!std::isfinite(fraction)) return 4;  // null
      std::array<char, 64> digits;
      return static_cast<std::size_t>(
          nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), fraction) - digits.data());
    }
    default:
      // The kinds a stored text never holds are measured by writing them.
      return value.dump(-1, ' ', false, Json::error_handler_t::replace).size();
  }
}

std::string CompactJsonText(const Json& value) {
  std::string text;
  try {
    JsonWriter writer(text);
    writer.Value(value);
    return text;
  } catch (const nlohmann::json::exception&) {
    // Text that is not UTF-8: the library writes it with its replacements.
  }
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
