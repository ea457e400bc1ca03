#include "engine/text/Unicode.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>

namespace engine {
namespace {

UChar32 Cp(char32_t c) { return static_cast<UChar32>(c); }

std::string MapCase(std::string_view utf8, bool upper) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (upper)
    s.toUpper(icu::Locale::getRoot());
  else
    s.toLower(icu::Locale::getRoot());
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

}  // namespace engine
