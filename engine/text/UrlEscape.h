#pragma once

#include <string>
#include <string_view>

namespace engine {

// Percent-escaping of text for a URL's query: every byte outside A-Z, a-z, 0-9 and "-_.~"
// becomes "%XX" (upper-case hex), so Base64's "+", "/" and "=" travel as themselves.
std::string UrlEscape(std::string_view text);

// The inverse: "%XX" becomes its byte and "+" a space, so both escaped forms read right. A "%"
// not followed by two hex digits is kept as it stands; the result is bytes, not checked as UTF-8.
std::string UrlUnescape(std::string_view text);

}  // namespace engine
