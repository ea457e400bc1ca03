#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Base64 with the standard alphabet ("+", "/") and "=" padding, as used by the support log copy
// and the stored-data formats.
std::string Base64Encode(std::string_view bytes);

// Decodes standard Base64 text. Returns an empty optional for anything that is not well-formed
// Base64 (characters outside the alphabet, a length that is not a multiple of four, misplaced
// padding). ASCII whitespace is not accepted either: callers strip it first if they need to.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
