#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

// The compact text of a stored value, and its length, as the JSON library writes them with
// invalid UTF-8 replaced: value.dump(-1, ' ', false, Json::error_handler_t::replace), byte for
// byte, with the same escapes (two bytes for a quote, a backslash and \b \t \n \f \r, six for the
// other control bytes), UTF-8 as it is, numbers in the library's own form, and each invalid UTF-8
// sequence replaced by the three bytes of U+FFFD where the library cuts it.

// The length of that text, counted without writing it.
std::size_t JsonTextSize(const Json& value);
// The same length for a string value: its quotes and its escaped bytes.
std::size_t JsonStringTextSize(std::string_view text);
// The text itself, written in one pass over the value.
std::string CompactJsonText(const Json& value);

}  // namespace engine
