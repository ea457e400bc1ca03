#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The team chat's payload cipher: Triple DES in CBC mode with PKCS #7 padding, the key being the
// UTF-8 bytes of a 16- or 24-byte text and the IV those of an 8-byte text, written as standard
// Base64 (padded, no line breaks). Any failure (bad Base64, a key or IV of the wrong size, a
// padding that does not check out, deciphered bytes that are not UTF-8) logs one warning, with the
// reason and the stack trace but never the key, the IV or the text, and gives no text. It never
// throws.
class Cipher {
 public:
  static std::optional<std::string> Encrypt(std::string_view source, std::string_view key, std::string_view iv);
  static std::optional<std::string> Decrypt(std::string_view encodedText, std::string_view key, std::string_view iv);
  // Whether a key and an IV have the sizes the cipher takes.
  static bool IsKeyUsable(std::string_view key) { return key.size() == 16 || key.size() == 24; }
  static bool IsIVUsable(std::string_view iv) { return iv.size() == 8; }
};

}  // namespace orvane
