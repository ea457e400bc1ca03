#pragma once

#include <string>
#include <string_view>

namespace engine {

// The byte encodings of text that stored formats use. Text in the program is UTF-8.
enum class TextEncoding {
  Utf8,
  Utf16LittleEndian,  // two bytes per code unit, low byte first, no byte-order mark
};

// UTF-8 text as UTF-16LE bytes. Ill-formed UTF-8 sequences become U+FFFD.
std::string Utf8ToUtf16Le(std::string_view utf8);
// UTF-16LE bytes as UTF-8 text. Unpaired surrogates and a trailing odd byte become U+FFFD.
std::string Utf16LeToUtf8(std::string_view utf16le);

// The bytes of UTF-8 text in `encoding`, and back; ill-formed input becomes U+FFFD.
std::string EncodeText(std::string_view utf8, TextEncoding encoding);
std::string DecodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace engine
