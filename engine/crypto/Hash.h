#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Message digests over raw bytes (pass UTF-8 text as it is).

// The 32-byte SHA-256 digest.
std::string Sha256Digest(std::string_view bytes);
// The SHA-256 digest of the parts one after the other, read where they are (no joined copy).
std::string Sha256Digest(std::initializer_list<std::string_view> parts);
// The 16-byte MD5 digest. MD5 is broken for security; it serves only old data formats.
std::string Md5Digest(std::string_view bytes);

// The digests as lower-case hexadecimal text (64 and 32 digits).
std::string Sha256Hex(std::string_view bytes);
std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::initializer_list<std::string_view> parts);

// Whether the two texts are equal, in a time that depends only on their lengths (for comparing a
// secret digest with one that came from outside).
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace engine
