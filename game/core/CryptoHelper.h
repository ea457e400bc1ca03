#pragma once
#include <string>
#include <string_view>

namespace orvane {

// The cipher with which earlier versions of the game stored the profile and the settings: AES-256
// in CBC mode with PKCS#7 padding over the UTF-16LE bytes of the text, key and initialisation
// vector derived with PBKDF2-HMAC-SHA1 (1000 rounds, 48 bytes) from a password and a salt that are
// settings ("security.legacyPassword", 10 ASCII characters; "security.legacySalt", 13 bytes as
// hexadecimal text). Data written by those versions reads back only with their values.
class CryptoHelper {
 public:
  // The text behind stored Base64 cipher text. Blanks are read as "+" first (Base64 that passed
  // through URL decoding gets its plus signs back). Throws std::runtime_error for text that is
  // not Base64, that does not decipher (wrong padding, usually a wrong key), or when the cipher's
  // settings are missing.
  static std::string Decrypt(std::string_view textToDecrypt);
  // The inverse of Decrypt. Throws std::runtime_error when the cipher's settings are missing.
  static std::string Encrypt(std::string_view textToEncrypt);
};

}  // namespace orvane
