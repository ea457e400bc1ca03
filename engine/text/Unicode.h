#pragma once

#include <string>
#include <string_view>

namespace engine {

// Unicode character properties and case mapping of the invariant culture (no language-specific
// rules such as the Turkish dotted i), on code points and on UTF-8 text (engine/text/Utf8.h walks
// and converts the text itself).

// General categories: Lu, Ll, any letter (L*), decimal digit (Nd), white space.
bool IsUppercaseLetter(char32_t c);
bool IsLowercaseLetter(char32_t c);
bool IsLetter(char32_t c);
bool IsDigit(char32_t c);
bool IsWhiteSpace(char32_t c);

// Simple one-to-one case mapping; characters without a mapping come back unchanged.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);

// Full case mapping of UTF-8 text (may change the length: "ß" upper-cases to "SS").
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);

}  // namespace engine
