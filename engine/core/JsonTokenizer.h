#pragma once
// Reads JSON text and reports its values to a handler, in text order, as the JSON library's
// event parser does, and accepting exactly the texts the library's strict parser accepts (RFC 8259
// without comments; a leading UTF-8 byte-order mark is skipped; texts must be well-formed UTF-8;
// nothing but white space after the value, up to the end or a NUL byte, which ends the text). It is lighter than the
// library's lexer: plain runs of a text are copied in one piece, numbers are converted where they lie, and nothing is
// read twice.
//
// Numbers take the library's kinds: a whole number without sign is unsigned, with a minus sign
// signed, and one beyond 64 bits, or with a fraction or an exponent, a double; a double beyond
// the double range is an error ("number overflow"), one below it rounds towards zero.
//
// The handler has the methods null(), boolean(bool), number_integer(std::int64_t),
// number_unsigned(std::uint64_t), number_float(double), string(std::string&), key(std::string&),
// start_object(), end_object(), start_array(), end_array(); each returns false to stop. The
// nesting the tokenizer itself keeps grows with the text, one byte per open level, never the
// call stack: bounding depth is the handler's business.
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Shared by the tokenizer and the text writer.
namespace json_text {

// Bytes a string holds as they are: printable ASCII but the quote and the backslash.
inline constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// The first place from `at` on whose byte is not plain, eight bytes at a time.
inline std::size_t SkipPlainBytes(std::string_view text, std::size_t at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  while (text.size() - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    const std::uint64_t quote = word ^ (kOnes * '"');
    const std::uint64_t backslash = word ^ (kOnes * '\\');
    // Some byte below 0x20, a quote, a backslash, or 0x80 and above (never a miss; a false
    // alarm only sends these eight bytes the slow way).
    const std::uint64_t special =
        (((word - kOnes * 0x20) & ~word) | ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | word) &
        kHighs;
    if (special != 0) {
      // The lowest flagged byte is always a real one (a false alarm only ever stands above a real
      // one), so on a little-endian machine the scan can stop right at it.
      if constexpr (std::endian::native == std::endian::little) {
        return at + static_cast<std::size_t>(std::countr_zero(special) >> 3);
      }
      break;
    }
    at += 8;
  }
  return at;
}

// The length of the well-formed UTF-8 sequence that starts at text[i] (the ranges of RFC 3629:
// no overlong forms, no surrogates, nothing past U+10FFFF), or 0 when there is none.
inline std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const std::size_t left = text.size() - i;
  const auto continuation = [&](std::size_t k, unsigned char low, unsigned char high) {
    return byte(k) >= low && byte(k) <= high;
  };
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(i + 1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3) return 0;
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return continuation(i + 1, low, high) && continuation(i + 2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4) return 0;
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return continuation(i + 1, low, high) && continuation(i + 2, 0x80, 0xBF) && continuation(i + 3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

}  // namespace json_text

// A number as the library keeps it: a whole number without sign is unsigned, with a minus sign
// signed, anything else a double.
struct JsonNumber {
  enum class Kind { Signed, Unsigned, Float };
  Kind kind = Kind::Float;
  std::int64_t whole = 0;
  std::uint64_t unsignedWhole = 0;
  double fraction = 0;
};

// The lexical half of reading JSON text, from a place in it: white space, literals, numbers and
// strings, each checked and converted as the tokenizer's grammar says. The tokenizer below and the
// direct record reader (JsonReader.h) both read through it, so they accept the same texts.
class JsonScanner {
 public:
  explicit JsonScanner(std::string_view text) : _text(text) {}

  // Why the text was refused; empty when it was not (or a handler stopped).
  const std::string& Error() const { return _error; }

 protected:
  bool Fail(std::string why) {
    _error = std::move(why);
    return false;
  }
  bool Syntax(const char* what) { return Fail("syntax error at byte " + std::to_string(_at) + ": " + what); }

  void SkipSpace() {
    while (_at < _text.size()) {
      const char c = _text[_at];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++_at;
    }
  }

