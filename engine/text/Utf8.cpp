#include "engine/text/Utf8.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace engine {

char32_t Utf8::Next(std::string_view text, std::size_t& i) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  auto at = static_cast<std::int64_t>(i);
  UChar32 c = 0;
  U8_NEXT_OR_FFFD(s, at, static_cast<std::int64_t>(text.size()), c);
  i = static_cast<std::size_t>(at);
  return static_cast<char32_t>(c);
}

void Utf8::Append(std::string& out, char32_t cp) {
  auto c = static_cast<UChar32>(cp);
  if (cp > 0x10FFFF || U_IS_SURROGATE(c)) c = static_cast<UChar32>(kReplacement);
  char buffer[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(reinterpret_cast<std::uint8_t*>(buffer), length, c);
  out.append(buffer, static_cast<std::size_t>(length));
}

std::size_t Utf8::CodePointCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) Next(text, i);
  return n;
}

std::string_view Utf8::Prefix(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < text.size(); ++n) Next(text, i);
  return text.substr(0, i);
}

std::string_view Utf8::DropLast(std::string_view text) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size();) {
    last = i;
    Next(text, i);
  }
  return text.substr(0, last);
}

std::string Utf8::Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) Append(out, Next(text, i));
  return out;
}

std::u32string Utf8::ToCodePoints(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out += Next(text, i);
  return out;
}

std::string Utf8::FromCodePoints(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t cp : codePoints) Append(out, cp);
  return out;
}

}  // namespace engine
