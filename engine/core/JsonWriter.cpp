/*
 * Turns values into compact JSON text appended to the caller's string. Each scalar or opening
 * bracket first calls Separate(), which writes a comma when _needsComma is set, and a finished
 * value sets that flag again. Value() walks a library tree by recursion and sends each node
 * through these same methods, so commas and escapes come out alike for records and trees. Strings
 * and member names both pass through AppendString(), which shares its byte scan with the
 * tokenizer.
 */
#include "engine/core/JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/JsonTokenizer.h"

namespace engine {

void JsonWriter::Int(std::int64_t value) {
  Separate();
  // The longest result, -9223372036854775808, has 20 characters, so the conversion cannot run out
  // of room and its error code is not read.
  std::array<char, 24> digits;
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  _out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
  _needsComma = true;
}

void JsonWriter::UInt(std::uint64_t value) {
  Separate();
  std::array<char, 24> digits;
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  _out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
  _needsComma = true;
}

void JsonWriter::Double(double value) {
  // Must come before Separate(): Null() writes its own comma, and the library's conversion below
  // takes finite numbers only.
  if (!std::isfinite(value)) {
    Null();
    return;
  }
  Separate();
  // The library's own shortest form, so "1.0", "1e+20" and "0.1" come out as dump() writes them.
  std::array<char, 64> digits;
  char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
  _out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
  _needsComma = true;
}

void JsonWriter::Value(const Json& value) {
  // Walked in place rather than dumped to a text of its own and copied in: the same bytes.
  switch (value.type()) {
    case Json::value_t::object:
      BeginObject();
      for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
        Key(key);
        Value(member);
      }
      EndObject();
      return;
    case Json::value_t::array:
      BeginArray();
      for (const Json& element : value) Value(element);
      EndArray();
      return;
    case Json::value_t::string: String(value.get_ref<const std::string&>()); return;
    case Json::value_t::number_integer: Int(value.get<std::int64_t>()); return;
    case Json::value_t::number_unsigned: UInt(value.get<std::uint64_t>()); return;
    case Json::value_t::number_float: Double(value.get<double>()); return;
    case Json::value_t::boolean: Bool(value.get<bool>()); return;
    case Json::value_t::null: Null(); return;
    // Binary and discarded values end up here. The append bypasses the other methods, so the comma
    // and the flag are handled by hand.
    default:
      Separate();
      _out.append(value.dump());
      _needsComma = true;
      return;
  }
}

void JsonWriter::AppendString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  _out.push_back('"');
  std::size_t run = 0;  // start of the bytes not yet copied
  std::size_t i = 0;
  while (i < text.size()) {
    i = json_text::SkipPlainBytes(text, i);
    if (i >= text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    // The scan can stop on a plain byte, for instance when fewer than eight bytes remain: for
    // "abc" it returns 0 at once, and the three bytes are stepped over here one by one.
    if (json_text::kPlain[c]) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t length = json_text::Utf8SequenceLength(text, i);
      if (length == 0) {
        // Not UTF-8: the library refuses it with its own message, as dump() would.
        (void)Json(std::string(text)).dump();
        // Keeps the loop from going on with a length of 0, which would never advance.
        throw nlohmann::json::type_error::create(316, "invalid UTF-8", nullptr);
      }
      i += length;
      continue;
    }
    _out.append(text.data() + run, i - run);
    switch (c) {
      case '"': _out.append("\\\""); break;
      case '\\': _out.append("\\\\"); break;
      case '\b': _out.append("\\b"); break;
      case '\t': _out.append("\\t"); break;
      case '\n': _out.append("\\n"); break;
      case '\f': _out.append("\\f"); break;
      case '\r': _out.append("\\r"); break;
      default: {
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        _out.append(escape, sizeof(escape));
        break;
      }
    }
    run = ++i;
  }
  _out.append(text.data() + run, text.size() - run);
  _out.push_back('"');
}

}  // namespace engine
