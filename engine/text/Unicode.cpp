#include "engine/text/Unicode.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace engine {
namespace {

UChar32 Cp(char32_t c) { return static_cast<UChar32>(c); }

std::string MapCase(std::string_view utf8, bool upper) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (upper) s.toUpper(icu::Locale::getRoot());
  else s.toLower(icu::Locale::getRoot());
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

bool IsUppercaseLetter(char32_t c) { return u_charType(Cp(c)) == U_UPPERCASE_LETTER; }
bool IsLowercaseLetter(char32_t c) { return u_charType(Cp(c)) == U_LOWERCASE_LETTER; }
bool IsLetter(char32_t c) { return (U_GET_GC_MASK(Cp(c)) & U_GC_L_MASK) != 0; }
bool IsDigit(char32_t c) { return u_charType(Cp(c)) == U_DECIMAL_DIGIT_NUMBER; }
bool IsWhiteSpace(char32_t c) { return u_isUWhiteSpace(Cp(c)) != 0; }

char32_t ToUpper(char32_t c) { return static_cast<char32_t>(u_toupper(Cp(c))); }
char32_t ToLower(char32_t c) { return static_cast<char32_t>(u_tolower(Cp(c))); }

std::string ToUpper(std::string_view utf8) { return MapCase(utf8, true); }
std::string ToLower(std::string_view utf8) { return MapCase(utf8, false); }

std::u32string ToCodePoints(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int64_t>(utf8.size());
  std::int64_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(s, i, length, c);
    out += static_cast<char32_t>(c);
  }
  return out;
}

std::string ToUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t cp : codePoints) {
    UChar32 c = Cp(cp);
    if (c < 0 || c > 0x10FFFF || U_IS_SURROGATE(c)) c = 0xFFFD;
    char buf[U8_MAX_LENGTH];
    std::int32_t n = 0;
    U8_APPEND_UNSAFE(reinterpret_cast<std::uint8_t*>(buf), n, c);
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace engine