  bool Literal(std::string_view word) {
    if (_text.substr(_at, word.size()) != word) return Syntax("invalid literal");
    _at += word.size();
    return true;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, converted as the library converts it.
  bool ScanNumber(JsonNumber& number) {
    const std::size_t start = _at;
    const auto digit = [&] { return _at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9'; };
    const bool negative = _text[_at] == '-';
    if (negative) ++_at;
    if (!digit()) return Syntax("invalid number; expected digit after '-'");
    if (_text[_at] == '0') {
      ++_at;
    } else {
      while (digit()) ++_at;
    }
    bool whole = true;
    if (_at < _text.size() && _text[_at] == '.') {
      whole = false;
      ++_at;
      if (!digit()) return Syntax("invalid number; expected digit after '.'");
      while (digit()) ++_at;
    }
    if (_at < _text.size() && (_text[_at] == 'e' || _text[_at] == 'E')) {
      whole = false;
      ++_at;
      if (_at < _text.size() && (_text[_at] == '+' || _text[_at] == '-')) ++_at;
      if (!digit()) return Syntax("invalid number; expected digit after exponent sign");
      while (digit()) ++_at;
    }
    const char* first = _text.data() + start;
    const char* last = _text.data() + _at;
    if (whole) {
      if (negative) {
        if (std::from_chars(first, last, number.whole).ec == std::errc()) {
          number.kind = JsonNumber::Kind::Signed;
          return true;
        }
      } else {
        if (std::from_chars(first, last, number.unsignedWhole).ec == std::errc()) {
          number.kind = JsonNumber::Kind::Unsigned;
          return true;
        }
      }
    }
    // strtod, as the library uses, with the locale's decimal point and a terminated copy.
    std::string digits(first, last);
    const char point = *std::localeconv()->decimal_point;
    if (point != '.') {
      for (char& d : digits) {
        if (d == '.') d = point;
      }
    }
    const double value = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(value)) {
      return Fail("number overflow parsing '" + std::string(first, last) + "'");
    }
    number.kind = JsonNumber::Kind::Float;
    number.fraction = value;
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hexadecimal digits after "\u"; -1 when they are not.
  int CodeUnit() {
    if (_text.size() - _at < 4) return -1;
    int unit = 0;
    for (int k = 0; k < 4; ++k) {
      const int d = HexDigit(_text[_at + static_cast<std::size_t>(k)]);
      if (d < 0) return -1;
      unit = unit * 16 + d;
    }
    _at += 4;
    return unit;
  }

  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // A string from its opening quote; `out` receives its decoded bytes.
  bool String(std::string& out) {
    ++_at;
    std::size_t run = _at;
    while (true) {
      if (_at >= _text.size()) return Syntax("missing closing quote");
      _at = json_text::SkipPlainBytes(_text, _at);
      if (_at >= _text.size()) return Syntax("missing closing quote");
      const auto c = static_cast<unsigned char>(_text[_at]);
      if (json_text::kPlain[c]) {
        ++_at;
        continue;
      }
      if (c == '"') {
        out.append(_text.data() + run, _at - run);
        ++_at;
        return true;
      }
      if (c < 0x20) return Syntax("control character in a string; it must be escaped");
      if (c < 0x80 && c != '\\') {
        ++_at;
        continue;
      }
      if (c >= 0x80) {
        const std::size_t length = json_text::Utf8SequenceLength(_text, _at);
        if (length == 0) return Syntax("ill-formed UTF-8 byte in a string");
        _at += length;
        continue;
      }
      out.append(_text.data() + run, _at - run);
      ++_at;
      if (_at >= _text.size()) return Syntax("missing closing quote");
      const char e = _text[_at++];
      switch (e) {
        case '"':
        case '\\':
        case '/': out.push_back(e); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          const int unit = CodeUnit();
          if (unit < 0) return Syntax("'\\u' must be followed by 4 hex digits");
          std::uint32_t code = static_cast<std::uint32_t>(unit);
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (_text.substr(_at, 2) != "\\u") return Syntax("a high surrogate must be followed by a low one");
            _at += 2;
            const int low = CodeUnit();
            if (low < 0xDC00 || low > 0xDFFF) return Syntax("a high surrogate must be followed by a low one");
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return Syntax("a low surrogate must follow a high one");
          }
          AppendUtf8(out, code);
          break;
        }
        default: return Syntax("invalid escape");
      }
      run = _at;
    }
  }

