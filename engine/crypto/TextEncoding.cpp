/*
 * Converts between UTF-8 and UTF-16LE held in plain byte strings, going through code points so
 * that ill-formed input turns into U+FFFD. EncodeText and DecodeText choose the path by encoding;
 * their UTF-8 case goes to UTF-16 and back, so it returns repaired text rather than a plain copy.
 */
#include "engine/crypto/TextEncoding.h"

#include <unicode/utf16.h>

#include <cstdint>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

void AppendUnit(std::string& out, uint16_t unit) {
  out += static_cast<char>(unit & 0xff);
  out += static_cast<char>(unit >> 8);
}

}  // namespace

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  for (std::size_t i = 0; i < utf8.size();) {
    // Next moves `i` past the sequence it reads, which is why the loop has no increment.
    const auto c = static_cast<UChar32>(Utf8::Next(utf8, i));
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
    // The casts to uint8_t prevent sign extension of high bytes: 2D 4E gives 0x4E2D.
    return static_cast<uint16_t>(static_cast<uint8_t>(utf16le[2 * k]) |
                                 (static_cast<uint8_t>(utf16le[2 * k + 1]) << 8));
  };
  for (std::size_t k = 0; k < units; ++k) {
    const uint16_t u = unitAt(k);
    // A pair counts only when a trail unit really follows; the extra ++k then steps over it.
    // Otherwise the next unit is read on its own.
    if (U16_IS_LEAD(u) && k + 1 < units && U16_IS_TRAIL(unitAt(k + 1))) {
      Utf8::Append(out, static_cast<char32_t>(U16_GET_SUPPLEMENTARY(u, unitAt(k + 1))));
      ++k;
    } else {
      Utf8::Append(out, U16_IS_SURROGATE(u) ? Utf8::kReplacement : u);
    }
  }
  if (utf16le.size() % 2 != 0) Utf8::Append(out, Utf8::kReplacement);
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
