#pragma once

#include <string>
#include <string_view>

namespace engine {

// PBKDF2 (RFC 2898) with HMAC-SHA1: `length` bytes derived from the password and salt bytes.
// Returns the empty string when `iterations` or `length` is below 1.
std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, int length);

}  // namespace engine
