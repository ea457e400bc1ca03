#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The salted SHA-256 text hash that signs every backend request body, checks every backend answer
// and guards the stored profile, and the per-request salt. Every hashed text is prefixed with the
// pepper, a secret shared with the backend that is read from the setting named by
// GameConstants::TOKEN_HASH_SALT_PASSWORD.
class HashStringHelper {
 public:
  // A random whole number from 0 to 2147483646, in decimal. It comes from the operating system's
  // generator, not the engine's seeded one: a salt must not be guessable, and network traffic must
  // not shift the game's random sequence (a seeded run stays the same with or without a backend).
  static std::string GetSalt();
  // 64 lower-case hexadecimal digits of SHA-256 over the UTF-8 bytes of pepper + salt + input,
  // with nothing between the three parts (an empty salt adds nothing).
  static std::string GetSha256Hash(std::string_view input, std::string_view salt);
  // Whether `hash` is GetSha256Hash(input, salt), ignoring letter case. False without a hash.
  // The comparison takes the same time wherever the texts differ.
  static bool VerifySha256Hash(std::string_view input, std::string_view salt, std::optional<std::string_view> hash);
};

}  // namespace orvane
