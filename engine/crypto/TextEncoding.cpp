#include "engine/crypto/TextEncoding.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace engine {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, UChar32 c) {
  char buf[U8_MAX_LENGTH];
  int32_t n = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, U8_MAX_LENGTH, c, error);
  if (error) {
    n = 0;
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buf), n, kReplacement);
  }
  out.append(buf, static_cast<std::size_t>(n));
}

void AppendUnit(std::string& out, uint16_t unit) {
  out += static_cast<char>(unit & 0xff);
  out += static_cast<char>(unit >> 8);
}

}  // namespace

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int64_t>(utf8.size());
  int64_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(s, i, length, c);
    if (U_IS_BMP(c)) {
      AppendUnit(out, static_cast<uint16_t>(c));
    } else {
      AppendUnit(out, U16_LEAD(c));
      AppendUnit(out, U16_TRAIL(c));
    }
  }
  return out;
}

std::string Utf16LeToUtf8(std::string_view utf16le) {
  std::string out;
  out.reserve(utf16le.size());
  const std::size_t units = utf16le.size() / 2;
  auto unitAt = [&](std::size_t k) {
    return static_cast<uint16_t>(static_cast<uint8_t>(utf16le[2 * k]) | (static_cast<uint8_t>(utf16le[2 * k + 1]) << 8));
  };
  for (std::size_t k = 0; k < units; ++k) {
    const uint16_t u = unitAt(k);
    if (U16_IS_LEAD(u) && k + 1 < units && U16_IS_TRAIL(unitAt(k + 1))) {
      AppendUtf8(out, U16_GET_SUPPLEMENTARY(u, unitAt(k + 1)));
      ++k;
    } else if (U16_IS_SURROGATE(u)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  if (utf16le.size() % 2 != 0) AppendUtf8(out, kReplacement);
  return out;
}

std::string EncodeText(std::string_view utf8, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf16LittleEndian) return Utf8ToUtf16Le(utf8);
  // Round-trips through UTF-16 so ill-formed input is repaired the same way in both encodings.
  return Utf16LeToUtf8(Utf8ToUtf16Le(utf8));
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf16LittleEndian) return Utf16LeToUtf8(bytes);
  return Utf16LeToUtf8(Utf8ToUtf16Le(bytes));
}

}  // namespace engine