  std::string_view _text;
  std::size_t _at = 0;
  std::string _error;
};

template <class Handler>
class JsonTokenizer : private JsonScanner {
 public:
  JsonTokenizer(std::string_view text, Handler& handler) : JsonScanner(text), _handler(handler) {}

  // True when the whole text is one JSON value and the handler took every event; otherwise
  // Error() says why (empty when the handler stopped).
  bool Parse() {
    if (_text.size() >= 3 && _text.substr(0, 3) == "\xEF\xBB\xBF") {
      _at = 3;
    } else if (!_text.empty() && static_cast<unsigned char>(_text[0]) == 0xEF) {
      return Fail("invalid BOM; must be 0xEF 0xBB 0xBF if given");
    }
    std::vector<bool> open;  // the open objects (true) and arrays, innermost last
    bool valueNext = true;
    while (true) {
      if (valueNext) {
        bool opened = false;
        if (!Value(open, opened)) return false;
        if (opened) {
          if (open.back() && !Key()) return false;
          continue;
        }
        valueNext = false;
      }
      if (open.empty()) break;
      SkipSpace();
      const bool inObject = open.back();
      if (_at >= _text.size()) return Syntax("unexpected end of input");
      const char c = _text[_at];
      if (c == ',') {
        ++_at;
        if (inObject && !Key()) return false;
        valueNext = true;
      } else if (c == (inObject ? '}' : ']')) {
        ++_at;
        open.pop_back();
        if (!(inObject ? _handler.end_object() : _handler.end_array())) return false;
      } else {
        return Syntax(inObject ? "expected ',' or '}'" : "expected ',' or ']'");
      }
    }
    SkipSpace();
    // As the library's lexer reads it, a NUL byte outside a string ends the text.
    if (_at != _text.size() && _text[_at] != '\0') return Syntax("expected end of input");
    return true;
  }

  using JsonScanner::Error;

 private:
  // A member's name and its colon; the value follows.
  bool Key() {
    SkipSpace();
    if (_at >= _text.size() || _text[_at] != '"') return Syntax("expected a member name");
    std::string name;
    if (!String(name)) return false;
    SkipSpace();
    if (_at >= _text.size() || _text[_at] != ':') return Syntax("expected ':'");
    ++_at;
    return _handler.key(name);
  }

  // One value. An object or array that is not empty is left open on `open` (`opened` true), its
  // first member or element still to come.
  bool Value(std::vector<bool>& open, bool& opened) {
    SkipSpace();
    if (_at >= _text.size()) return Syntax("unexpected end of input");
    const char c = _text[_at];
    switch (c) {
      case '{':
      case '[': {
        const bool object = c == '{';
        ++_at;
        if (!(object ? _handler.start_object() : _handler.start_array())) return false;
        SkipSpace();
        if (_at < _text.size() && _text[_at] == (object ? '}' : ']')) {
          ++_at;
          return object ? _handler.end_object() : _handler.end_array();
        }
        open.push_back(object);
        opened = true;
        return true;
      }
      case '"': {
        std::string text;
        return String(text) && _handler.string(text);
      }
      case 't': return Literal("true") && _handler.boolean(true);
      case 'f': return Literal("false") && _handler.boolean(false);
      case 'n': return Literal("null") && _handler.null();
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        return Syntax("invalid literal");
    }
  }

  bool Number() {
    JsonNumber number;
    if (!ScanNumber(number)) return false;
    switch (number.kind) {
      case JsonNumber::Kind::Signed: return _handler.number_integer(number.whole);
      case JsonNumber::Kind::Unsigned: return _handler.number_unsigned(number.unsignedWhole);
      case JsonNumber::Kind::Float: break;
    }
    return _handler.number_float(number.fraction);
  }

  Handler& _handler;
};

}  // namespace engine
