#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The hexadecimal codec every part of the engine and the game uses: bytes as two digits each, in
// order, no separators. Header-only, so the engine's lowest layer (Guid) uses it too.
enum class HexDigits { Lower, Upper };

// Every byte of `bytes` as two hexadecimal digits.
inline std::string ToHex(std::string_view bytes, HexDigits digits = HexDigits::Lower) {
  const char* alphabet = digits == HexDigits::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += alphabet[b >> 4];
    out += alphabet[b & 0x0f];
  }
  return out;
}

// The value of one hexadecimal digit (either case), or -1.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes that digit pairs (either case) stand for; empty for text of odd length or with a
// character that is no hexadecimal digit (signs, blanks and "0x" included).
inline std::optional<std::string> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigitValue(text[i]);
    const int low = HexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

}  // namespace engine
